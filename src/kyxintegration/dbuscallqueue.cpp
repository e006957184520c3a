/*
 * Sends a call at once if its method name is free, otherwise parks it until finished() frees the
 * name.
 */
#include "dbuscallqueue.h"

#include <QDBusAbstractInterface>

#include <algorithm>

DBusCallQueue::~DBusCallQueue()
{
    // Dropping the watchers drops the replies; nothing waiting is sent.
    qDeleteAll(m_processingCalls);
}

void DBusCallQueue::call(const QString &callName, const QList<QVariant> &args)
{
    if (m_processingCalls.contains(callName)) {
        // insert overwrites the arguments already waiting under this name.
        m_waitingCalls.insert(callName, args);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(m_interface->asyncCallWithArgumentList(callName, args));
    m_watch(watcher);
    m_processingCalls.insert(callName, watcher);
}

void DBusCallQueue::finished(QDBusPendingCallWatcher *watcher)
{
    // Deferred, because the watcher is still emitting the signal that led here.
    watcher->deleteLater();
    const auto it = std::find(m_processingCalls.begin(), m_processingCalls.end(), watcher);
    if (it == m_processingCalls.end())
        return;
    const QString callName = it.key();
    // Must come before call(), which would otherwise find the name busy and park the request
    // again.
    m_processingCalls.erase(it);
    if (m_waitingCalls.contains(callName))
        call(callName, m_waitingCalls.take(callName));
}
