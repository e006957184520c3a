#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>
#include <QQuickWindow>

// Toolkit features of a top-level window: rounded corners where a compositor
// can show them, moving and resizing a frameless window from its body and
// its edges through the window system, and the window manager states of a
// popup (kept out of taskbars and pagers, optionally full screen).
class YQuickWindowAttached : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(YWindow)
    QML_UNCREATABLE("YWindow is an attached property")
    QML_ATTACHED(YQuickWindowAttached)
    Q_PROPERTY(QQuickWindow *window READ window NOTIFY windowChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool enableSystemResize READ enableSystemResize WRITE setEnableSystemResize
                   NOTIFY enableSystemResizeChanged)
    Q_PROPERTY(bool enableSystemMove READ enableSystemMove WRITE setEnableSystemMove NOTIFY enableSystemMoveChanged)
    Q_PROPERTY(int windowRadius READ windowRadius NOTIFY windowRadiusChanged)
    // Every show asks for the full-screen state, which puts the window above
    // panels and docks under an EWMH window manager.
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY fullScreenChanged)

public:
    explicit YQuickWindowAttached(QWindow *window);
    // Attached to an item: speaks for the window the item is shown in.
    explicit YQuickWindowAttached(QQuickItem *item);

    static YQuickWindowAttached *qmlAttachedProperties(QObject *object);

    QQuickWindow *window() const;
    bool isEnabled() const { return m_item ? (m_proxy && m_proxy->isEnabled()) : m_enabled; }
    void setEnabled(bool enabled);
    bool enableSystemResize() const { return m_item ? (m_proxy && m_proxy->enableSystemResize()) : m_systemResize; }
    void setEnableSystemResize(bool enable);
    bool enableSystemMove() const { return m_item ? (m_proxy && m_proxy->enableSystemMove()) : m_systemMove; }
    void setEnableSystemMove(bool enable);
    int windowRadius() const;
    bool fullScreen() const { return m_item ? (m_proxy && m_proxy->fullScreen()) : m_fullScreen; }
    void setFullScreen(bool fullScreen);

    // Lays out and renders a hidden window's scene once, off screen and
    // unmapped: its views make their delegates and request their images, so
    // that the first show costs what a later one does. Done in short steps on
    // passes of the event loop, so that a show waits for a step at most; a
    // show or any input to the application abandons it. Where the render loop
    // cannot draw an unexposed window, only the layout is done. False when the
    // window is or has been shown, or a preparation is already under way.
    Q_INVOKABLE bool prerender();

    // Corner radius of toolkit windows on a compositing desktop.
    static constexpr int standardRadius = 12;

Q_SIGNALS:
    void windowChanged();
    void enabledChanged();
    void enableSystemResizeChanged();
    void enableSystemMoveChanged();
    void windowRadiusChanged();
    void fullScreenChanged();
    // A preparation ended: complete when it ran to its end, not when abandoned.
    void prerendered(bool complete);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followItemWindow();
    // Attached to an item, a write goes to the window's object instead.
    bool forwarded(void (YQuickWindowAttached::*setter)(bool), bool value);
    void emitAll();
    Qt::Edges edgesAt(const QPointF &pos) const;
    void updateCursor(Qt::Edges edges);
    void prepareShow();
    void prerenderStep();
    void endPrerender(bool complete, const char *how);

    // One pass of a preparation: the scene laid out a slice at a time, then
    // synchronised and rendered.
    enum class PrerenderStep {
        Idle,
        Polish,
        Render,
    };

    QPointer<QWindow> m_window;
    QPointer<QQuickItem> m_item;
    QPointer<YQuickWindowAttached> m_proxy;
    QMetaObject::Connection m_proxyConnections[6];
    bool m_enabled = false;
    bool m_systemResize = true;
    bool m_systemMove = true;
    bool m_fullScreen = false;
    bool m_pressed = false;
    bool m_cursorOverridden = false;
    QPointF m_pressPos;
    bool m_everShown = false;
    PrerenderStep m_prerenderStep = PrerenderStep::Idle;
    int m_prerenderSteps = 0;
    qint64 m_prerenderBusyNs = 0;
    qint64 m_prerenderLongestNs = 0;
};
