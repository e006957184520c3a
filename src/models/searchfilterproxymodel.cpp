#include "searchfilterproxymodel.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include "appsmodel.h"

#include <algorithm>

namespace {
// The pause before the idle fill of the search texts begins.
constexpr int FillPauseMs = 100;

bool isEmptyPattern(const QRegularExpression &pattern)
{
    // An empty expression is found in every text.
    return pattern.pattern().isEmpty();
}
} // namespace

SearchFilterProxyModel::TextCache::TextCache()
{
    // After a pause, so that a start or a refresh gets its own work done first;
    // then in slices short enough for the frames and input around them.
    m_fillTimer.setSingleShot(true);
    QObject::connect(&m_fillTimer, &QTimer::timeout, &m_fillTimer, [this] { fillSlice(); });
}

SearchFilterProxyModel::TextCache::~TextCache()
{
    watch(nullptr, nullptr);
}

void SearchFilterProxyModel::TextCache::watch(QAbstractItemModel *source, QObject *context)
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_source = source;
    clear();
    if (!source)
        return;

    // Rows inserted, removed or renamed are followed row by row; anything that
    // may move rows forgets everything.
    const auto drop = [this] { clear(); };
    using M = QAbstractItemModel;
    m_connections = {
        QObject::connect(source, &M::dataChanged, context,
                         [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                             dataChanged(tl, br, roles);
                         }),
        QObject::connect(source, &M::rowsInserted, context,
                         [this](const QModelIndex &parent, int first, int last) { rowsInserted(parent, first, last); }),
        QObject::connect(source, &M::rowsRemoved, context,
                         [this](const QModelIndex &parent, int first, int last) { rowsRemoved(parent, first, last); }),
        QObject::connect(source, &M::rowsAboutToBeMoved, context, drop),
        QObject::connect(source, &M::rowsMoved, context, drop),
        QObject::connect(source, &M::columnsInserted, context, drop),
        QObject::connect(source, &M::columnsRemoved, context, drop),
        QObject::connect(source, &M::columnsMoved, context, drop),
        QObject::connect(source, &M::layoutAboutToBeChanged, context, drop),
        QObject::connect(source, &M::layoutChanged, context, drop),
        QObject::connect(source, &M::modelAboutToBeReset, context, drop),
        QObject::connect(source, &M::modelReset, context, drop),
        QObject::connect(source, &QObject::destroyed, context, [this] {
            m_source = nullptr;
            clear();
        }),
    };
    // The catalogue reads its rows' texts on a worker; once they are in, the
    // rows are filled from them in one go.
    if (auto *apps = qobject_cast<AppsModel *>(source)) {
        m_connections.append(QObject::connect(apps, &AppsModel::searchTextsPrepared, context, [this, apps] {
            if (apps->isPreparingSearchTexts())
                return;
            m_fillFrom = 0;
            fill(-1);
        }));
    }
    scheduleFill();
}

bool SearchFilterProxyModel::TextCache::tracking() const
{
    return m_source && !m_rows.isEmpty();
}

void SearchFilterProxyModel::TextCache::rowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Kept rows must line up with the source's after the change.
    if (tracking() && m_rows.size() + (last - first + 1) == m_source->rowCount() && first <= m_rows.size())
        m_rows.insert(first, last - first + 1, Texts());
    else
        m_rows.clear();
    scheduleFill();
}

void SearchFilterProxyModel::TextCache::rowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (tracking() && m_rows.size() - (last - first + 1) == m_source->rowCount() && last < m_rows.size())
        m_rows.remove(first, last - first + 1);
    else
        m_rows.clear();
}

void SearchFilterProxyModel::TextCache::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                                    const QList<int> &roles)
{
    if (!tracking() || topLeft.parent().isValid())
        return;
    // The texts come from the name alone (the transliteration is the name's).
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(AppsModel::TransliteratedRole))
        return;
    if (m_rows.size() != m_source->rowCount()) {
        m_rows.clear();
        return;
    }
    for (int row = std::max(0, topLeft.row()); row <= bottomRight.row() && row < m_rows.size(); ++row)
        m_rows[row].read = Texts::Nothing;
    scheduleFill();
}

void SearchFilterProxyModel::TextCache::scheduleFill() const
{
    m_fillFrom = 0;
    if (!m_source || m_fillTimer.isActive())
        return;
    // Made before the event loop runs (at start), the pause counts from its
    // first pass, so that the first frame goes before the fill.
    if (m_fillTimer.thread()->loopLevel() == 0) {
        QTimer::singleShot(0, &m_fillTimer, [this] {
            if (m_source && !m_fillTimer.isActive())
                m_fillTimer.start(FillPauseMs);
        });
        return;
    }
    m_fillTimer.start(FillPauseMs);
}

void SearchFilterProxyModel::TextCache::fillSlice()
{
    // Texts the catalogue is reading already come with its signal.
    if (const auto *apps = qobject_cast<const AppsModel *>(m_source); apps && apps->isPreparingSearchTexts())
        return;
    constexpr qint64 SliceNs = 3'000'000;
    fill(SliceNs);
}

void SearchFilterProxyModel::TextCache::fill(qint64 sliceNs)
{
    if (!m_source)
        return;
    QElapsedTimer slice;
    slice.start();
    Texts scratch;
    const int rows = m_source->rowCount();
    while (m_fillFrom < rows) {
        texts(m_source->index(m_fillFrom, 0), scratch);
        ++m_fillFrom;
        if (sliceNs >= 0 && (m_fillFrom & 15) == 0 && slice.nsecsElapsed() > sliceNs) {
            m_fillTimer.start(0);
            return;
        }
    }
    m_fillTimer.stop();
}

bool SearchFilterProxyModel::TextCache::isFilled() const
{
    if (!m_source)
        return false;
    const int rows = m_source->rowCount();
    return m_rows.size() == rows
        && std::all_of(m_rows.cbegin(), m_rows.cend(), [](const Texts &t) { return t.read == Texts::Initials; });
}

const SearchFilterProxyModel::Texts &SearchFilterProxyModel::TextCache::texts(const QModelIndex &sourceIndex,
                                                                              Texts &scratch, Texts::Read what) const
{
    const int row = sourceIndex.row();
    // Only top-level rows of the watched model are kept; anything else is read afresh.
    if (!m_source || sourceIndex.model() != m_source || sourceIndex.parent().isValid() || sourceIndex.column() != 0) {
        readTexts(sourceIndex, scratch, what);
        return scratch;
    }
    const int rows = m_source->rowCount();
    if (m_rows.size() != rows) {
        m_rows.clear();
        // Exactly the rows: grown in steps it would keep up to half as much again.
        m_rows.reserve(rows);
        m_rows.resize(rows);
    }
    Texts &entry = m_rows[row];
    if (entry.read < what)
        readTexts(sourceIndex, entry, what);
    return entry;
}

void SearchFilterProxyModel::TextCache::clear() const
{
    m_rows.clear();
    scheduleFill();
}

SearchFilterProxyModel &SearchFilterProxyModel::instance()
{
    static SearchFilterProxyModel model(&AppsModel::instance());
    return model;
}

SearchFilterProxyModel::SearchFilterProxyModel(QAbstractItemModel *sourceModel, QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSourceModel(sourceModel);
    m_patternNotifier = watchFilterPattern(this);
}

void SearchFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    // The cache must hear of a change before the proxy does, so it connects first.
    if (sourceModel == this->sourceModel())
        return;
    m_texts.watch(sourceModel, this);
    QSortFilterProxyModel::setSourceModel(sourceModel);
}

SearchFilterProxyModel::Texts SearchFilterProxyModel::textsOf(const QModelIndex &sourceIndex)
{
    Texts texts;
    readTexts(sourceIndex, texts, Texts::Initials);
    return texts;
}

void SearchFilterProxyModel::readTexts(const QModelIndex &sourceIndex, Texts &texts, Texts::Read what)
{
    if (texts.read < Texts::Name && what >= Texts::Name) {
        texts.name = sourceIndex.data(Qt::DisplayRole).toString();
        texts.read = Texts::Name;
    }
    if (texts.read < Texts::Transliteration && what >= Texts::Transliteration) {
        // The catalogue's own models need not be asked for the name again.
        if (const auto *apps = qobject_cast<const AppsModel *>(sourceIndex.model()))
            texts.transliteration = apps->transliterate(texts.name);
        else
            texts.transliteration = sourceIndex.data(AppsModel::TransliteratedRole).toString();
        texts.read = Texts::Transliteration;
    }
    if (texts.read < Texts::Initials && what >= Texts::Initials) {
        const auto *apps = qobject_cast<const AppsModel *>(sourceIndex.model());
        texts.initials = apps ? apps->initials(texts.name) : AppsModel::initialsOf(texts.name);
        texts.read = Texts::Initials;
    }
}

bool SearchFilterProxyModel::matches(const QModelIndex &sourceIndex, const QRegularExpression &pattern)
{
    return isEmptyPattern(pattern) || matches(textsOf(sourceIndex), pattern);
}

bool SearchFilterProxyModel::matches(const Texts &texts, const QRegularExpression &pattern)
{
    if (isEmptyPattern(pattern))
        return true;
    // Never found; asking would only log the same complaint once per row.
    if (!pattern.isValid())
        return false;
    if (texts.name.contains(pattern))
        return true;
    // Texts equal to one already tried cannot match either.
    if (texts.transliteration != texts.name && texts.transliteration.contains(pattern))
        return true;
    return texts.initials != texts.name && texts.initials != texts.transliteration
        && texts.initials.contains(pattern);
}

QPropertyNotifier SearchFilterProxyModel::watchFilterPattern(QSortFilterProxyModel *proxy)
{
    return proxy->bindableFilterRegularExpression().addNotifier([proxy] {
        const QRegularExpression pattern = proxy->filterRegularExpression();
        if (!pattern.isValid())
            qDebug() << "invalid search pattern" << pattern.pattern() << pattern.errorString();
    });
}

bool SearchFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QRegularExpression pattern = filterRegularExpression();
    if (isEmptyPattern(pattern))
        return true;
    if (!pattern.isValid())
        return false;
    // The rule of matches(), each text read only when the ones before it fail:
    // a row not yet in the cache costs no more than the search needs of it.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    Texts scratch;
    const Texts *texts = &m_texts.texts(index, scratch, Texts::Name);
    if (texts->name.contains(pattern))
        return true;
    texts = &m_texts.texts(index, scratch, Texts::Transliteration);
    if (texts->transliteration != texts->name && texts->transliteration.contains(pattern))
        return true;
    texts = &m_texts.texts(index, scratch, Texts::Initials);
    return texts->initials != texts->name && texts->initials != texts->transliteration
        && texts->initials.contains(pattern);
}
