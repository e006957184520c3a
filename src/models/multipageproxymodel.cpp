#include "multipageproxymodel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include "appitem.h"
#include "appsmodel.h"
#include "categoryutils.h"
#include "itemspage.h"
#include "messagefloodguard.h"

namespace {

const QString internalPrefix = QStringLiteral("internal/");
const QString foldersPrefix = QStringLiteral("internal/folders/");
const QString topLevelDropId = QStringLiteral("internal/folders/0");
const QString categoryNamePrefix = QStringLiteral("internal/category/");
const QString groupPrefix = QStringLiteral("fullscreen/");
const QString topLevelGroup = QStringLiteral("toplevel");
constexpr int foldersPrefixLength = 17;
constexpr int topLevelCapacity = 28;
constexpr int folderCapacity = 12;

int folderNumberOf(const QString &folderId)
{
    bool ok = false;
    const int number = folderId.mid(foldersPrefixLength).toInt(&ok);
    return ok ? number : 0;
}

// A folder group name is a positive number in its plain decimal form, so
// that the group, the folder id and the folder number name the same folder.
bool isFolderGroupName(const QString &group)
{
    bool ok = false;
    const int number = group.toInt(&ok);
    return ok && number >= 1 && QString::number(number) == group;
}

bool isPageKey(const QString &key, int *page)
{
    bool ok = false;
    *page = key.toInt(&ok);
    return ok && *page >= 0 && QString::number(*page) == key;
}

// Live models, so that a load first flushes a save still pending for its file.
QList<MultipageProxyModel *> &liveModels()
{
    static QList<MultipageProxyModel *> models;
    return models;
}

QList<int> arrangementRoles()
{
    return { MultipageProxyModel::PageRole, MultipageProxyModel::IndexInPageRole,
             MultipageProxyModel::FolderIdNumberRole, MultipageProxyModel::IconsNameRole };
}

} // namespace

MultipageProxyModel &MultipageProxyModel::instance()
{
    static MultipageProxyModel model(
        &AppsModel::instance(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(QStringLiteral("item-arrangement.ini")));
    return model;
}

MultipageProxyModel::MultipageProxyModel(AppsModel *appsModel, const QString &settingsFile, QObject *parent)
    : QConcatenateTablesProxyModel(parent)
    , m_appsModel(appsModel)
    , m_settingsFile(settingsFile)
    , m_topLevel(new ItemsPage(topLevelCapacity, this))
{
    m_folderModel.setItemRoleNames(m_appsModel->roleNames());

    for (MultipageProxyModel *other : std::as_const(liveModels())) {
        if (QFileInfo(other->m_settingsFile) == QFileInfo(m_settingsFile))
            other->saveIfPending();
    }
    liveModels().append(this);
    loadItemArrangementFromUserData();
    addSourceModel(m_appsModel);
    onSourceModelChanged();
    onFolderModelChanged();

    // A refresh inserts and removes rows one by one: one reconciliation and
    // one write for all of them.
    connect(m_appsModel, &QAbstractItemModel::rowsInserted, this, &MultipageProxyModel::scheduleReconciliation);
    connect(m_appsModel, &QAbstractItemModel::rowsRemoved, this, &MultipageProxyModel::scheduleReconciliation);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &MultipageProxyModel::runPending);
    connect(&m_folderModel, &QAbstractItemModel::rowsInserted, this, &MultipageProxyModel::onFolderModelChanged);
    connect(&m_folderModel, &QAbstractItemModel::rowsRemoved, this, &MultipageProxyModel::onFolderModelChanged);
    connect(m_topLevel, &ItemsPage::pageCountChanged, this, &MultipageProxyModel::topLevelPageCountChanged);
}

MultipageProxyModel::~MultipageProxyModel()
{
    saveIfPending();
    liveModels().removeOne(this);
}

void MultipageProxyModel::scheduleReconciliation()
{
    m_reconciliationPending = true;
    schedulePending();
}

void MultipageProxyModel::scheduleSave()
{
    m_savePending = true;
    schedulePending();
}

void MultipageProxyModel::schedulePending()
{
    if (m_pendingPosted)
        return;
    m_pendingPosted = true;
    QMetaObject::invokeMethod(this, &MultipageProxyModel::runPending, Qt::QueuedConnection);
}

void MultipageProxyModel::runPending()
{
    m_pendingPosted = false;
    reconcileIfPending();
    saveIfPending();
}

void MultipageProxyModel::reconcileIfPending()
{
    if (m_reconciliationPending)
        onSourceModelChanged();
}

void MultipageProxyModel::saveIfPending()
{
    if (!m_savePending)
        return;
    m_savePending = false;
    if (!m_backupPending && m_savedSnapshot && *m_savedSnapshot == snapshot())
        return;
    saveItemArrangementToUserData();
}

QVariant MultipageProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int appCount = m_appsModel->rowCount();

    if (index.row() < appCount) {
        if (role < PageRole)
            return QConcatenateTablesProxyModel::data(index, role);
        const QString desktopId = QConcatenateTablesProxyModel::data(index, AppItem::DesktopIdRole).toString();
        if (desktopId.isEmpty() || desktopId.contains(QLatin1String("internal")))
            qDebug() << "unexpected desktop id" << desktopId << index << index.row() << appCount << role;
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
    ItemsPage *folder = m_folders.value(folderId);

    switch (role) {
    case Qt::DisplayRole:
        return folder ? folder->name() : QString();
    case AppItem::DesktopIdRole:
        return folderId;
    case IconsNameRole: {
        QStringList icons;
        if (folder) {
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
        const auto [folderNumber, page, indexInPage] = findItem(folderId, true);
        return role == PageRole ? page : role == IndexInPageRole ? indexInPage : folderNumber;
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

void MultipageProxyModel::updateFolderName(int folderId, const QString &name)
{
    if (folderId == 0)
        return;
    reconcileIfPending();
    ItemsPage *folder = folderPage(folderId);
    if (!folder)
        return;
    const bool changed = folder->name() != name;
    folder->setName(name);

    const QString id = foldersPrefix + QString::number(folderId);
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

void MultipageProxyModel::commitDndOperation(const QString &dragId, const QString &dropId, DndOperation op, int pageHint)
{
    if (dragId == dropId)
        return;
    // The drop works on what the grid shows, every catalogue change included.
    reconcileIfPending();
    const Snapshot before = snapshot();
    applyDndOperation(dragId, dropId, op, pageHint);
    // A drop that puts things back where they were is not worth a write.
    if (snapshot() == before)
        return;
    scheduleSave();
    emitArrangementChanged();
}

void MultipageProxyModel::applyDndOperation(const QString &dragId, const QString &dropId, DndOperation op, int pageHint)
{
    const auto [dragFolder, dragPage, dragIndex] = findItem(dragId);
    const auto [dropFolder, dropPage, dropIndex] = findItem(dropId);
    if (dragFolder < 0)
        return;
    ItemsPage *source = folderPage(dragFolder);
    if (!source)
        return;
    const bool dragIsFolder = dragId.startsWith(foldersPrefix);

    if (op != DndPrepend && op != DndAppend && op != DndJoin)
        return;
    if (op != DndJoin) {
        if (dropFolder < 0)
            return;
        // A folder id inside a folder would be shown by no page and would
        // hide the folder's applications with it.
        if (dragIsFolder && dropFolder != 0) {
            qDebug() << "refused to put folder" << dragId << "into folder" << dropFolder;
            return;
        }
        ItemsPage *target = folderPage(dropFolder);
        if (!target)
            return;
        if (dragFolder == dropFolder) {
            target->moveItem(dragPage, dragIndex, dropPage, dropIndex);
            return;
        }
        source->removeItem(dragId, true);
        auto [page, index] = target->findItem(dropId);
        if (dragFolder != 0 && source->pageCount() == 0 && source != target) {
            removeFolder(QString::number(dragFolder));
            // The drop target may have been the dissolved folder's own icon.
            const auto [pageAfter, indexAfter] = target->findItem(dropId);
            if (pageAfter >= 0) {
                page = pageAfter;
                index = indexAfter;
            } else if (page >= target->pageCount() || index > target->items(page).size()) {
                page = -1;
            }
        }
        if (page >= 0)
            target->insertItem(dragId, page, index);
        else
            target->appendItem(dragId, -1);
        return;
    }

    if (dragIsFolder && dropId != topLevelDropId)
        return;
    if (dropFolder != 0 && dropId != topLevelDropId)
        return;

    if (dropId.startsWith(foldersPrefix)) {
        const int targetNumber = folderNumberOf(dropId);
        ItemsPage *target = folderPage(targetNumber);
        if (!target)
            return;
        source->removeItem(dragId, true);
        if (dragFolder != 0 && source->pageCount() == 0 && source != target)
            removeFolder(QString::number(dragFolder));
        target->appendItem(dragId, pageHint);
        return;
    }

    // An application dropped on the centre of a top-level application.
    source->removeItem(dragId, true);
    const QString folderId = nextFolderId();
    ItemsPage *folder = createFolder(folderId);
    folder->appendPage({ dragId, dropId });
    const AppItem *dropItem = m_appsModel->itemFromDesktopId(dropId);
    const AppItem::KYXCategories category =
        CategoryUtils::categoryFromFreedesktopCategories(dropItem ? dropItem->categories() : QStringList());
    folder->setName(categoryNamePrefix + QString::number(int(category)));
    if (dragFolder != 0 && source->pageCount() == 0)
        removeFolder(QString::number(dragFolder));
    const auto [page, index] = m_topLevel->findItem(dropId);
    m_topLevel->removeItem(dropId, false);
    m_topLevel->insertItem(folderId, page, index);
}

std::tuple<int, int, int> MultipageProxyModel::findItem(const QString &id, bool topLevelOnly) const
{
    ensurePositions();
    const auto it = m_positions.constFind(id);
    if (it == m_positions.constEnd() || (topLevelOnly && it->folderId != 0))
        return { -1, -1, -1 };
    return { it->folderId, it->page, it->index };
}

ItemsPage *MultipageProxyModel::folderPage(int folderId) const
{
    if (folderId == 0)
        return m_topLevel;
    return m_folders.value(foldersPrefix + QString::number(folderId));
}

QString MultipageProxyModel::nextFolderId() const
{
    // A number still listed on a page is taken too: the new folder's id
    // would otherwise stand on the top level twice.
    for (int number = 1;; ++number) {
        const QString id = foldersPrefix + QString::number(number);
        if (!m_folders.contains(id) && std::get<0>(findItem(id)) < 0)
            return id;
    }
}

ItemsPage *MultipageProxyModel::createFolder(const QString &idOrNumber)
{
    const QString key = idOrNumber.startsWith(foldersPrefix) ? idOrNumber : foldersPrefix + idOrNumber;
    if (ItemsPage *existing = m_folders.value(key))
        return existing;
    auto *folder = new ItemsPage(folderCapacity, this);
    m_folders.insert(key, folder);
    m_positionsValid = false;

    auto *item = new QStandardItem(key);
    item->setData(key, AppItem::DesktopIdRole);
    m_folderModel.appendRow(item);
    return folder;
}

void MultipageProxyModel::removeFolder(const QString &number)
{
    const QString key = foldersPrefix + number;
    ItemsPage *folder = m_folders.take(key);
    m_positionsValid = false;
    m_topLevel->removeItem(key, true);
    for (int row = 0; row < m_folderModel.rowCount(); ++row) {
        if (m_folderModel.item(row)->text() == key) {
            m_folderModel.removeRow(row);
            break;
        }
    }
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

QString MultipageProxyModel::settingsFile() const
{
    return m_settingsFile;
}

void MultipageProxyModel::ensurePositions() const
{
    if (m_positionsValid && m_positionsStamp == ItemsPage::changeStamp())
        return;
    m_positions.clear();
    // Only the first occurrence of an id counts: top level first, then the
    // folders in row order.
    m_arrangedApplications = 0;
    auto addPagesKeepFirst = [this](int folderId, const ItemsPage *set) {
        for (int page = 0; page < set->pageCount(); ++page) {
            const QStringList ids = set->items(page);
            for (int index = 0; index < ids.size(); ++index) {
                const QString &id = ids.at(index);
                if (m_positions.contains(id))
                    continue;
                m_positions.insert(id, Position { folderId, page, index });
                if (!id.startsWith(internalPrefix))
                    ++m_arrangedApplications;
            }
        }
    };
    addPagesKeepFirst(0, m_topLevel);
    for (int row = 0; row < m_folderModel.rowCount(); ++row) {
        const QString id = m_folderModel.item(row)->data(AppItem::DesktopIdRole).toString();
        if (const ItemsPage *folder = m_folders.value(id))
            addPagesKeepFirst(folderNumberOf(id), folder);
    }
    m_positionsStamp = ItemsPage::changeStamp();
    m_positionsValid = true;
}

MultipageProxyModel::Snapshot MultipageProxyModel::snapshot() const
{
    auto pagesOf = [](const ItemsPage *set) {
        QList<QStringList> pages;
        pages.reserve(set->pageCount());
        for (int page = 0; page < set->pageCount(); ++page)
            pages.append(set->items(page));
        return pages;
    };
    Snapshot result;
    result.append({ QString(), m_topLevel->name(), pagesOf(m_topLevel) });
    for (const QString &id : folderIds()) {
        const ItemsPage *folder = m_folders.value(id);
        result.append({ id, folder ? folder->name() : QString(), folder ? pagesOf(folder) : QList<QStringList>() });
    }
    return result;
}

void MultipageProxyModel::emitArrangementChanged()
{
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0), arrangementRoles());
}

void MultipageProxyModel::onSourceModelChanged()
{
    m_reconciliationPending = false;
    ensurePositions();
    // One look-up per application; the set of installed ids is only built
    // when some arranged application is gone.
    const quint64 mark = ++m_reconcileMark;
    int matched = 0;
    QStringList added;
    QSet<QString> addedSet;
    const int rows = m_appsModel->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QString id = m_appsModel->item(row)->data(AppItem::DesktopIdRole).toString();
        const auto it = m_positions.find(id);
        if (it != m_positions.end()) {
            if (it->mark != mark) {
                it->mark = mark;
                ++matched;
            }
        } else if (!addedSet.contains(id)) {
            addedSet.insert(id);
            added.append(id);
        }
    }
    // New applications go to the end of the top level.
    for (const QString &id : std::as_const(added))
        m_topLevel->appendItem(id, -1);

    QList<ItemsPage *> sets { m_topLevel };
    for (const QString &id : folderIds()) {
        if (ItemsPage *folder = m_folders.value(id))
            sets.append(folder);
    }
    if (matched < m_arrangedApplications) {
        QSet<QString> known;
        known.reserve(rows);
        for (int row = 0; row < rows; ++row)
            known.insert(m_appsModel->item(row)->data(AppItem::DesktopIdRole).toString());
        for (ItemsPage *set : std::as_const(sets))
            set->pruneUnknownItems(known);
    } else {
        for (ItemsPage *set : std::as_const(sets))
            set->removeEmptyPages();
    }
    emitArrangementChanged();
    scheduleSave();
}

void MultipageProxyModel::onFolderModelChanged()
{
    if (m_folderModelAdded || m_folderModel.rowCount() == 0)
        return;
    m_folderModelAdded = true;
    addSourceModel(&m_folderModel);
}

void MultipageProxyModel::loadItemArrangementFromUserData()
{
    struct Group {
        QString name;
        QString group;
        QList<QStringList> pages;
    };

    const QFileInfo fileInfo(m_settingsFile);
    // The settings store warns once per unreadable value.
    MessageFloodGuard flood(QStringLiteral("item arrangement"));
    // A junk file can have thousands of problems; a few tell the story.
    constexpr int loggedProblems = 10;
    int problems = 0;
    auto reject = [&problems](const QString &what) {
        if (++problems <= loggedProblems)
            qWarning().noquote() << "item arrangement:" << what.left(200);
    };

    // A crash inside the settings store's lock can leave an empty lock file,
    // which the store itself would wait 30 s for before breaking it.
    // Taking the lock syncs it to disk, so only a lock file that is there is dealt with.
    const QString lockFile = m_settingsFile + QStringLiteral(".lock");
    if (QFileInfo::exists(lockFile)) {
        QLockFile lock(lockFile);
        lock.setStaleLockTime(1000);
        if (lock.tryLock(3000))
            lock.unlock();
    }

    QSettings settings(m_settingsFile, QSettings::IniFormat);
    // Every value is parsed here, while the guard holds.
    const bool holdsSettings = !settings.allKeys().isEmpty();
    const int unreadable = flood.finish();
    if (settings.status() != QSettings::NoError)
        reject(QStringLiteral("file could not be read"));
    else if (fileInfo.size() > 0 && !holdsSettings)
        reject(QStringLiteral("file holds no settings"));
    if (unreadable > 0)
        reject(QStringLiteral("the settings store reported %1 problems reading the file").arg(unreadable));
    if (!settings.childKeys().isEmpty())
        reject(QStringLiteral("ignoring keys outside any group"));
    for (const QString &group : settings.childGroups()) {
        if (group != QLatin1String("fullscreen"))
            reject(QStringLiteral("ignoring group ") + group);
    }

    settings.beginGroup(QStringLiteral("fullscreen"));
    if (!settings.childKeys().isEmpty())
        reject(QStringLiteral("ignoring keys of group fullscreen"));

    Group topLevel;
    QList<Group> folders;
    bool rewrite = false;
    for (const QString &group : settings.childGroups()) {
        const bool isTopLevel = group == topLevelGroup;
        if (!isTopLevel && !isFolderGroupName(group)) {
            reject(QStringLiteral("ignoring group fullscreen/") + group);
            continue;
        }
        settings.beginGroup(group);

        const QVariant nameValue = settings.value(QStringLiteral("name"));
        // An unquoted name with commas reads back as a list.
        const bool nameIsList = nameValue.typeId() == QMetaType::QStringList;
        const QString name = nameIsList ? nameValue.toStringList().join(QLatin1String(", ")) : nameValue.toString();
        // Such a name is written back quoted.
        rewrite = rewrite || nameIsList;
        if (isTopLevel && nameValue.isValid())
            reject(QStringLiteral("ignoring the name of the top level"));

        int pageCount = 0;
        const QVariant countValue = settings.value(QStringLiteral("pageCount"));
        if (countValue.isValid()) {
            bool ok = false;
            pageCount = countValue.toInt(&ok);
            if (!ok || pageCount < 0) {
                reject(QStringLiteral("bad pageCount in group ") + group);
                pageCount = 0;
            }
        }
        qDebug() << "item arrangement group" << group << name << pageCount;

        for (const QString &key : settings.childKeys()) {
            if (key != QLatin1String("name") && key != QLatin1String("pageCount"))
                reject(QStringLiteral("ignoring key %1 in group %2").arg(key, group));
        }
        for (const QString &child : settings.childGroups()) {
            if (child != QLatin1String("pageItems"))
                reject(QStringLiteral("ignoring group %1 in group %2").arg(child, group));
        }

        // Only the keys that exist are read, so a huge pageCount costs nothing.
        settings.beginGroup(QStringLiteral("pageItems"));
        QMap<int, QStringList> pages;
        for (const QString &key : settings.childKeys()) {
            int page = -1;
            if (!isPageKey(key, &page) || page >= pageCount) {
                reject(QStringLiteral("ignoring page %1 of group %2").arg(key, group));
                continue;
            }
            const QVariant value = settings.value(key);
            const int type = value.typeId();
            if (value.isValid() && type != QMetaType::QString && type != QMetaType::QStringList) {
                reject(QStringLiteral("ignoring page %1 of group %2").arg(key, group));
                continue;
            }
            pages.insert(page, value.toStringList());
        }
        if (!settings.childGroups().isEmpty())
            reject(QStringLiteral("ignoring subgroups of pageItems in group ") + group);
        if (pages.size() != pageCount)
            reject(QStringLiteral("pageCount does not match the pages of group ") + group);
        settings.endGroup();
        settings.endGroup();

        Group read { name, group, pages.values() };
        if (isTopLevel)
            topLevel = read;
        else
            folders.append(read);
    }
    settings.endGroup();

    // What the file holds as read, to tell whether the start changes it.
    Snapshot asRead;
    asRead.append({ QString(), topLevel.name, topLevel.pages });
    for (const Group &folder : std::as_const(folders))
        asRead.append({ foldersPrefix + folder.group, folder.name, folder.pages });

    // Every id keeps only its first place (top level first, then folders in
    // order); folder ids belong on the top level only.
    QSet<QString> seen;
    QSet<QString> folderIds;
    for (const Group &folder : std::as_const(folders))
        folderIds.insert(foldersPrefix + folder.group);
    for (QStringList &page : topLevel.pages) {
        page.removeIf([&](const QString &id) {
            if (seen.contains(id)) {
                reject(QStringLiteral("ignoring repeated id ") + id);
                return true;
            }
            // A folder id without its group would be a hole in the page, and
            // its number could be handed out again to a new folder.
            if (id.startsWith(internalPrefix) && !folderIds.contains(id)) {
                reject(QStringLiteral("dropping %1, which names no folder").arg(id));
                return true;
            }
            seen.insert(id);
            return false;
        });
    }
    for (Group &folder : folders) {
        for (QStringList &page : folder.pages) {
            page.removeIf([&](const QString &id) {
                if (id.startsWith(internalPrefix)) {
                    reject(QStringLiteral("moving %1 out of folder %2").arg(id, folder.group));
                    return true;
                }
                if (seen.contains(id)) {
                    reject(QStringLiteral("ignoring repeated id ") + id);
                    return true;
                }
                seen.insert(id);
                return false;
            });
        }
    }

    m_topLevel->setName(topLevel.name);
    for (const QStringList &page : std::as_const(topLevel.pages))
        m_topLevel->appendPage(page);
    for (const Group &read : std::as_const(folders)) {
        ItemsPage *folder = createFolder(read.group);
        folder->setName(read.name);
        for (const QStringList &page : read.pages)
            folder->appendPage(page);
    }
    // A folder that no top-level page shows would hide its applications
    // from the grid.
    for (const Group &read : std::as_const(folders)) {
        const QString id = foldersPrefix + read.group;
        if (!seen.contains(id)) {
            reject(QStringLiteral("folder %1 was on no page, placing it at the end").arg(read.group));
            m_topLevel->appendItem(id, -1);
        }
    }

    if (problems > loggedProblems)
        qWarning().noquote() << "item arrangement:" << problems - loggedProblems << "more problems";
    m_backupPending = fileInfo.exists() && problems > 0;
    if (fileInfo.exists() && problems == 0 && !rewrite)
        m_savedSnapshot = asRead;
}

bool MultipageProxyModel::backUpUnreadableFile()
{
    if (!QFileInfo::exists(m_settingsFile))
        return true;
    QString backup = m_settingsFile + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = m_settingsFile + QStringLiteral(".bak.") + QString::number(n);
    if (!QFile::copy(m_settingsFile, backup)) {
        qWarning().noquote() << "item arrangement: could not keep a copy of" << m_settingsFile << "as" << backup;
        return false;
    }
    qWarning().noquote() << "item arrangement: kept the unreadable file as" << backup;
    return true;
}

void MultipageProxyModel::saveItemArrangementToUserData()
{
    if (m_backupPending) {
        // Never write over a file we could not read without keeping it.
        if (!backUpUnreadableFile()) {
            qWarning() << "item arrangement not saved";
            return;
        }
        m_backupPending = false;
    }

    // Clearing a file full of unreadable values parses them once more.
    MessageFloodGuard flood(QStringLiteral("item arrangement"));
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    // A file that did not parse keeps reporting FormatError although the
    // write goes through, so only a new error counts.
    const QSettings::Status statusBefore = settings.status();
    settings.clear();
    auto writePages = [&settings](const ItemsPage *set) {
        settings.setValue(QStringLiteral("pageCount"), set->pageCount());
        for (int page = 0; page < set->pageCount(); ++page)
            settings.setValue(QStringLiteral("pageItems/%1").arg(page), set->items(page));
    };

    settings.beginGroup(groupPrefix + topLevelGroup);
    writePages(m_topLevel);
    settings.endGroup();

    for (const QString &id : folderIds()) {
        const ItemsPage *folder = m_folders.value(id);
        if (!folder)
            continue;
        settings.beginGroup(groupPrefix + id.mid(foldersPrefixLength));
        settings.setValue(QStringLiteral("name"), folder->name());
        writePages(folder);
        settings.endGroup();
    }

    settings.sync();
    flood.finish();
    m_savePending = false;
    if (settings.status() != QSettings::NoError && settings.status() != statusBefore) {
        qWarning().noquote() << "item arrangement could not be written to" << m_settingsFile;
        m_savedSnapshot.reset();
    } else {
        m_savedSnapshot = snapshot();
    }
}
