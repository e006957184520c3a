/*
 * Reads icon theme, font family and highlight colour live from Qt, and turns the application's
 * change events into the matching notify signals. The constructor installs the filter that drives
 * this.
 */
#include "yquickplatformtheme.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>

YQuickPlatformTheme::YQuickPlatformTheme(QObject *parent)
    : QObject(parent)
    , m_iconThemeName(QIcon::themeName())
{
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

QString YQuickPlatformTheme::iconThemeName() const
{
    return QIcon::themeName();
}

QString YQuickPlatformTheme::fontName() const
{
    return QGuiApplication::font().family();
}

QColor YQuickPlatformTheme::activeColor() const
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

bool YQuickPlatformTheme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != qGuiApp)
        return false;
    switch (event->type()) {
    case QEvent::ThemeChange:
        // QIcon::setThemeName() does not notify; a theme change event is the
        // closest signal, so compare on it.
        if (m_iconThemeName != QIcon::themeName()) {
            // Stored before the signal, so a further theme event with the same name stays silent.
            // The getter does not use this copy.
            m_iconThemeName = QIcon::themeName();
            Q_EMIT iconThemeNameChanged();
        }
        break;
    case QEvent::ApplicationPaletteChange:
        Q_EMIT activeColorChanged();
        break;
    case QEvent::ApplicationFontChange:
        Q_EMIT fontNameChanged();
        break;
    default:
        break;
    }
    // The events are only observed; returning false lets the application still handle them.
    return false;
}
