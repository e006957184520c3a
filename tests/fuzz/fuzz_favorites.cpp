// Bytes as the content of "favorited.ini", read by the favourites model
// through the settings store; every list it reads is written back whole.

#include "appitem.h"
#include "favoritedproxymodel.h"
#include "fuzzing.h"

#include <QCoreApplication>
#include <QSet>
#include <QStandardItemModel>

namespace {

const QString Removed = QStringLiteral("b.desktop");

QStandardItemModel &source()
{
    static QStandardItemModel *model = [] {
        auto *m = new QStandardItemModel;
        for (const char *id : { "a.desktop", "b.desktop", "tavrin-editor.desktop" }) {
            auto *item = new QStandardItem(QString::fromLatin1(id));
            item->setData(QString::fromLatin1(id), AppItem::DesktopIdRole);
            m->appendRow(item);
        }
        return m;
    }();
    return *model;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzzing::startApplication<QCoreApplication>("fuzz_favorites");
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    QCoreApplication::setApplicationName(QStringLiteral("kyx-startgrid"));
    Fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FUZZ_CHECK(Fuzzing::writeInput(FavoritedProxyModel::settingsFilePath(), Fuzzing::bytes(data, size)));

    QStringList read;
    {
        FavoritedProxyModel model(&source());
        read = model.favorites();
        // Rows: the installed favourites, once each, in the list's order.
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, 0).data(AppItem::DesktopIdRole).toString();
        QStringList expected;
        for (const QString &id : std::as_const(read)) {
            if (!expected.contains(id) && source().findItems(id).size() == 1)
                expected << id;
        }
        FUZZ_CHECK(rows == expected);
        // A removal rewrites the whole list.
        model.removeFavorite(Removed);
        read.removeOne(Removed);
    }
    FavoritedProxyModel again(&source());
    FUZZ_CHECK(again.favorites() == read);
    return 0;
}
