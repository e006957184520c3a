#pragma once

#include <QStringList>

#include "searchfilterproxymodel.h"

// The windowed frame's list: searched as SearchFilterProxyModel searches,
// sorted alphabetically by transliteration or by launcher category.
class CategorizedSortProxyModel : public SearchFilterProxyModel
{
    Q_OBJECT
public:
    // Fixed type: the scene may store any number, and the setter ignores unknown ones.
    enum CategoryType : int {
        Alphabetary = 0,
        KYXCategory = 1,
    };
    Q_ENUM(CategoryType)

Q_SIGNALS:
    void categoryTypeChanged();

public:
    Q_INVOKABLE QStringList alphabetarySections() const;

    Q_PROPERTY(CategoryType categoryType READ categoryType WRITE setCategoryType NOTIFY categoryTypeChanged)
    Q_PROPERTY(QString sortRoleName READ sortRoleName NOTIFY categoryTypeChanged)

    static CategorizedSortProxyModel &instance();

    // The process uses instance(); tests give their own source.
    explicit CategorizedSortProxyModel(QAbstractItemModel *sourceModel, QObject *parent = nullptr);

    CategoryType categoryType() const;
    void setCategoryType(CategoryType type);
    QString sortRoleName() const;

protected:
    bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;
};
