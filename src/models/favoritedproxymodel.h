#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

// The user's favourite applications, in the user's order, kept in "favorited.ini".
// Favourites that are not installed stay in the list and the file without a row.
class FavoritedProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    static FavoritedProxyModel &instance();

    // The process uses instance(); tests give their own source.
    explicit FavoritedProxyModel(QAbstractItemModel *sourceModel, QObject *parent = nullptr);

    Q_INVOKABLE bool exists(const QString &desktopId) const;
    Q_INVOKABLE void addFavorite(const QString &desktopId);
    Q_INVOKABLE void removeFavorite(const QString &desktopId);
    Q_INVOKABLE void pinToTop(const QString &desktopId);

    QStringList favorites() const;
    static QString settingsFilePath();
    static QStringList defaultFavorites();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

private:
    void load();
    void save() const;
    void changed();
    void indexPositions();

    QStringList m_favorites;
    // Position of each id's first occurrence; keeps filtering and sorting cheap for long lists.
    QHash<QString, int> m_positions;
};
