#pragma once

#include <QAbstractItemModel>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "appitem.h"
#include "appsmodel.h"

// An AppsModel with no installed entries, filled by the test: the real
// transliteration role over names chosen per case.
namespace Fixture {

// AppsModel scans at construction; point it at empty directories first.
struct EmptyCatalogue
{
    QTemporaryDir root;
    EmptyCatalogue()
    {
        QDir().mkpath(root.filePath("data/applications"));
        qputenv("XDG_DATA_HOME", root.filePath("data").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", root.filePath("data").toLocal8Bit());
    }
};

inline AppItem *append(AppsModel &model, const QString &name, const QString &id = QString(),
                       AppItem::KYXCategories category = AppItem::Others)
{
    auto *item = new AppItem(id.isEmpty() ? QStringLiteral("app%1.desktop").arg(model.rowCount()) : id);
    item->setDisplayName(name);
    item->setCategory(category);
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

} // namespace Fixture
