/*
 * Reads and writes the service's properties through the base class and turns its change reports
 * into typed signals. Getters and setters pass the D-Bus name together with the member that caches
 * the value. The base's propertyChanged() leads to onPropertyChanged(), which updates that member
 * and emits the matching signal, so a property's name has to be spelled the same in getter, setter
 * and handler. Queued calls go to the call queue, which has a slot of this class as its callback.
 */
#include "appearance1proxy.h"

#include <QDBusMetaType>
#include <QDebug>

__Appearance1::__Appearance1(const QString &service, const QString &path, const QDBusConnection &connection,
                             QObject *parent)
    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)
{
    connect(this, &__Appearance1::propertyChanged, this, &__Appearance1::onPropertyChanged);
    // typeToSignature() gives null for a type that D-Bus cannot marshal yet, so a second proxy
    // skips the registration. The map of scale factors needs it before it can be sent or received.
    if (!QDBusMetaType::typeToSignature(QMetaType::fromType<QMap<QString, double>>())) {
        // The name without a space is Qt's normalised spelling of the type.
        qRegisterMetaType<QMap<QString, double>>("QMap<QString,double>");
        qDBusRegisterMetaType<QMap<QString, double>>();
    }
}

// Dropping the call queue drops the replies in flight; nothing waiting is sent.
__Appearance1::~__Appearance1() = default;

QString __Appearance1::background()
{
    // The property arrives untyped, so the type named here has to match the cache member's.
    return variantValue<QString>(internalPropGet("Background", &m_Background));
}

void __Appearance1::setBackground(const QString &value)
{
    // Emits nothing in its own body; BackgroundChanged() comes from onPropertyChanged().
    internalPropSet("Background", QVariant::fromValue(value), &m_Background);
}

QString __Appearance1::cursorTheme()
{
    return variantValue<QString>(internalPropGet("CursorTheme", &m_CursorTheme));
}

void __Appearance1::setCursorTheme(const QString &value)
{
    internalPropSet("CursorTheme", QVariant::fromValue(value), &m_CursorTheme);
}

double __Appearance1::fontSize()
{
    return variantValue<double>(internalPropGet("FontSize", &m_FontSize));
}

void __Appearance1::setFontSize(double value)
{
    internalPropSet("FontSize", QVariant::fromValue(value), &m_FontSize);
}

QString __Appearance1::gtkTheme()
{
    return variantValue<QString>(internalPropGet("GtkTheme", &m_GtkTheme));
}

void __Appearance1::setGtkTheme(const QString &value)
{
    internalPropSet("GtkTheme", QVariant::fromValue(value), &m_GtkTheme);
}

QString __Appearance1::iconTheme()
{
    return variantValue<QString>(internalPropGet("IconTheme", &m_IconTheme));
}

void __Appearance1::setIconTheme(const QString &value)
{
    internalPropSet("IconTheme", QVariant::fromValue(value), &m_IconTheme);
}

QString __Appearance1::monospaceFont()
{
    return variantValue<QString>(internalPropGet("MonospaceFont", &m_MonospaceFont));
}

void __Appearance1::setMonospaceFont(const QString &value)
{
    internalPropSet("MonospaceFont", QVariant::fromValue(value), &m_MonospaceFont);
}

double __Appearance1::opacity()
{
    return variantValue<double>(internalPropGet("Opacity", &m_Opacity));
}

void __Appearance1::setOpacity(double value)
{
    // The value is passed on as given; no range is applied here.
    internalPropSet("Opacity", QVariant::fromValue(value), &m_Opacity);
}

QString __Appearance1::qtActiveColor()
{
    return variantValue<QString>(internalPropGet("QtActiveColor", &m_QtActiveColor));
}

void __Appearance1::setQtActiveColor(const QString &value)
{
    internalPropSet("QtActiveColor", QVariant::fromValue(value), &m_QtActiveColor);
}

QString __Appearance1::standardFont()
{
    return variantValue<QString>(internalPropGet("StandardFont", &m_StandardFont));
}

void __Appearance1::setStandardFont(const QString &value)
{
    internalPropSet("StandardFont", QVariant::fromValue(value), &m_StandardFont);
}

QString __Appearance1::wallpaperSlideShow()
{
    return variantValue<QString>(internalPropGet("WallpaperSlideShow", &m_WallpaperSlideShow));
}

void __Appearance1::setWallpaperSlideShow(const QString &value)
{
    internalPropSet("WallpaperSlideShow", QVariant::fromValue(value), &m_WallpaperSlideShow);
}

void __Appearance1::CallQueued(const QString &callName, const QList<QVariant> &args)
{
    // The queued variants in the header all end here, with the method's name as a string.
    m_queuedCalls.call(callName, args);
}

void __Appearance1::onPendingCallFinished(QDBusPendingCallWatcher *w)
{
    // The watcher goes straight back to the queue, which was given this slot at construction.
    m_queuedCalls.finished(w);
}

// Turns a change reported by name into the typed signal. For "IconTheme" the value goes to
// m_IconTheme, and IconThemeChanged() follows only if updateCache() returns true. Names are
// compared exactly, case included.
void __Appearance1::onPropertyChanged(const QString &propName, const QVariant &value)
{
    if (propName == QLatin1String("Background")) {
        // The signal carries the cached member, not the raw variant, so it has to come after the
        // update.
        if (updateCache(m_Background, value))
            Q_EMIT BackgroundChanged(m_Background);
    } else if (propName == QLatin1String("CursorTheme")) {
        if (updateCache(m_CursorTheme, value))
            Q_EMIT CursorThemeChanged(m_CursorTheme);
    } else if (propName == QLatin1String("FontSize")) {
        if (updateCache(m_FontSize, value))
            Q_EMIT FontSizeChanged(m_FontSize);
    } else if (propName == QLatin1String("GtkTheme")) {
        if (updateCache(m_GtkTheme, value))
            Q_EMIT GtkThemeChanged(m_GtkTheme);
    } else if (propName == QLatin1String("IconTheme")) {
        if (updateCache(m_IconTheme, value))
            Q_EMIT IconThemeChanged(m_IconTheme);
    } else if (propName == QLatin1String("MonospaceFont")) {
        if (updateCache(m_MonospaceFont, value))
            Q_EMIT MonospaceFontChanged(m_MonospaceFont);
    } else if (propName == QLatin1String("Opacity")) {
        if (updateCache(m_Opacity, value))
            Q_EMIT OpacityChanged(m_Opacity);
    } else if (propName == QLatin1String("QtActiveColor")) {
        if (updateCache(m_QtActiveColor, value))
            Q_EMIT QtActiveColorChanged(m_QtActiveColor);
    } else if (propName == QLatin1String("StandardFont")) {
        if (updateCache(m_StandardFont, value))
            Q_EMIT StandardFontChanged(m_StandardFont);
    } else if (propName == QLatin1String("WallpaperSlideShow")) {
        if (updateCache(m_WallpaperSlideShow, value))
            Q_EMIT WallpaperSlideShowChanged(m_WallpaperSlideShow);
    } else {
        // A property added to the interface needs a branch above; without one its changes are only
        // logged.
        qWarning("property not handle: \"%s\"", qUtf8Printable(propName));
    }
}
