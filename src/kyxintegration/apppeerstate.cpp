/*
 * Stores each peer's answer with its known flag, then announces both with one signal.
 */
#include "apppeerstate.h"

AppPeerState::AppPeerState(const QString &desktopId, QObject *parent)
    : QObject(parent)
    , m_desktopId(desktopId)
{
}

AppPeerState::~AppPeerState() = default;

void AppPeerState::setDocked(bool docked)
{
    // Not compared with the old value: an answer of false must still announce that it is known.
    m_docked = docked;
    m_dockedKnown = true;
    Q_EMIT dockedChanged();
}

void AppPeerState::setAutoStart(bool on)
{
    m_autoStart = on;
    m_autoStartKnown = true;
    Q_EMIT autoStartChanged();
}

void AppPeerState::setScaleFactor(double scaleFactor)
{
    m_scaleFactor = scaleFactor;
    m_scaleFactorKnown = true;
    Q_EMIT scaleFactorChanged();
}
