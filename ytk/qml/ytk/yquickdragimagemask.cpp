/*
 * Cuts the window that shows a drag image to the shape of its nearly opaque pixels when X11 runs
 * without a compositor. An event filter on the application catches that window as it is shown,
 * reads the pixmap of the current drag and sets a window mask built from it.
 */
#include "yquickdragimagemask.h"

#include <QDrag>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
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
    // A filter on the application sees the events of all its objects, so it is installed only
    // where it is needed.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qGuiApp->installEventFilter(this);
}

bool YQuickDragImageMask::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is compared first because this runs for every event; the class is matched by
    // name.
    if (event->type() != QEvent::Show || !watched->isWindowType()
        || !watched->inherits("QShapedPixmapWindow") || YQuickCompositing::instance()->isActive())
        return false;
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformDrag *platformDrag = integration ? integration->drag() : nullptr;
    QDrag *drag = platformDrag ? platformDrag->currentDrag() : nullptr;
    if (!drag || drag->pixmap().isNull())
        return false;
    const QPixmap pixmap = drag->pixmap();
    if (!pixmap.hasAlphaChannel())
        return false; // opaque: nothing to cut
    // Half-transparent edge pixels are drawn premultiplied, that is darkened,
    // into a window nobody blends: only the nearly opaque ones stay.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QRegion shape;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int start = -1;
        // Goes one step past the last pixel to close a run that touches the right edge: with width
        // 4 and pixels 2 and 3 kept, x = 4 adds QRect(2, y, 2, 1). The width test in front keeps
        // that step from reading beyond the row.
        for (int x = 0; x <= image.width(); ++x) {
            const bool kept = x < image.width() && qAlpha(line[x]) >= 192;
            if (kept && start < 0) {
                start = x;
            } else if (!kept && start >= 0) {
                shape += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    // the window is as large as the pixmap in device-independent pixels
    const qreal ratio = pixmap.devicePixelRatio();
    // At a ratio of 2, a run of 64 image pixels covers 32 units of the window.
    if (ratio != 1.0)
        shape = QTransform::fromScale(1 / ratio, 1 / ratio).map(shape);
    static_cast<QWindow *>(watched)->setMask(shape);
    // The filter runs before the window handles the event, so the mask is already set by then, and
    // the event still goes on to the window.
    return false;
}
