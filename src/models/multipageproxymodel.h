#pragma once

#include <tuple>

#include <QConcatenateTablesProxyModel>
#include <QHash>
#include <QStandardItemModel>
#include <QStringList>

class AppsModel;
class ItemsPage;

// The fullscreen grid's arrangement: every application of AppsModel plus one
// row per folder, with each row's page set, page and index in page.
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
        DndPrepend = -1,
        DndJoin = 0,
        DndAppend = 1,
    };
    Q_ENUM(DndOperation)

    static MultipageProxyModel &instance();

    // The process uses instance(); tests give their own source and file.
    MultipageProxyModel(AppsModel *appsModel, const QString &settingsFile, QObject *parent = nullptr);
    ~MultipageProxyModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int pageCount(int folderId = 0) const;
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

    QString settingsFile() const;
    void saveItemArrangementToUserData();

    // Reconciles the arrangement with the installed applications.
    void onSourceModelChanged();

Q_SIGNALS:
    void topLevelPageCountChanged();

private:
    struct Position {
        int folderId = -1;
        int page = -1;
        int index = -1;
    };
    struct FolderState {
        QString id;
        QString name;
        QList<QStringList> pages;
        bool operator==(const FolderState &other) const
        {
            return id == other.id && name == other.name && pages == other.pages;
        }
    };
    using Snapshot = QList<FolderState>;

    void loadItemArrangementFromUserData();
    void onFolderModelChanged();
    void ensurePositions() const;
    Snapshot snapshot() const;
    bool backUpUnreadableFile();
    void emitArrangementChanged();
    void applyDndOperation(const QString &dragId, const QString &dropId, DndOperation op, int pageHint);

    AppsModel *m_appsModel = nullptr;
    QString m_settingsFile;
    ItemsPage *m_topLevel = nullptr;
    QHash<QString, ItemsPage *> m_folders;
    QStandardItemModel m_folderModel;
    bool m_folderModelAdded = false;
    // Set when the file on disk held something that is not an arrangement we
    // would write; it is copied aside before the first write over it.
    bool m_backupPending = false;

    // Index from id to its first position, rebuilt whenever a page set changed.
    mutable QHash<QString, Position> m_positions;
    mutable quint64 m_positionsStamp = 0;
    mutable bool m_positionsValid = false;
};
