#pragma once

#include <QQuickImageProvider>

// "image://app-icon/<theme>/<icon name>": an application icon from the theme lookup.
class LauncherAppIconProvider : public QQuickImageProvider
{
public:
    LauncherAppIconProvider();

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;
};
