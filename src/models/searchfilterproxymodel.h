#pragma once

#include <QList>
#include <QMetaObject>
#include <QPropertyNotifier>
#include <QSortFilterProxyModel>

class QRegularExpression;

// The applications whose name, transliteration or initials contain the search text.
class SearchFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // What the search rule and the alphabetical order read of one application.
    struct Texts
    {
        QString name;
        QString transliteration; // role 4096 of the source
        QString initials;        // every reading's initials, joined with ","
        bool valid = false;
    };

    // Texts of the source's top-level rows, read once and kept until the source
    // changes: every keystroke and every comparison would otherwise ask again.
    class TextCache
    {
    public:
        TextCache() = default;
        TextCache(const TextCache &) = delete;
        TextCache &operator=(const TextCache &) = delete;
        ~TextCache();

        // Call before the proxy connects itself, so the cache is dropped before
        // the proxy reacts to a change.
        void watch(QAbstractItemModel *source, QObject *context);
        // Rows the cache does not keep are read into scratch.
        const Texts &texts(const QModelIndex &sourceIndex, Texts &scratch) const;
        void clear() const;

    private:
        QAbstractItemModel *m_source = nullptr;
        QList<QMetaObject::Connection> m_connections;
        mutable QList<Texts> m_rows;
    };

    static SearchFilterProxyModel &instance();

    // The process uses instance(); tests give their own source.
    explicit SearchFilterProxyModel(QAbstractItemModel *sourceModel, QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    // The search rule, shared with the alphabetical list: the display name, the
    // transliteration or the initials joined with "," contain a match of the pattern.
    static bool matches(const QModelIndex &sourceIndex, const QRegularExpression &pattern);
    static bool matches(const Texts &texts, const QRegularExpression &pattern);
    static Texts textsOf(const QModelIndex &sourceIndex);

    // Logs a pattern that cannot match anything; the returned notifier must be kept.
    static QPropertyNotifier watchFilterPattern(QSortFilterProxyModel *proxy);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    TextCache m_texts;
    QPropertyNotifier m_patternNotifier;
};
