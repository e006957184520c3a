#include "appmanager1applicationproxy.h"

#include <QDBusMetaType>
#include <QDebug>

__AppManager1Application::__AppManager1Application(const QString &service, const QString &path, const QDBusConnection &connection,
                                                   QObject *parent)
    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)
{
    connect(this, &__AppManager1Application::propertyChanged, this, &__AppManager1Application::onPropertyChanged);
    qRegisterMetaType<QVariantMap>("QVariantMap");
}

__AppManager1Application::~__AppManager1Application()
{
    // Dropping the watchers drops the replies; nothing waiting is sent.
    qDeleteAll(m_processingCalls);
    m_processingCalls.clear();
    m_waitingCalls.clear();
}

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

qulonglong __AppManager1Application::installedTime()
{
    return variantValue<qulonglong>(internalPropGet("installedTime", &m_installedTime));
}

bool __AppManager1Application::isOnDesktop()
{
    return variantValue<bool>(internalPropGet("isOnDesktop", &m_isOnDesktop));
}

void __AppManager1Application::CallQueued(const QString &callName, const QList<QVariant> &args)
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
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &__AppManager1Application::onPendingCallFinished);
    m_processingCalls.insert(callName, watcher);
}

void __AppManager1Application::onPendingCallFinished(QDBusPendingCallWatcher *w)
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

void __AppManager1Application::onPropertyChanged(const QString &propName, const QVariant &value)
{
    if (propName == QLatin1String("Actions")) {
        const QStringList v = variantValue<QStringList>(value);
        if (m_Actions != v) {
            m_Actions = v;
            Q_EMIT ActionsChanged(m_Actions);
        }
    } else if (propName == QLatin1String("AutoStart")) {
        const bool v = variantValue<bool>(value);
        if (m_AutoStart != v) {
            m_AutoStart = v;
            Q_EMIT AutoStartChanged(m_AutoStart);
        }
    } else if (propName == QLatin1String("Categories")) {
        const QStringList v = variantValue<QStringList>(value);
        if (m_Categories != v) {
            m_Categories = v;
            Q_EMIT CategoriesChanged(m_Categories);
        }
    } else if (propName == QLatin1String("ID")) {
        const QString v = variantValue<QString>(value);
        if (m_ID != v) {
            m_ID = v;
            Q_EMIT IDChanged(m_ID);
        }
    } else if (propName == QLatin1String("Instances")) {
        const QList<QDBusObjectPath> v = variantValue<QList<QDBusObjectPath>>(value);
        if (m_Instances != v) {
            m_Instances = v;
            Q_EMIT InstancesChanged(m_Instances);
        }
    } else if (propName == QLatin1String("LastLaunchedTime")) {
        const qulonglong v = variantValue<qulonglong>(value);
        if (m_LastLaunchedTime != v) {
            m_LastLaunchedTime = v;
            Q_EMIT LastLaunchedTimeChanged(m_LastLaunchedTime);
        }
    } else if (propName == QLatin1String("ScaleFactor")) {
        const double v = variantValue<double>(value);
        if (m_ScaleFactor != v) {
            m_ScaleFactor = v;
            Q_EMIT ScaleFactorChanged(m_ScaleFactor);
        }
    } else if (propName == QLatin1String("Terminal")) {
        const bool v = variantValue<bool>(value);
        if (m_Terminal != v) {
            m_Terminal = v;
            Q_EMIT TerminalChanged(m_Terminal);
        }
    } else if (propName == QLatin1String("X_Flatpak")) {
        const bool v = variantValue<bool>(value);
        if (m_X_Flatpak != v) {
            m_X_Flatpak = v;
            Q_EMIT X_FlatpakChanged(m_X_Flatpak);
        }
    } else if (propName == QLatin1String("X_vannor")) {
        const bool v = variantValue<bool>(value);
        if (m_X_vannor != v) {
            m_X_vannor = v;
            Q_EMIT X_vannorChanged(m_X_vannor);
        }
    } else if (propName == QLatin1String("installedTime")) {
        const qulonglong v = variantValue<qulonglong>(value);
        if (m_installedTime != v) {
            m_installedTime = v;
            Q_EMIT InstalledTimeChanged(m_installedTime);
        }
    } else if (propName == QLatin1String("isOnDesktop")) {
        const bool v = variantValue<bool>(value);
        if (m_isOnDesktop != v) {
            m_isOnDesktop = v;
            Q_EMIT IsOnDesktopChanged(m_isOnDesktop);
        }
    } else {
        qWarning("property not handle: \"%s\"", qUtf8Printable(propName));
    }
}
