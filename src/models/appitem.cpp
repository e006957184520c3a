/*
 * Typed access to the values a row keeps as variants under its roles; a text or list role never
 * set reads as empty.
 */
#include "appitem.h"

AppItem::AppItem(const QString &desktopId)
    : QStandardItem()
{
    setData(desktopId, DesktopIdRole);
}

AppItem::~AppItem() = default;

QString AppItem::desktopId() const
{
    return data(DesktopIdRole).toString();
}

QString AppItem::displayName() const
{
    return data(Qt::DisplayRole).toString();
}

void AppItem::setDisplayName(const QString &name)
{
    setData(name, Qt::DisplayRole);
}

QString AppItem::iconName() const
{
    return data(IconNameRole).toString();
}

void AppItem::setIconName(const QString &iconName)
{
    setData(iconName, IconNameRole);
}

QStringList AppItem::categories() const
{
    return data(CategoriesRole).toStringList();
}

void AppItem::setCategories(const QStringList &categories)
{
    setData(categories, CategoriesRole);
}

AppItem::KYXCategories AppItem::category() const
{
    // With no category stored, toInt() gives 0, which is Internet, not Others.
    return KYXCategories(data(CategoryRole).toInt());
}

void AppItem::setCategory(KYXCategories category)
{
    setData(int(category), CategoryRole);
}

// AppsModel::merge() calls this on the row it keeps, then deletes other. The desktop id is not
// copied: merge() pairs the two items by it, so they already agree.
void AppItem::updateData(const AppItem *other)
{
    if (!other || other == this)
        return;
    // Through setData so the model reports exactly the roles that changed.
    setData(other->data(Qt::DisplayRole), Qt::DisplayRole);
    setData(other->data(IconNameRole), IconNameRole);
    setData(other->data(CategoriesRole), CategoriesRole);
    setData(other->data(CategoryRole), CategoryRole);
}
