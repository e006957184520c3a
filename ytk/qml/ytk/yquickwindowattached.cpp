#include "yquickwindowattached.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStyleHints>

#include "yquickglobal.h"

namespace {
constexpr int resizeMargin = 5;
}

YQuickWindowAttached::YQuickWindowAttached(QWindow *window)
    : QObject(window)
    , m_window(window)
{
}

YQuickWindowAttached::YQuickWindowAttached(QQuickItem *item)
    : QObject(item)
    , m_item(item)
{
    connect(item, &QQuickItem::windowChanged, this, &YQuickWindowAttached::followItemWindow);
    followItemWindow();
}

YQuickWindowAttached *YQuickWindowAttached::qmlAttachedProperties(QObject *object)
{
    if (auto *window = qobject_cast<QWindow *>(object))
        return new YQuickWindowAttached(window);
    if (auto *item = qobject_cast<QQuickItem *>(object))
        return new YQuickWindowAttached(item);
    return nullptr;
}

void YQuickWindowAttached::followItemWindow()
{
    for (auto &c : m_proxyConnections)
        disconnect(c);
    QQuickWindow *w = m_item ? m_item->window() : nullptr;
    m_proxy = w ? qobject_cast<YQuickWindowAttached *>(
                      qmlAttachedPropertiesObject<YQuickWindowAttached>(w, true))
                : nullptr;
    if (m_proxy) {
        m_proxyConnections[0] = connect(m_proxy, &YQuickWindowAttached::enabledChanged, this, &YQuickWindowAttached::enabledChanged);
        m_proxyConnections[1] = connect(m_proxy, &YQuickWindowAttached::enableSystemMoveChanged, this, &YQuickWindowAttached::enableSystemMoveChanged);
        m_proxyConnections[2] = connect(m_proxy, &YQuickWindowAttached::enableSystemResizeChanged, this, &YQuickWindowAttached::enableSystemResizeChanged);
        m_proxyConnections[3] = connect(m_proxy, &YQuickWindowAttached::windowRadiusChanged, this, &YQuickWindowAttached::windowRadiusChanged);
    }
    emitAll();
}

void YQuickWindowAttached::emitAll()
{
    Q_EMIT windowChanged();
    Q_EMIT enabledChanged();
    Q_EMIT enableSystemMoveChanged();
    Q_EMIT enableSystemResizeChanged();
    Q_EMIT windowRadiusChanged();
}

QQuickWindow *YQuickWindowAttached::window() const
{
    if (m_item)
        return m_item->window();
    return qobject_cast<QQuickWindow *>(m_window.data());
}

void YQuickWindowAttached::setEnabled(bool enabled)
{
    if (m_item) {
        if (m_proxy)
            m_proxy->setEnabled(enabled);
        return;
    }
    if (m_enabled == enabled || !m_window)
        return;
    m_enabled = enabled;
    if (enabled)
        m_window->installEventFilter(this);
    else
        m_window->removeEventFilter(this);
    Q_EMIT enabledChanged();
    Q_EMIT windowRadiusChanged();
}

void YQuickWindowAttached::setEnableSystemResize(bool enable)
{
    if (m_item) {
        if (m_proxy)
            m_proxy->setEnableSystemResize(enable);
        return;
    }
    if (m_systemResize == enable)
        return;
    m_systemResize = enable;
    if (!enable)
        updateCursor({});
    Q_EMIT enableSystemResizeChanged();
}

void YQuickWindowAttached::setEnableSystemMove(bool enable)
{
    if (m_item) {
        if (m_proxy)
            m_proxy->setEnableSystemMove(enable);
        return;
    }
    if (m_systemMove == enable)
        return;
    m_systemMove = enable;
    Q_EMIT enableSystemMoveChanged();
}

int YQuickWindowAttached::windowRadius() const
{
    if (m_item)
        return m_proxy ? m_proxy->windowRadius() : 0;
    // Without a compositor the corners outside the radius would show garbage,
    // so the window stays square there.
    return m_enabled && YQuickGlobal::instance()->hasComposite() ? standardRadius : 0;
}

Qt::Edges YQuickWindowAttached::edgesAt(const QPointF &pos) const
{
    Qt::Edges edges;
    if (!m_window || m_window->minimumSize() == m_window->maximumSize())
        return edges;
    if (pos.x() < resizeMargin)
        edges |= Qt::LeftEdge;
    if (pos.x() > m_window->width() - resizeMargin)
        edges |= Qt::RightEdge;
    if (pos.y() < resizeMargin)
        edges |= Qt::TopEdge;
    if (pos.y() > m_window->height() - resizeMargin)
        edges |= Qt::BottomEdge;
    return edges;
}

void YQuickWindowAttached::updateCursor(Qt::Edges edges)
{
    if (!m_window)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    if (shape != Qt::ArrowCursor) {
        m_window->setCursor(shape);
        m_cursorOverridden = true;
    } else if (m_cursorOverridden) {
        m_window->unsetCursor();
        m_cursorOverridden = false;
    }
}

bool YQuickWindowAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !(m_window->flags() & Qt::FramelessWindowHint))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            break;
        if (m_systemResize) {
            const Qt::Edges edges = edgesAt(me->position());
            if (edges && m_window->startSystemResize(edges))
                return true;
        }
        m_pressed = true;
        m_pressPos = me->position();
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (!(me->buttons() & Qt::LeftButton)) {
            m_pressed = false;
            if (m_systemResize)
                updateCursor(edgesAt(me->position()));
            break;
        }
        // Move only when the press fell on the window body: no item took the mouse.
        auto *quick = window();
        if (m_systemMove && m_pressed && quick && !quick->mouseGrabberItem()
            && (me->position() - m_pressPos).manhattanLength()
                   >= QGuiApplication::styleHints()->startDragDistance()) {
            m_pressed = false;
            m_window->startSystemMove();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    default:
        break;
    }
    return false;
}
