/*
 * Turns the compact page notation into page lists and back, so that tests can state an arrangement
 * as one line of text and compare it as text. The bracket parsing and printing take ids as they
 * stand. The Fixture functions build on them, adding the folder sections and the change between
 * short and long ids, so a text goes through parse and longIds into an Arrangement and returns
 * through shortId. Text outside a bracket pair is skipped without a message.
 */
#pragma once

// Pages written compactly, as "[a b c] [d e f]"; "[]" is an empty page. A
// whole arrangement as "[a F1] [b] | 1: [c d]": top-level pages, then each
// folder in row order with its number and pages. Application "a" is
// "a.desktop", "F1" is "internal/folders/1".

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include "arrangement.h"
#include "itemspage.h"

inline QList<QStringList> parsePages(const QString &text)
{
    QList<QStringList> pages;
    static const QRegularExpression re(QStringLiteral("\\[([^\\]]*)\\]"));
    // Skipping empty parts makes "[]" an empty list instead of a list holding one empty string:
    // "[a b] []" gives {a, b} and {}.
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

namespace Fixture {

// The folder test comes first, so any id that starts with a capital F is read as a folder: "F12"
// gives "internal/folders/12". An id with a slash or a dot counts as long already and passes
// through unchanged.
inline QString longId(const QString &shortId)
{
    if (shortId.startsWith(QLatin1Char('F')))
        return QStringLiteral("internal/folders/") + shortId.mid(1);
    if (shortId.contains(QLatin1Char('/')) || shortId.contains(QLatin1Char('.')))
        return shortId;
    return shortId + QStringLiteral(".desktop");
}

inline QString shortId(const QString &id)
{
    // The prefix is 17 characters long and ".desktop" is 8, so both cuts leave just the short
    // part.
    if (id.startsWith(QLatin1String("internal/folders/")))
        return QLatin1Char('F') + id.mid(17);
    if (id.endsWith(QLatin1String(".desktop")))
        return id.chopped(8);
    return id;
}

inline QStringList longIds(const QStringList &ids)
{
    QStringList result;
    for (const QString &id : ids)
        result.append(longId(id));
    return result;
}

struct Parsed {
    QList<QStringList> topLevel;
    QList<QPair<int, QList<QStringList>>> folders;
};

inline Parsed parse(const QString &text)
{
    Parsed parsed;
    const QStringList parts = text.split(QLatin1Char('|'));
    parsed.topLevel = parsePages(parts.value(0));
    // Part 0 is the top level. A folder part such as "1: [c d]" is cut at its colon into the
    // number 1 and the text " [c d]".
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        parsed.folders.append({ part.left(colon).toInt(), parsePages(part.mid(colon + 1)) });
    }
    return parsed;
}

inline Arrangement parseArrangement(const QString &text)
{
    const Parsed parsed = parse(text);
    Arrangement result;
    QList<QStringList> pages;
    for (const QStringList &page : parsed.topLevel)
        pages.append(longIds(page));
    result.topLevel.pages.setPages(pages);
    // Folders are added in the order written, not by number, so "| 3: ... | 2: ..." keeps that
    // order when formatted again.
    for (const auto &[number, folderPages] : parsed.folders) {
        QList<QStringList> ids;
        for (const QStringList &page : folderPages)
            ids.append(longIds(page));
        result.addFolder(number).pages.setPages(ids);
    }
    return result;
}

inline QString formatArrangement(const Arrangement &arrangement)
{
    auto text = [](const PageList &pages) {
        QList<QStringList> ids;
        for (const QStringList &page : pages.pages()) {
            QStringList shortIds;
            for (const QString &id : page)
                shortIds.append(shortId(id));
            ids.append(shortIds);
        }
        return formatPages(ids);
    };
    QString result = text(arrangement.topLevel.pages);
    for (const Arrangement::Folder &folder : arrangement.folders) {
        const QString pages = text(folder.pages);
        // A folder without pages ends right after its colon, with no trailing space, to match rows
        // such as "[F1] | 1:".
        result += QStringLiteral(" | %1:").arg(folder.number) + (pages.isEmpty() ? QString() : QLatin1Char(' ') + pages);
    }
    return result;
}

} // namespace Fixture
