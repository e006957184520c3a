#include "appsmodel.h"

#include <QDebug>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <yconfig.h>
#include <ypinyin.h>

#include "appinfomonitor.h"
#include "categoryutils.h"
#include "iconutils.h"

#include <algorithm>

namespace {
// Bounds the transliteration cache when names keep changing between refreshes.
constexpr int MaxCachedTransliterations = 8192;
}

AppsModel &AppsModel::instance()
{
    static AppsModel model;
    return model;
}

AppsModel::AppsModel(QObject *parent)
    : QStandardItemModel(parent)
    , m_monitor(new AppInfoMonitor(this))
    , m_config(new Ytk::Core::YConfig(QStringLiteral("org.tavrin.kyx.startgrid.appsmodel"), QString(), this))
{
    // Read once: a changed list takes effect at the next start.
    m_excludedAppIdList = m_config->stringList(QStringLiteral("excludeAppIdList"));

    QHash<int, QByteArray> names = roleNames();
    names.insert(AppItem::DesktopIdRole, QByteArrayLiteral("desktopId"));
    names.insert(AppItem::CategoryRole, QByteArrayLiteral("category"));
    names.insert(AppItem::IconNameRole, QByteArrayLiteral("iconName"));
    names.insert(TransliteratedRole, QByteArrayLiteral("transliterated"));
    setItemRoleNames(names);

    const QList<AppItem *> items = createItemsFromScan(m_monitor, m_excludedAppIdList);
    for (AppItem *item : items)
        appendRow(item);
    qDebug() << rowCount();

    connect(m_monitor, &AppInfoMonitor::changed, this, &AppsModel::onMonitorChanged);
    connect(&m_scan, &QFutureWatcherBase::finished, this, &AppsModel::onScanFinished);
}

AppsModel::~AppsModel()
{
    // The worker reads the monitor: let it end before the monitor goes.
    m_scan.disconnect(this);
    QFuture<QList<AppItem *>> future = m_scan.future();
    // A watcher that never had a scan holds a future that never finishes.
    if (!future.isStarted())
        return;
    future.waitForFinished();
    if (future.isValid() && future.resultCount() > 0)
        qDeleteAll(future.takeResult());
}

QVariant AppsModel::data(const QModelIndex &index, int role) const
{
    if (role != TransliteratedRole)
        return QStandardItemModel::data(index, role);
    return transliterate(QStandardItemModel::data(index, Qt::DisplayRole).toString());
}

QString AppsModel::transliterate(const QString &displayName) const
{
    const auto cached = m_transliterations.constFind(displayName);
    if (cached != m_transliterations.constEnd())
        return *cached;

    const QStringList readings = Ytk::Core::pinyin(displayName, Ytk::Core::TS_NoneTone);
    QString t = readings.isEmpty() ? QString() : readings.first();
    if (!t.isEmpty()) {
        // "#" gathers names that start with a digit, "&" those that start with a symbol,
        // so the alphabet index can put them in groups of their own.
        const QChar c = t.at(0);
        const char16_t u = c.unicode();
        bool digit;
        bool letter;
        if (u < 128) {
            digit = u >= '0' && u <= '9';
            letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        } else {
            digit = c.category() == QChar::Number_DecimalDigit;
            letter = c.isLetter();
        }
        if (digit)
            t.prepend(QLatin1Char('#'));
        else if (!letter)
            t.prepend(QLatin1Char('&'));
    }

    if (m_transliterations.size() >= MaxCachedTransliterations)
        m_transliterations.clear();
    // Every row is asked for in turn: grown once rather than step by step.
    if (m_transliterations.isEmpty())
        m_transliterations.reserve(std::min(rowCount(), MaxCachedTransliterations));
    m_transliterations.insert(displayName, t);
    return t;
}

AppItem *AppsModel::itemFromDesktopId(const QString &desktopId) const
{
    const QModelIndexList hits = match(index(0, 0), AppItem::DesktopIdRole, desktopId, 1,
                                       Qt::MatchExactly);
    if (hits.isEmpty())
        return nullptr;
    return dynamic_cast<AppItem *>(itemFromIndex(hits.first()));
}

// Reads nothing of the model: it also runs on a worker thread. The items are
// in no model yet, so filling them emits nothing.
QList<AppItem *> AppsModel::createItemsFromScan(const AppInfoMonitor *monitor, const QStringList &excluded)
{
    const QList<AppInfoRecord> records = monitor->scanDesktopEntries();
    QList<AppItem *> items;
    items.reserve(records.size());
    for (const AppInfoRecord &record : records) {
        const QString id = record.value(QStringLiteral("id"));
        if (excluded.contains(id))
            continue;
        auto *item = new AppItem(id);
        item->setDisplayName(record.value(QStringLiteral("name")));
        item->setIconName(record.value(QStringLiteral("icon")));
        // Empty parts kept: the vote ignores them and the list mirrors the entry.
        const QStringList categories = record.value(QStringLiteral("categories")).split(QLatin1Char(';'));
        item->setCategories(categories);
        item->setCategory(CategoryUtils::categoryFromFreedesktopCategories(categories));
        items.append(item);
    }
    return items;
}

void AppsModel::refresh()
{
    qDebug() << "changed";
    merge(createItemsFromScan(m_monitor, m_excludedAppIdList));
}

void AppsModel::onMonitorChanged()
{
    qDebug() << "changed";
    // A burst of notifications costs one scan more, not one per notification:
    // the scan after the running one sees every change made until it starts.
    if (m_scan.isRunning()) {
        m_rescanPending = true;
        return;
    }
    startScan();
}

void AppsModel::startScan()
{
    m_rescanPending = false;
    m_scanGeneration = m_generation;
    // GIO's desktop-entry database may be read from any thread.
    m_scan.setFuture(QtConcurrent::run(&AppsModel::createItemsFromScan, m_monitor, m_excludedAppIdList));
}

void AppsModel::onScanFinished()
{
    // Taken, so that the destructor does not delete the items a second time.
    QFuture<QList<AppItem *>> future = m_scan.future();
    const QList<AppItem *> items = future.isValid() && future.resultCount() > 0 ? future.takeResult()
                                                                                : QList<AppItem *>();
    if (m_scanGeneration == m_generation)
        merge(items);
    else
        qDeleteAll(items); // a synchronous refresh has already merged a newer scan
    if (m_rescanPending)
        startScan();
}

void AppsModel::merge(const QList<AppItem *> &newItems)
{
    ++m_generation;
    // Newly installed applications may bring icons the cached theme does not know yet.
    IconUtils::tryUpdateIconCache();

    QSet<QString> newIds;
    newIds.reserve(newItems.size());
    for (const AppItem *item : newItems)
        newIds.insert(item->desktopId());

    // Single-row removals from the end, so proxies and the arrangement see plain removals.
    for (int row = rowCount() - 1; row >= 0; --row) {
        const QString id = QStandardItemModel::data(index(row, 0), AppItem::DesktopIdRole).toString();
        if (!newIds.contains(id))
            removeRow(row);
    }

    // One pass over the rows instead of a match() per new item; the first row
    // holding an id wins, as a match would.
    QHash<QString, AppItem *> existing;
    existing.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        const QString id = QStandardItemModel::data(index(row, 0), AppItem::DesktopIdRole).toString();
        if (!existing.contains(id))
            existing.insert(id, dynamic_cast<AppItem *>(this->item(row)));
    }

    QList<AppItem *> toAppend;
    QList<AppItem *> toDiscard;
    for (AppItem *item : newItems) {
        if (AppItem *old = existing.value(item->desktopId())) {
            old->updateData(item);
            toDiscard.append(item);
        } else {
            toAppend.append(item);
        }
    }

    for (AppItem *item : toAppend)
        appendRow(item);
    qDeleteAll(toDiscard);

    // Names no longer in the model need not stay cached; those still there would
    // cost every proxy a fresh conversion.
    QHash<QString, QString> kept;
    kept.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        const QString name = QStandardItemModel::data(index(row, 0), Qt::DisplayRole).toString();
        const auto cached = m_transliterations.constFind(name);
        if (cached != m_transliterations.constEnd())
            kept.insert(name, *cached);
    }
    m_transliterations.swap(kept);
}
