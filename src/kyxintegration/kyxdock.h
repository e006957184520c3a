#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class __Dock1;

// Client of the dock daemon: mirrors the dock's edge, rectangle and window
// margin, and docks and undocks applications by desktop file path.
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

    // Waits for the daemon's answer, at most the proxy base's blocking bound.
    bool isDocked(const QString &desktopFilePath) const;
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

    __Dock1 *m_dbusDockInterface = nullptr;
    Qt::ArrowType m_direction = Qt::DownArrow;
    QRect m_geometry = QRect(-1, -1, 0, 0);
    uint m_windowMargin = 0;
};
