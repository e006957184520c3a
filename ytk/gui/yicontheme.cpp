#include "yicontheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <private/qiconloader_p.h>

namespace Ytk {
namespace Gui {

static void appendUnique(QStringList &list, const QString &path)
{
    if (!path.isEmpty() && !list.contains(path))
        list.append(path);
}

QStringList YIconTheme::freedesktopSearchPaths()
{
    QStringList paths = QIcon::themeSearchPaths();
    appendUnique(paths,
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icons"));
    appendUnique(paths, QDir::homePath() + QStringLiteral("/.icons"));
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dir : dataDirs)
        appendUnique(paths, dir + QStringLiteral("/icons"));
    return paths;
}

// Platform themes without an icon hint (offscreen, minimal) leave the loader
// with only ":/icons"; complete the list once so themes installed the
// freedesktop way are found everywhere.
void YIconTheme::ensureSearchPaths()
{
    static const bool done = [] {
        const QStringList current = QIcon::themeSearchPaths();
        const QStringList wanted = freedesktopSearchPaths();
        if (wanted != current)
            QIcon::setThemeSearchPaths(wanted);

        QStringList fallback = QIcon::fallbackSearchPaths();
        const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        bool changed = false;
        for (const QString &dir : dataDirs) {
            const QString pixmaps = dir + QStringLiteral("/pixmaps");
            if (!fallback.contains(pixmaps)) {
                fallback.append(pixmaps);
                changed = true;
            }
        }
        if (changed)
            QIcon::setFallbackSearchPaths(fallback);

        // Without a desktop session the platform names no theme, and hicolor
        // alone lacks the symbolic icons; fall back to a complete theme that
        // the system has. hicolor is what every freedesktop theme inherits.
        const QString platformTheme = QIcon::themeName();
        if (platformTheme.isEmpty() || platformTheme == QLatin1String("hicolor")) {
            QString fallbackTheme = QStringLiteral("hicolor");
            for (const QString &dir : QIcon::themeSearchPaths()) {
                if (QFileInfo::exists(dir + QStringLiteral("/Adwaita/index.theme"))) {
                    fallbackTheme = QStringLiteral("Adwaita");
                    break;
                }
            }
            if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
                QIcon::setFallbackThemeName(fallbackTheme);
        }
        return true;
    }();
    Q_UNUSED(done)
}

QIcon YIconTheme::findQIcon(const QString &name, FindOptions options)
{
    if (name.isEmpty())
        return QIcon();

    ensureSearchPaths();

    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() || icon.name().isEmpty())
        return QIcon();

    // The loader answers "foo-bar" with "foo" when only the shorter exists.
    if ((options & DontFallbackToGenericName) && icon.name() != name)
        return QIcon();

    return icon;
}

} // namespace Gui
} // namespace Ytk

// Every icon control of the process, QML ones included, sees the same paths.
static void ytkIconThemeStartup()
{
    Ytk::Gui::YIconTheme::ensureSearchPaths();
}
Q_COREAPP_STARTUP_FUNCTION(ytkIconThemeStartup)
