/*
 * Turns drag positions and wheel deltas into page directions, using two single-shot timers. A drag
 * in a side margin sets an intent and arms the edge timer; if the intent is still set when that
 * fires, flipRequested passes it on. The wheel works the other way round: the first event answers
 * at once and the running timer mutes those after it. The pending states are read from the timers
 * themselves, so a timer is changed before its signal goes out.
 */
#include "fullscreendrophelper.h"

#include <QDebug>
#include <QtGlobal>

FullscreenDropHelper::FullscreenDropHelper(QObject *parent)
    : QObject(parent)
{
    m_edgeTimer.setSingleShot(true);
    m_wheelTimer.setSingleShot(true);
    connect(&m_edgeTimer, &QTimer::timeout, this, &FullscreenDropHelper::onEdgeTimeout);
    connect(&m_wheelTimer, &QTimer::timeout, this, &FullscreenDropHelper::wheelLimitedChanged);
}

FullscreenDropHelper::~FullscreenDropHelper() = default;

void FullscreenDropHelper::setEdgeFlipInterval(int ms)
{
    ms = qMax(0, ms);
    if (ms == m_edgeFlipInterval)
        return;
    m_edgeFlipInterval = ms;
    Q_EMIT edgeFlipIntervalChanged();
}

void FullscreenDropHelper::setWheelFlipInterval(int ms)
{
    ms = qMax(0, ms);
    if (ms == m_wheelFlipInterval)
        return;
    m_wheelFlipInterval = ms;
    Q_EMIT wheelFlipIntervalChanged();
}

int FullscreenDropHelper::dropOperation(qreal x, qreal cellWidth)
{
    // Both boundaries belong to the middle: in a cell 100 wide, 24 gives -1, 25 and 75 give 0, and
    // 76 gives 1.
    const qreal quarter = cellWidth / 4;
    if (x < quarter)
        return -1;
    if (x > cellWidth - quarter)
        return 1;
    return 0;
}

int FullscreenDropHelper::steppedIndex(int current, int direction, int count)
{
    if (count <= 0)
        return 0;
    const int step = direction > 0 ? 1 : direction < 0 ? -1 : 0;
    return qBound(0, current + step, count - 1);
}

void FullscreenDropHelper::dragMoved(qreal x, qreal areaWidth, qreal gridWidth)
{
    const qreal margin = (areaWidth - gridWidth) / 2;
    if (x < margin)
        setFlipIntent(-1);
    else if (x > gridWidth + margin)
        setFlipIntent(1);
    // between the margins the intent stays, so a drop there after touching
    // a margin does not land on the page by accident
}

void FullscreenDropHelper::resetFlipIntent()
{
    setFlipIntent(0);
}

int FullscreenDropHelper::wheelFlip(QPointF angleDelta)
{
    if (m_wheelTimer.isActive())
        return 0;
    const qreal dx = angleDelta.x() / 8;
    const qreal dy = angleDelta.y() / 8;
    int direction = 0;
    if (dy != 0)
        direction = dy > 0 ? -1 : 1;
    else if (dx != 0)
        direction = dx > 0 ? 1 : -1;
    if (direction != 0) {
        m_wheelTimer.start(m_wheelFlipInterval);
        Q_EMIT wheelLimitedChanged();
    }
    return direction;
}

void FullscreenDropHelper::logFolderOpened(int folderId)
{
    qDebug() << "open folder id:" << folderId;
}

void FullscreenDropHelper::setFlipIntent(int intent)
{
    // Moves within one margin end here and do not restart the timer, so the wait counts from
    // entering the margin.
    if (intent == m_flipIntent)
        return;
    const bool wasPending = m_edgeTimer.isActive();
    m_flipIntent = intent;
    if (intent != 0)
        m_edgeTimer.start(m_edgeFlipInterval);
    else
        m_edgeTimer.stop();
    Q_EMIT flipIntentChanged();
    if (wasPending != m_edgeTimer.isActive())
        Q_EMIT edgeFlipPendingChanged();
}

void FullscreenDropHelper::onEdgeTimeout()
{
    // The intent is kept, so a drag held in the margin flips once; the timer is armed again only
    // when the intent changes.
    Q_EMIT edgeFlipPendingChanged();
    if (m_flipIntent != 0)
        Q_EMIT flipRequested(m_flipIntent);
}
