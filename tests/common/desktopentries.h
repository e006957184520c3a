#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "appitem.h"
#include "appsmodel.h"

// Desktop entries for tests: the files, the sealed data directories GIO reads
// them from, and rows put straight into an AppsModel as a refresh would.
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
    if (!QDir().mkpath(QFileInfo(file.fileName()).absolutePath()) || !file.open(QIODevice::WriteOnly))
        return false;
    return file.write(content) == content.size() && file.commit();
}

// "<name>.desktop" holding entry(name, extraLines).
inline bool install(const QString &dir, const QString &name, const QByteArray &extraLines = QByteArray())
{
    return write(dir, name + QStringLiteral(".desktop"), entry(name.toUtf8(), extraLines));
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

// Points GIO at fresh, empty data directories. GIO reads these variables once
// per process, so this runs in main() before anything touches GIO.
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

// A row without a file behind it; the id is "app<row>.desktop" when empty.
inline AppItem *append(AppsModel &model, const QString &name, const QString &id = QString(),
                       AppItem::KYXCategories category = AppItem::Others, const QStringList &categories = {},
                       const QString &icon = QString())
{
    auto *item = new AppItem(id.isEmpty() ? QStringLiteral("app%1.desktop").arg(model.rowCount()) : id);
    item->setDisplayName(name);
    item->setCategory(category);
    if (!categories.isEmpty())
        item->setCategories(categories);
    if (!icon.isEmpty())
        item->setIconName(icon);
    model.appendRow(item);
    return item;
}

inline void fill(AppsModel &model, const QStringList &names)
{
    for (const QString &name : names)
        append(model, name);
}

// Display names of the rows, joined with "|".
inline QString names(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, 0).data(Qt::DisplayRole).toString());
    return out.join(QLatin1Char('|'));
}

inline QString ids(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, 0).data(AppItem::DesktopIdRole).toString());
    return out.join(QLatin1Char(' '));
}

} // namespace DesktopEntries
