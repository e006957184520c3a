/*
 * Puts a name and change notification around a PageList; page edits go through change(), which
 * bumps one stamp shared by the whole process.
 */
#include "itemspage.h"

namespace {
// Shared by every ItemsPage, so an edit to one makes lookups cached over others stale too; a
// rename leaves it alone.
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

const PageList &ItemsPage::pageList() const
{
    return m_pages;
}

void ItemsPage::setPageList(const PageList &pages)
{
    // Equal pages must not bump the stamp, or cached lookups would be rebuilt for nothing.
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
