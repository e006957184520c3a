/*
 * Hands one blurhash to a runnable on the given pool, keeps the image it signals back and reports
 * the response as finished.
 */
#include "asyncimageresponse.h"

#include "asyncimageresponserunnable.h"

#include <QThreadPool>

AsyncImageResponse::AsyncImageResponse(const QString &id, const QSize &requestedSize, QThreadPool *pool)
{
    // Without a source size the element gets a small picture that it scales.
    const QSize size(requestedSize.width() == -1 ? 64 : requestedSize.width(),
                     requestedSize.height() == -1 ? 64 : requestedSize.height());
    auto *runnable = new AsyncImageResponseRunnable(id, size);
    // Connected before the start, as the runnable may be done and deleted right after it.
    connect(runnable, &AsyncImageResponseRunnable::done, this, &AsyncImageResponse::handleDone);
    pool->start(runnable, 0);
}

QQuickTextureFactory *AsyncImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void AsyncImageResponse::handleDone(const QImage &image)
{
    // Stored first: textureFactory() reads it once finished() is out.
    m_image = image;
    Q_EMIT finished();
}
