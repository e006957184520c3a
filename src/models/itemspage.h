#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// An ordered list of pages of item ids, each page holding at most
// maxItemCountPerPage ids. Ids are opaque strings, except that ids starting
// with "internal/" are never pruned.
class ItemsPage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(int maxItemCountPerPage READ maxItemCountPerPage CONSTANT)
public:
    explicit ItemsPage(int maxItemCountPerPage, QObject *parent = nullptr);
    ItemsPage(const QString &name, int maxItemCountPerPage, QObject *parent = nullptr);
    ~ItemsPage() override;

    QString name() const;
    void setName(const QString &name);

    int maxItemCountPerPage() const;
    int pageCount() const;

    QStringList items(int page) const;
    // (page, index) of the first occurrence, (-1, -1) when absent.
    QPair<int, int> findItem(const QString &id) const;
    QStringList leadingItems(int count) const;

    bool removeItem(const QString &id, bool removePageIfPageIsEmpty);
    void appendPage(const QStringList &items);
    void appendItem(const QString &id, int startPage = -1);
    void insertItem(const QString &id, int page, int index);
    void moveItem(int fromPage, int fromIndex, int toPage, int toIndex);
    void removeEmptyPages();
    void pruneUnknownItems(const QSet<QString> &knownIds);

    // Bumped by every change of any page set; lets owners cache lookups
    // and notice when the cache went stale.
    static quint64 changeStamp();

Q_SIGNALS:
    void nameChanged();
    void pageCountChanged();

private:
    void touch();

    int m_maxItemCountPerPage = 0;
    QString m_name;
    QList<QStringList> m_pages;
};
