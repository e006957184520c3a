/*
 * Narrows an application model to the ids in a saved list and puts them in that list's order.
 * m_favorites holds the order and is what gets written; m_positions is the index derived from it,
 * which the filter, the sort and the lookups read. The constructor loads the list before it
 * attaches the source, and an edit alters m_favorites and then goes through changed(), which
 * rebuilds the index, saves and refreshes the rows.
 */
#include "favoritedproxymodel.h"

#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <yregularfile.h>

#include "appitem.h"
#include "appsmodel.h"
#include "messagefloodguard.h"

namespace {
const QString FavoritedKey = QStringLiteral("favorited");
}

FavoritedProxyModel &FavoritedProxyModel::instance()
{
    static FavoritedProxyModel model(&AppsModel::instance());
    return model;
}

FavoritedProxyModel::FavoritedProxyModel(QAbstractItemModel *sourceModel, QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Loaded before the source is attached, because the filter reads m_positions and would reject
    // every row while it is empty.
    load();
    setSourceModel(sourceModel);
    // Without this call the proxy keeps the source's order and lessThan() has no effect.
    sort(0, Qt::AscendingOrder);
}

QString FavoritedProxyModel::settingsFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .absoluteFilePath(QStringLiteral("favorited.ini"));
}

QStringList FavoritedProxyModel::defaultFavorites()
{
    return {
        QStringLiteral("tavrin-editor.desktop"),
        QStringLiteral("tavrin-calculator.desktop"),
        QStringLiteral("tavrin-screen-recorder.desktop"),
        QStringLiteral("tavrin-terminal.desktop"),
    };
}

QStringList FavoritedProxyModel::favorites() const
{
    return m_favorites;
}

bool FavoritedProxyModel::exists(const QString &desktopId) const
{
    const bool found = m_positions.contains(desktopId);
    qDebug() << desktopId << found;
    return found;
}

void FavoritedProxyModel::addFavorite(const QString &desktopId)
{
    // Keeps an edit from adding a second copy; a known id keeps its place and nothing is written.
    if (m_positions.contains(desktopId))
        return;
    m_favorites.append(desktopId);
    changed();
}

void FavoritedProxyModel::removeFavorite(const QString &desktopId)
{
    // Saved even when absent, so the file always mirrors the list after a removal.
    m_favorites.removeOne(desktopId);
    changed();
}

void FavoritedProxyModel::pinToTop(const QString &desktopId)
{
    // An unknown id gives -1 and is not added.
    const int from = m_favorites.indexOf(desktopId);
    if (from < 0)
        return;
    m_favorites.move(from, 0);
    changed();
}

// The index has to be rebuilt before invalidate(), which filters and sorts anew through
// m_positions. An edit of m_favorites that skips this method leaves the rows and the file on the
// old list.
void FavoritedProxyModel::changed()
{
    indexPositions();
    save();
    invalidate();
}

void FavoritedProxyModel::indexPositions()
{
    // Cleared because removed ids would otherwise still pass the filter. For the list A, B, A the
    // loop below stores A at 2, B at 1 and then A at 0, since insert() replaces the earlier value.
    m_positions.clear();
    m_positions.reserve(m_favorites.size());
    // A hand-edited list may name an id twice: its first place counts.
    for (int i = m_favorites.size() - 1; i >= 0; --i)
        m_positions.insert(m_favorites.at(i), i);
}

void FavoritedProxyModel::load()
{
    if (!Ytk::Core::YRegularFile::mayStore(settingsFilePath(),
                                           "favorited.ini unreadable, using the default favourites")) {
        m_favorites = defaultFavorites();
        indexPositions();
        return;
    }
    // The settings store warns once per unreadable value, and so do we.
    const MessageFloodGuard flood(QStringLiteral("favorited.ini"));
    QSettings settings(settingsFilePath(), QSettings::NativeFormat);
    if (settings.status() != QSettings::NoError)
        qWarning() << "favorited.ini unreadable, status" << settings.status();

    // The defaults apply when the key is absent. A stored empty list counts as a value, so a user
    // who removed every favourite does not get the defaults back.
    const QVariant value = settings.value(FavoritedKey, defaultFavorites());
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        // What the writer leaves for an empty list.
        m_favorites.clear();
        break;
    case QMetaType::QStringList:
        m_favorites = value.toStringList();
        break;
    case QMetaType::QVariantList: {
        // Elements other than text cannot name an application; keep the rest.
        const QVariantList elements = value.toList();
        for (const QVariant &element : elements) {
            if (element.canConvert<QString>())
                m_favorites.append(element.toString());
            else
                qWarning() << "favorited entry is not an id:" << element;
        }
        break;
    }
    default:
        if (value.canConvert<QString>()) {
            // A one-element list is written as a bare value; "favorited=" is
            // no favourites, not one empty id.
            const QString id = value.toString();
            if (!id.isEmpty())
                m_favorites = QStringList(id);
        } else {
            qWarning() << "favorited is not a list, using the default favourites:" << value;
            m_favorites = defaultFavorites();
        }
        break;
    }
    indexPositions();
}

void FavoritedProxyModel::save() const
{
    // Left as the user put it; the list holds for this session.
    if (!Ytk::Core::YRegularFile::mayStore(settingsFilePath(), "favorited.ini not written"))
        return;
    // Writing parses every other key of the file too.
    const MessageFloodGuard flood(QStringLiteral("favorited.ini"));
    QSettings settings(settingsFilePath(), QSettings::NativeFormat);
    settings.setValue(FavoritedKey, m_favorites);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning() << "favorited.ini not written, status" << settings.status();
}

bool FavoritedProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return m_positions.contains(index.data(AppItem::DesktopIdRole).toString());
}

bool FavoritedProxyModel::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const
{
    // An id missing from the index gets -1 and would sort ahead of position 0; rows that pass the
    // filter have a position of 0 or more.
    const int left = m_positions.value(sourceLeft.data(AppItem::DesktopIdRole).toString(), -1);
    const int right = m_positions.value(sourceRight.data(AppItem::DesktopIdRole).toString(), -1);
    return left < right;
}
