#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// A plain list of pages of item ids, each page holding at most capacity()
// ids. The operations behind ItemsPage and the arrangement; each returns
// whether it changed anything. Ids starting with "internal/" are never pruned.
class PageList
{
public:
    explicit PageList(int capacity = 1);

    int capacity() const { return m_capacity; }
    int pageCount() const { return int(m_pages.size()); }
    const QList<QStringList> &pages() const { return m_pages; }
    // Taken as they are: no split, empty pages kept.
    void setPages(const QList<QStringList> &pages) { m_pages = pages; }

    QStringList items(int page) const;
    // (page, index) of the first occurrence, (-1, -1) when absent.
    QPair<int, int> findItem(const QString &id) const;
    QStringList leadingItems(int count) const;

    bool removeItem(const QString &id, bool removePageIfPageIsEmpty);
    bool appendPage(const QStringList &items);
    bool appendItem(const QString &id, int startPage = -1);
    bool insertItem(const QString &id, int page, int index);
    bool moveItem(int fromPage, int fromIndex, int toPage, int toIndex);
    bool removeEmptyPages();
    bool pruneUnknownItems(const QSet<QString> &knownIds);

    bool operator==(const PageList &other) const { return m_capacity == other.m_capacity && m_pages == other.m_pages; }
    bool operator!=(const PageList &other) const { return !(*this == other); }

private:
    int m_capacity = 1;
    QList<QStringList> m_pages;
};
