#include "yquickwindowattached.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QList>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <QStyleHints>

#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgrenderloop_p.h>

#include "yquickcompositing.h"
#include "yquickglobal.h"

#ifdef YTK_HAVE_XCB
#include <xcb/xcb.h>
#endif

Q_LOGGING_CATEGORY(lcWindow, "ytk.window", QtInfoMsg)

namespace {
constexpr int resizeMargin = 5;
// Work done in one pass of the event loop while preparing a hidden window:
// half a frame, so that a show arriving meanwhile is painted in the next one.
constexpr int prerenderSliceMs = 8;
// A scene whose items keep polishing one another is rendered as it stands.
constexpr int maxPolishSlices = 1000;

// Adds states to the _NET_WM_STATE of a window that is not mapped yet: the
// manager reads them when it maps the window (and drops them when it
// withdraws it, so this is done before every show).
void addNetWmStatesBeforeMap(QWindow *window, std::initializer_list<const char *> names)
{
#ifdef YTK_HAVE_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *conn = x11 ? x11->connection() : nullptr;
    if (!conn || !window->handle())
        return;
    auto intern = [conn](const char *name) {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
            conn, xcb_intern_atom(conn, 0, strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        free(r);
        return a;
    };
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_atom_t property = intern("_NET_WM_STATE");
    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, id, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        atoms = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    for (const char *name : names) {
        const xcb_atom_t a = intern(name);
        if (a != XCB_NONE && !atoms.contains(a))
            atoms.append(a);
    }
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32, atoms.size(),
                        atoms.constData());
#else
    Q_UNUSED(window)
    Q_UNUSED(names)
#endif
}
} // namespace

YQuickWindowAttached::YQuickWindowAttached(QWindow *window)
    : QObject(window)
    , m_window(window)
{
    // the show hook works whether or not the other features are on
    window->installEventFilter(this);
    connect(YQuickCompositing::instance(), &YQuickCompositing::activeChanged, this, [this] {
        if (m_enabled)
            Q_EMIT windowRadiusChanged();
    });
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
        m_proxyConnections[0] = connect(m_proxy, &YQuickWindowAttached::enabledChanged, this,
                                        &YQuickWindowAttached::enabledChanged);
        m_proxyConnections[1] = connect(m_proxy, &YQuickWindowAttached::enableSystemMoveChanged, this,
                                        &YQuickWindowAttached::enableSystemMoveChanged);
        m_proxyConnections[2] = connect(m_proxy, &YQuickWindowAttached::enableSystemResizeChanged, this,
                                        &YQuickWindowAttached::enableSystemResizeChanged);
        m_proxyConnections[3] = connect(m_proxy, &YQuickWindowAttached::windowRadiusChanged, this,
                                        &YQuickWindowAttached::windowRadiusChanged);
        m_proxyConnections[4] = connect(m_proxy, &YQuickWindowAttached::fullScreenChanged, this,
                                        &YQuickWindowAttached::fullScreenChanged);
        m_proxyConnections[5] = connect(m_proxy, &YQuickWindowAttached::prerendered, this,
                                        &YQuickWindowAttached::prerendered);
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
    Q_EMIT fullScreenChanged();
}

QQuickWindow *YQuickWindowAttached::window() const
{
    if (m_item)
        return m_item->window();
    return qobject_cast<QQuickWindow *>(m_window.data());
}

bool YQuickWindowAttached::prerender()
{
    if (m_item)
        return m_proxy && m_proxy->prerender();
    QQuickWindow *w = window();
    if (!w || m_everShown || w->isVisible() || m_prerenderStep != PrerenderStep::Idle)
        return false;
    // The frames drawn from here on are no frames shown: the lines around them tell them apart.
    qCDebug(lcWindow) << "prerender begin" << w->objectName();
    m_prerenderStep = PrerenderStep::Polish;
    m_prerenderSteps = 0;
    m_prerenderBusyNs = 0;
    m_prerenderLongestNs = 0;
    // Input anywhere in the application is a user at work, who comes first.
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(this, &YQuickWindowAttached::prerenderStep, Qt::QueuedConnection);
    return true;
}

void YQuickWindowAttached::prerenderStep()
{
    if (m_prerenderStep == PrerenderStep::Idle)
        return;
    QQuickWindow *w = window();
    if (!w || m_everShown || w->isVisible()) {
        endPrerender(false, "prerender abandoned");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    bool drawn = false;
    bool rendered = false;
    if (m_prerenderStep == PrerenderStep::Polish) {
        // What the render loop does before a frame, a slice at a time: views
        // make their delegates here, and one view can take a whole frame.
        QQuickWindowPrivate *d = QQuickWindowPrivate::get(w);
        while (!d->itemsToPolish.isEmpty() && clock.elapsed() < prerenderSliceMs) {
            QQuickItem *item = d->itemsToPolish.takeLast();
            QQuickItemPrivate::get(item)->polishScheduled = false;
            QQuickItemPrivate::get(item)->updatePolish();
            item->ensurePolished();
        }
        // Objects being made in slices (a loader's asynchronous item, the
        // cells it makes) are made here in this step's slice, and awaited:
        // drawn before they are done, the frame would be drawn again for them.
        const QQmlEngine *engine = qmlEngine(w);
        QQmlIncubationController *incubation = engine ? engine->incubationController() : nullptr;
        const qint64 left = prerenderSliceMs - clock.elapsed();
        if (incubation && incubation->incubatingObjectCount() > 0 && d->itemsToPolish.isEmpty() && left > 0)
            incubation->incubateFor(int(left));
        const bool incubating = incubation && incubation->incubatingObjectCount() > 0;
        if ((d->itemsToPolish.isEmpty() && !incubating) || m_prerenderSteps + 1 >= maxPolishSlices)
            m_prerenderStep = PrerenderStep::Render;
        // Where the render loop cannot draw the unexposed window itself, a
        // whole graphics device would be made and dropped for it, in one long
        // block, keeping nothing for the show: the layout is what is worth having.
        const bool loopDraws = w->isSceneGraphInitialized()
            || (d->windowManager && (d->windowManager->flags() & QSGRenderLoop::SupportsGrabWithoutExpose));
        if (m_prerenderStep == PrerenderStep::Render && !loopDraws) {
            rendered = true;
            drawn = true;
        }
    } else {
        drawn = !w->grabWindow().isNull();
        rendered = true;
#ifdef __GLIBC__
        // The window-sized copy just freed raised malloc's mapping threshold, so
        // it stays in the heap: its pages go back now, not at some later trim.
        malloc_trim(0);
#endif
    }
    const qint64 ns = clock.nsecsElapsed();
    ++m_prerenderSteps;
    m_prerenderBusyNs += ns;
    m_prerenderLongestNs = qMax(m_prerenderLongestNs, ns);
    if (rendered)
        endPrerender(drawn, "prerendered");
    else
        QMetaObject::invokeMethod(this, &YQuickWindowAttached::prerenderStep, Qt::QueuedConnection);
}

void YQuickWindowAttached::endPrerender(bool complete, const char *how)
{
    qApp->removeEventFilter(this);
    m_prerenderStep = PrerenderStep::Idle;
    qCDebug(lcWindow).nospace() << how << " " << (window() ? window()->objectName() : QString()) << " in "
                                << m_prerenderBusyNs / 1000000 << " ms of work, " << m_prerenderSteps
                                << " steps, longest " << m_prerenderLongestNs / 1000000 << " ms";
    Q_EMIT prerendered(complete);
}

bool YQuickWindowAttached::forwarded(void (YQuickWindowAttached::*setter)(bool), bool value)
{
    if (!m_item)
        return false;
    if (m_proxy)
        (m_proxy->*setter)(value);
    return true;
}

void YQuickWindowAttached::setEnabled(bool enabled)
{
    if (forwarded(&YQuickWindowAttached::setEnabled, enabled) || m_enabled == enabled || !m_window)
        return;
    m_enabled = enabled;
    if (!enabled)
        updateCursor({});
    Q_EMIT enabledChanged();
    Q_EMIT windowRadiusChanged();
}

void YQuickWindowAttached::setEnableSystemResize(bool enable)
{
    if (forwarded(&YQuickWindowAttached::setEnableSystemResize, enable) || m_systemResize == enable)
        return;
    m_systemResize = enable;
    if (!enable)
        updateCursor({});
    Q_EMIT enableSystemResizeChanged();
}

void YQuickWindowAttached::setEnableSystemMove(bool enable)
{
    if (forwarded(&YQuickWindowAttached::setEnableSystemMove, enable) || m_systemMove == enable)
        return;
    m_systemMove = enable;
    Q_EMIT enableSystemMoveChanged();
}

void YQuickWindowAttached::setFullScreen(bool fullScreen)
{
    if (forwarded(&YQuickWindowAttached::setFullScreen, fullScreen) || m_fullScreen == fullScreen)
        return;
    m_fullScreen = fullScreen;
    if (m_window && !m_window->isVisible())
        m_window->setWindowStates(fullScreen ? (m_window->windowStates() | Qt::WindowFullScreen)
                                             : (m_window->windowStates() & ~Qt::WindowFullScreen));
    Q_EMIT fullScreenChanged();
}

void YQuickWindowAttached::prepareShow()
{
    // The manager may have cleared the states when it withdrew the window.
    if (m_fullScreen)
        m_window->setWindowStates(m_window->windowStates() | Qt::WindowFullScreen);
    // A toolkit popup never belongs in a taskbar or pager, and not every
    // manager leaves tool windows out of them by itself.
    if (m_enabled && m_window->type() == Qt::Tool)
        addNetWmStatesBeforeMap(m_window, { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" });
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
    // Ended at once, so that its lines close before the show's first frame.
    if (m_prerenderStep != PrerenderStep::Idle
        && (event->isInputEvent() || (watched == m_window && event->type() == QEvent::Show)))
        endPrerender(false, "prerender abandoned");
    if (watched != m_window)
        return false;
    // sent after the native window exists and before it is mapped
    if (event->type() == QEvent::Show) {
        m_everShown = true;
        prepareShow();
    }
    if (!m_enabled || !(m_window->flags() & Qt::FramelessWindowHint))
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
