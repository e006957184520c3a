#pragma once

#include <QString>
#include <QStringList>

namespace Ytk {
namespace Core {

enum ToneStyle {
    TS_NoneTone = 0, // "yinyue"
    TS_Tone = 1,     // "yīnyuè"
    TS_ToneNum = 2,  // "yin1yue4"
};

// Han characters of text written as pinyin; everything else passes unchanged.
// The first element is the best reading of the whole text; further elements,
// if any, are other readings of polyphonic characters. *ok (when given) is
// set to whether at least one Han character was converted.
QStringList pinyin(const QString &text, ToneStyle ts = TS_Tone, bool *ok = nullptr);

// The first letters of the words of text: one string per reading, the best
// reading first. Latin words contribute their first letter, each Han character
// the first letter of its reading. At most FirstLettersMaxReadings strings.
QStringList firstLetters(const QString &text);

constexpr int FirstLettersMaxReadings = 16;

} // namespace Core
} // namespace Ytk
