#include "searchfilterproxymodel.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>

#include <ypinyin.h>

#include "appsmodel.h"

namespace {
// Initials depend on the name alone and cost a dictionary walk each, so they are
// kept across keystrokes; the bound only matters when names keep changing.
constexpr int MaxCachedInitials = 8192;

QString joinedInitials(const QString &name)
{
    static QHash<QString, QString> cache;
    const auto hit = cache.constFind(name);
    if (hit != cache.constEnd())
        return *hit;
    if (cache.size() >= MaxCachedInitials)
        cache.clear();
    const QString initials = Ytk::Core::firstLetters(name).join(QLatin1Char(','));
    cache.insert(name, initials);
    return initials;
}
} // namespace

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

bool SearchFilterProxyModel::matches(const QModelIndex &sourceIndex, const QRegularExpression &pattern)
{
    // An empty expression is found in every text.
    if (pattern.pattern().isEmpty())
        return true;
    // Never found; asking would only log the same complaint once per row.
    if (!pattern.isValid())
        return false;

    const QString name = sourceIndex.data(Qt::DisplayRole).toString();
    if (name.contains(pattern))
        return true;

    // Texts equal to one already tried cannot match either.
    const QString transliteration = sourceIndex.data(AppsModel::TransliteratedRole).toString();
    if (transliteration != name && transliteration.contains(pattern))
        return true;

    const QString initials = joinedInitials(name);
    return initials != name && initials != transliteration && initials.contains(pattern);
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
    return matches(sourceModel()->index(sourceRow, 0, sourceParent), filterRegularExpression());
}
