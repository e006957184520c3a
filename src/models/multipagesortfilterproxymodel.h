/*
 * Lets a view show a single page of the arrangement: folderId and pageId choose it, and a change
 * signal from either runs the filter again.
 */
#pragma once

#include <QSortFilterProxyModel>

// The rows of one page of the arrangement, the top level (folderId 0) or a
// folder, in their order on that page.
class MultipageSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(int folderId READ folderId WRITE setFolderId NOTIFY onFolderIdChanged)
    Q_PROPERTY(int pageId READ pageId WRITE setPageId NOTIFY onPageIdChanged)
public:
    explicit MultipageSortFilterProxyModel(QObject *parent = nullptr);
    ~MultipageSortFilterProxyModel() override;

    void setSourceModel(QAbstractItemModel *model) override;

    int folderId() const { return m_folderId; }
    void setFolderId(int folderId);
    int pageId() const { return m_pageId; }
    void setPageId(int pageId);

Q_SIGNALS:
    // Hides the signal of the same name in QAbstractProxyModel, so setSourceModel() has to emit
    // this one itself.
    void sourceModelChanged(QObject *model);
    void onFolderIdChanged(int folderId);
    void onPageIdChanged(int pageId);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // Until they are set, the two ids select the first page of the top level.
    int m_folderId = 0;
    int m_pageId = 0;
};
