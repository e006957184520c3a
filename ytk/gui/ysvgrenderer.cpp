/*
 * Wraps QSvgRenderer so that a document can be drawn over a whole paint device or into given
 * bounds.
 */
#include "ysvgrenderer.h"

#include <QPainter>
#include <QPaintDevice>

namespace Ytk {
namespace Gui {

YSvgRenderer::YSvgRenderer(QObject *parent)
    : QObject(parent)
{
}

YSvgRenderer::YSvgRenderer(const QString &filePath, QObject *parent)
    : QObject(parent)
{
    // The result is dropped here; isValid tells whether the file loaded.
    load(filePath);
}

YSvgRenderer::~YSvgRenderer() = default;

bool YSvgRenderer::load(const QString &filePath)
{
    return m_renderer.load(filePath);
}

bool YSvgRenderer::isValid() const
{
    return m_renderer.isValid();
}

QSize YSvgRenderer::defaultSize() const
{
    return m_renderer.defaultSize();
}

void YSvgRenderer::render(QPainter *painter)
{
    if (!painter || !painter->device())
        return;
    // Logical size: the painter already maps it onto the device's pixels.
    const QPaintDevice *device = painter->device();
    // An image 200 pixels wide with ratio 2 gives 100, which the painter scales back to 200.
    const qreal ratio = device->devicePixelRatioF();
    render(painter, QRectF(0, 0, device->width() / ratio, device->height() / ratio));
}

void YSvgRenderer::render(QPainter *painter, const QRectF &bounds)
{
    if (!painter || !m_renderer.isValid())
        return;
    m_renderer.render(painter, bounds);
}

} // namespace Gui
} // namespace Ytk
