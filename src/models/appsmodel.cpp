#include "appsmodel.h"

#include <QDebug>
#include <QSet>

#include <yconfig.h>
#include <ypinyin.h>

#include "appinfomonitor.h"
#include "categoryutils.h"
#include "iconutils.h"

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

    const QList<AppItem *> items = createItemsFromScan();
    for (AppItem *item : items)
        appendRow(item);
    qDebug() << rowCount();

    connect(m_monitor, &AppInfoMonitor::changed, this, &AppsModel::refresh);
}

AppsModel::~AppsModel() = default;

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
            t = QStringLiteral("#%1").arg(t);
        else if (!letter)
            t = QStringLiteral("&%1").arg(t);
    }

    if (m_transliterations.size() >= MaxCachedTransliterations)
        m_transliterations.clear();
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

QList<AppItem *> AppsModel::createItemsFromScan() const
{
    const QList<AppInfoRecord> records = m_monitor->scanDesktopEntries();
    QList<AppItem *> items;
    items.reserve(records.size());
    for (const AppInfoRecord &record : records) {
        const QString id = record.value(QStringLiteral("id"));
        if (m_excludedAppIdList.contains(id))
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
    // Newly installed applications may bring icons the cached theme does not know yet.
    IconUtils::tryUpdateIconCache();

    // Names no longer in the model need not stay cached.
    m_transliterations.clear();

    const QList<AppItem *> newItems = createItemsFromScan();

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
}
