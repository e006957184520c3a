#include "appearance.h"

#include "appearance1proxy.h"
#include "blurhash.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <yregularfile.h>

namespace {

const QString AppearanceService = QStringLiteral("org.tavrin.kyx.Appearance1");
const QString AppearancePath = QStringLiteral("/org/tavrin/kyx/Appearance1");

// A wallpaper beyond 8K by 8K is refused before decoding; what the reader may
// allocate for one image is bounded as well.
constexpr qint64 MaxWallpaperPixels = qint64(8192) * 8192;
constexpr int MaxWallpaperAllocationMB = 512;

} // namespace

Appearance::Appearance(QObject *parent)
    : QObject(parent)
    , m_appearanceIface(new __Appearance1(AppearanceService, AppearancePath, QDBusConnection::sessionBus(), this))
{
    QTimer::singleShot(0, this, &Appearance::updateCurrentWallpaperBlurhash);
    connect(m_appearanceIface, &__Appearance1::Changed, this,
            [this](const QString &type, const QString &) { updateAllWallpaper(type); });
    // An appearance service that starts after us or restarts: ask again.
    connect(m_appearanceIface, &__Appearance1::serviceStarted, this, &Appearance::updateCurrentWallpaperBlurhash);
    connect(&m_blurhashWatcher, &QFutureWatcher<QString>::finished, this, &Appearance::onBlurhashFinished);
}

Appearance::~Appearance()
{
    // A task still encoding runs to its end; nobody hears of it.
    m_blurhashWatcher.disconnect(this);
}

QString Appearance::wallpaperBlurhash() const
{
    return m_wallpaperBlurhash;
}

void Appearance::updateCurrentWallpaperBlurhash()
{
    QString monitor;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        monitor = screen->name();
    else
        qDebug() << "no primary screen, asking for the wallpaper of an unnamed monitor";

    const QDBusPendingCall call = m_appearanceIface->GetCurrentWorkspaceBackgroundForMonitor(monitor);
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QString> reply = *w;
        w->deleteLater();
        if (reply.isError()) {
            qDebug() << "Cannot get wallpaper from dbus:" << reply.error();
            return;
        }
        const QUrl url(reply.value(), QUrl::TolerantMode);
        qDebug() << "Got wallpaper URL from dbus:" << url;
        // The watcher follows only the newest task; an older one's result is dropped.
        m_blurhashWatcher.setFuture(QtConcurrent::run(&Appearance::blurhashOfFile, url));
    });
}

QString Appearance::blurhashOfFile(const QUrl &url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    if (path.isEmpty())
        return {};

    // A FIFO or device named as the wallpaper would hold this worker for good.
    QFile file;
    if (Ytk::Core::YRegularFile::open(file, path, Ytk::Core::YRegularFile::WallpaperLimit, "wallpaper not read")
        != Ytk::Core::YRegularFile::Regular)
        return {};
    QImageReader reader(&file);
    reader.setAllocationLimit(MaxWallpaperAllocationMB);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > MaxWallpaperPixels) {
        qWarning() << "wallpaper too large to encode:" << path << declared;
        return {};
    }
    QImage image;
    if (!reader.read(&image)) {
        qDebug() << "cannot read wallpaper" << path << ":" << reader.errorString();
        return {};
    }
    return blurhashOfImage(std::move(image));
}

QString Appearance::blurhashOfImage(QImage image)
{
    if (image.isNull())
        return {};
    // What the reader gives for most wallpapers: colour in 32-bit words, read
    // in place instead of converted to a second copy. The 24-bit form of these
    // two formats keeps the colour bytes as they are and drops the alpha byte.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        const std::string hash = blurhashEncodeXrgb32(reinterpret_cast<const uint32_t *>(image.constBits()),
                                                      size_t(image.width()), size_t(image.height()),
                                                      size_t(image.bytesPerLine() / 4), 4, 3);
        return QString::fromStdString(hash);
    }
    image.convertTo(QImage::Format_RGB888);
    // Rows keep their four-byte alignment: the encoder takes the stride.
    const std::string hash = blurhashEncode(image.constBits(), size_t(image.width()), size_t(image.height()),
                                            size_t(image.bytesPerLine()), 4, 3);
    return QString::fromStdString(hash);
}

void Appearance::updateAllWallpaper(const QString &type)
{
    if (type == QLatin1String("allwallpaperuris"))
        updateCurrentWallpaperBlurhash();
}

void Appearance::onBlurhashFinished()
{
    const QString hash = m_blurhashWatcher.result();
    if (hash.isEmpty())
        return;
    m_wallpaperBlurhash = hash;
    Q_EMIT wallpaperBlurhashChanged();
}
