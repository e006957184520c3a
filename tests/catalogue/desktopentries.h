#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>

// Desktop entries for tests, and the sealed data directories GIO reads them from.
namespace DesktopEntries {

// A minimal entry that GIO accepts: its program exists.
inline QByteArray entry(const QByteArray &name, const QByteArray &extraLines = QByteArray())
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\n" + extraLines;
}

// Atomic, so the database never sees a half-written file.
inline bool write(const QString &dir, const QString &fileName, const QByteArray &content)
{
    QSaveFile file(dir + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

inline bool copyFiles(const QString &from, const QString &to)
{
    const QDir src(from);
    const QStringList names = src.entryList(QDir::Files);
    for (const QString &name : names) {
        if (!QFile::copy(src.filePath(name), to + QLatin1Char('/') + name))
            return false;
    }
    return !names.isEmpty();
}

// Points GIO at fresh data directories. GIO reads these variables once per
// process, so this runs in main() before anything touches GIO.
struct Environment
{
    QTemporaryDir root;
    QString userApps;   // $XDG_DATA_HOME/applications
    QString systemApps; // the only $XDG_DATA_DIRS entry's applications
    QString configHome; // $XDG_CONFIG_HOME

    Environment()
    {
        const QString home = root.filePath(QStringLiteral("data-home"));
        const QString dirs = root.filePath(QStringLiteral("data-dirs"));
        userApps = home + QStringLiteral("/applications");
        systemApps = dirs + QStringLiteral("/applications");
        // Monitored from the start: GIO watches these directories once it has read them.
        QDir().mkpath(userApps);
        QDir().mkpath(systemApps);
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", dirs.toLocal8Bit());
        configHome = root.filePath(QStringLiteral("config-home"));
        QDir().mkpath(configHome);
        qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", root.filePath(QStringLiteral("config-dirs")).toLocal8Bit());
        qputenv("XDG_CURRENT_DESKTOP", "KYX");
    }
};

} // namespace DesktopEntries
