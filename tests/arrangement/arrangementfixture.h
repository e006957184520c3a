#pragma once

// Shared by the arrangement tests: sealed desktop entries for AppsModel, and
// arrangements in the compact form of pagesformat.h read from a model or a file.

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include "../common/desktopentries.h"
#include "appitem.h"
#include "appsmodel.h"
#include "itemspage.h"
#include "multipageproxymodel.h"
#include "pagesformat.h"

namespace Fixture {

// The event loop's turn after a change: the model reconciles catalogue
// changes and writes the file then, once for everything queued.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
}

inline QString pagesText(const ItemsPage *set)
{
    QList<QStringList> pages;
    for (int p = 0; p < set->pageCount(); ++p) {
        QStringList page;
        for (const QString &id : set->items(p))
            page.append(shortId(id));
        pages.append(page);
    }
    return formatPages(pages);
}

// The whole arrangement of a model in the compact form.
inline QString arrangement(const MultipageProxyModel &model)
{
    QString text = pagesText(model.folderPage(0));
    for (const QString &id : model.folderIds()) {
        const int number = id.mid(17).toInt();
        const QString pages = pagesText(model.folderPage(number));
        text += QStringLiteral(" | %1:").arg(number) + (pages.isEmpty() ? QString() : QLatin1Char(' ') + pages);
    }
    return text;
}

// The same arrangement with its folders in number order, as a file lists them.
inline QString sortedFolders(const QString &text)
{
    QStringList parts = text.split(QStringLiteral(" | "));
    const QString top = parts.takeFirst();
    std::sort(parts.begin(), parts.end(), [](const QString &l, const QString &r) {
        return l.section(QLatin1Char(':'), 0, 0).toInt() < r.section(QLatin1Char(':'), 0, 0).toInt();
    });
    parts.prepend(top);
    return parts.join(QStringLiteral(" | "));
}

// Writes an arrangement file the way the model does; folder N is named "nameN".
inline void writeArrangement(const QString &file, const QString &text)
{
    const Parsed parsed = parse(text);
    QSettings settings(file, QSettings::IniFormat);
    settings.clear();
    auto writePages = [&settings](const QList<QStringList> &pages) {
        settings.setValue(QStringLiteral("pageCount"), pages.size());
        for (int p = 0; p < pages.size(); ++p)
            settings.setValue(QStringLiteral("pageItems/%1").arg(p), longIds(pages.at(p)));
    };
    settings.beginGroup(QStringLiteral("fullscreen/toplevel"));
    writePages(parsed.topLevel);
    settings.endGroup();
    for (const auto &[number, pages] : parsed.folders) {
        settings.beginGroup(QStringLiteral("fullscreen/%1").arg(number));
        settings.setValue(QStringLiteral("name"), QStringLiteral("name%1").arg(number));
        writePages(pages);
        settings.endGroup();
    }
    settings.sync();
}

// The arrangement a file holds, read back through QSettings.
inline QString readArrangement(const QString &file)
{
    QSettings settings(file, QSettings::IniFormat);
    auto readPages = [&settings](const QString &group) {
        settings.beginGroup(group);
        QList<QStringList> pages;
        const int count = settings.value(QStringLiteral("pageCount")).toInt();
        for (int p = 0; p < count; ++p) {
            QStringList page;
            for (const QString &id : settings.value(QStringLiteral("pageItems/%1").arg(p)).toStringList())
                page.append(shortId(id));
            pages.append(page);
        }
        settings.endGroup();
        return formatPages(pages);
    };
    settings.beginGroup(QStringLiteral("fullscreen"));
    QString text = readPages(QStringLiteral("toplevel"));
    QList<int> numbers;
    for (const QString &group : settings.childGroups()) {
        if (group != QLatin1String("toplevel"))
            numbers.append(group.toInt());
    }
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers) {
        const QString pages = readPages(QString::number(number));
        text += QStringLiteral(" | %1:").arg(number) + (pages.isEmpty() ? QString() : QLatin1Char(' ') + pages);
    }
    return text;
}

inline QByteArray entry(const QByteArray &name, const QByteArray &categories)
{
    return DesktopEntries::entry(name, "Icon=icon-" + name + "\nCategories=" + categories + "\n");
}

// The installed applications of every arrangement test, with the category
// each one maps to differing between neighbours.
inline const QList<QPair<QByteArray, QByteArray>> &applications()
{
    static const QList<QPair<QByteArray, QByteArray>> apps = {
        { "a", "Network;WebBrowser;" }, { "b", "Office;" },        { "c", "Development;IDE;" },
        { "d", "Game;" },               { "e", "AudioVideo;Audio;" }, { "f", "Graphics;" },
        { "g", "System;" },             { "h", "Utility;" },       { "i", "Office;" },
        { "j", "Game;" },               { "k", "Network;Chat;" },  { "l", "Graphics;" },
    };
    return apps;
}

// Must exist before QCoreApplication and before anything calls GIO, which
// reads these variables once.
struct Environment : DesktopEntries::Environment {
    Environment()
    {
        for (const auto &[name, categories] : applications())
            DesktopEntries::write(userApps, QString::fromLatin1(name) + QStringLiteral(".desktop"),
                                  entry(name, categories));
    }
};

// Installs or removes an application the way a refresh does: one row.
inline AppItem *install(AppsModel &apps, const QString &name, const QStringList &categories = {})
{
    return DesktopEntries::append(apps, name, longId(name), AppItem::Internet, categories, QStringLiteral("icon-") + name);
}

inline bool uninstall(AppsModel &apps, const QString &name)
{
    AppItem *item = apps.itemFromDesktopId(longId(name));
    return item && apps.removeRow(item->row());
}

inline QStringList desktopIds(const AppsModel &apps)
{
    QStringList ids;
    for (int row = 0; row < apps.rowCount(); ++row)
        ids.append(apps.index(row, 0).data(AppItem::DesktopIdRole).toString());
    return ids;
}

} // namespace Fixture

#define ARRANGEMENT_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char **argv)                                                                       \
    {                                                                                                     \
        Fixture::Environment environment;                                                                 \
        QGuiApplication app(argc, argv);                                                                  \
        TestObject tc;                                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                        \
        return QTest::qExec(&tc, argc, argv);                                                             \
    }
