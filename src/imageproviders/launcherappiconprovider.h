#pragma once

#include <QQuickAsyncImageProvider>

// "image://app-icon/<theme>/<icon name>": an application icon from the theme
// lookup, a file or a data URL; files are never read on the GUI thread.
class LauncherAppIconProvider : public QQuickAsyncImageProvider
{
public:
    LauncherAppIconProvider();

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
