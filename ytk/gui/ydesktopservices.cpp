/*
 * Plays the desktop's event sounds through libcanberra and shows folders in the file manager over
 * D-Bus. A sound request takes the mutex of one shared SoundContext, whose library and server
 * connection are set up on first use; a failed setup is remembered and not tried again. A folder
 * request is sent to the FileManager1 service without waiting, and if that reports an error other
 * than a missing answer, the folders are opened through QDesktopServices instead.
 */
#include "ydesktopservices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDebug>
#include <QDesktopServices>
#include <QLibrary>
#include <QMutex>
#include <QUrl>

// Types and property names only; the library itself is opened at run time.
#include <canberra.h>

namespace Ytk {
namespace Gui {

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kFileManagerInterface = QStringLiteral("org.freedesktop.FileManager1");

// The sound library is opened on the first sound, not at start: most runs
// never play one, and it brings codec and database libraries along.
struct SoundLibrary
{
    int (*create)(ca_context **) = nullptr;
    int (*changeProps)(ca_context *, ...) = nullptr;
    int (*open)(ca_context *) = nullptr;
    int (*play)(ca_context *, uint32_t, ...) = nullptr;
    int (*destroy)(ca_context *) = nullptr;
    const char *(*strerror)(int) = nullptr;

    bool load()
    {
        // The 0 is the library's major version, so the versioned file is found without the
        // development link. QLibrary does not unload when it is destroyed, so the resolved
        // pointers outlive this local object.
        QLibrary library(QStringLiteral("canberra"), 0);
        if (!library.load()) {
            qDebug() << "no sound library; system sounds are off:" << library.errorString();
            return false;
        }
        create = reinterpret_cast<decltype(create)>(library.resolve("ca_context_create"));
        changeProps = reinterpret_cast<decltype(changeProps)>(library.resolve("ca_context_change_props"));
        open = reinterpret_cast<decltype(open)>(library.resolve("ca_context_open"));
        play = reinterpret_cast<decltype(play)>(library.resolve("ca_context_play"));
        destroy = reinterpret_cast<decltype(destroy)>(library.resolve("ca_context_destroy"));
        strerror = reinterpret_cast<decltype(strerror)>(library.resolve("ca_strerror"));
        // All or nothing: once load() has returned true, the calls are used without further null
        // checks.
        if (!create || !changeProps || !open || !play || !destroy || !strerror) {
            qDebug() << "sound library lacks its calls; system sounds are off:" << library.fileName();
            return false;
        }
        // Stays loaded: the context below lives until exit.
        return true;
    }
};

// One per process. The mutex guards the other members, and context is set only after the library
// has loaded and the connection is open.
struct SoundContext
{
    QMutex mutex;
    SoundLibrary library;
    ca_context *context = nullptr;
    bool failed = false;

    ~SoundContext()
    {
        // A context implies a loaded library, so destroy is not null here.
        if (context)
            library.destroy(context);
    }
};

SoundContext &sound()
{
    static SoundContext s;
    return s;
}

// Loads the library and opens the connection to the sound server once; after
// a failure we stay silent.
ca_context *soundContext()
{
    // The caller must hold the mutex, as nothing is locked here.
    SoundContext &s = sound();
    if (s.context || s.failed)
        return s.context;
    // Set in advance so that each early return below leaves the failure recorded; only complete
    // success clears it.
    s.failed = true;
    if (!s.library.load())
        return nullptr;
    ca_context *ctx = nullptr;
    if (s.library.create(&ctx) != CA_SUCCESS)
        return nullptr;
    const QByteArray app = QCoreApplication::applicationName().toUtf8();
    s.library.changeProps(ctx, CA_PROP_APPLICATION_NAME, app.isEmpty() ? "ytk" : app.constData(),
                          CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
    if (s.library.open(ctx) != CA_SUCCESS) {
        qDebug() << "no sound server; system sounds are off";
        // Not yet stored in the shared state, so the destructor of SoundContext would not release
        // it.
        s.library.destroy(ctx);
        return nullptr;
    }
    s.failed = false;
    s.context = ctx;
    return ctx;
}

} // namespace

// An effect without an entry gives an empty string, which playSystemSoundEffect() takes as nothing
// to play.
QString YDesktopServices::soundEffectName(SystemSoundEffect effect)
{
    // Names of the freedesktop sound theme.
    static constexpr struct
    {
        SystemSoundEffect effect;
        const char *name;
    } Names[] = {
        { SSE_Notifications, "message-new-instant" },
        { SSE_Screenshot, "screen-capture" },
        { SSE_EmptyTrash, "trash-empty" },
        { SSE_SendFileComplete, "complete" },
        { SSE_BootUp, "service-login" },
        { SSE_Shutdown, "service-logout" },
        { SSE_Logout, "service-logout" },
        { SSE_WakeUp, "power-plug" },
        { SSE_Error, "dialog-error" },
    };
    for (const auto &entry : Names) {
        if (entry.effect == effect)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

bool YDesktopServices::playSystemSoundEffect(SystemSoundEffect effect)
{
    const QByteArray name = soundEffectName(effect).toUtf8();
    if (name.isEmpty())
        return false;
    // Held until return, so that two threads cannot both set up the context, and calls to play do
    // not overlap.
    QMutexLocker locker(&sound().mutex);
    ca_context *ctx = soundContext();
    if (!ctx)
        return false;
    const SoundLibrary &library = sound().library;
    // The properties are name and value pairs ended by nullptr. The call only starts the sound, so
    // success does not mean that it has been heard to its end.
    const int rc = library.play(ctx, 0,
                                CA_PROP_EVENT_ID, name.constData(),
                                CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop",
                                CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                                nullptr);
    if (rc != CA_SUCCESS) {
        qDebug() << "sound effect not played:" << name << library.strerror(rc);
        return false;
    }
    return true;
}

static bool openUrlsOf(const QStringList &uris, const QDBusError &error)
{
    qDebug() << "file manager did not show folders:" << error.message();
    bool ok = true;
    // openUrl() stands before ok so that the remaining folders are still tried after one fails; a
    // single failure makes the result false.
    for (const QString &uri : uris)
        ok = QDesktopServices::openUrl(QUrl(uri)) && ok;
    return ok;
}

bool YDesktopServices::showFolder(const QString &localFilePath, const QString &startupId)
{
    return showFolders(QStringList { localFilePath }, startupId);
}

bool YDesktopServices::showFolders(const QStringList &localFilePaths, const QString &startupId)
{
    QStringList uris;
    for (const QString &path : localFilePaths) {
        if (!path.isEmpty())
            uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }
    if (uris.isEmpty())
        return false;

    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath,
                                                       kFileManagerInterface, QStringLiteral("ShowFolders"));
    call << uris << startupId;
    // Not awaited: the reply only says whether to fall back, which can wait.
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call);
    // The call can fail at once, for example without a session bus. The fallback then runs here
    // and its result can still be returned.
    if (pending.isFinished() && pending.isError())
        return openUrlsOf(uris, pending.error());
    auto *watcher = new QDBusPendingCallWatcher(pending, QCoreApplication::instance());
    // Runs from the event loop after this function has returned, hence the copy of uris.
    // deleteLater() comes first to cover each return path, and the watcher stays valid until the
    // lambda is done.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [uris](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (!w->isError())
            return;
        // A file manager too slow to answer may still show them: not twice.
        const QDBusError::ErrorType type = w->error().type();
        if (type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut) {
            qDebug() << "file manager did not answer ShowFolders:" << w->error().message();
            return;
        }
        // The caller has already been told true, so the result of this late fallback is dropped.
        openUrlsOf(uris, w->error());
    });
    // Means that the request was sent, not that a folder was shown.
    return true;
}

} // namespace Gui
} // namespace Ytk
