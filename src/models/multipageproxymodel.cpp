/*
 * Joins the applications and one row per folder into a single table and answers on which page, and
 * where on it, each row sits. The page sets are the working state: arrangement() copies them into
 * a value, Arrangement works out a new value, and apply() puts that back into the sets and folder
 * rows. Lookups use an index that is rebuilt once the sets have changed. Row changes of the
 * applications are gathered into one queued reconciliation, which a drop or a folder rename runs
 * early if it is still waiting.
 */
#include "multipageproxymodel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSet>
#include <QStandardPaths>

#include "appitem.h"
#include "appsmodel.h"
#include "categoryutils.h"
#include "itemspage.h"

namespace {

const QString categoryNamePrefix = QStringLiteral("internal/category/");
const QString foldersPrefix = QStringLiteral("internal/folders/");

// The roles whose answers can change when ids move. The icons belong here because a folder shows
// its leading items.
QList<int> arrangementRoles()
{
    return { MultipageProxyModel::PageRole, MultipageProxyModel::IndexInPageRole,
             MultipageProxyModel::FolderIdNumberRole, MultipageProxyModel::IconsNameRole };
}

} // namespace

MultipageProxyModel &MultipageProxyModel::instance()
{
    // Built on the first call. AppConfigLocation depends on the application's name, so that has to
    // be set before.
    static MultipageProxyModel model(
        &AppsModel::instance(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(QStringLiteral("item-arrangement.ini")));
    return model;
}

MultipageProxyModel::MultipageProxyModel(AppsModel *appsModel, const QString &settingsFile, QObject *parent)
    : QConcatenateTablesProxyModel(parent)
    , m_appsModel(appsModel)
    , m_store(settingsFile)
    , m_topLevel(new ItemsPage(Arrangement::topLevelCapacity, this))
{
    m_folderModel.setItemRoleNames(m_appsModel->roleNames());

    // The load's index is the one of the page sets it fills.
    apply(m_store.load(&m_index));
    // apply() can bump the stamp, so it is read afterwards; read earlier, the loaded index would
    // already count as stale.
    m_indexStamp = ItemsPage::changeStamp();
    m_indexValid = true;
    // The applications must be the first source: data() takes every row below their row count for
    // an application.
    addSourceModel(m_appsModel);
    onSourceModelChanged();
    onFolderModelChanged();

    // A refresh inserts and removes rows one by one: one reconciliation and
    // one write for all of them.
    connect(m_appsModel, &QAbstractItemModel::rowsInserted, this, &MultipageProxyModel::scheduleReconciliation);
    connect(m_appsModel, &QAbstractItemModel::rowsRemoved, this, &MultipageProxyModel::scheduleReconciliation);
    connect(&m_folderModel, &QAbstractItemModel::rowsInserted, this, &MultipageProxyModel::onFolderModelChanged);
    connect(&m_folderModel, &QAbstractItemModel::rowsRemoved, this, &MultipageProxyModel::onFolderModelChanged);
    connect(m_topLevel, &ItemsPage::pageCountChanged, this, &MultipageProxyModel::topLevelPageCountChanged);
    // A reconciliation still queued at quit would not get its turn in the event loop, so it is run
    // and written here.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &MultipageProxyModel::flushPending);
}

// The store writes what is still queued when it goes.
MultipageProxyModel::~MultipageProxyModel() = default;

QVariant MultipageProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int appCount = m_appsModel->rowCount();

    if (index.row() < appCount) {
        // Roles below PageRole do not depend on the arrangement and skip the lookup.
        if (role < PageRole)
            return QConcatenateTablesProxyModel::data(index, role);
        const QString desktopId = QConcatenateTablesProxyModel::data(index, AppItem::DesktopIdRole).toString();
        if (desktopId.isEmpty() || desktopId.contains(QLatin1String("internal")))
            qDebug() << "unexpected desktop id" << desktopId << index << index.row() << appCount << role;
        // Applications are looked up in folders too. An id on no page answers -1 for all three
        // roles, which keeps it off the top level, folder 0.
        const auto [folderId, page, indexInPage] = findItem(desktopId, false);
        switch (role) {
        case PageRole:
            return page;
        case IndexInPageRole:
            return indexInPage;
        case FolderIdNumberRole:
            return folderId;
        case IconsNameRole:
            return {};
        default:
            return QConcatenateTablesProxyModel::data(index, role);
        }
    }

    const QModelIndex folderIndex = mapToSource(index);
    if (folderIndex.model() != &m_folderModel)
        return QConcatenateTablesProxyModel::data(index, role);
    const QString folderId = folderIndex.data(AppItem::DesktopIdRole).toString();
    // Null while removeFolderRow() has taken the set but the row is still going; views may ask
    // about the row in that moment.
    ItemsPage *folder = m_folders.value(folderId);

    switch (role) {
    case Qt::DisplayRole:
        return folder ? folder->name() : QString();
    case AppItem::DesktopIdRole:
        return folderId;
    case IconsNameRole: {
        QStringList icons;
        if (folder) {
            // Ids without an application are skipped, not replaced: with a, b, c, d, e in the
            // folder and b unknown, the icons are those of a, c and d.
            const QStringList ids = folder->leadingItems(4);
            for (const QString &id : ids) {
                if (const AppItem *item = m_appsModel->itemFromDesktopId(id))
                    icons.append(item->iconName());
            }
        }
        return icons;
    }
    case PageRole:
    case IndexInPageRole:
    case FolderIdNumberRole: {
        // Folders are looked up on the top level only, so the folder number is 0 for a placed
        // folder and -1 otherwise.
        const auto [folderNumber, page, indexInPage] = findItem(folderId, true);
        return role == PageRole ? page : role == IndexInPageRole ? indexInPage
                                                                 : folderNumber;
    }
    default:
        return QConcatenateTablesProxyModel::data(index, role);
    }
}

QHash<int, QByteArray> MultipageProxyModel::roleNames() const
{
    QHash<int, QByteArray> names = m_appsModel->roleNames();
    names.insert(IconsNameRole, QByteArrayLiteral("folderIcons"));
    return names;
}

int MultipageProxyModel::pageCount(int folderId) const
{
    const ItemsPage *set = folderPage(folderId);
    return set ? set->pageCount() : 0;
}

int MultipageProxyModel::itemCount(int folderId) const
{
    const ItemsPage *set = folderPage(folderId);
    if (!set)
        return 0;
    int count = 0;
    for (int page = 0; page < set->pageCount(); ++page)
        count += set->items(page).size();
    return count;
}

void MultipageProxyModel::updateFolderName(int folderId, const QString &name)
{
    if (folderId == 0)
        return;
    // Reconciling can remove folders and their page sets, so the pointer is fetched only after it.
    reconcileIfPending();
    ItemsPage *folder = folderPage(folderId);
    if (!folder)
        return;
    // The name and data signals go out even for an equal name; only the write depends on a real
    // change.
    const bool changed = folder->name() != name;
    folder->setName(name);

    const QString id = Arrangement::folderId(folderId);
    for (int row = 0; row < m_folderModel.rowCount(); ++row) {
        const QModelIndex source = m_folderModel.index(row, 0);
        if (source.data(AppItem::DesktopIdRole).toString() == id) {
            const QModelIndex proxy = mapFromSource(source);
            if (proxy.isValid())
                Q_EMIT dataChanged(proxy, proxy, { Qt::DisplayRole });
            break;
        }
    }
    if (changed)
        scheduleSave();
}

void MultipageProxyModel::commitDndOperation(const QString &dragId, const QString &dropId, DndOperation op,
                                             int pageHint)
{
    if (dragId == dropId)
        return;
    // The drop works on what the grid shows, every catalogue change included.
    reconcileIfPending();
    const Arrangement before = arrangement();
    Arrangement after = before;
    // The callback answers with a category name made from an id: category 3 gives
    // "internal/category/3". An id without an application gets the category of an empty list.
    after.drop(dragId, dropId, int(op), pageHint, [this](const QString &target) {
        const AppItem *item = m_appsModel->itemFromDesktopId(target);
        const AppItem::KYXCategories category =
            CategoryUtils::categoryFromFreedesktopCategories(item ? item->categories() : QStringList());
        return categoryNamePrefix + QString::number(int(category));
    });
    // A drop that puts things back where they were is not worth a write.
    if (after == before)
        return;
    // The sets must hold the new value before the next two calls: the save copies them, and views
    // read them on dataChanged.
    apply(after);
    scheduleSave();
    emitArrangementChanged();
}

std::tuple<int, int, int> MultipageProxyModel::findItem(const QString &id, bool topLevelOnly) const
{
    ensureIndex();
    const auto it = m_index.positions.constFind(id);
    // With topLevelOnly, an id that sits inside a folder counts as not found.
    if (it == m_index.positions.constEnd() || (topLevelOnly && it->folderId != 0))
        return { -1, -1, -1 };
    return { it->folderId, it->page, it->index };
}

ItemsPage *MultipageProxyModel::folderPage(int folderId) const
{
    if (folderId == 0)
        return m_topLevel;
    return m_folders.value(Arrangement::folderId(folderId));
}

QString MultipageProxyModel::nextFolderId() const
{
    return arrangement().nextFolderId();
}

ItemsPage *MultipageProxyModel::createFolder(const QString &idOrNumber)
{
    // Takes a full id or a bare number: "2" becomes "internal/folders/2". An existing folder is
    // returned as it is. A new one is put on no page and no write is scheduled; both are left to
    // the caller.
    const QString key = Arrangement::isFolderId(idOrNumber) ? idOrNumber : foldersPrefix + idOrNumber;
    if (ItemsPage *existing = m_folders.value(key))
        return existing;
    auto *folder = new ItemsPage(Arrangement::folderCapacity, this);
    // The set goes in before the row, because views can read the row during appendRow() and data()
    // then looks for the set.
    m_folders.insert(key, folder);
    m_indexValid = false;

    auto *item = new QStandardItem(key);
    // The id is stored twice: removeFolderRow() finds the row by its text, the other lookups by
    // DesktopIdRole.
    item->setData(key, AppItem::DesktopIdRole);
    m_folderModel.appendRow(item);
    return folder;
}

void MultipageProxyModel::removeFolder(const QString &number)
{
    const QString key = foldersPrefix + number;
    // Takes the folder off the top level, along with a page this leaves empty. Ids still inside
    // the folder are not moved to another page.
    m_topLevel->removeItem(key, true);
    removeFolderRow(key);
}

void MultipageProxyModel::removeFolderRow(const QString &id)
{
    ItemsPage *folder = m_folders.take(id);
    // Taking a set out of m_folders bumps no stamp. Without this flag findItem() would go on
    // placing ids in the removed folder.
    m_indexValid = false;
    for (int row = 0; row < m_folderModel.rowCount(); ++row) {
        if (m_folderModel.item(row)->text() == id) {
            m_folderModel.removeRow(row);
            break;
        }
    }
    // Deleted later, so that a caller further up that still holds the pointer can finish.
    if (folder)
        folder->deleteLater();
}

QStringList MultipageProxyModel::folderIds() const
{
    QStringList ids;
    for (int row = 0; row < m_folderModel.rowCount(); ++row)
        ids.append(m_folderModel.item(row)->data(AppItem::DesktopIdRole).toString());
    return ids;
}

Arrangement MultipageProxyModel::arrangement() const
{
    Arrangement result;
    result.topLevel.name = m_topLevel->name();
    result.topLevel.pages = m_topLevel->pageList();
    // Folders are listed in row order, so two snapshots with no change in between compare equal.
    for (const QString &id : folderIds()) {
        if (const ItemsPage *folder = m_folders.value(id))
            result.folders.append({ Arrangement::folderNumber(id), folder->name(), folder->pageList() });
    }
    return result;
}

void MultipageProxyModel::apply(const Arrangement &arrangement)
{
    // Page sets first, so that the folder rows come and go over pages that
    // already show the change.
    m_topLevel->setPageList(arrangement.topLevel.pages);
    // setName() signals even when the name is the same, hence the comparison.
    if (m_topLevel->name() != arrangement.topLevel.name)
        m_topLevel->setName(arrangement.topLevel.name);
    QSet<QString> kept;
    for (const Arrangement::Folder &folder : arrangement.folders) {
        const QString id = Arrangement::folderId(folder.number);
        kept.insert(id);
        if (ItemsPage *set = m_folders.value(id)) {
            set->setPageList(folder.pages);
            if (set->name() != folder.name)
                set->setName(folder.name);
        }
    }
    // folderIds() returns a list of its own, so rows can be removed while the loop runs.
    for (const QString &id : folderIds()) {
        if (!kept.contains(id))
            removeFolderRow(id);
    }
    // Kept folders stay in their rows and new ones are appended: with rows 1, 2 and a value
    // listing 3, 2, the rows end as 2, 3, and arrangement() lists them in that order.
    for (const Arrangement::Folder &folder : arrangement.folders) {
        const QString id = Arrangement::folderId(folder.number);
        if (m_folders.contains(id))
            continue;
        auto *set = new ItemsPage(folder.name, Arrangement::folderCapacity, this);
        set->setPageList(folder.pages);
        m_folders.insert(id, set);
        m_indexValid = false;
        auto *item = new QStandardItem(id);
        item->setData(id, AppItem::DesktopIdRole);
        m_folderModel.appendRow(item);
    }
}

QString MultipageProxyModel::settingsFile() const
{
    return m_store.file();
}

ArrangementStore *MultipageProxyModel::store()
{
    return &m_store;
}

void MultipageProxyModel::saveItemArrangementToUserData()
{
    m_store.save(arrangement());
}

void MultipageProxyModel::scheduleSave()
{
    // Hands over a copy taken now, so call this only once the page sets hold the change.
    m_store.scheduleSave(arrangement());
}

void MultipageProxyModel::ensureIndex() const
{
    // The stamp catches edits within page sets, the flag catches sets added to or removed from
    // m_folders. Both are needed.
    if (m_indexValid && m_indexStamp == ItemsPage::changeStamp())
        return;
    m_index = arrangement().index();
    m_indexStamp = ItemsPage::changeStamp();
    m_indexValid = true;
}

void MultipageProxyModel::emitArrangementChanged()
{
    const int rows = rowCount();
    // With no rows there is no valid last index to announce.
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0), arrangementRoles());
}

void MultipageProxyModel::scheduleReconciliation()
{
    // Pending means there is work to do, posted means a call is queued. Thirty inserted rows post
    // one call; if a drop reconciles before it runs, the call finds nothing pending and only
    // flushes the store.
    m_reconciliationPending = true;
    if (m_reconciliationPosted)
        return;
    m_reconciliationPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that a row change arriving during the flush can post a new call.
            m_reconciliationPosted = false;
            // The change is complete now: its one write need not wait longer.
            flushPending();
        },
        Qt::QueuedConnection);
}

void MultipageProxyModel::reconcileIfPending()
{
    if (m_reconciliationPending)
        onSourceModelChanged();
}

void MultipageProxyModel::flushPending()
{
    // Reconciling schedules a save, so it comes before the flush; the other way round that save
    // would stay queued.
    reconcileIfPending();
    m_store.flush();
}

void MultipageProxyModel::onSourceModelChanged()
{
    m_reconciliationPending = false;
    // reconcile() is given m_index directly, so it must match the page sets that arrangement()
    // copies below.
    ensureIndex();
    QStringList installed;
    const int rows = m_appsModel->rowCount();
    installed.reserve(rows);
    for (int row = 0; row < rows; ++row)
        installed.append(m_appsModel->item(row)->data(AppItem::DesktopIdRole).toString());
    Arrangement reconciled = arrangement();
    reconciled.reconcile(installed, m_index);
    apply(reconciled);
    emitArrangementChanged();
    scheduleSave();
}

void MultipageProxyModel::onFolderModelChanged()
{
    // The proxy shows only as many columns as its narrowest source, and a QStandardItemModel
    // without items has none. Added while empty, it would hide the applications too, so it waits
    // for the first folder and then stays.
    if (m_folderModelAdded || m_folderModel.rowCount() == 0)
        return;
    m_folderModelAdded = true;
    addSourceModel(&m_folderModel);
}
