#pragma once

#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>

#include <functional>

class __Dock1;

// Client of the dock daemon: mirrors the dock's edge, rectangle and window
// margin, and docks and undocks applications by desktop file path. Nothing
// here waits for the dock: values come from the proxy's cache, are read
// again after each notification and whenever the dock (re)starts.
class KyxDock : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Qt::ArrowType direction READ direction NOTIFY directionChanged)
    Q_PROPERTY(QRect geometry READ geometry NOTIFY geometryChanged)
    Q_PROPERTY(uint windowMargin READ windowMargin NOTIFY windowMarginChanged)
public:
    explicit KyxDock(QObject *parent = nullptr);
    ~KyxDock() override;

    Qt::ArrowType direction() const { return m_direction; }
    QRect geometry() const { return m_geometry; }
    uint windowMargin() const { return m_windowMargin; }

    // Asks the dock and hands its answer to done, later, on context's thread
    // and only while context lives; false on an error or no answer.
    void isDocked(const QString &desktopFilePath, QObject *context, std::function<void(bool)> done) const;
    void sendToDock(const QString &desktopFilePath, int index = -1);
    void removeFromDock(const QString &desktopFilePath);

Q_SIGNALS:
    void directionChanged();
    void geometryChanged();
    void windowMarginChanged();

private:
    void updateDirection();
    void updateGeometry();
    void updateWindowMargin();
    void updatePlacement();
    void refreshPlacement();
    void refreshWindowMargin();
    void onPropertyFetched(const QString &propName);

    __Dock1 *m_dbusDockInterface = nullptr;
    Qt::ArrowType m_direction = Qt::DownArrow;
    QRect m_geometry = QRect(-1, -1, 0, 0);
    uint m_windowMargin = 0;
    // reads still to come before the values are published again
    QSet<QString> m_placementPending;
    bool m_marginPending = false;
};
