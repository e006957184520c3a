#pragma once

#include <QList>
#include <QMetaObject>
#include <QPropertyNotifier>
#include <QSortFilterProxyModel>
#include <QTimer>

class QRegularExpression;

// The applications whose name, transliteration or initials contain the search text.
class SearchFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // What the search rule and the alphabetical order read of one application.
    // Read in this order, each only when asked for: a search that finds the
    // name need not convert it, and the alphabetical order needs no initials.
    struct Texts
    {
        enum Read {
            Nothing,
            Name,
            Transliteration,
            Initials,
        };
        QString name;
        QString transliteration; // role 4096 of the source
        QString initials;        // every reading's initials, joined with ","
        Read read = Nothing;     // what of the above is read
    };

    // Texts of the source's top-level rows, read once and kept until the row
    // changes: every keystroke and every comparison would otherwise ask again.
    // Rows not yet read are read in short slices while the event loop is idle,
    // or at once when the catalogue has read their texts on its worker, so that
    // the first keystroke costs what a later one does.
    class TextCache
    {
    public:
        TextCache();
        TextCache(const TextCache &) = delete;
        TextCache &operator=(const TextCache &) = delete;
        ~TextCache();

        // Call before the proxy connects itself, so the cache is dropped before
        // the proxy reacts to a change.
        void watch(QAbstractItemModel *source, QObject *context);
        // The texts up to what; rows the cache does not keep are read into scratch.
        // The reference holds until the next call.
        const Texts &texts(const QModelIndex &sourceIndex, Texts &scratch, Texts::Read what = Texts::Initials) const;
        void clear() const;
        // Whether every top-level row of the source is read.
        bool isFilled() const;

    private:
        void rowsInserted(const QModelIndex &parent, int first, int last);
        void rowsRemoved(const QModelIndex &parent, int first, int last);
        void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
        void scheduleFill() const;
        void fillSlice();
        // Reads rows from m_fillFrom on, for at most sliceNs when not negative.
        void fill(qint64 sliceNs);
        // The kept rows, when they still line up with the source's.
        bool tracking() const;

        QAbstractItemModel *m_source = nullptr;
        QList<QMetaObject::Connection> m_connections;
        mutable QList<Texts> m_rows;
        mutable QTimer m_fillTimer;
        mutable int m_fillFrom = 0;
    };

    static SearchFilterProxyModel &instance();

    // The process uses instance(); tests give their own source.
    explicit SearchFilterProxyModel(QAbstractItemModel *sourceModel, QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    // Test seam: every row's texts are read (done in idle time after a change).
    bool isTextCacheFilled() const { return m_texts.isFilled(); }

    // The search rule, shared with the alphabetical list: the display name, the
    // transliteration or the initials joined with "," contain a match of the pattern.
    static bool matches(const QModelIndex &sourceIndex, const QRegularExpression &pattern);
    static bool matches(const Texts &texts, const QRegularExpression &pattern);
    static Texts textsOf(const QModelIndex &sourceIndex);
    // Reads what texts lacks up to what.
    static void readTexts(const QModelIndex &sourceIndex, Texts &texts, Texts::Read what);

    // Logs a pattern that cannot match anything; the returned notifier must be kept.
    static QPropertyNotifier watchFilterPattern(QSortFilterProxyModel *proxy);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // The texts of a source row up to what, from the cache when it has them.
    const Texts &cachedTexts(const QModelIndex &sourceIndex, Texts &scratch,
                             Texts::Read what = Texts::Initials) const
    {
        return m_texts.texts(sourceIndex, scratch, what);
    }

private:
    TextCache m_texts;
    QPropertyNotifier m_patternNotifier;
};
