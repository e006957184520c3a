#include "yquickapplicationhelper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <qpa/qplatformtheme.h>
#include <QQuickWindow>
#include <private/qguiapplication_p.h>
#include <private/qquickwindow_p.h>

YQuickApplicationHelper *YQuickApplicationHelper::instance()
{
    static YQuickApplicationHelper *helper = [] {
        auto *h = new YQuickApplicationHelper;
        QJSEngine::setObjectOwnership(h, QJSEngine::CppOwnership);
        return h;
    }();
    return helper;
}

YQuickApplicationHelper *YQuickApplicationHelper::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

YQuickApplicationHelper::YQuickApplicationHelper()
    : QObject(qGuiApp)
{
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
    update();
}

void YQuickApplicationHelper::setPaletteType(ColorType type)
{
    if (m_paletteType == type)
        return;
    m_paletteType = type;
    Q_EMIT paletteTypeChanged();
    update();
}

QPalette YQuickApplicationHelper::palette() const
{
    return standardPalette(m_themeType);
}

YQuickApplicationHelper::ColorType YQuickApplicationHelper::systemThemeType()
{
    const QByteArray forced = qgetenv("YTK_COLOR_SCHEME").toLower();
    if (forced == "dark")
        return DarkType;
    if (forced == "light")
        return LightType;
    if (const QPlatformTheme *theme = QGuiApplicationPrivate::platformTheme()) {
        if (const QPalette *p = theme->palette(QPlatformTheme::SystemPalette)) {
            if (p->color(QPalette::Window).lightness() < 128)
                return DarkType;
        }
    }
    return LightType;
}

static void setColors(QPalette &p, QPalette::ColorRole role, const QColor &c)
{
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    QColor disabled = c;
    if (role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText
        || role == QPalette::PlaceholderText || role == QPalette::HighlightedText)
        disabled.setAlphaF(c.alphaF() * 0.4);
    p.setColor(QPalette::Disabled, role, disabled);
}

QPalette YQuickApplicationHelper::standardPalette(ColorType type)
{
    QPalette p;
    const QColor accent(QStringLiteral("#2d7ff9"));
    if (type == DarkType) {
        setColors(p, QPalette::Window, QColor(QStringLiteral("#232529")));
        setColors(p, QPalette::WindowText, QColor(QStringLiteral("#e4e6ea")));
        setColors(p, QPalette::Base, QColor(QStringLiteral("#1a1b1e")));
        setColors(p, QPalette::AlternateBase, QColor(QStringLiteral("#26282c")));
        setColors(p, QPalette::Text, QColor(QStringLiteral("#e4e6ea")));
        setColors(p, QPalette::Button, QColor(QStringLiteral("#34373c")));
        setColors(p, QPalette::ButtonText, QColor(QStringLiteral("#e4e6ea")));
        setColors(p, QPalette::BrightText, QColor(QStringLiteral("#ffffff")));
        setColors(p, QPalette::Light, QColor(QStringLiteral("#45484e")));
        setColors(p, QPalette::Midlight, QColor(QStringLiteral("#3a3d42")));
        setColors(p, QPalette::Mid, QColor(QStringLiteral("#2c2e33")));
        setColors(p, QPalette::Dark, QColor(QStringLiteral("#141517")));
        setColors(p, QPalette::Shadow, QColor(0, 0, 0, 160));
        setColors(p, QPalette::Highlight, QColor(QStringLiteral("#3b8bff")));
        setColors(p, QPalette::HighlightedText, QColor(QStringLiteral("#ffffff")));
        setColors(p, QPalette::PlaceholderText, QColor(255, 255, 255, 150));
        setColors(p, QPalette::ToolTipBase, QColor(QStringLiteral("#2e3035")));
        setColors(p, QPalette::ToolTipText, QColor(QStringLiteral("#e4e6ea")));
        setColors(p, QPalette::Link, QColor(QStringLiteral("#6aa8ff")));
        setColors(p, QPalette::LinkVisited, QColor(QStringLiteral("#a48cff")));
    } else {
        setColors(p, QPalette::Window, QColor(QStringLiteral("#f3f4f6")));
        setColors(p, QPalette::WindowText, QColor(QStringLiteral("#1c1e22")));
        setColors(p, QPalette::Base, QColor(QStringLiteral("#ffffff")));
        setColors(p, QPalette::AlternateBase, QColor(QStringLiteral("#f6f7f9")));
        setColors(p, QPalette::Text, QColor(QStringLiteral("#1c1e22")));
        setColors(p, QPalette::Button, QColor(QStringLiteral("#e7e9ed")));
        setColors(p, QPalette::ButtonText, QColor(QStringLiteral("#1c1e22")));
        setColors(p, QPalette::BrightText, QColor(QStringLiteral("#000000")));
        setColors(p, QPalette::Light, QColor(QStringLiteral("#ffffff")));
        setColors(p, QPalette::Midlight, QColor(QStringLiteral("#eceef1")));
        setColors(p, QPalette::Mid, QColor(QStringLiteral("#c8ccd2")));
        setColors(p, QPalette::Dark, QColor(QStringLiteral("#9ba1a9")));
        setColors(p, QPalette::Shadow, QColor(0, 0, 0, 60));
        setColors(p, QPalette::Highlight, accent);
        setColors(p, QPalette::HighlightedText, QColor(QStringLiteral("#ffffff")));
        setColors(p, QPalette::PlaceholderText, QColor(0, 0, 0, 155));
        setColors(p, QPalette::ToolTipBase, QColor(QStringLiteral("#fdfdfd")));
        setColors(p, QPalette::ToolTipText, QColor(QStringLiteral("#1c1e22")));
        setColors(p, QPalette::Link, accent);
        setColors(p, QPalette::LinkVisited, QColor(QStringLiteral("#7a5cf0")));
    }
    return p;
}

void YQuickApplicationHelper::update()
{
    const ColorType resolved = m_paletteType == UnknownType ? systemThemeType() : m_paletteType;
    if (resolved == m_themeType)
        return;
    m_themeType = resolved;
    if (qGuiApp) {
        // Controls and windows take their palette from the application's.
        m_applying = true;
        const QPalette palette = standardPalette(resolved);
        QGuiApplication::setPalette(palette);
        // Quick windows take the application palette only when created;
        // hand the new one down to those that exist.
        for (QWindow *w : QGuiApplication::allWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(w))
                QQuickWindowPrivate::get(quick)->inheritPalette(palette);
        }
        m_applying = false;
    }
    Q_EMIT themeTypeChanged();
    Q_EMIT paletteChanged();
}

bool YQuickApplicationHelper::eventFilter(QObject *watched, QEvent *event)
{
    // The system theme may change while we follow it.
    if (watched == qGuiApp && event->type() == QEvent::ThemeChange && !m_applying
        && m_paletteType == UnknownType)
        update();
    return QObject::eventFilter(watched, event);
}
