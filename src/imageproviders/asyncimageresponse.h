#pragma once

#include <QImage>
#include <QQuickImageResponse>

class QThreadPool;

// One blurhash request: decoded on the pool, finished once the image is back.
class AsyncImageResponse : public QQuickImageResponse
{
    Q_OBJECT
public:
    AsyncImageResponse(const QString &id, const QSize &requestedSize, QThreadPool *pool);

    QQuickTextureFactory *textureFactory() const override;

private:
    void handleDone(const QImage &image);

    QImage m_image;
};
