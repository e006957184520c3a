/*
 * Keeps ids in pages of limited size and does the edits on them. Adding to a full page pushes ids
 * on to later pages, while removing or moving one pulls nothing back from them. Positions out of
 * range leave the list as it was.
 */
#include "pagelist.h"

#include <QDebug>

namespace {
const QString internalPrefix = QStringLiteral("internal/");
}

// A capacity below 1 becomes 1; appendPage() advances by it and would never finish with 0.
PageList::PageList(int capacity)
    : m_capacity(qMax(1, capacity))
{
}

QStringList PageList::items(int page) const
{
    if (page < 0 || page >= m_pages.size())
        return {};
    return m_pages.at(page);
}

QPair<int, int> PageList::findItem(const QString &id) const
{
    for (int p = 0; p < m_pages.size(); ++p) {
        const int i = int(m_pages.at(p).indexOf(id));
        if (i >= 0)
            return { p, i };
    }
    return { -1, -1 };
}

QStringList PageList::leadingItems(int count) const
{
    QStringList result;
    for (const QStringList &page : m_pages) {
        for (const QString &id : page) {
            result.append(id);
            if (result.size() >= count)
                return result;
        }
    }
    return result;
}

bool PageList::removeItem(const QString &id, bool removePageIfPageIsEmpty)
{
    const auto [page, index] = findItem(id);
    if (page < 0)
        return false;
    m_pages[page].removeAt(index);
    // Dropping the page moves every later page number down by one.
    if (removePageIfPageIsEmpty && m_pages.at(page).isEmpty())
        m_pages.removeAt(page);
    return true;
}

bool PageList::appendPage(const QStringList &items)
{
    if (items.isEmpty())
        return false;
    // Starts on a new page even if the last one has room. With capacity 4, ten ids become pages of
    // 4, 4 and 2.
    for (qsizetype from = 0; from < items.size(); from += m_capacity)
        m_pages.append(items.mid(from, m_capacity));
    return true;
}

bool PageList::appendItem(const QString &id, int startPage)
{
    // Without a start page the search begins at the last page, so gaps on earlier pages stay. A
    // start past the end goes straight to a new page.
    const int start = startPage >= 0 ? startPage : qMax(0, pageCount() - 1);
    for (int p = start; p < m_pages.size(); ++p) {
        if (m_pages.at(p).size() < m_capacity) {
            m_pages[p].append(id);
            return true;
        }
    }
    return appendPage({ id });
}

bool PageList::insertItem(const QString &id, int page, int index)
{
    if (page < 0 || page >= m_pages.size() || index < 0 || index > m_pages.at(page).size()) {
        qWarning() << "insertItem out of range, ignored:" << id << page << index;
        return false;
    }
    // An index equal to the page's size appends. With capacity 3, putting x at index 1 of page 0
    // in [a b c] [d e f] gives [a x b] [c d e] [f].
    m_pages[page].insert(index, id);
    // Ripple the overflow forward one id per full page.
    for (int p = page; m_pages.at(p).size() > m_capacity; ++p) {
        const QString last = m_pages[p].takeLast();
        if (p + 1 == m_pages.size()) {
            appendPage({ last });
            break;
        }
        m_pages[p + 1].prepend(last);
    }
    return true;
}

bool PageList::moveItem(int fromPage, int fromIndex, int toPage, int toIndex)
{
    if (fromPage < 0 || fromPage >= m_pages.size() || toPage < 0 || toPage >= m_pages.size()
        || fromIndex < 0 || fromIndex >= m_pages.at(fromPage).size() || toIndex < 0) {
        qWarning() << "moveItem out of range, ignored:" << fromPage << fromIndex << toPage << toIndex;
        return false;
    }
    if (fromPage == toPage) {
        if (toIndex >= m_pages.at(toPage).size()) {
            qWarning() << "moveItem out of range, ignored:" << fromPage << fromIndex << toPage << toIndex;
            return false;
        }
        if (fromIndex == toIndex)
            return false;
        // toIndex is the final position: moving 0 to 2 turns a b c into b c a.
        m_pages[fromPage].move(fromIndex, toIndex);
        return true;
    }
    // Checked before the id is taken out: insertItem() would refuse the position and the id would
    // be lost.
    if (toIndex > m_pages.at(toPage).size()) {
        qWarning() << "moveItem out of range, ignored:" << fromPage << fromIndex << toPage << toIndex;
        return false;
    }
    const QString id = m_pages[fromPage].takeAt(fromIndex);
    insertItem(id, toPage, toIndex);
    return true;
}

bool PageList::removeEmptyPages()
{
    return m_pages.removeIf([](const QStringList &page) { return page.isEmpty(); }) > 0;
}

bool PageList::pruneUnknownItems(const QSet<QString> &knownIds)
{
    bool changed = false;
    for (QStringList &page : m_pages) {
        const qsizetype removed = page.removeIf([&knownIds](const QString &id) {
            return !knownIds.contains(id) && !id.startsWith(internalPrefix);
        });
        changed = changed || removed > 0;
    }
    // removeEmptyPages() stands first so that it always runs; after a true changed, the || would
    // skip it.
    return removeEmptyPages() || changed;
}
