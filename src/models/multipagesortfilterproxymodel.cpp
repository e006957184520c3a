#include "multipagesortfilterproxymodel.h"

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
    sort(0, Qt::AscendingOrder);
    Q_EMIT sourceModelChanged(model);
}

int MultipageSortFilterProxyModel::folderId() const
{
    return m_folderId;
}

void MultipageSortFilterProxyModel::setFolderId(int folderId)
{
    if (folderId == m_folderId)
        return;
    m_folderId = folderId;
    Q_EMIT onFolderIdChanged(folderId);
}

int MultipageSortFilterProxyModel::pageId() const
{
    return m_pageId;
}

void MultipageSortFilterProxyModel::setPageId(int pageId)
{
    if (pageId == m_pageId)
        return;
    m_pageId = pageId;
    Q_EMIT onPageIdChanged(pageId);
}

bool MultipageSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(MultipageProxyModel::FolderIdNumberRole).toInt() == m_folderId
        && index.data(MultipageProxyModel::PageRole).toInt() == m_pageId;
}

bool MultipageSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int leftFolder = left.data(MultipageProxyModel::FolderIdNumberRole).toInt();
    const int rightFolder = right.data(MultipageProxyModel::FolderIdNumberRole).toInt();
    if (leftFolder != rightFolder)
        return leftFolder < rightFolder;
    const int leftPage = left.data(MultipageProxyModel::PageRole).toInt();
    const int rightPage = right.data(MultipageProxyModel::PageRole).toInt();
    if (leftPage != rightPage)
        return leftPage < rightPage;
    return left.data(MultipageProxyModel::IndexInPageRole).toInt() < right.data(MultipageProxyModel::IndexInPageRole).toInt();
}
