/*
 * Cuts the arrangement down to the rows of one folder and page and sorts them by their index on
 * it. The filter and the comparison both read the roles of MultipageProxyModel, so the source has
 * to answer those. A new folder or page id filters again through its change signal.
 */
#include "multipagesortfilterproxymodel.h"

#include <yproperty.h>

#include "multipageproxymodel.h"

MultipageSortFilterProxyModel::MultipageSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Listing the sort role among the changed roles makes the arrangement's
    // dataChanged re-sort the page.
    setSortRole(MultipageProxyModel::FolderIdNumberRole);
    setDynamicSortFilter(true);
    connect(this, &MultipageSortFilterProxyModel::onFolderIdChanged, this, &MultipageSortFilterProxyModel::invalidateFilter);
    connect(this, &MultipageSortFilterProxyModel::onPageIdChanged, this, &MultipageSortFilterProxyModel::invalidateFilter);
}

MultipageSortFilterProxyModel::~MultipageSortFilterProxyModel() = default;

void MultipageSortFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    if (model == sourceModel())
        return;
    QSortFilterProxyModel::setSourceModel(model);
    // Dynamic sorting takes effect only once a sort column is set; without this call the rows
    // would keep the source's order.
    sort(0, Qt::AscendingOrder);
    Q_EMIT sourceModelChanged(model);
}

void MultipageSortFilterProxyModel::setFolderId(int folderId)
{
    Ytk::Core::notifyingWrite(this, m_folderId, folderId, &MultipageSortFilterProxyModel::onFolderIdChanged);
}

void MultipageSortFilterProxyModel::setPageId(int pageId)
{
    Ytk::Core::notifyingWrite(this, m_pageId, pageId, &MultipageSortFilterProxyModel::onPageIdChanged);
}

bool MultipageSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // Both must match, since page numbers start at 0 in every folder. Ids on no page answer -1 and
    // so stay out of page 0 of the top level.
    return index.data(MultipageProxyModel::FolderIdNumberRole).toInt() == m_folderId
        && index.data(MultipageProxyModel::PageRole).toInt() == m_pageId;
}

bool MultipageSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int leftFolder = left.data(MultipageProxyModel::FolderIdNumberRole).toInt();
    const int rightFolder = right.data(MultipageProxyModel::FolderIdNumberRole).toInt();
    // Rows the filter lets through normally share folder and page, which leaves the index to
    // decide.
    if (leftFolder != rightFolder)
        return leftFolder < rightFolder;
    const int leftPage = left.data(MultipageProxyModel::PageRole).toInt();
    const int rightPage = right.data(MultipageProxyModel::PageRole).toInt();
    if (leftPage != rightPage)
        return leftPage < rightPage;
    return left.data(MultipageProxyModel::IndexInPageRole).toInt() < right.data(MultipageProxyModel::IndexInPageRole).toInt();
}
