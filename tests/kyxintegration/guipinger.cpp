/*
 * Compares a running clock with the ticks of a 5 ms timer, so time the event loop spends blocked
 * shows up as a gap.
 */
#include "guipinger.h"

GuiPinger::GuiPinger()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &GuiPinger::tick);
    m_clock.start();
    m_timer.start();
}

void GuiPinger::reset()
{
    // Counting starts afresh from now, so earlier waits drop out.
    m_lastTick = m_clock.elapsed();
    m_longestGap = 0;
}

qint64 GuiPinger::longestGapMs() const
{
    return qMax(m_longestGap, m_clock.elapsed() - m_lastTick);
}

void GuiPinger::tick()
{
    const qint64 now = m_clock.elapsed();
    m_longestGap = qMax(m_longestGap, now - m_lastTick);
    m_lastTick = now;
}
