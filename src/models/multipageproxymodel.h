#pragma once

#include <tuple>

#include <QConcatenateTablesProxyModel>
#include <QHash>
#include <QStandardItemModel>
#include <QStringList>

#include "arrangement.h"
#include "arrangementstore.h"

class AppsModel;
class ItemsPage;

// The fullscreen grid's arrangement: every application of AppsModel plus one
// row per folder, with each row's page set, page and index in page. The
// rules live in Arrangement, the file in ArrangementStore; this model holds
// the page sets, answers the roles and announces the changes.
class MultipageProxyModel : public QConcatenateTablesProxyModel
{
    Q_OBJECT
public:
    enum Roles {
        PageRole = 0x10000, // 65536
        IndexInPageRole,
        FolderIdNumberRole,
        IconsNameRole,
    };
    Q_ENUM(Roles)

    // Fixed type: the scene may pass any number, which the operation refuses.
    enum DndOperation : int {
        DndPrepend = Arrangement::Prepend,
        DndJoin = Arrangement::Join,
        DndAppend = Arrangement::Append,
    };
    Q_ENUM(DndOperation)

    static MultipageProxyModel &instance();

    // The process uses instance(); tests give their own source and file.
    MultipageProxyModel(AppsModel *appsModel, const QString &settingsFile, QObject *parent = nullptr);
    ~MultipageProxyModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int pageCount(int folderId = 0) const;
    // All the items of a folder over its pages; 0 for an unknown folder.
    Q_INVOKABLE int itemCount(int folderId) const;
    Q_INVOKABLE void updateFolderName(int folderId, const QString &name);
    Q_INVOKABLE void commitDndOperation(const QString &dragId, const QString &dropId,
                                        MultipageProxyModel::DndOperation op, int pageHint = -1);

    // (folderId, page, indexInPage); (-1, -1, -1) when the id is on no page.
    std::tuple<int, int, int> findItem(const QString &id, bool topLevelOnly = false) const;
    ItemsPage *folderPage(int folderId) const;
    QString nextFolderId() const;
    ItemsPage *createFolder(const QString &idOrNumber);
    void removeFolder(const QString &number);
    // The folder ids in folder row order.
    QStringList folderIds() const;
    // The page sets as one value.
    Arrangement arrangement() const;

    QString settingsFile() const;
    ArrangementStore *store();
    // Writes the arrangement now; changes are otherwise saved once the event
    // loop is back, all of them in one write.
    void saveItemArrangementToUserData();

    // Reconciles the arrangement with the installed applications now; row
    // changes of the applications are reconciled once the event loop is back.
    void onSourceModelChanged();

Q_SIGNALS:
    void topLevelPageCountChanged();

private:
    void onFolderModelChanged();
    void scheduleReconciliation();
    void reconcileIfPending();
    void flushPending();
    // Makes the page sets and folder rows hold the value.
    void apply(const Arrangement &arrangement);
    void removeFolderRow(const QString &id);
    void ensureIndex() const;
    void emitArrangementChanged();
    void scheduleSave();

    AppsModel *m_appsModel = nullptr;
    ArrangementStore m_store;
    ItemsPage *m_topLevel = nullptr;
    QHash<QString, ItemsPage *> m_folders;
    QStandardItemModel m_folderModel;
    bool m_folderModelAdded = false;
    bool m_reconciliationPending = false;
    bool m_reconciliationPosted = false;

    // Where every id sits, rebuilt whenever a page set changed.
    mutable Arrangement::Index m_index;
    mutable quint64 m_indexStamp = 0;
    mutable bool m_indexValid = false;
};
