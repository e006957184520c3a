#pragma once

#include <QString>
#include <QStringList>

namespace Ytk {
namespace Gui {

class YDesktopServices
{
public:
    // Values are stable: callers may store or pass them as numbers.
    enum SystemSoundEffect {
        SSE_Notifications = 0,
        SSE_Screenshot = 1,
        SSE_EmptyTrash = 2,
        SSE_SendFileComplete = 3,
        SSE_BootUp = 4,
        SSE_Shutdown = 5,
        SSE_Logout = 6,
        SSE_WakeUp = 7,
        SSE_Error = 8,
    };

    // Plays the effect from the freedesktop sound theme; quietly does nothing
    // when there is no sound server. True when playback was started.
    static bool playSystemSoundEffect(SystemSoundEffect effect);
    static QString soundEffectName(SystemSoundEffect effect);

    // Asks the file manager to show the folder without waiting for it; an
    // error reply falls back to opening the folder's URL. True when the
    // request went out (or, without a bus, the fallback opened them).
    static bool showFolder(const QString &localFilePath, const QString &startupId = QString());
    static bool showFolders(const QStringList &localFilePaths, const QString &startupId = QString());

private:
    YDesktopServices() = delete;
};

} // namespace Gui
} // namespace Ytk
