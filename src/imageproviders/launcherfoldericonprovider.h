#pragma once

#include <QQuickAsyncImageProvider>

// "image://folder-icon/<name>:<name>:...": up to four application icons in a
// two by two grid on a translucent rounded square, loaded as app icons are.
class LauncherFolderIconProvider : public QQuickAsyncImageProvider
{
public:
    LauncherFolderIconProvider();

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
