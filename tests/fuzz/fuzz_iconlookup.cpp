// Icon names as desktop entries give them, through the icon lookup: theme
// names, paths, data URLs with any image bytes. The sealed test environment
// has no icon theme, so every theme name ends at the fallback icon.

#include "fuzzing.h"
#include "iconutils.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Fuzzing::startApplication<QGuiApplication>("fuzz_iconlookup");
    Fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzzing::Reader in(data, size);
    const int requested = int(in.byte()) * 2 - 16; // -16 to 494
    const uint8_t mode = in.byte();
    const QByteArray rest = Fuzzing::bytes(in.rest(), in.restSize());

    QString name;
    switch (mode % 4) {
    case 0:
        // Image bytes of any format, as the decoder sniffs it.
        name = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(rest.toBase64());
        break;
    case 1:
        // A data URL written by hand, marker and payload included.
        name = QStringLiteral("data:image/") + QString::fromUtf8(rest);
        break;
    default:
        name = QString::fromUtf8(rest);
        break;
    }

    QPixmap pixmap;
    IconUtils::getThemeIcon(pixmap, name, requested);
    const int side = qRound(IconUtils::perfectIconSize(requested) * qApp->devicePixelRatio());
    // Whatever the name, something is drawn: the icon or the fallback.
    FUZZ_CHECK(name.isEmpty() ? pixmap.isNull() : !pixmap.isNull());
    FUZZ_CHECK(pixmap.width() <= side && pixmap.height() <= side);
    return 0;
}
