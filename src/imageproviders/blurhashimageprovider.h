#pragma once

#include <QQuickAsyncImageProvider>
#include <QThreadPool>

// "image://blurhash/<hash>": the hash decoded into a small picture off the GUI thread.
class BlurhashImageProvider : public QQuickAsyncImageProvider
{
public:
    BlurhashImageProvider();

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    QThreadPool m_pool;
};
