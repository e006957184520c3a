#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

class QImage;
class QUrl;
class __Appearance1;

// Client of the appearance service: keeps a blurhash of the primary screen's
// wallpaper, encoded off the GUI thread.
class Appearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString wallpaperBlurhash READ wallpaperBlurhash NOTIFY wallpaperBlurhashChanged)
public:
    explicit Appearance(QObject *parent = nullptr);
    ~Appearance() override;

    QString wallpaperBlurhash() const;

    // Asks for the current wallpaper; a new hash, if any, arrives later.
    void updateCurrentWallpaperBlurhash();

    // The hash of a local image file, empty when it cannot be read. Runs on any thread.
    static QString blurhashOfFile(const QUrl &url);
    // The hash of a loaded image of any format, empty for a null image.
    static QString blurhashOfImage(QImage image);

Q_SIGNALS:
    void wallpaperBlurhashChanged();

private:
    void updateAllWallpaper(const QString &type);
    void onBlurhashFinished();

    __Appearance1 *m_appearanceIface = nullptr;
    QString m_wallpaperBlurhash = QStringLiteral("L35?hb%#0ADeorNFVuy501Me?*%o");
    QFutureWatcher<QString> m_blurhashWatcher;
};
