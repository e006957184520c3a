#include "launcherappiconprovider.h"

#include "iconutils.h"
#include "providersize.h"

LauncherAppIconProvider::LauncherAppIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

QPixmap LauncherAppIconProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize chosen = ImageProviderSize::choose(size, requestedSize, QSize(48, 48));
    QPixmap pixmap(chosen);
    pixmap.fill(Qt::transparent);

    // The theme name in front only makes the URL change with the theme.
    const int slash = id.indexOf(QLatin1Char('/'));
    const QString iconName = slash < 0 ? id : id.mid(slash + 1);
    IconUtils::getThemeIcon(pixmap, iconName, chosen.width());
    return pixmap;
}
