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
// Bounds the text caches when names keep changing between refreshes.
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

    const QList<AppItem *> items = createItems(m_monitor->initialScan(), m_excludedAppIdList);
    for (AppItem *item : items)
        appendRow(item);
    qDebug() << rowCount();

    connect(m_monitor, &AppInfoMonitor::changed, this, &AppsModel::onMonitorChanged);
    connect(&m_scan, &QFutureWatcherBase::finished, this, &AppsModel::onScanFinished);
    connect(&m_prepared, &QFutureWatcherBase::finished, this, &AppsModel::onSearchTextsPrepared);
    // Read while the scene is being made, so the first keystroke finds them.
    prepareSearchTexts();
}

AppsModel::~AppsModel()
{
    m_prepared.disconnect(this);
    if (m_preparing)
        m_prepared.waitForFinished();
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

namespace {
// A text of the name from the cache, else from the prepared texts when they are
// in, else read now; the same in every case, as the texts are the name's alone.
template<typename Read>
QString cachedText(QHash<QString, QString> &cache, const QString &displayName, int rows, Read read)
{
    const auto cached = cache.constFind(displayName);
    if (cached != cache.constEnd())
        return *cached;
    const QString text = read(displayName);
    if (cache.size() >= MaxCachedTransliterations)
        cache.clear();
    // Every row is asked for in turn: grown once rather than step by step.
    if (cache.isEmpty())
        cache.reserve(std::min(rows, MaxCachedTransliterations));
    cache.insert(displayName, text);
    return text;
}

// A text equal to the name shares the name's string.
QString textOf(const QString &name, QStringView text)
{
    return text == name ? name : text.toString();
}
} // namespace

QString AppsModel::transliterate(const QString &displayName) const
{
    if (m_preparing && !m_transliterations.contains(displayName))
        takePreparedSearchTexts();
    return cachedText(m_transliterations, displayName, rowCount(), &AppsModel::transliterationOf);
}

QString AppsModel::initials(const QString &displayName) const
{
    if (m_preparing && !m_initials.contains(displayName))
        takePreparedSearchTexts();
    return cachedText(m_initials, displayName, rowCount(), &AppsModel::initialsOf);
}

QString AppsModel::transliterationOf(const QString &displayName)
{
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
    // Names with nothing to transliterate keep one string for both.
    return textOf(displayName, t);
}

QString AppsModel::initialsOf(const QString &displayName)
{
    const QStringList letters = Ytk::Core::firstLetters(displayName);
    return textOf(displayName, letters.size() == 1 ? letters.first() : letters.join(QLatin1Char(',')));
}

AppsModel::SearchTexts AppsModel::readSearchTexts(const QStringList &names)
{
    SearchTexts texts;
    texts.names = names;
    // Grown once for typical names rather than step by step.
    texts.text.reserve(names.size() * 32);
    texts.ends.reserve(names.size() * 2);
    for (const QString &name : names) {
        texts.text.append(transliterationOf(name));
        texts.ends.append(int(texts.text.size()));
        texts.text.append(initialsOf(name));
        texts.ends.append(int(texts.text.size()));
    }
    return texts;
}

void AppsModel::prepareSearchTexts()
{
    if (m_preparing) {
        m_preparePending = true;
        return;
    }
    m_preparePending = false;
    QStringList names;
    for (int row = 0, rows = rowCount(); row < rows; ++row) {
        const QString name = QStandardItemModel::data(index(row, 0), Qt::DisplayRole).toString();
        if (!m_transliterations.contains(name) || !m_initials.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        return;
    m_preparing = true;
    m_prepared.setFuture(QtConcurrent::run(&AppsModel::readSearchTexts, names));
}

void AppsModel::takePreparedSearchTexts() const
{
    // Only once done: a read still running is not waited for, the texts asked
    // for are read here meanwhile.
    if (!m_preparing)
        return;
    QFuture<SearchTexts> future = m_prepared.future();
    if (!future.isFinished())
        return;
    m_preparing = false;
    if (!future.isValid() || future.resultCount() == 0)
        return;
    const SearchTexts texts = future.takeResult();
    const qsizetype count = texts.names.size();
    if (texts.ends.size() != count * 2)
        return;
    m_transliterations.reserve(m_transliterations.size() + count);
    m_initials.reserve(m_initials.size() + count);
    const QStringView text(texts.text);
    int from = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const QString &name = texts.names.at(k);
        const int transliterationEnd = texts.ends.at(2 * k);
        const int initialsEnd = texts.ends.at(2 * k + 1);
        m_transliterations.insert(name, textOf(name, text.sliced(from, transliterationEnd - from)));
        m_initials.insert(name, textOf(name, text.sliced(transliterationEnd, initialsEnd - transliterationEnd)));
        from = initialsEnd;
    }
}

void AppsModel::onSearchTextsPrepared()
{
    takePreparedSearchTexts();
    if (m_preparePending)
        prepareSearchTexts();
    Q_EMIT searchTextsPrepared();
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
    return createItems(monitor->scanEntries(), excluded);
}

QList<AppItem *> AppsModel::createItems(const AppInfoMonitor::Entries &entries, const QStringList &excluded)
{
    using E = AppInfoMonitor::Entries;
    QList<AppItem *> items;
    items.reserve(entries.size());
    // Entries share a handful of category lists: each is split and voted on
    // once, and its items hold one copy of it.
    QHash<QString, std::pair<QStringList, AppItem::KYXCategories>> categoryLists;
    for (qsizetype entry = 0, n = entries.size(); entry < n; ++entry) {
        const QString id = entries.value(entry, E::Id);
        if (excluded.contains(id))
            continue;
        auto *item = new AppItem(id);
        item->setDisplayName(entries.value(entry, E::Name));
        item->setIconName(entries.value(entry, E::Icon));
        const QString categoryText = entries.value(entry, E::Categories);
        auto categories = categoryLists.constFind(categoryText);
        if (categories == categoryLists.constEnd()) {
            // Empty parts kept: the vote ignores them and the list mirrors the entry.
            const QStringList list = categoryText.split(QLatin1Char(';'));
            categories = categoryLists.insert(categoryText,
                                              { list, CategoryUtils::categoryFromFreedesktopCategories(list) });
        }
        item->setCategories(categories->first);
        item->setCategory(categories->second);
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
    QHash<QString, QString> keptTransliterations;
    QHash<QString, QString> keptInitials;
    keptTransliterations.reserve(rowCount());
    keptInitials.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        const QString name = QStandardItemModel::data(index(row, 0), Qt::DisplayRole).toString();
        const auto transliteration = m_transliterations.constFind(name);
        if (transliteration != m_transliterations.constEnd())
            keptTransliterations.insert(name, *transliteration);
        const auto initials = m_initials.constFind(name);
        if (initials != m_initials.constEnd())
            keptInitials.insert(name, *initials);
    }
    m_transliterations.swap(keptTransliterations);
    m_initials.swap(keptInitials);
    // New names get their texts read before anyone types them.
    prepareSearchTexts();
}
