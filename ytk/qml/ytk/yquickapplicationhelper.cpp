/*
 * Decides between the light and the dark theme and keeps the application's palette in step. The
 * requested type wins unless it is UnknownType, which follows the environment or the platform.
 * Changes of the request and, while following, theme events of the application lead to update,
 * which stores the resolved type, sets the palette on the application and its open Quick windows,
 * then emits the signals.
 */
#include "yquickapplicationhelper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <qpa/qplatformtheme.h>
#include <QQuickWindow>
#include <private/qguiapplication_p.h>
#include <private/qquickwindow_p.h>

#include "yquickproperty.h"
#include "yquicksingleton.h"

YQuickApplicationHelper *YQuickApplicationHelper::instance()
{
    static YQuickApplicationHelper *const helper = cppOwned(new YQuickApplicationHelper);
    return helper;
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
    // update runs just when writeProperty returns true; it may still find the theme unchanged, as
    // when a request for DarkType replaces a system theme that was dark already.
    if (writeProperty(this, m_paletteType, type, &YQuickApplicationHelper::paletteTypeChanged))
        update();
}

QPalette YQuickApplicationHelper::palette() const
{
    return standardPalette(m_themeType);
}

YQuickApplicationHelper::ColorType YQuickApplicationHelper::systemThemeType()
{
    // The variable outranks the platform theme, in any letter case; values other than dark and
    // light are ignored.
    const QByteArray forced = qgetenv("YTK_COLOR_SCHEME").toLower();
    if (forced == "dark")
        return DarkType;
    if (forced == "light")
        return LightType;
    if (const QPlatformTheme *theme = QGuiApplicationPrivate::platformTheme()) {
        if (const QPalette *p = theme->palette(QPlatformTheme::SystemPalette)) {
            // Lightness runs from 0 to 255: a window colour of 0xff232529 has 38 and counts as
            // dark, 0xfff3f4f6 has about 244 and counts as light.
            if (p->color(QPalette::Window).lightness() < 128)
                return DarkType;
        }
    }
    return LightType;
}

namespace {
struct RoleColors
{
    QPalette::ColorRole role;
    QRgb light;
    QRgb dark;
};

// The toolkit's colour of every role, light and dark, as 0xAARRGGBB; the
// light palette's accent is 0xff2d7ff9.
constexpr RoleColors standardColors[] = {
    {QPalette::Window, 0xfff3f4f6, 0xff232529},
    {QPalette::WindowText, 0xff1c1e22, 0xffe4e6ea},
    {QPalette::Base, 0xffffffff, 0xff1a1b1e},
    {QPalette::AlternateBase, 0xfff6f7f9, 0xff26282c},
    {QPalette::Text, 0xff1c1e22, 0xffe4e6ea},
    {QPalette::Button, 0xffe7e9ed, 0xff34373c},
    {QPalette::ButtonText, 0xff1c1e22, 0xffe4e6ea},
    {QPalette::BrightText, 0xff000000, 0xffffffff},
    {QPalette::Light, 0xffffffff, 0xff45484e},
    {QPalette::Midlight, 0xffeceef1, 0xff3a3d42},
    {QPalette::Mid, 0xffc8ccd2, 0xff2c2e33},
    {QPalette::Dark, 0xff9ba1a9, 0xff141517},
    {QPalette::Shadow, 0x3c000000, 0xa0000000},
    {QPalette::Highlight, 0xff2d7ff9, 0xff3b8bff},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::PlaceholderText, 0x9b000000, 0x96ffffff},
    {QPalette::ToolTipBase, 0xfffdfdfd, 0xff2e3035},
    {QPalette::ToolTipText, 0xff1c1e22, 0xffe4e6ea},
    {QPalette::Link, 0xff2d7ff9, 0xff6aa8ff},
    {QPalette::LinkVisited, 0xff7a5cf0, 0xffa48cff},
};
} // namespace

static void setColors(QPalette &p, QPalette::ColorRole role, const QColor &c)
{
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    QColor disabled = c;
    // Text roles fade when disabled, to 0.4 of their own alpha: opaque 255 becomes 102, and a
    // placeholder's 0x9b, 155, becomes 62. Other roles look the same in all three groups.
    if (role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText
        || role == QPalette::PlaceholderText || role == QPalette::HighlightedText)
        disabled.setAlphaF(c.alphaF() * 0.4);
    p.setColor(QPalette::Disabled, role, disabled);
}

QPalette YQuickApplicationHelper::standardPalette(ColorType type)
{
    QPalette p;
    for (const RoleColors &c : standardColors)
        setColors(p, c.role, QColor::fromRgba(type == DarkType ? c.dark : c.light));
    return p;
}

void YQuickApplicationHelper::update()
{
    const ColorType resolved = m_paletteType == UnknownType ? systemThemeType() : m_paletteType;
    if (resolved == m_themeType)
        return;
    // Stored before the palette is set and the signals go out, since palette() builds its answer
    // from it.
    m_themeType = resolved;
    if (qGuiApp) {
        // Controls and windows take their palette from the application's.
        m_applying = true;
        const QPalette palette = standardPalette(resolved);
        // Theme events that arrive during this call are ignored through m_applying, which keeps
        // update from entering itself.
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
    // The event is just watched, so it goes on to the application as usual.
    return QObject::eventFilter(watched, event);
}
