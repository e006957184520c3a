/*
 * Passes uninstall requests to the launcher daemon on the session bus, through one proxy that this
 * object owns as parent.
 */
#include "appwiz.h"

#include "daemonlauncher1proxy.h"

#include <QDebug>

static const QString LauncherDaemonService = QStringLiteral("org.tavrin.kyx.daemon.Launcher1");
static const QString LauncherDaemonPath = QStringLiteral("/org/tavrin/kyx/daemon/Launcher1");

AppWiz::AppWiz(QObject *parent)
    : QObject(parent)
    , m_launcherInter(
          new __DaemonLauncher1(LauncherDaemonService, LauncherDaemonPath, QDBusConnection::sessionBus(), this))
{
}

AppWiz::~AppWiz() = default;

void AppWiz::legacyRequestUninstall(const QString &desktopFilePath)
{
    qDebug() << "uninstall" << desktopFilePath;
    // Read before the request goes out, so it shows the proxy's earlier state.
    qDebug() << m_launcherInter->lastError();
    // The direct call, not the queued one: every request is sent.
    const QDBusPendingReply<> reply = m_launcherInter->RequestUninstall(desktopFilePath, false);
    // Does not wait: only an error already known at this moment is logged.
    if (reply.isError())
        qDebug() << reply.error();
}
