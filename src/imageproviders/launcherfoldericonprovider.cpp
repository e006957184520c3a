/*
 * Splits the id at its colons into icon names for one grid response; "a::b" leaves the second cell
 * empty.
 */
#include "launcherfoldericonprovider.h"

#include "iconimageresponse.h"
#include "providersize.h"

LauncherFolderIconProvider::LauncherFolderIconProvider() = default;

QQuickImageResponse *LauncherFolderIconProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    const QSize chosen = ImageProviderSize::choose(nullptr, requestedSize, QSize(64, 64));
    return new IconImageResponse(id.split(QLatin1Char(':')), chosen, IconImageResponse::FolderGrid);
}
