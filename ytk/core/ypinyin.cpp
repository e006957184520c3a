#include "ypinyin.h"

namespace Ytk {
namespace Core {

// Placeholder until the reading tables land: text passes unchanged.
QStringList pinyin(const QString &text, ToneStyle ts, bool *ok)
{
    Q_UNUSED(ts);
    if (ok)
        *ok = false;
    return {text};
}

QStringList firstLetters(const QString &text)
{
    QString out;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            if (!inWord)
                out.append(c);
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return {out};
}

} // namespace Core
} // namespace Ytk
