#include "daemonlauncher1proxy.h"

#include <QDBusMetaType>
#include <QDebug>

__DaemonLauncher1::__DaemonLauncher1(const QString &service, const QString &path, const QDBusConnection &connection,
                                     QObject *parent)
    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)
{
}

__DaemonLauncher1::~__DaemonLauncher1()
{
    // Dropping the watchers drops the replies; nothing waiting is sent.
    qDeleteAll(m_processingCalls);
    m_processingCalls.clear();
    m_waitingCalls.clear();
}

void __DaemonLauncher1::CallQueued(const QString &callName, const QList<QVariant> &args)
{
    // One call per name on the bus; later requests collapse into the latest.
    if (m_waitingCalls.contains(callName)) {
        m_waitingCalls[callName] = args;
        return;
    }
    if (m_processingCalls.contains(callName)) {
        m_waitingCalls.insert(callName, args);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(asyncCallWithArgumentList(callName, args));
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &__DaemonLauncher1::onPendingCallFinished);
    m_processingCalls.insert(callName, watcher);
}

void __DaemonLauncher1::onPendingCallFinished(QDBusPendingCallWatcher *w)
{
    w->deleteLater();
    const QString callName = m_processingCalls.key(w);
    if (callName.isEmpty())
        return;
    m_processingCalls.remove(callName);
    if (!m_waitingCalls.contains(callName))
        return;
    CallQueued(callName, m_waitingCalls.take(callName));
}

