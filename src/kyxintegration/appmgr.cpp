#include "appmgr.h"

#include "appmanager1applicationproxy.h"
#include "replywatch.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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
    // Answers fill menu entries: a hung manager leaves them neutral only so long.
    iface->setTimeout(Ytk::Core::YDBusExtendedAbstractInterface::PropertyTimeoutMs);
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

bool AppMgr::isNoAnswer(const QDBusError &error)
{
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout
        || error.type() == QDBusError::TimedOut;
}

// Calls done later, as an answer would come.
template<typename T>
static void answerLater(QObject *context, std::function<void(T)> done, T value)
{
    QMetaObject::invokeMethod(context, [done = std::move(done), value] { done(value); }, Qt::QueuedConnection);
}

// Sends the new value; the write is on the bus when the proxy goes.
template<typename T>
static void writeProperty(const QString &desktopId, void (AppManager1Application::*setter)(T), T value)
{
    if (const auto iface = createAM1AppIface(desktopId))
        (iface.get()->*setter)(value);
}

// Reads one property through the proxy's cache and hands done the getter's
// value once the read is over; the proxy lives until then.
template<typename T>
static void readProperty(const QString &desktopId, const QString &name, T (AppManager1Application::*getter)(),
                         QObject *context, std::function<void(T)> done)
{
    auto iface = createAM1AppIface(desktopId);
    if (!iface) {
        answerLater(context, std::move(done), T());
        return;
    }
    AppManager1Application *proxy = iface.release();
    proxy->setParent(context);
    QObject::connect(proxy, &AppManager1Application::propertyFetched, context,
                     [proxy, name, getter, done = std::move(done)](const QString &fetched) {
                         if (fetched != name)
                             return;
                         proxy->deleteLater();
                         done((proxy->*getter)());
                     });
    proxy->fetchProperties({name});
}

bool AppMgr::launchApp(const QString &desktopId, QObject *context, std::function<void(const QDBusError &)> failed)
{
    auto iface = createAM1AppIface(desktopId);
    if (!iface)
        return false;
    // The launch may take its time: only an error reply is looked at, and
    // the instance path not at all.
    iface->setTimeout(-1);
    const QDBusPendingCall call = iface->Launch(QString(), QStringList(), QVariantMap());
    if (!context || !failed)
        return true;
    auto *watcher = new QDBusPendingCallWatcher(call, context);
    iface.release()->setParent(watcher);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [desktopId, failed = std::move(failed)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         if (!w->isError())
                             return;
                         const QDBusError error = w->error();
                         if (isNoAnswer(error)) {
                             qDebug() << "no answer to Launch of" << desktopId << "- not launching it again";
                             return;
                         }
                         // answered, in a form other than the path we do not read
                         if (error.type() == QDBusError::InvalidSignature)
                             return;
                         failed(error);
                     });
    return true;
}

void AppMgr::sendToDesktop(const QString &desktopId, QObject *context, std::function<void(bool)> done)
{
    auto iface = createAM1AppIface(desktopId);
    if (!iface) {
        answerLater(context, std::move(done), false);
        return;
    }
    // The proxy goes with the watcher.
    const QDBusPendingCall call = iface->SendToDesktop();
    iface.release()->setParent(watchReply<bool>(call, context, std::move(done), false));
}

void AppMgr::removeFromDesktop(const QString &desktopId)
{
    if (const auto iface = createAM1AppIface(desktopId))
        iface->RemoveFromDesktop();
}

void AppMgr::isAutoStart(const QString &desktopId, QObject *context, std::function<void(bool)> done)
{
    readProperty<bool>(desktopId, QStringLiteral("AutoStart"), &AppManager1Application::autoStart, context,
                       std::move(done));
}

void AppMgr::setAutoStart(const QString &desktopId, bool on)
{
    writeProperty(desktopId, &AppManager1Application::setAutoStart, on);
}

void AppMgr::scaleFactor(const QString &desktopId, QObject *context, std::function<void(double)> done)
{
    readProperty<double>(desktopId, QStringLiteral("ScaleFactor"), &AppManager1Application::scaleFactor, context,
                         std::move(done));
}

void AppMgr::setScaleFactor(const QString &desktopId, double scaleFactor)
{
    writeProperty(desktopId, &AppManager1Application::setScaleFactor, scaleFactor);
}

void AppMgr::isOnDesktop(const QString &desktopId, QObject *context, std::function<void(bool)> done)
{
    readProperty<bool>(desktopId, QStringLiteral("isOnDesktop"), &AppManager1Application::isOnDesktop, context,
                       std::move(done));
}
