#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "pagelist.h"

// The fullscreen grid's arrangement as a plain value: the top-level pages and
// the folders in row order, each with a name and pages. Item ids are desktop
// ids or "internal/folders/N"; the operations below hold every rule of
// placing, reconciling and dragging items, and touch nothing but the value.
class Arrangement
{
public:
    static constexpr int topLevelCapacity = 28;
    static constexpr int folderCapacity = 12;

    enum Drop {
        Prepend = -1,
        Join = 0,
        Append = 1,
    };

    struct Folder
    {
        int number = 0; // 0 is the top level
        QString name;
        PageList pages;
        bool operator==(const Folder &other) const
        {
            return number == other.number && name == other.name && pages == other.pages;
        }
    };

    // Where an id sits: folder number, page, index in page; all -1 when on no page.
    struct Position
    {
        int folderId = -1;
        int page = -1;
        int index = -1;
        // Ordinal of the entry among the indexed ones.
        int slot = -1;
        bool operator==(const Position &other) const
        {
            return folderId == other.folderId && page == other.page && index == other.index && slot == other.slot;
        }
    };

    struct Index
    {
        QHash<QString, Position> positions;
        // How many of the indexed ids are applications.
        int applications = 0;
    };

    Folder topLevel { 0, {}, PageList(topLevelCapacity) };
    QList<Folder> folders;

    static QString folderId(int number);
    // The number of a folder id; 0 for anything that does not parse.
    static int folderNumber(const QString &id);
    static bool isFolderId(const QString &id);
    static bool isInternal(const QString &id);

    // The top level for 0, nullptr when no folder has the number.
    Folder *folder(int number);
    const Folder *folder(int number) const;
    QStringList folderIds() const;

    // The first place of the id: top level first, then folders in order.
    Position find(const QString &id, bool topLevelOnly = false) const;
    // The first place of every id, in one table.
    Index index() const;
    // The smallest folder number that no folder has and no page lists.
    QString nextFolderId() const;

    // Appends an empty folder unless one has the number; returns it.
    Folder &addFolder(int number);
    // Drops the folder and its id from the top level (with a page it empties).
    void removeFolder(int number);

    // Applications not on any page go to the end of the top level, in the
    // given order; ids that are not installed leave every page, and empty
    // pages go. Folders stay, however empty. index is index() of this value.
    void reconcile(const QStringList &installed, const Index &index);
    void reconcile(const QStringList &installed);

    // The drag-and-drop rules; newFolderName names a folder made by dropping
    // onto the given application. Returns false when the drop is refused.
    bool drop(const QString &dragId, const QString &dropId, int op, int pageHint,
              const std::function<QString(const QString &dropId)> &newFolderName);

    // The value made whole, as read from a damaged file may not be: every id
    // in its first place only, folder ids only on the top level and only for
    // folders that exist, each folder on some page, pages split to capacity
    // and no empty page. Each repair is described in problems; index, when
    // given, receives index() of the result.
    Arrangement repaired(QStringList *problems, Index *index = nullptr) const;

    // True when repaired() would change nothing; index is index().
    bool isWhole(const Index &index) const;

    bool operator==(const Arrangement &other) const { return topLevel == other.topLevel && folders == other.folders; }
    bool operator!=(const Arrangement &other) const { return !(*this == other); }
};
