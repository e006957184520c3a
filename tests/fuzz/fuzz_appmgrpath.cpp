// Desktop ids to the application manager's object paths. Ids are file names
// read as UTF-8, as the catalogue gets them. Every id gives a valid object
// path; ids of printable ASCII without "_" map one to one and read back; ids
// of letters and digits stay as they are.

#include "appmgr.h"
#include "fuzzing.h"

#include <QDBusObjectPath>

namespace {

bool plain(const QString &stem)
{
    for (QChar c : stem) {
        if (c.unicode() > 0x7f || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

// "_" and two hex digits back to the character, for elements made from
// printable ASCII without "_" (every such escape has exactly two digits).
QString unescaped(const QString &element)
{
    QString out;
    for (qsizetype i = 0; i < element.size(); ++i) {
        if (element.at(i) == QLatin1Char('_') && i + 2 < element.size()) {
            bool ok = false;
            out += QChar(element.mid(i + 1, 2).toUShort(&ok, 16));
            FUZZ_CHECK(ok);
            i += 2;
        } else {
            out += element.at(i);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString id = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString element = AppMgr::pathElementFromDesktopId(id);
    FUZZ_CHECK(!element.isEmpty());
    for (QChar c : element)
        FUZZ_CHECK(c == QLatin1Char('_') || (c.unicode() < 0x80 && c.isLetterOrNumber()));

    const QString path = AppMgr::objectPathFromDesktopId(id);
    FUZZ_CHECK(path == QStringLiteral("/org/desktopspec/ApplicationManager1/") + element);
    FUZZ_CHECK(QDBusObjectPath(path).path() == path);

    // The suffix is not part of the element.
    if (!id.endsWith(QLatin1String(".desktop")))
        FUZZ_CHECK(AppMgr::pathElementFromDesktopId(id + QStringLiteral(".desktop")) == element);

    const QString stem = id.endsWith(QLatin1String(".desktop")) ? id.chopped(8) : id;
    if (!stem.isEmpty() && plain(stem))
        FUZZ_CHECK(element == stem);
    bool printable = !stem.isEmpty();
    for (QChar c : stem)
        printable = printable && c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('_');
    if (printable)
        FUZZ_CHECK(unescaped(element) == stem);
    return 0;
}
