#include "itemspage.h"

#include <QDebug>

namespace {
quint64 s_changeStamp = 0;
const QString internalPrefix = QStringLiteral("internal/");
}

ItemsPage::ItemsPage(int maxItemCountPerPage, QObject *parent)
    : ItemsPage(QString(), maxItemCountPerPage, parent)
{
}

ItemsPage::ItemsPage(const QString &name, int maxItemCountPerPage, QObject *parent)
    : QObject(parent)
    , m_maxItemCountPerPage(qMax(1, maxItemCountPerPage))
    , m_name(name)
{
}

ItemsPage::~ItemsPage() = default;

QString ItemsPage::name() const
{
    return m_name;
}

void ItemsPage::setName(const QString &name)
{
    m_name = name;
    Q_EMIT nameChanged();
}

int ItemsPage::maxItemCountPerPage() const
{
    return m_maxItemCountPerPage;
}

int ItemsPage::pageCount() const
{
    return int(m_pages.size());
}

QStringList ItemsPage::items(int page) const
{
    if (page < 0 || page >= m_pages.size())
        return {};
    return m_pages.at(page);
}

QPair<int, int> ItemsPage::findItem(const QString &id) const
{
    for (int p = 0; p < m_pages.size(); ++p) {
        const int i = int(m_pages.at(p).indexOf(id));
        if (i >= 0)
            return { p, i };
    }
    return { -1, -1 };
}

QStringList ItemsPage::leadingItems(int count) const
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

bool ItemsPage::removeItem(const QString &id, bool removePageIfPageIsEmpty)
{
    const auto [page, index] = findItem(id);
    if (page < 0)
        return false;
    m_pages[page].removeAt(index);
    touch();
    if (removePageIfPageIsEmpty && m_pages.at(page).isEmpty()) {
        m_pages.removeAt(page);
        Q_EMIT pageCountChanged();
    }
    return true;
}

void ItemsPage::appendPage(const QStringList &items)
{
    if (items.isEmpty())
        return;
    for (qsizetype from = 0; from < items.size(); from += m_maxItemCountPerPage)
        m_pages.append(items.mid(from, m_maxItemCountPerPage));
    touch();
    Q_EMIT pageCountChanged();
}

void ItemsPage::appendItem(const QString &id, int startPage)
{
    const int start = startPage >= 0 ? startPage : qMax(0, pageCount() - 1);
    for (int p = start; p < m_pages.size(); ++p) {
        if (m_pages.at(p).size() < m_maxItemCountPerPage) {
            m_pages[p].append(id);
            touch();
            return;
        }
    }
    appendPage({ id });
}

void ItemsPage::insertItem(const QString &id, int page, int index)
{
    if (page < 0 || page >= m_pages.size() || index < 0 || index > m_pages.at(page).size()) {
        qWarning() << "insertItem out of range, ignored:" << id << page << index;
        return;
    }
    m_pages[page].insert(index, id);
    touch();
    // Ripple the overflow forward one id per full page.
    for (int p = page; m_pages.at(p).size() > m_maxItemCountPerPage; ++p) {
        const QString last = m_pages[p].takeLast();
        if (p + 1 == m_pages.size()) {
            appendPage({ last });
            break;
        }
        m_pages[p + 1].prepend(last);
    }
}

void ItemsPage::moveItem(int fromPage, int fromIndex, int toPage, int toIndex)
{
    if (fromPage < 0 || fromPage >= m_pages.size() || toPage < 0 || toPage >= m_pages.size()
        || fromIndex < 0 || fromIndex >= m_pages.at(fromPage).size() || toIndex < 0) {
        qWarning() << "moveItem out of range, ignored:" << fromPage << fromIndex << toPage << toIndex;
        return;
    }
    if (fromPage == toPage) {
        if (toIndex >= m_pages.at(toPage).size()) {
            qWarning() << "moveItem out of range, ignored:" << fromPage << fromIndex << toPage << toIndex;
            return;
        }
        if (fromIndex == toIndex)
            return;
        m_pages[fromPage].move(fromIndex, toIndex);
        touch();
        return;
    }
    if (toIndex > m_pages.at(toPage).size()) {
        qWarning() << "moveItem out of range, ignored:" << fromPage << fromIndex << toPage << toIndex;
        return;
    }
    const QString id = m_pages[fromPage].takeAt(fromIndex);
    insertItem(id, toPage, toIndex);
}

void ItemsPage::removeEmptyPages()
{
    const qsizetype removed = m_pages.removeIf([](const QStringList &page) { return page.isEmpty(); });
    if (removed > 0) {
        touch();
        Q_EMIT pageCountChanged();
    }
}

void ItemsPage::pruneUnknownItems(const QSet<QString> &knownIds)
{
    bool changed = false;
    for (QStringList &page : m_pages) {
        const qsizetype removed = page.removeIf([&knownIds](const QString &id) {
            return !knownIds.contains(id) && !id.startsWith(internalPrefix);
        });
        changed = changed || removed > 0;
    }
    if (changed)
        touch();
    removeEmptyPages();
}

quint64 ItemsPage::changeStamp()
{
    return s_changeStamp;
}

void ItemsPage::touch()
{
    ++s_changeStamp;
}
