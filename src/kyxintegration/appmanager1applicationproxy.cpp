/*
 * Gives typed access to one application object on D-Bus. A getter or setter passes the property
 * name and the address of its cache field to the base class, which does the bus access. Changes
 * come back through propertyChanged into onPropertyChanged, which updates the same fields and
 * raises the typed signals. Method calls that may be collapsed take another path: CallQueued hands
 * them to m_queuedCalls, and onPendingCallFinished tells that queue when the next one may go.
 */
#include "appmanager1applicationproxy.h"

#include <QDBusMetaType>
#include <QDebug>

__AppManager1Application::__AppManager1Application(const QString &service, const QString &path, const QDBusConnection &connection,
                                                   QObject *parent)
    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)
{
    // onPropertyChanged is the one place in this class that raises the typed signals, so without
    // this connection ActionsChanged and the others would stay silent.
    connect(this, &__AppManager1Application::propertyChanged, this, &__AppManager1Application::onPropertyChanged);
    qRegisterMetaType<QVariantMap>("QVariantMap");
}

// Dropping the call queue drops the replies in flight; nothing waiting is sent.
__AppManager1Application::~__AppManager1Application() = default;

// The property name goes to the base class with the address of the cache field, and variantValue
// turns the QVariant that comes back into the C++ type. The other getters work the same way: name,
// field and type have to agree in each.
QStringList __AppManager1Application::actions()
{
    return variantValue<QStringList>(internalPropGet("Actions", &m_Actions));
}

bool __AppManager1Application::autoStart()
{
    return variantValue<bool>(internalPropGet("AutoStart", &m_AutoStart));
}

void __AppManager1Application::setAutoStart(bool value)
{
    // fromValue keeps the C++ type, so the variant holds a bool and not an integer. The cache
    // field goes along, as in the getter.
    internalPropSet("AutoStart", QVariant::fromValue(value), &m_AutoStart);
}

QStringList __AppManager1Application::categories()
{
    return variantValue<QStringList>(internalPropGet("Categories", &m_Categories));
}

QString __AppManager1Application::iD()
{
    return variantValue<QString>(internalPropGet("ID", &m_ID));
}

QList<QDBusObjectPath> __AppManager1Application::instances()
{
    return variantValue<QList<QDBusObjectPath>>(internalPropGet("Instances", &m_Instances));
}

qulonglong __AppManager1Application::lastLaunchedTime()
{
    return variantValue<qulonglong>(internalPropGet("LastLaunchedTime", &m_LastLaunchedTime));
}

double __AppManager1Application::scaleFactor()
{
    return variantValue<double>(internalPropGet("ScaleFactor", &m_ScaleFactor));
}

void __AppManager1Application::setScaleFactor(double value)
{
    internalPropSet("ScaleFactor", QVariant::fromValue(value), &m_ScaleFactor);
}

bool __AppManager1Application::terminal()
{
    return variantValue<bool>(internalPropGet("Terminal", &m_Terminal));
}

bool __AppManager1Application::x_Flatpak()
{
    return variantValue<bool>(internalPropGet("X_Flatpak", &m_X_Flatpak));
}

bool __AppManager1Application::x_vannor()
{
    return variantValue<bool>(internalPropGet("X_vannor", &m_X_vannor));
}

// Unlike "LastLaunchedTime", this name starts with a small letter. D-Bus names are case-sensitive,
// so the string must keep that spelling.
qulonglong __AppManager1Application::installedTime()
{
    return variantValue<qulonglong>(internalPropGet("installedTime", &m_installedTime));
}

bool __AppManager1Application::isOnDesktop()
{
    return variantValue<bool>(internalPropGet("isOnDesktop", &m_isOnDesktop));
}

// callName is the key of the queue: calls to different methods do not wait for each other, and the
// caller gets no reply back.
void __AppManager1Application::CallQueued(const QString &callName, const QList<QVariant> &args)
{
    m_queuedCalls.call(callName, args);
}

// The queue is no QObject, so the proxy supplies the slot that its watchers report to and passes
// the watcher straight back.
void __AppManager1Application::onPendingCallFinished(QDBusPendingCallWatcher *w)
{
    m_queuedCalls.finished(w);
}

// Matches the exact property name and stores the value before signalling, so a receiver that reads
// the field's value sees the new one. For "AutoStart" with true, m_AutoStart is updated first and,
// if updateCache returns true, AutoStartChanged(true) follows. A new property needs its own branch
// here as well as a field and a getter.
void __AppManager1Application::onPropertyChanged(const QString &propName, const QVariant &value)
{
    if (propName == QLatin1String("Actions")) {
        if (updateCache(m_Actions, value))
            Q_EMIT ActionsChanged(m_Actions);
    } else if (propName == QLatin1String("AutoStart")) {
        if (updateCache(m_AutoStart, value))
            Q_EMIT AutoStartChanged(m_AutoStart);
    } else if (propName == QLatin1String("Categories")) {
        if (updateCache(m_Categories, value))
            Q_EMIT CategoriesChanged(m_Categories);
    } else if (propName == QLatin1String("ID")) {
        if (updateCache(m_ID, value))
            Q_EMIT IDChanged(m_ID);
    } else if (propName == QLatin1String("Instances")) {
        if (updateCache(m_Instances, value))
            Q_EMIT InstancesChanged(m_Instances);
    } else if (propName == QLatin1String("LastLaunchedTime")) {
        if (updateCache(m_LastLaunchedTime, value))
            Q_EMIT LastLaunchedTimeChanged(m_LastLaunchedTime);
    } else if (propName == QLatin1String("ScaleFactor")) {
        if (updateCache(m_ScaleFactor, value))
            Q_EMIT ScaleFactorChanged(m_ScaleFactor);
    } else if (propName == QLatin1String("Terminal")) {
        if (updateCache(m_Terminal, value))
            Q_EMIT TerminalChanged(m_Terminal);
    } else if (propName == QLatin1String("X_Flatpak")) {
        if (updateCache(m_X_Flatpak, value))
            Q_EMIT X_FlatpakChanged(m_X_Flatpak);
    } else if (propName == QLatin1String("X_vannor")) {
        if (updateCache(m_X_vannor, value))
            Q_EMIT X_vannorChanged(m_X_vannor);
    } else if (propName == QLatin1String("installedTime")) {
        if (updateCache(m_installedTime, value))
            Q_EMIT InstalledTimeChanged(m_installedTime);
    } else if (propName == QLatin1String("isOnDesktop")) {
        if (updateCache(m_isOnDesktop, value))
            Q_EMIT IsOnDesktopChanged(m_isOnDesktop);
    } else {
        // A name without a branch is only logged; no field changes and no signal is raised.
        qWarning("property not handle: \"%s\"", qUtf8Printable(propName));
    }
}
