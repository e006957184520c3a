#include "launcherappiconprovider.h"

#include "iconimageresponse.h"
#include "providersize.h"

LauncherAppIconProvider::LauncherAppIconProvider() = default;

QQuickImageResponse *LauncherAppIconProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    const QSize chosen = ImageProviderSize::choose(nullptr, requestedSize, QSize(48, 48));
    // The theme name in front only makes the URL change with the theme.
    const int slash = id.indexOf(QLatin1Char('/'));
    const QString iconName = slash < 0 ? id : id.mid(slash + 1);
    return new IconImageResponse({ iconName }, chosen, IconImageResponse::Single);
}
