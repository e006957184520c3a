#include "itemspage.h"

namespace {
quint64 s_changeStamp = 0;
}

ItemsPage::ItemsPage(int maxItemCountPerPage, QObject *parent)
    : ItemsPage(QString(), maxItemCountPerPage, parent)
{
}

ItemsPage::ItemsPage(const QString &name, int maxItemCountPerPage, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_pages(maxItemCountPerPage)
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
    return m_pages.capacity();
}

int ItemsPage::pageCount() const
{
    return m_pages.pageCount();
}

QStringList ItemsPage::items(int page) const
{
    return m_pages.items(page);
}

QPair<int, int> ItemsPage::findItem(const QString &id) const
{
    return m_pages.findItem(id);
}

QStringList ItemsPage::leadingItems(int count) const
{
    return m_pages.leadingItems(count);
}

template<typename Operation>
bool ItemsPage::change(Operation operation)
{
    const int pagesBefore = m_pages.pageCount();
    const bool changed = operation(m_pages);
    if (changed)
        touch();
    if (m_pages.pageCount() != pagesBefore)
        Q_EMIT pageCountChanged();
    return changed;
}

bool ItemsPage::removeItem(const QString &id, bool removePageIfPageIsEmpty)
{
    return change([&](PageList &pages) { return pages.removeItem(id, removePageIfPageIsEmpty); });
}

void ItemsPage::appendPage(const QStringList &items)
{
    change([&](PageList &pages) { return pages.appendPage(items); });
}

void ItemsPage::appendItem(const QString &id, int startPage)
{
    change([&](PageList &pages) { return pages.appendItem(id, startPage); });
}

void ItemsPage::insertItem(const QString &id, int page, int index)
{
    change([&](PageList &pages) { return pages.insertItem(id, page, index); });
}

void ItemsPage::moveItem(int fromPage, int fromIndex, int toPage, int toIndex)
{
    change([&](PageList &pages) { return pages.moveItem(fromPage, fromIndex, toPage, toIndex); });
}

void ItemsPage::removeEmptyPages()
{
    change([](PageList &pages) { return pages.removeEmptyPages(); });
}

void ItemsPage::pruneUnknownItems(const QSet<QString> &knownIds)
{
    change([&](PageList &pages) { return pages.pruneUnknownItems(knownIds); });
}

const PageList &ItemsPage::pageList() const
{
    return m_pages;
}

void ItemsPage::setPageList(const PageList &pages)
{
    if (pages.pages() == m_pages.pages())
        return;
    change([&](PageList &own) {
        own.setPages(pages.pages());
        return true;
    });
}

quint64 ItemsPage::changeStamp()
{
    return s_changeStamp;
}

void ItemsPage::touch()
{
    ++s_changeStamp;
}
