// The blurhash image provider as the scene calls it: an id from an image URL
// (any text, escapes and all) and a requested size, through to the image.

#include "blurhash.h"
#include "blurhashimageprovider.h"
#include "fuzzing.h"

#include <QGuiApplication>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QDeadlineTimer>

#include <climits>
#include <memory>

namespace {

// What an image element can ask for, including sizes no element would.
const int Sides[] = { -1, 0, 1, 2, 3, 7, 8, 31, 32, 63, 64, 65, 100, 255, 256,
                      -2, -64, INT_MIN, INT_MAX, 1 << 15, 1 << 16, 1 << 20, 46341, 100000 };

struct Result
{
    int finished = 0;
    QImage image;
};

Result request(BlurhashImageProvider &provider, const QString &id, const QSize &size)
{
    Result result;
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
    QObject::connect(response.get(), &QQuickImageResponse::finished, [&result] { ++result.finished; });
    // The decode runs on the provider's pool; its answer arrives queued.
    const QDeadlineTimer deadline(5000);
    while (!result.finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (result.finished) {
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        if (factory)
            result.image = factory->image();
    }
    return result;
}

QString escaped(const QString &id)
{
    static const QString Escaped = QStringLiteral("#$*+,-.:=?@[]^{|}~");
    QString out;
    for (QChar c : id)
        out += Escaped.contains(c) ? QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper() : QString(c);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Fuzzing::startApplication<QGuiApplication>("fuzz_blurhashprovider");
    Fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static BlurhashImageProvider provider;
    Fuzzing::Reader in(data, size);
    const QSize requested(Sides[in.byte() % std::size(Sides)], Sides[in.byte() % std::size(Sides)]);
    const QString id = QString::fromUtf8(reinterpret_cast<const char *>(in.rest()), qsizetype(in.restSize()));

    // Without a size the element gets 64 × 64.
    const QSize effective(requested.width() == -1 ? 64 : requested.width(),
                          requested.height() == -1 ? 64 : requested.height());
    const qint64 area = qint64(effective.width()) * effective.height();
    const bool overCap = effective.width() > 0 && effective.height() > 0
        && area > qint64(blurhashMaxDecodeBytes / 3);
    // A large picture that is allowed costs its size, not anything of the id.
    if (!overCap && area > 65536)
        return 0;

    const Result plain = request(provider, id, requested);
    FUZZ_CHECK(plain.finished == 1);
    if (!plain.image.isNull()) {
        FUZZ_CHECK(plain.image.size() == effective);
        FUZZ_CHECK(plain.image.format() == QImage::Format_RGB32);
    }
    if (overCap || effective.width() <= 0 || effective.height() <= 0)
        FUZZ_CHECK(plain.image.isNull());

    // Escaping the hash alphabet's punctuation changes nothing, as long as no
    // "%" of the id's own could combine with what follows it.
    if (!id.contains(QLatin1Char('%')) && !plain.image.isNull()) {
        const Result escapedResult = request(provider, escaped(id), requested);
        FUZZ_CHECK(escapedResult.finished == 1);
        FUZZ_CHECK(escapedResult.image == plain.image);
    }
    return 0;
}
