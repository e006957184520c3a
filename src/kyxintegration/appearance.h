#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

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

Q_SIGNALS:
    void wallpaperBlurhashChanged();

private:
    void updateAllWallpaper();

    __Appearance1 *m_appearanceIface = nullptr;
    QString m_wallpaperBlurhash = QStringLiteral("L35?hb%#0ADeorNFVuy501Me?*%o");
    QFutureWatcher<QString> m_blurhashWatcher;
};
