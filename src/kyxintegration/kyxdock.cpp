#include "kyxdock.h"

#include "dock1proxy.h"
#include "replywatch.h"

#include <QPointer>
#include <QTimer>

#include <iterator>

static const QString DockService = QStringLiteral("org.tavrin.kyx.daemon.Dock1");
static const QString DockPath = QStringLiteral("/org/tavrin/kyx/daemon/Dock1");
static const QString PositionProperty = QStringLiteral("Position");
static const QString RectProperty = QStringLiteral("FrontendWindowRect");
static const QString MarginProperty = QStringLiteral("WindowMargin");

KyxDock::KyxDock(QObject *parent)
    : QObject(parent)
    , m_dbusDockInterface(new __Dock1(DockService, DockPath, QDBusConnection::sessionBus(), this))
{
    // IsDocked fills a menu entry: a hung dock leaves it neutral only so long.
    m_dbusDockInterface->setTimeout(Ytk::Core::YDBusExtendedAbstractInterface::PropertyTimeoutMs);

    connect(m_dbusDockInterface, &__Dock1::propertyFetched, this, &KyxDock::onPropertyFetched);

    // The first reads wait for the event loop, so the starting values hold
    // until it runs.
    QTimer::singleShot(0, this, &KyxDock::refreshPlacement);
    QMetaObject::invokeMethod(this, &KyxDock::refreshWindowMargin, Qt::QueuedConnection);

    // Every notification counts, changed value or not, and its value is not
    // trusted alone: a move of the dock changes both edge and rectangle, so
    // both are read afresh. Answers to our own reads come this way too; the
    // refreshes they would start end at the pending reads.
    connect(m_dbusDockInterface, &__Dock1::propertyChanged, this, [this](const QString &propName) {
        if (propName == PositionProperty || propName == RectProperty)
            refreshPlacement();
        else if (propName == MarginProperty)
            refreshWindowMargin();
    });
    // A dock that starts after us or restarts: place the window anew.
    connect(m_dbusDockInterface, &__Dock1::serviceStarted, this, [this] {
        refreshPlacement();
        refreshWindowMargin();
    });
}

KyxDock::~KyxDock() = default;

void KyxDock::isDocked(const QString &desktopFilePath, QObject *context, std::function<void(bool)> done) const
{
    watchReply<bool>(m_dbusDockInterface->IsDocked(desktopFilePath), context, std::move(done), false);
}

void KyxDock::sendToDock(const QString &desktopFilePath, int index)
{
    m_dbusDockInterface->RequestDock(desktopFilePath, index);
}

void KyxDock::removeFromDock(const QString &desktopFilePath)
{
    m_dbusDockInterface->RequestUndock(desktopFilePath);
}

void KyxDock::refreshPlacement()
{
    // Already on its way: the reads in flight bring what changed meanwhile,
    // and the changes those reads themselves report end here.
    if (!m_placementPending.isEmpty())
        return;
    m_placementPending = {PositionProperty, RectProperty};
    m_dbusDockInterface->fetchProperties({PositionProperty, RectProperty});
}

void KyxDock::refreshWindowMargin()
{
    if (m_marginPending)
        return;
    m_marginPending = true;
    m_dbusDockInterface->fetchProperties({MarginProperty});
}

void KyxDock::onPropertyFetched(const QString &propName)
{
    // A failed read publishes what the cache holds, as a read of an absent
    // dock always has: the window learns there is no usable dock.
    if (m_placementPending.remove(propName) && m_placementPending.isEmpty())
        updatePlacement();
    if (propName == MarginProperty && m_marginPending) {
        m_marginPending = false;
        updateWindowMargin();
    }
}

void KyxDock::updatePlacement()
{
    updateDirection();
    updateGeometry();
}

void KyxDock::updateDirection()
{
    // The dock's positions top, right, bottom, left; unsigned, so that negative
    // positions fall into "unknown" too.
    static constexpr Qt::ArrowType Directions[] = {Qt::UpArrow, Qt::RightArrow, Qt::DownArrow, Qt::LeftArrow};
    const uint position = static_cast<uint>(m_dbusDockInterface->position());
    const Qt::ArrowType direction = position < std::size(Directions) ? Directions[position] : Qt::NoArrow;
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
