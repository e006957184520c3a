#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Whether windows with an alpha channel are composited over what lies behind
// them: always on Wayland; on X11 while a compositing manager owns the
// screen's "_NET_WM_CM_S<n>" selection, followed as compositors come and go.
class YQuickCompositing : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static YQuickCompositing *instance();

    bool isActive() const { return m_active; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void activeChanged(bool active);

private:
    YQuickCompositing();
    void setActive(bool active);

    bool m_active = false;
    quint32 m_selection = 0;
    quint8 m_selectionNotifyEvent = 0;
};
