#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include "pagelist.h"

#include <functional>

// An ordered list of pages of item ids, each page holding at most
// maxItemCountPerPage ids, with a name: the object the grid and the
// arrangement model share. Ids are opaque strings, except that ids starting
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

    // PageList's reads and operations, the latter notifying.
    QStringList items(int page) const { return m_pages.items(page); }
    QPair<int, int> findItem(const QString &id) const { return m_pages.findItem(id); }
    QStringList leadingItems(int count) const { return m_pages.leadingItems(count); }

    bool removeItem(const QString &id, bool removePageIfPageIsEmpty)
    {
        return change(&PageList::removeItem, id, removePageIfPageIsEmpty);
    }
    void appendPage(const QStringList &items) { change(&PageList::appendPage, items); }
    void appendItem(const QString &id, int startPage = -1) { change(&PageList::appendItem, id, startPage); }
    void insertItem(const QString &id, int page, int index) { change(&PageList::insertItem, id, page, index); }
    void moveItem(int fromPage, int fromIndex, int toPage, int toIndex)
    {
        change(&PageList::moveItem, fromPage, fromIndex, toPage, toIndex);
    }
    void removeEmptyPages() { change(&PageList::removeEmptyPages); }
    void pruneUnknownItems(const QSet<QString> &knownIds) { change(&PageList::pruneUnknownItems, knownIds); }

    const PageList &pageList() const;
    // Replaces every page at once, notifying as the single operations do.
    void setPageList(const PageList &pages);

    // Bumped by every change of any page set; lets owners cache lookups
    // and notice when the cache went stale.
    static quint64 changeStamp();

Q_SIGNALS:
    void nameChanged();
    void pageCountChanged();

private:
    void touch();
    // Runs one operation of the page list; a change bumps the stamp and a new
    // page count is announced.
    template<typename Operation, typename... Args>
    bool change(Operation operation, const Args &...args)
    {
        const int pagesBefore = m_pages.pageCount();
        const bool changed = std::invoke(operation, m_pages, args...);
        if (changed)
            touch();
        if (m_pages.pageCount() != pagesBefore)
            Q_EMIT pageCountChanged();
        return changed;
    }

    QString m_name;
    PageList m_pages;
};
