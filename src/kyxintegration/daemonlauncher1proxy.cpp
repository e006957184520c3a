#include "daemonlauncher1proxy.h"

#include <QDBusMetaType>
#include <QDebug>

__DaemonLauncher1::__DaemonLauncher1(const QString &service, const QString &path, const QDBusConnection &connection,
                                     QObject *parent)
    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)
{
}

// Dropping the call queue drops the replies in flight; nothing waiting is sent.
__DaemonLauncher1::~__DaemonLauncher1() = default;

void __DaemonLauncher1::CallQueued(const QString &callName, const QList<QVariant> &args)
{
    m_queuedCalls.call(callName, args);
}

void __DaemonLauncher1::onPendingCallFinished(QDBusPendingCallWatcher *w)
{
    m_queuedCalls.finished(w);
}
