#include "appearance1proxy.h"

#include <QDBusMetaType>
#include <QDebug>

__Appearance1::__Appearance1(const QString &service, const QString &path, const QDBusConnection &connection,
                             QObject *parent)
    : Ytk::Core::YDBusExtendedAbstractInterface(service, path, staticInterfaceName(), connection, parent)
{
    connect(this, &__Appearance1::propertyChanged, this, &__Appearance1::onPropertyChanged);
    if (!QDBusMetaType::typeToSignature(QMetaType::fromType<QMap<QString, double>>())) {
        qRegisterMetaType<QMap<QString, double>>("QMap<QString,double>");
        qDBusRegisterMetaType<QMap<QString, double>>();
    }
}

__Appearance1::~__Appearance1()
{
    // Dropping the watchers drops the replies; nothing waiting is sent.
    qDeleteAll(m_processingCalls);
    m_processingCalls.clear();
    m_waitingCalls.clear();
}

QString __Appearance1::background()
{
    return variantValue<QString>(internalPropGet("Background", &m_Background));
}

void __Appearance1::setBackground(const QString &value)
{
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
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &__Appearance1::onPendingCallFinished);
    m_processingCalls.insert(callName, watcher);
}

void __Appearance1::onPendingCallFinished(QDBusPendingCallWatcher *w)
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

void __Appearance1::onPropertyChanged(const QString &propName, const QVariant &value)
{
    if (propName == QLatin1String("Background")) {
        const QString v = variantValue<QString>(value);
        if (m_Background != v) {
            m_Background = v;
            Q_EMIT BackgroundChanged(m_Background);
        }
    } else if (propName == QLatin1String("CursorTheme")) {
        const QString v = variantValue<QString>(value);
        if (m_CursorTheme != v) {
            m_CursorTheme = v;
            Q_EMIT CursorThemeChanged(m_CursorTheme);
        }
    } else if (propName == QLatin1String("FontSize")) {
        const double v = variantValue<double>(value);
        if (m_FontSize != v) {
            m_FontSize = v;
            Q_EMIT FontSizeChanged(m_FontSize);
        }
    } else if (propName == QLatin1String("GtkTheme")) {
        const QString v = variantValue<QString>(value);
        if (m_GtkTheme != v) {
            m_GtkTheme = v;
            Q_EMIT GtkThemeChanged(m_GtkTheme);
        }
    } else if (propName == QLatin1String("IconTheme")) {
        const QString v = variantValue<QString>(value);
        if (m_IconTheme != v) {
            m_IconTheme = v;
            Q_EMIT IconThemeChanged(m_IconTheme);
        }
    } else if (propName == QLatin1String("MonospaceFont")) {
        const QString v = variantValue<QString>(value);
        if (m_MonospaceFont != v) {
            m_MonospaceFont = v;
            Q_EMIT MonospaceFontChanged(m_MonospaceFont);
        }
    } else if (propName == QLatin1String("Opacity")) {
        const double v = variantValue<double>(value);
        if (m_Opacity != v) {
            m_Opacity = v;
            Q_EMIT OpacityChanged(m_Opacity);
        }
    } else if (propName == QLatin1String("QtActiveColor")) {
        const QString v = variantValue<QString>(value);
        if (m_QtActiveColor != v) {
            m_QtActiveColor = v;
            Q_EMIT QtActiveColorChanged(m_QtActiveColor);
        }
    } else if (propName == QLatin1String("StandardFont")) {
        const QString v = variantValue<QString>(value);
        if (m_StandardFont != v) {
            m_StandardFont = v;
            Q_EMIT StandardFontChanged(m_StandardFont);
        }
    } else if (propName == QLatin1String("WallpaperSlideShow")) {
        const QString v = variantValue<QString>(value);
        if (m_WallpaperSlideShow != v) {
            m_WallpaperSlideShow = v;
            Q_EMIT WallpaperSlideShowChanged(m_WallpaperSlideShow);
        }
    } else {
        qWarning("property not handle: \"%s\"", qUtf8Printable(propName));
    }
}
