#pragma once

#include <QPropertyNotifier>
#include <QSortFilterProxyModel>

class QRegularExpression;

// The applications whose name, transliteration or initials contain the search text.
class SearchFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    static SearchFilterProxyModel &instance();

    // The process uses instance(); tests give their own source.
    explicit SearchFilterProxyModel(QAbstractItemModel *sourceModel, QObject *parent = nullptr);

    // The search rule, shared with the alphabetical list: the display name, the
    // transliteration (role 4096) or the initials joined with "," contain a match.
    static bool matches(const QModelIndex &sourceIndex, const QRegularExpression &pattern);

    // Logs a pattern that cannot match anything; the returned notifier must be kept.
    static QPropertyNotifier watchFilterPattern(QSortFilterProxyModel *proxy);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QPropertyNotifier m_patternNotifier;
};
