/*
 * Keeps a local copy of the dock daemon's properties in member fields and hands queued method
 * calls on. Getters and setters go through internalPropGet and internalPropSet, which receive the
 * D-Bus property name and the address of the matching field. A change arrives as propertyChanged;
 * onPropertyChanged picks the field by name and raises the typed signal if updateCache returns
 * true. KyxDock listens to the untyped propertyChanged and propertyFetched instead, and then reads
 * the getters. Queued calls travel separately through m_queuedCalls, and their watchers come back
 * to onPendingCallFinished.
 */
#include "dock1proxy.h"

#include <QDBusMetaType>
#include <QDebug>

__Dock1::__Dock1(const QString &service, const QString &path, const QDBusConnection &connection,
                 QObject *parent)
    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)
{
    // Connected before a user of the proxy can connect anything, so within one thread the fields
    // are updated ahead of slots added later, such as the lambda in KyxDock. Without this line
    // nothing here would emit the typed signals.
    connect(this, &__Dock1::propertyChanged, this, &__Dock1::onPropertyChanged);
    qRegisterMetaType<QRect>("QRect");
}

// Dropping the call queue drops the replies in flight; nothing waiting is sent.
__Dock1::~__Dock1() = default;

int __Dock1::displayMode()
{
    // The name must equal the Q_PROPERTY name and the string tested in onPropertyChanged, letter
    // for letter; a typo still compiles. The template argument is the type of the field.
    return variantValue<int>(internalPropGet("DisplayMode", &m_DisplayMode));
}

void __Dock1::setDisplayMode(int value)
{
    // Emits nothing itself: DisplayModeChanged is raised in onPropertyChanged, so listeners hear
    // of a new mode only by that way.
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
    // fromValue on a uint keeps the variant unsigned, which Qt D-Bus sends as type "u"; an int
    // would go out as "i".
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
    // KyxDock::updateDirection casts the result to unsigned and accepts 0 to 3: 2 gives
    // Qt::DownArrow, while -1 becomes a huge number and gives Qt::NoArrow.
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
    // The caller gets no pending reply back, so it can't learn the outcome of the call from here.
    m_queuedCalls.call(callName, args);
}

void __Dock1::onPendingCallFinished(QDBusPendingCallWatcher *w)
{
    // The queue was given the address of this slot when it was built, and needs the watcher back.
    // Calls sent directly with asyncCallWithArgumentList don't pass through here.
    m_queuedCalls.finished(w);
}

void __Dock1::onPropertyChanged(const QString &propName, const QVariant &value)
{
    // Each branch emits the field rather than the incoming variant, so listeners get the typed
    // value, and a slot that looks at the field through the proxy finds it already updated. A new
    // property needs a branch here besides its field, getter and signal.
    if (propName == QLatin1String("DisplayMode")) {
        if (updateCache(m_DisplayMode, value))
            Q_EMIT DisplayModeChanged(m_DisplayMode);
    } else if (propName == QLatin1String("DockedApps")) {
        if (updateCache(m_DockedApps, value))
            Q_EMIT DockedAppsChanged(m_DockedApps);
    } else if (propName == QLatin1String("Entries")) {
        if (updateCache(m_Entries, value))
            Q_EMIT EntriesChanged(m_Entries);
    } else if (propName == QLatin1String("FrontendWindowRect")) {
        if (updateCache(m_FrontendWindowRect, value))
            Q_EMIT FrontendWindowRectChanged(m_FrontendWindowRect);
    } else if (propName == QLatin1String("HideMode")) {
        if (updateCache(m_HideMode, value))
            Q_EMIT HideModeChanged(m_HideMode);
    } else if (propName == QLatin1String("HideState")) {
        if (updateCache(m_HideState, value))
            Q_EMIT HideStateChanged(m_HideState);
    } else if (propName == QLatin1String("HideTimeout")) {
        if (updateCache(m_HideTimeout, value))
            Q_EMIT HideTimeoutChanged(m_HideTimeout);
    } else if (propName == QLatin1String("IconSize")) {
        if (updateCache(m_IconSize, value))
            Q_EMIT IconSizeChanged(m_IconSize);
    } else if (propName == QLatin1String("Opacity")) {
        if (updateCache(m_Opacity, value))
            Q_EMIT OpacityChanged(m_Opacity);
    } else if (propName == QLatin1String("Position")) {
        if (updateCache(m_Position, value))
            Q_EMIT PositionChanged(m_Position);
    } else if (propName == QLatin1String("ShowTimeout")) {
        if (updateCache(m_ShowTimeout, value))
            Q_EMIT ShowTimeoutChanged(m_ShowTimeout);
    } else if (propName == QLatin1String("WindowMargin")) {
        if (updateCache(m_WindowMargin, value))
            Q_EMIT WindowMarginChanged(m_WindowMargin);
    } else if (propName == QLatin1String("WindowSize")) {
        if (updateCache(m_WindowSize, value))
            Q_EMIT WindowSizeChanged(m_WindowSize);
    } else if (propName == QLatin1String("WindowSizeEfficient")) {
        if (updateCache(m_WindowSizeEfficient, value))
            Q_EMIT WindowSizeEfficientChanged(m_WindowSizeEfficient);
    } else if (propName == QLatin1String("WindowSizeFashion")) {
        if (updateCache(m_WindowSizeFashion, value))
            Q_EMIT WindowSizeFashionChanged(m_WindowSizeFashion);
    } else {
        // A property without a branch above changes no field and raises no typed signal; it only
        // leaves this warning. Slots connected to propertyChanged itself still receive it.
        qWarning("property not handle: \"%s\"", qUtf8Printable(propName));
    }
}
