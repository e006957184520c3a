#include "kyxdock.h"

#include "dock1proxy.h"

#include <QDebug>
#include <QTimer>

static const QString DockService = QStringLiteral("org.tavrin.kyx.daemon.Dock1");
static const QString DockPath = QStringLiteral("/org/tavrin/kyx/daemon/Dock1");

KyxDock::KyxDock(QObject *parent)
    : QObject(parent)
    , m_dbusDockInterface(new __Dock1(DockService, DockPath, QDBusConnection::sessionBus(), this))
{
    // IsDocked is the one call we wait on; keep a hung dock from freezing us.
    m_dbusDockInterface->setTimeout(Ytk::Core::YDBusExtendedAbstractInterface::BlockingCallTimeoutMs);

    // The first reads wait for the event loop so construction never blocks.
    QTimer::singleShot(0, this, &KyxDock::updatePlacement);
    QMetaObject::invokeMethod(this, &KyxDock::updateWindowMargin, Qt::QueuedConnection);

    // The notifications' values are ignored: a move of the dock changes both
    // edge and rectangle, so both are read afresh.
    connect(m_dbusDockInterface, &__Dock1::PositionChanged, this, &KyxDock::updatePlacement);
    connect(m_dbusDockInterface, &__Dock1::FrontendWindowRectChanged, this, &KyxDock::updatePlacement);
    connect(m_dbusDockInterface, &__Dock1::WindowMarginChanged, this, &KyxDock::updateWindowMargin);
}

KyxDock::~KyxDock() = default;

bool KyxDock::isDocked(const QString &desktopFilePath) const
{
    QDBusPendingReply<bool> reply = m_dbusDockInterface->IsDocked(desktopFilePath);
    reply.waitForFinished();
    if (reply.isError()) {
        qDebug() << reply.error();
        return false;
    }
    return reply.value();
}

void KyxDock::sendToDock(const QString &desktopFilePath, int index)
{
    m_dbusDockInterface->RequestDock(desktopFilePath, index);
}

void KyxDock::removeFromDock(const QString &desktopFilePath)
{
    m_dbusDockInterface->RequestUndock(desktopFilePath);
}

void KyxDock::updatePlacement()
{
    updateDirection();
    updateGeometry();
}

void KyxDock::updateDirection()
{
    // Unsigned, so that negative positions fall into "unknown" too.
    Qt::ArrowType direction = Qt::NoArrow;
    switch (static_cast<uint>(m_dbusDockInterface->position())) {
    case 0:
        direction = Qt::UpArrow;
        break;
    case 1:
        direction = Qt::RightArrow;
        break;
    case 2:
        direction = Qt::DownArrow;
        break;
    case 3:
        direction = Qt::LeftArrow;
        break;
    default:
        break;
    }
    if (direction == m_direction)
        return;
    m_direction = direction;
    Q_EMIT directionChanged();
}

void KyxDock::updateGeometry()
{
    // Emitted on every read: the window re-places itself after any dock
    // notification, changed rectangle or not.
    m_geometry = m_dbusDockInterface->frontendWindowRect();
    Q_EMIT geometryChanged();
}

void KyxDock::updateWindowMargin()
{
    m_windowMargin = m_dbusDockInterface->windowMargin();
    Q_EMIT windowMarginChanged();
}
