/*
 * Offers the daemon's uninstall method in two forms: RequestUninstall sends at once and returns a
 * pending reply, RequestUninstallQueued goes through CallQueued and may be collapsed.
 */
#pragma once

#include "dbuscallqueue.h"

#include <ydbusextendedabstractinterface.h>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>
#include <QString>
#include <QVariant>

// Proxy of the legacy launcher daemon's interface "org.tavrin.kyx.daemon.Launcher1".
class __DaemonLauncher1 : public Ytk::Core::YDBusExtendedAbstractInterface
{
    Q_OBJECT
public:
    static inline const char *staticInterfaceName() { return "org.tavrin.kyx.daemon.Launcher1"; }

    __DaemonLauncher1(const QString &service, const QString &path, const QDBusConnection &connection,
                      QObject *parent = nullptr);
    ~__DaemonLauncher1() override;

public Q_SLOTS:
    // The flag named unused is still sent as the second argument, since the message consists of a
    // string and a boolean.
    inline QDBusPendingReply<> RequestUninstall(const QString &desktop, bool unused)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(desktop) << QVariant::fromValue(unused);
        return asyncCallWithArgumentList(QStringLiteral("RequestUninstall"), argumentList);
    }
    // The queue looks at the method name, not at the path. With a, b and c requested while a is in
    // flight, c replaces b and only a and c are sent, so use RequestUninstall when each request
    // counts.
    inline void RequestUninstallQueued(const QString &desktop, bool unused)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(desktop) << QVariant::fromValue(unused);
        CallQueued(QStringLiteral("RequestUninstall"), argumentList);
    }

    void CallQueued(const QString &callName, const QList<QVariant> &args);

Q_SIGNALS:
    void UninstallSuccess(const QString &appID);
    void UninstallFailed(const QString &appId, const QString &errMsg);

private Q_SLOTS:
    void onPendingCallFinished(QDBusPendingCallWatcher *w);

private:
    DBusCallQueue m_queuedCalls{this, &__DaemonLauncher1::onPendingCallFinished};
};
