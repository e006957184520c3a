#include "yquickdragimagemask.h"

#include <QBitmap>
#include <QDrag>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegion>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformdrag.h>
#include <qpa/qplatformintegration.h>

#include "yquickcompositing.h"

YQuickDragImageMask *YQuickDragImageMask::instance()
{
    static YQuickDragImageMask *mask = new YQuickDragImageMask;
    return mask;
}

YQuickDragImageMask::YQuickDragImageMask()
    : QObject(qGuiApp)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qGuiApp->installEventFilter(this);
}

bool YQuickDragImageMask::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWindowType()
        || !watched->inherits("QShapedPixmapWindow") || YQuickCompositing::instance()->isActive())
        return false;
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformDrag *platformDrag = integration ? integration->drag() : nullptr;
    QDrag *drag = platformDrag ? platformDrag->currentDrag() : nullptr;
    if (!drag || drag->pixmap().isNull())
        return false;
    const QPixmap pixmap = drag->pixmap();
    QBitmap bitmap = pixmap.mask();
    if (bitmap.isNull())
        return false; // opaque: nothing to cut
    // the window is as large as the pixmap in device-independent pixels
    const QSize size = pixmap.deviceIndependentSize().toSize();
    if (bitmap.size() != size)
        bitmap = QBitmap::fromPixmap(bitmap.scaled(size));
    static_cast<QWindow *>(watched)->setMask(QRegion(bitmap));
    return false;
}
