/*
 * Builds a data directory of synthetic desktop entries in which the index i alone selects the
 * name, categories and file name, so the same range gives the same ones again. makeDataDir drives
 * the rest: for each index, write pairs fileName with entry, and entry calls name for the display
 * name. The icon list is the one outside input; callers can get it from themeIconNames and pass it
 * down. Indices must be non-negative, because they are reduced with % to subscript the word
 * tables.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "../tests/common/desktopentries.h"

// Catalogues of generated desktop entries as a user's system has them: English
// and Chinese names (some polyphonic, some mixed or digit-led), categories, and
// icon names that the installed themes really have, so lookups hit files.
namespace GeneratedCatalogue {

inline const char *const Latin[] = {"Firefox", "Terminal", "Visual Studio Code", "GIMP", "Inkscape",
                                    "LibreOffice Writer", "vlc", "Thunderbird", "Blender", "Audacity",
                                    "Krita", "Steam", "Files", "Calculator", "Disk Usage", "Screenshot"};
inline const char *const Chinese[] = {"微信", "音乐播放器", "网易云音乐", "计算器", "终端", "调色板", "长图",
                                      "银行助手", "重启管理", "浏览器", "文本编辑器", "截图录屏", "相册",
                                      "乐谱", "还原工具", "系统监视器"};
inline const char *const Mixed[] = {"QQ音乐", "WPS 文字", "360安全浏览器", "7-Zip", "(Beta) 工具", "Steam 游戏"};
inline const char *const Categories[] = {
    "Network;WebBrowser;", "AudioVideo;Player;", "Development;IDE;", "Utility;TextEditor;",
    "Game;ArcadeGame;", "Graphics;2DGraphics;", "Office;WordProcessor;", "System;Settings;",
    "Network;InstantMessaging;", "Education;Literature;", "AudioVideo;Video;",
};

inline QString name(int i)
{
    // Half of the indices get Latin names, a quarter Chinese and a quarter mixed. The moduli 16
    // and 6 are the table lengths and must change with them. The trailing number keeps names
    // distinct when words repeat.
    switch (i % 4) {
    case 0:
    case 1:
        return QStringLiteral("%1 %2").arg(QString::fromUtf8(Latin[(i / 4) % 16])).arg(i);
    // The second word advances once per 64 indices: 2 gives 微信微信2, while 66 gives 微信音乐播放器66.
    case 2:
        return QString::fromUtf8(Chinese[(i / 4) % 16]) + QString::fromUtf8(Chinese[(i / 64) % 16])
            + QString::number(i);
    default:
        return QString::fromUtf8(Mixed[(i / 4) % 6]) + QString::number(i);
    }
}

// Names of full-colour icons of the installed themes (hicolor, Adwaita), at
// most limit of them, sorted so every run uses the same ones.
inline QStringList themeIconNames(int limit = 400)
{
    // A set, since one icon can occur in both size directories and in both themes.
    QSet<QString> names;
    const QStringList themes = {QStringLiteral("/usr/share/icons/hicolor"), QStringLiteral("/usr/share/icons/Adwaita")};
    for (const QString &theme : themes) {
        for (const char *size : {"48x48", "scalable"}) {
            const QDir sized(theme + QLatin1Char('/') + QLatin1String(size));
            for (const QString &context : sized.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QDir dir(sized.filePath(context));
                for (const QString &file : dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.svg")}, QDir::Files)) {
                    // Cuts only the last suffix, so a dotted name such as org.example.App.png
                    // keeps org.example.App.
                    if (!file.contains(QLatin1String("symbolic")))
                        names.insert(file.section(QLatin1Char('.'), 0, -2));
                }
            }
        }
    }
    // QSet iteration order can differ between runs, so sorting must come before the cut to limit.
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted.mid(0, limit);
}

inline QByteArray entry(int i, const QStringList &icons)
{
    const QByteArray n = QByteArray::number(i);
    // The fallback also avoids taking i modulo zero when no icons were found.
    const QByteArray icon = icons.isEmpty() ? QByteArray("application-x-executable")
                                            : icons.at(i % icons.size()).toUtf8();
    return "[Desktop Entry]\nType=Application\nName=" + name(i).toUtf8() + "\nGenericName=Generic " + n
        + "\nComment=Generated application number " + n + "\nExec=/bin/true %U\nIcon=" + icon
        + "\nCategories=" + Categories[i % 11] + "\nKeywords=gen;number" + n + ";\n"
        + (i % 7 == 0 ? "X-Tavrin-Vendor=tavrin\n" : "");
}

inline QString fileName(int i)
{
    // Pads to five digits: 42 becomes generated-00042.desktop.
    return QStringLiteral("generated-%1.desktop").arg(i, 5, 10, QLatin1Char('0'));
}

inline bool write(const QString &applicationsDir, int i, const QStringList &icons)
{
    return DesktopEntries::write(applicationsDir, fileName(i), entry(i, icons));
}

// A data directory with entries [from, to) under applications/ and the
// system's icon themes under icons/, for XDG_DATA_DIRS.
inline bool makeDataDir(const QString &dataDir, int from, int to, const QStringList &icons)
{
    const QString apps = dataDir + QStringLiteral("/applications");
    // Also creates dataDir itself, which the link below needs as its parent.
    if (!QDir().mkpath(apps))
        return false;
    // An existing icons entry is kept, so a second call on the same directory doesn't fail on the
    // link.
    if (!QFile::exists(dataDir + QStringLiteral("/icons"))
        && !QFile::link(QStringLiteral("/usr/share/icons"), dataDir + QStringLiteral("/icons")))
        return false;
    for (int i = from; i < to; ++i) {
        if (!write(apps, i, icons))
            return false;
    }
    return true;
}

} // namespace GeneratedCatalogue
