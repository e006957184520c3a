#pragma once

#include <QQuickImageProvider>

// "image://folder-icon/<name>:<name>:...": up to four application icons in a
// two by two grid on a translucent rounded square.
class LauncherFolderIconProvider : public QQuickImageProvider
{
public:
    LauncherFolderIconProvider();

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;
};
