#include "dock1proxy.h"

#include <QDBusMetaType>
#include <QDebug>

__Dock1::__Dock1(const QString &service, const QString &path, const QDBusConnection &connection,
                 QObject *parent)
    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)
{
    connect(this, &__Dock1::propertyChanged, this, &__Dock1::onPropertyChanged);
    qRegisterMetaType<QRect>("QRect");
}

__Dock1::~__Dock1()
{
    // Dropping the watchers drops the replies; nothing waiting is sent.
    qDeleteAll(m_processingCalls);
    m_processingCalls.clear();
    m_waitingCalls.clear();
}

int __Dock1::displayMode()
{
    return variantValue<int>(internalPropGet("DisplayMode", &m_DisplayMode));
}

void __Dock1::setDisplayMode(int value)
{
    internalPropSet("DisplayMode", QVariant::fromValue(value), &m_DisplayMode);
}

QStringList __Dock1::dockedApps()
{
    return variantValue<QStringList>(internalPropGet("DockedApps", &m_DockedApps));
}

QList<QDBusObjectPath> __Dock1::entries()
{
    return variantValue<QList<QDBusObjectPath>>(internalPropGet("Entries", &m_Entries));
}

QRect __Dock1::frontendWindowRect()
{
    return variantValue<QRect>(internalPropGet("FrontendWindowRect", &m_FrontendWindowRect));
}

int __Dock1::hideMode()
{
    return variantValue<int>(internalPropGet("HideMode", &m_HideMode));
}

void __Dock1::setHideMode(int value)
{
    internalPropSet("HideMode", QVariant::fromValue(value), &m_HideMode);
}

int __Dock1::hideState()
{
    return variantValue<int>(internalPropGet("HideState", &m_HideState));
}

uint __Dock1::hideTimeout()
{
    return variantValue<uint>(internalPropGet("HideTimeout", &m_HideTimeout));
}

void __Dock1::setHideTimeout(uint value)
{
    internalPropSet("HideTimeout", QVariant::fromValue(value), &m_HideTimeout);
}

uint __Dock1::iconSize()
{
    return variantValue<uint>(internalPropGet("IconSize", &m_IconSize));
}

void __Dock1::setIconSize(uint value)
{
    internalPropSet("IconSize", QVariant::fromValue(value), &m_IconSize);
}

double __Dock1::opacity()
{
    return variantValue<double>(internalPropGet("Opacity", &m_Opacity));
}

void __Dock1::setOpacity(double value)
{
    internalPropSet("Opacity", QVariant::fromValue(value), &m_Opacity);
}

int __Dock1::position()
{
    return variantValue<int>(internalPropGet("Position", &m_Position));
}

void __Dock1::setPosition(int value)
{
    internalPropSet("Position", QVariant::fromValue(value), &m_Position);
}

uint __Dock1::showTimeout()
{
    return variantValue<uint>(internalPropGet("ShowTimeout", &m_ShowTimeout));
}

void __Dock1::setShowTimeout(uint value)
{
    internalPropSet("ShowTimeout", QVariant::fromValue(value), &m_ShowTimeout);
}

uint __Dock1::windowMargin()
{
    return variantValue<uint>(internalPropGet("WindowMargin", &m_WindowMargin));
}

uint __Dock1::windowSize()
{
    return variantValue<uint>(internalPropGet("WindowSize", &m_WindowSize));
}

void __Dock1::setWindowSize(uint value)
{
    internalPropSet("WindowSize", QVariant::fromValue(value), &m_WindowSize);
}

uint __Dock1::windowSizeEfficient()
{
    return variantValue<uint>(internalPropGet("WindowSizeEfficient", &m_WindowSizeEfficient));
}

void __Dock1::setWindowSizeEfficient(uint value)
{
    internalPropSet("WindowSizeEfficient", QVariant::fromValue(value), &m_WindowSizeEfficient);
}

uint __Dock1::windowSizeFashion()
{
    return variantValue<uint>(internalPropGet("WindowSizeFashion", &m_WindowSizeFashion));
}

void __Dock1::setWindowSizeFashion(uint value)
{
    internalPropSet("WindowSizeFashion", QVariant::fromValue(value), &m_WindowSizeFashion);
}

void __Dock1::CallQueued(const QString &callName, const QList<QVariant> &args)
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
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &__Dock1::onPendingCallFinished);
    m_processingCalls.insert(callName, watcher);
}

void __Dock1::onPendingCallFinished(QDBusPendingCallWatcher *w)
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

void __Dock1::onPropertyChanged(const QString &propName, const QVariant &value)
{
    if (propName == QLatin1String("DisplayMode")) {
        const int v = variantValue<int>(value);
        if (m_DisplayMode != v) {
            m_DisplayMode = v;
            Q_EMIT DisplayModeChanged(m_DisplayMode);
        }
    } else if (propName == QLatin1String("DockedApps")) {
        const QStringList v = variantValue<QStringList>(value);
        if (m_DockedApps != v) {
            m_DockedApps = v;
            Q_EMIT DockedAppsChanged(m_DockedApps);
        }
    } else if (propName == QLatin1String("Entries")) {
        const QList<QDBusObjectPath> v = variantValue<QList<QDBusObjectPath>>(value);
        if (m_Entries != v) {
            m_Entries = v;
            Q_EMIT EntriesChanged(m_Entries);
        }
    } else if (propName == QLatin1String("FrontendWindowRect")) {
        const QRect v = variantValue<QRect>(value);
        if (m_FrontendWindowRect != v) {
            m_FrontendWindowRect = v;
            Q_EMIT FrontendWindowRectChanged(m_FrontendWindowRect);
        }
    } else if (propName == QLatin1String("HideMode")) {
        const int v = variantValue<int>(value);
        if (m_HideMode != v) {
            m_HideMode = v;
            Q_EMIT HideModeChanged(m_HideMode);
        }
    } else if (propName == QLatin1String("HideState")) {
        const int v = variantValue<int>(value);
        if (m_HideState != v) {
            m_HideState = v;
            Q_EMIT HideStateChanged(m_HideState);
        }
    } else if (propName == QLatin1String("HideTimeout")) {
        const uint v = variantValue<uint>(value);
        if (m_HideTimeout != v) {
            m_HideTimeout = v;
            Q_EMIT HideTimeoutChanged(m_HideTimeout);
        }
    } else if (propName == QLatin1String("IconSize")) {
        const uint v = variantValue<uint>(value);
        if (m_IconSize != v) {
            m_IconSize = v;
            Q_EMIT IconSizeChanged(m_IconSize);
        }
    } else if (propName == QLatin1String("Opacity")) {
        const double v = variantValue<double>(value);
        if (m_Opacity != v) {
            m_Opacity = v;
            Q_EMIT OpacityChanged(m_Opacity);
        }
    } else if (propName == QLatin1String("Position")) {
        const int v = variantValue<int>(value);
        if (m_Position != v) {
            m_Position = v;
            Q_EMIT PositionChanged(m_Position);
        }
    } else if (propName == QLatin1String("ShowTimeout")) {
        const uint v = variantValue<uint>(value);
        if (m_ShowTimeout != v) {
            m_ShowTimeout = v;
            Q_EMIT ShowTimeoutChanged(m_ShowTimeout);
        }
    } else if (propName == QLatin1String("WindowMargin")) {
        const uint v = variantValue<uint>(value);
        if (m_WindowMargin != v) {
            m_WindowMargin = v;
            Q_EMIT WindowMarginChanged(m_WindowMargin);
        }
    } else if (propName == QLatin1String("WindowSize")) {
        const uint v = variantValue<uint>(value);
        if (m_WindowSize != v) {
            m_WindowSize = v;
            Q_EMIT WindowSizeChanged(m_WindowSize);
        }
    } else if (propName == QLatin1String("WindowSizeEfficient")) {
        const uint v = variantValue<uint>(value);
        if (m_WindowSizeEfficient != v) {
            m_WindowSizeEfficient = v;
            Q_EMIT WindowSizeEfficientChanged(m_WindowSizeEfficient);
        }
    } else if (propName == QLatin1String("WindowSizeFashion")) {
        const uint v = variantValue<uint>(value);
        if (m_WindowSizeFashion != v) {
            m_WindowSizeFashion = v;
            Q_EMIT WindowSizeFashionChanged(m_WindowSizeFashion);
        }
    } else {
        qWarning("property not handle: \"%s\"", qUtf8Printable(propName));
    }
}
