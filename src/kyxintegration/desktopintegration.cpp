/*
 * Gathers what the launcher needs from the desktop around it behind one object. Launching,
 * autostart, scale factor and desktop shortcuts go to AppMgr, dock matters to KyxDock, the
 * wallpaper hash to Appearance and uninstalling to AppWiz. Most methods take a desktop id and
 * translate it to a file path where the peer wants one. Dock and wallpaper values are read from
 * the clients on demand, and the clients' signals are relayed so that users know when to read
 * again.
 */
#include "desktopintegration.h"

#include "appearance.h"
#include "appinfomonitor.h"
#include "appmgr.h"
#include "appwiz.h"
#include "kyxdock.h"

#include <yconfig.h>
#include <ydbussender.h>
#include <ydesktopservices.h>

#include <QDBusError>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Used when the configuration gives no list. The entries keep their ".desktop" suffix because ids
// are compared as whole strings.
static const QStringList DefaultCompulsoryAppIdList = {
    QStringLiteral("kyx-control-center.desktop"),
    QStringLiteral("kyx-computer.desktop"),
    QStringLiteral("kyx-trash.desktop"),
    QStringLiteral("kyx-file-manager.desktop"),
    QStringLiteral("tavrin-terminal.desktop"),
    QStringLiteral("tavrin-manual.desktop"),
    QStringLiteral("tavrin-system-monitor.desktop"),
    QStringLiteral("tavrin-devicemanager.desktop"),
    QStringLiteral("kyx-printer.desktop"),
    QStringLiteral("tavrin-app-store.desktop"),
    QStringLiteral("kyx-calendar.desktop"),
};

// Built on the first call, which therefore also reads the configuration and connects the clients;
// later calls return the same object.
DesktopIntegration &DesktopIntegration::instance()
{
    static DesktopIntegration integration;
    return integration;
}

DesktopIntegration::DesktopIntegration(QObject *parent)
    : QObject(parent)
{
    // Read once: a change of the key takes effect at the next start.
    {
        Ytk::Core::YConfig config(QStringLiteral("org.tavrin.kyx.startgrid.appsmodel"), QString(), nullptr);
        m_compulsoryAppIdList = config.stringList(QStringLiteral("compulsoryAppIdList"), DefaultCompulsoryAppIdList);
    }

    // These signals are relayed under this class's own names. The getters keep no copy, so a
    // receiver gets the new value by calling dockPosition, dockGeometry or dockSpacing again.
    connect(m_dockClient, &KyxDock::directionChanged, this, &DesktopIntegration::dockPositionChanged);
    connect(m_dockClient, &KyxDock::geometryChanged, this, &DesktopIntegration::dockGeometryChanged);
    connect(m_dockClient, &KyxDock::windowMarginChanged, this, &DesktopIntegration::dockSpacingChanged);
    // backgroundUrl is made from the hash, so a new hash means a new URL.
    connect(m_appearanceClient, &Appearance::wallpaperBlurhashChanged, this, &DesktopIntegration::backgroundUrlChanged);
}

DesktopIntegration::~DesktopIntegration() = default;

QString DesktopIntegration::currentDE() const
{
    // Unset means our own desktop; set but empty stays empty.
    const QString desktops = qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP")
        ? qEnvironmentVariable("XDG_CURRENT_DESKTOP")
        : QStringLiteral("KYX");
    // The variable may list several names: "KYX:GNOME" gives "KYX". Splitting an empty string
    // still yields one empty element, so constFirst has something to return.
    return desktops.split(QLatin1Char(':')).constFirst();
}

// Both peers name their interface after the service and want no answer.
static void showPeer(const QString &service, const QString &path)
{
    Ytk::Core::YDBusSender().service(service).interface(service).path(path).method(QStringLiteral("Show")).call();
}

void DesktopIntegration::openShutdownScreen()
{
    showPeer(QStringLiteral("org.tavrin.kyx.ShutdownFront1"), QStringLiteral("/org/tavrin/kyx/ShutdownFront1"));
}

void DesktopIntegration::openSystemSettings()
{
    showPeer(QStringLiteral("org.tavrin.kyx.ControlCenter1"), QStringLiteral("/org/tavrin/kyx/ControlCenter1"));
}

void DesktopIntegration::launchByDesktopId(const QString &desktopId)
{
    // An unreachable manager or one that refuses falls back; one that does
    // not answer may be starting the application, which must not start twice.
    const bool sent = AppMgr::launchApp(desktopId, this, [desktopId](const QDBusError &error) {
        qWarning().noquote() << "application manager did not launch" << desktopId << ":" << error.name()
                             << error.message() << "- launching from its desktop entry";
        AppInfoMonitor::launchDesktopEntry(desktopId);
    });
    // False means that no call was sent and the callback will not run, so this fallback and the
    // one in the callback cannot both start the application.
    if (sent)
        return;
    qDebug() << "no application manager, launching from the desktop entry:" << desktopId;
    AppInfoMonitor::launchDesktopEntry(desktopId);
}

QString DesktopIntegration::environmentVariable(const QString &env) const
{
    // The temporary byte array lives until the call returns, which keeps the pointer valid. An
    // unset variable and an empty one both give an empty string.
    return qEnvironmentVariable(env.toUtf8().constData());
}

void DesktopIntegration::setScaleFactor(const QString &desktopId, double scaleFactor)
{
    AppMgr::setScaleFactor(desktopId, scaleFactor);
}

void DesktopIntegration::showFolder(const QString &path)
{
    if (path.isEmpty())
        return;
    Ytk::Gui::YDesktopServices::showFolder(path, QString());
}

bool DesktopIntegration::appIsCompulsoryForDesktop(const QString &desktopId) const
{
    // Exact, case-sensitive match: "kyx-trash.desktop" is found in the default list, "kyx-trash"
    // is not.
    return m_compulsoryAppIdList.contains(desktopId);
}

// The dock and the uninstall daemon know applications by desktop file path;
// an unknown id gives an empty path, which is sent all the same.
AppPeerState *DesktopIntegration::appPeerState(const QString &desktopId, QObject *parent) const
{
    // The state is both the target of the callbacks and their context, so AppMgr drops an answer
    // that comes after the state is deleted. The caller gets it with values still unknown and
    // follows its signals; without a parent, the caller has to delete it.
    auto *state = new AppPeerState(desktopId, parent);
    m_dockClient->isDocked(AppInfoMonitor::desktopFilePath(desktopId), state,
                           [state](bool docked) { state->setDocked(docked); });
    AppMgr::isAutoStart(desktopId, state, [state](bool on) { state->setAutoStart(on); });
    AppMgr::scaleFactor(desktopId, state, [state](double factor) { state->setScaleFactor(factor); });
    return state;
}

void DesktopIntegration::sendToDock(const QString &desktopId)
{
    m_dockClient->sendToDock(AppInfoMonitor::desktopFilePath(desktopId), -1);
}

void DesktopIntegration::removeFromDock(const QString &desktopId)
{
    m_dockClient->removeFromDock(AppInfoMonitor::desktopFilePath(desktopId));
}

// Answers at once from the file system, unlike AppMgr::isOnDesktop, which asks the manager. The id
// is used as the file name, so it needs its ".desktop" suffix. A symbolic link whose target is
// gone counts as absent.
bool DesktopIntegration::isOnDesktop(const QString &desktopId) const
{
    // The directory itself is asked, so a shortcut copied by hand counts too.
    const QString desktopDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktopDir.isEmpty())
        return false;
    return QFileInfo::exists(QDir(desktopDir).filePath(desktopId));
}

void DesktopIntegration::sendToDesktop(const QString &desktopId)
{
    // The id is captured by value because the answer comes after this method has returned. False
    // covers a refusal, no answer and an unreachable manager alike, so the sound is played only
    // for a confirmed success.
    AppMgr::sendToDesktop(desktopId, this, [desktopId](bool sent) {
        if (!sent) {
            qDebug() << "not sent to desktop:" << desktopId;
            return;
        }
        qDebug() << "sent to desktop, playing feedback sound:" << desktopId;
        Ytk::Gui::YDesktopServices::playSystemSoundEffect(Ytk::Gui::YDesktopServices::SSE_SendFileComplete);
    });
}

void DesktopIntegration::removeFromDesktop(const QString &desktopId)
{
    AppMgr::removeFromDesktop(desktopId);
}

void DesktopIntegration::setAutoStart(const QString &desktopId, bool on)
{
    AppMgr::setAutoStart(desktopId, on);
}

void DesktopIntegration::uninstallApp(const QString &desktopId)
{
    // Returns once the request is handed over; the outcome does not come back through this call.
    m_appWizClient->legacyRequestUninstall(AppInfoMonitor::desktopFilePath(desktopId));
}

Qt::ArrowType DesktopIntegration::dockPosition() const
{
    return m_dockClient->direction();
}

QRect DesktopIntegration::dockGeometry() const
{
    return m_dockClient->geometry();
}

uint DesktopIntegration::dockSpacing() const
{
    return m_dockClient->windowMargin();
}

QString DesktopIntegration::backgroundUrl() const
{
    return QStringLiteral("image://blurhash/%1").arg(m_appearanceClient->wallpaperBlurhash());
}
