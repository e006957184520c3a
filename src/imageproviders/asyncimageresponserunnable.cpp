/*
 * Turns an escaped blurhash into an image on a pool thread. run() undoes the escapes, decodes to
 * packed RGB bytes and emits a 32-bit copy. Each path through run() emits done() once, with a null
 * image on failure, because the response finishes only on that signal.
 */
#include "asyncimageresponserunnable.h"

#include "blurhash.h"

#include <QDebug>

namespace {

struct Escape
{
    QLatin1String escape;
    QLatin1Char character;
};

// In ascending byte order: "%25" comes early, so an escaped "%" can form a later escape.
const Escape kEscapes[] = {
    { QLatin1String("%23"), QLatin1Char('#') },
    { QLatin1String("%24"), QLatin1Char('$') },
    { QLatin1String("%25"), QLatin1Char('%') },
    { QLatin1String("%2A"), QLatin1Char('*') },
    { QLatin1String("%2B"), QLatin1Char('+') },
    { QLatin1String("%2C"), QLatin1Char(',') },
    { QLatin1String("%2D"), QLatin1Char('-') },
    { QLatin1String("%2E"), QLatin1Char('.') },
    { QLatin1String("%3A"), QLatin1Char(':') },
    { QLatin1String("%3D"), QLatin1Char('=') },
    { QLatin1String("%3F"), QLatin1Char('?') },
    { QLatin1String("%40"), QLatin1Char('@') },
    { QLatin1String("%5B"), QLatin1Char('[') },
    { QLatin1String("%5D"), QLatin1Char(']') },
    { QLatin1String("%5E"), QLatin1Char('^') },
    { QLatin1String("%7B"), QLatin1Char('{') },
    { QLatin1String("%7C"), QLatin1Char('|') },
    { QLatin1String("%7D"), QLatin1Char('}') },
    { QLatin1String("%7E"), QLatin1Char('~') },
};

} // namespace

AsyncImageResponseRunnable::AsyncImageResponseRunnable(const QString &id, const QSize &requestedSize)
    : m_id(id)
    , m_requestedSize(requestedSize)
{
    // The pool deletes the runnable after run(), so nobody may keep a pointer to it.
    setAutoDelete(true);
}

// One pass per escape in table order: "%253A" becomes "%3A" and then ":", while "%2523" stops at
// "%23", whose pass is already over.
QString AsyncImageResponseRunnable::unescape(QString id)
{
    for (const Escape &e : kEscapes)
        id.replace(e.escape, QString(e.character));
    return id;
}

void AsyncImageResponseRunnable::run()
{
    // An empty id still completes, with no image, so the request does not hang.
    if (m_id.isEmpty()) {
        Q_EMIT done(QImage());
        return;
    }

    const QByteArray hash = unescape(m_id).toLatin1();
    const int width = m_requestedSize.width();
    const int height = m_requestedSize.height();
    // The response replaces -1, but 0 and other negatives get here; as size_t a negative would be
    // huge.
    if (width <= 0 || height <= 0) {
        qDebug() << "blurhash image of no area requested:" << m_requestedSize;
        Q_EMIT done(QImage());
        return;
    }

    const BlurhashImage decoded = blurhashDecode(std::string_view(hash.constData(), size_t(hash.size())),
                                                 size_t(width), size_t(height), 3);
    if (decoded.pixels.empty()) {
        qDebug() << "cannot decode blurhash" << hash.left(64) << "at" << m_requestedSize;
        Q_EMIT done(QImage());
        return;
    }

    // The rows are packed, so the stride is given: 65 pixels take 195 bytes, not a padded 196.
    // This image only borrows the decoded pixels; the format conversion makes the copy that
    // outlives them.
    const QImage wrapped(decoded.pixels.data(), width, height, width * 3, QImage::Format_RGB888);
    Q_EMIT done(wrapped.convertToFormat(QImage::Format_RGB32));
}
