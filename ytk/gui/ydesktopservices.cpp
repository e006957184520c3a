#include "ydesktopservices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDebug>
#include <QDesktopServices>
#include <QMutex>
#include <QUrl>

#include <canberra.h>

namespace Ytk {
namespace Gui {

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kFileManagerInterface = QStringLiteral("org.freedesktop.FileManager1");

struct SoundContext
{
    QMutex mutex;
    ca_context *context = nullptr;
    bool failed = false;

    ~SoundContext()
    {
        if (context)
            ca_context_destroy(context);
    }
};

SoundContext &sound()
{
    static SoundContext s;
    return s;
}

// Opens the connection to the sound server once; after a failure we stay silent.
ca_context *soundContext()
{
    SoundContext &s = sound();
    if (s.context || s.failed)
        return s.context;
    ca_context *ctx = nullptr;
    if (ca_context_create(&ctx) != CA_SUCCESS) {
        s.failed = true;
        return nullptr;
    }
    const QByteArray app = QCoreApplication::applicationName().toUtf8();
    ca_context_change_props(ctx, CA_PROP_APPLICATION_NAME, app.isEmpty() ? "ytk" : app.constData(),
                            CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
    if (ca_context_open(ctx) != CA_SUCCESS) {
        qDebug() << "no sound server; system sounds are off";
        ca_context_destroy(ctx);
        s.failed = true;
        return nullptr;
    }
    s.context = ctx;
    return ctx;
}

} // namespace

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
    QMutexLocker locker(&sound().mutex);
    ca_context *ctx = soundContext();
    if (!ctx)
        return false;
    const int rc = ca_context_play(ctx, 0,
                                   CA_PROP_EVENT_ID, name.constData(),
                                   CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop",
                                   CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                                   nullptr);
    if (rc != CA_SUCCESS) {
        qDebug() << "sound effect not played:" << name << ca_strerror(rc);
        return false;
    }
    return true;
}

static bool openUrlsOf(const QStringList &uris, const QDBusError &error)
{
    qDebug() << "file manager did not show folders:" << error.message();
    bool ok = true;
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
    if (pending.isFinished() && pending.isError())
        return openUrlsOf(uris, pending.error());
    auto *watcher = new QDBusPendingCallWatcher(pending, QCoreApplication::instance());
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
        openUrlsOf(uris, w->error());
    });
    return true;
}

} // namespace Gui
} // namespace Ytk
