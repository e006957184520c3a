#include "launcherfoldericonprovider.h"

#include "iconutils.h"
#include "providersize.h"

#include <QPainter>
#include <QPainterPath>

LauncherFolderIconProvider::LauncherFolderIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

QPixmap LauncherFolderIconProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize chosen = ImageProviderSize::choose(size, requestedSize, QSize(64, 64));
    const int spacing = int(chosen.width() * 0.08);
    const int iconSide = (chosen.width() - 3 * spacing) / 2;

    QPixmap pixmap(chosen);
    pixmap.fill(Qt::transparent);
    if (pixmap.isNull())
        return pixmap;

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 38));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(chosen)), 12, 12);

    const QStringList names = id.split(QLatin1Char(':'));
    for (int i = 0; i < names.size(); ++i) {
        QPixmap icon(iconSide, iconSide);
        icon.fill(Qt::transparent);
        IconUtils::getThemeIcon(icon, names.at(i), iconSide);
        const int x = spacing + (i % 2) * (iconSide + spacing);
        const int y = spacing + (i / 2) * (iconSide + spacing);
        painter.drawPixmap(QRect(x, y, iconSide, iconSide), icon);
    }
    painter.end();
    return pixmap;
}
