#pragma once

// Pages written compactly, as "[a b c] [d e f]"; "[]" is an empty page.

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include "itemspage.h"

inline QList<QStringList> parsePages(const QString &text)
{
    QList<QStringList> pages;
    static const QRegularExpression re(QStringLiteral("\\[([^\\]]*)\\]"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        pages.append(it.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return pages;
}

inline QString formatPages(const QList<QStringList> &pages)
{
    QStringList parts;
    for (const QStringList &page : pages)
        parts.append(QLatin1Char('[') + page.join(QLatin1Char(' ')) + QLatin1Char(']'));
    return parts.join(QLatin1Char(' '));
}

inline QString formatPages(const ItemsPage &set)
{
    QList<QStringList> pages;
    for (int p = 0; p < set.pageCount(); ++p)
        pages.append(set.items(p));
    return formatPages(pages);
}

inline void fillPages(ItemsPage &set, const QString &text)
{
    // appendPage drops empty lists, so an empty page is made by emptying one.
    for (const QStringList &page : parsePages(text)) {
        if (page.isEmpty()) {
            set.appendPage({ QStringLiteral("\x01") });
            set.removeItem(QStringLiteral("\x01"), false);
        } else {
            set.appendPage(page);
        }
    }
}
