#pragma once

#include <QFlags>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace Ytk {
namespace Gui {

// Icon lookup in the freedesktop icon themes (the current theme, its parents,
// hicolor, then the unthemed pixmap directories).
class YIconTheme
{
public:
    enum FindOption {
        NoOption = 0x0,
        // Refuse a match found only by dropping trailing "-part"s of the name
        // ("foo-bar" answered by "foo").
        DontFallbackToGenericName = 0x1,
    };
    Q_DECLARE_FLAGS(FindOptions, FindOption)

    // The icon of name in the theme. A null icon, or one whose name() is
    // empty, when no theme has it.
    static QIcon findQIcon(const QString &name, FindOptions options = NoOption);

    // The directories searched for themes: the loader's own paths followed by
    // the freedesktop ones ($XDG_DATA_HOME/icons, ~/.icons,
    // $XDG_DATA_DIRS/icons) that are not yet among them.
    static QStringList freedesktopSearchPaths();

    // Completes the loader's search paths and fallback theme once per process;
    // runs when the application object is created.
    static void ensureSearchPaths();
};

} // namespace Gui
} // namespace Ytk

Q_DECLARE_OPERATORS_FOR_FLAGS(Ytk::Gui::YIconTheme::FindOptions)
