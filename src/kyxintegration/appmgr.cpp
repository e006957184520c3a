#include "appmgr.h"

#include "appmanager1applicationproxy.h"

#include <QDebug>
#include <QRegularExpression>

#include <memory>

using AppManager1Application = __AppManager1Application;

static const QString AppManagerService = QStringLiteral("org.desktopspec.ApplicationManager1");
static const QString DesktopSuffix = QStringLiteral(".desktop");

static std::unique_ptr<AppManager1Application> createAM1AppIface(const QString &desktopId)
{
    const QString path = AppMgr::objectPathFromDesktopId(desktopId);
    auto iface = std::make_unique<AppManager1Application>(AppManagerService, path, QDBusConnection::sessionBus());
    if (!iface->isValid()) {
        qDebug() << "D-Bus interface not exist or failed to connect to" << path;
        return nullptr;
    }
    // SendToDesktop and RemoveFromDesktop are waited on: bound them.
    iface->setTimeout(Ytk::Core::YDBusExtendedAbstractInterface::BlockingCallTimeoutMs);
    return iface;
}

QString AppMgr::pathElementFromDesktopId(const QString &desktopId)
{
    static const QRegularExpression escaped(QStringLiteral("[^a-zA-Z0-9]"));

    const QString stem = desktopId.endsWith(DesktopSuffix) ? desktopId.chopped(DesktopSuffix.size()) : desktopId;
    if (stem.isEmpty())
        return QStringLiteral("_");

    // Each matched character replaces all its occurrences in the text built so
    // far, in order of position, so an underscore also re-escapes the
    // underscores of earlier escapes. Kept exactly so: the path has to be
    // the one under which the manager publishes the application.
    QString element = stem;
    QRegularExpressionMatchIterator it = escaped.globalMatch(stem);
    while (it.hasNext()) {
        const QString ch = it.next().captured(0);
        // Latin-1 byte read as signed (whatever char is here) and widened:
        // U+00E9 gives ffffffe9, anything above U+00FF gives 0.
        const uint code = static_cast<uint>(static_cast<int>(static_cast<signed char>(ch.at(0).toLatin1())));
        element.replace(ch, QStringLiteral("_%1").arg(code, 0, 16));
    }
    return element;
}

QString AppMgr::objectPathFromDesktopId(const QString &desktopId)
{
    return QStringLiteral("/org/desktopspec/ApplicationManager1/%1").arg(pathElementFromDesktopId(desktopId));
}

bool AppMgr::launchApp(const QString &desktopId)
{
    const auto iface = createAM1AppIface(desktopId);
    if (!iface)
        return false;
    // The instance path and any error are of no use to the launcher.
    iface->Launch(QString(), QStringList(), QVariantMap());
    return true;
}

static bool waitForBool(QDBusPendingReply<bool> reply)
{
    reply.waitForFinished();
    if (reply.isError()) {
        qDebug() << reply.error();
        return false;
    }
    return reply.value();
}

bool AppMgr::sendToDesktop(const QString &desktopId)
{
    const auto iface = createAM1AppIface(desktopId);
    return iface ? waitForBool(iface->SendToDesktop()) : false;
}

bool AppMgr::removeFromDesktop(const QString &desktopId)
{
    const auto iface = createAM1AppIface(desktopId);
    return iface ? waitForBool(iface->RemoveFromDesktop()) : false;
}

bool AppMgr::isAutoStart(const QString &desktopId)
{
    const auto iface = createAM1AppIface(desktopId);
    return iface ? iface->autoStart() : false;
}

void AppMgr::setAutoStart(const QString &desktopId, bool on)
{
    if (const auto iface = createAM1AppIface(desktopId))
        iface->setAutoStart(on);
}

double AppMgr::scaleFactor(const QString &desktopId)
{
    const auto iface = createAM1AppIface(desktopId);
    return iface ? iface->scaleFactor() : 0.0;
}

void AppMgr::setScaleFactor(const QString &desktopId, double scaleFactor)
{
    if (const auto iface = createAM1AppIface(desktopId))
        iface->setScaleFactor(scaleFactor);
}

bool AppMgr::isOnDesktop(const QString &desktopId)
{
    const auto iface = createAM1AppIface(desktopId);
    return iface ? iface->isOnDesktop() : false;
}
