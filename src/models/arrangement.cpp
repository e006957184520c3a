/*
 * Holds the placement rules for the grid: where an id sits, what happens when applications come
 * and go, and how a drag rearranges pages and folders. Number 0 stands for the top level
 * throughout, so folder() lets the same code work on it and on real folders. A real folder has two
 * halves to keep in step, its entry in folders and its id on a top-level page. index() records
 * first places in one table, which reconcile(), isWhole() and repaired() work from, while drop()
 * uses find() and looks places up again once removals may have shifted them.
 */
#include "arrangement.h"

#include <QDebug>
#include <QSet>

#include <vector>

namespace {
const QString internalPrefix = QStringLiteral("internal/");
const QString foldersPrefix = QStringLiteral("internal/folders/");
// Parses to number 0, which folder() resolves to the top level. That lets a Join in drop() treat
// "move to the top level" like a drop on any other folder.
const QString topLevelDropId = QStringLiteral("internal/folders/0");
// The length of foldersPrefix, and to be changed with it: "internal/folders/12" cut at 17 leaves
// "12".
constexpr int foldersPrefixLength = 17;
} // namespace

QString Arrangement::folderId(int number)
{
    return foldersPrefix + QString::number(number);
}

// The prefix itself is not checked, so test isFolderId() first when the id may be something else.
// An id shorter than the prefix leaves an empty rest, which does not parse and gives 0 too.
int Arrangement::folderNumber(const QString &id)
{
    bool ok = false;
    const int number = id.mid(foldersPrefixLength).toInt(&ok);
    return ok ? number : 0;
}

bool Arrangement::isFolderId(const QString &id)
{
    return id.startsWith(foldersPrefix);
}

bool Arrangement::isInternal(const QString &id)
{
    return id.startsWith(internalPrefix);
}

// The pointer leads into the folders list, so adding or removing a folder can invalidate it. Look
// the folder up again after such a change, as drop() does.
Arrangement::Folder *Arrangement::folder(int number)
{
    if (number == 0)
        return &topLevel;
    for (Folder &folder : folders) {
        if (folder.number == number)
            return &folder;
    }
    return nullptr;
}

const Arrangement::Folder *Arrangement::folder(int number) const
{
    // The other overload only searches, and the result becomes const again on return.
    return const_cast<Arrangement *>(this)->folder(number);
}

QStringList Arrangement::folderIds() const
{
    QStringList ids;
    ids.reserve(folders.size());
    for (const Folder &folder : folders)
        ids.append(folderId(folder.number));
    return ids;
}

// The slot of the result stays -1, since only index() numbers its entries. A result of find()
// therefore never equals the entry index() holds for the same id.
Arrangement::Position Arrangement::find(const QString &id, bool topLevelOnly) const
{
    const auto [page, index] = topLevel.pages.findItem(id);
    if (page >= 0)
        return { 0, page, index };
    if (topLevelOnly)
        return {};
    for (const Folder &folder : folders) {
        const auto [folderPage, folderIndex] = folder.pages.findItem(id);
        if (folderPage >= 0)
            return { folder.number, folderPage, folderIndex };
    }
    return {};
}

Arrangement::Index Arrangement::index() const
{
    Index result;
    auto add = [&result](const Folder &folder) {
        const QList<QStringList> &pages = folder.pages.pages();
        for (int page = 0; page < pages.size(); ++page) {
            const QStringList &ids = pages.at(page);
            for (int index = 0; index < ids.size(); ++index) {
                const QString &id = ids.at(index);
                // The first place wins. Skipping here also keeps a repeated id from being counted
                // twice in applications.
                if (result.positions.contains(id))
                    continue;
                // The size before the insertion serves as the slot, so slots run from 0 to size -
                // 1 without gaps and can index a plain array, as reconcile() does.
                result.positions.insert(id, Position { folder.number, page, index, int(result.positions.size()) });
                if (!isInternal(id))
                    ++result.applications;
            }
        }
    };
    add(topLevel);
    for (const Folder &folder : folders)
        add(folder);
    return result;
}

QString Arrangement::nextFolderId() const
{
    // A number still listed on a page is taken too: the new folder's id
    // would otherwise stand on the top level twice.
    QSet<int> taken;
    for (const Folder &folder : folders)
        taken.insert(folder.number);
    auto addListed = [&taken](const Folder &folder) {
        for (const QStringList &page : folder.pages.pages()) {
            for (const QString &id : page) {
                // Only the plain decimal form blocks a number: "internal/folders/07" parses to 7,
                // but folderId(7) is a different string, so the two ids cannot clash.
                if (isFolderId(id) && folderId(folderNumber(id)) == id)
                    taken.insert(folderNumber(id));
            }
        }
    };
    addListed(topLevel);
    for (const Folder &folder : folders)
        addListed(folder);
    // Starts at 1 because 0 is the top level. With folders 1, 2 and 4, and 3 still listed on a
    // page, the result is 5.
    int number = 1;
    while (taken.contains(number))
        ++number;
    return folderId(number);
}

// Does not put the folder's id on a top-level page; the caller has to, or the folder stays out of
// sight. The reference holds only until folders next changes.
Arrangement::Folder &Arrangement::addFolder(int number)
{
    if (Folder *existing = folder(number))
        return *existing;
    folders.append({ number, {}, PageList(folderCapacity) });
    return folders.last();
}

// Applications still in the folder lose their place with it; a later reconcile() finds them on no
// page and appends those that are installed to the top level.
void Arrangement::removeFolder(int number)
{
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (folders.at(i).number == number) {
            folders.removeAt(i);
            break;
        }
    }
    topLevel.pages.removeItem(folderId(number), true);
}

void Arrangement::reconcile(const QStringList &installed)
{
    reconcile(installed, index());
}

void Arrangement::reconcile(const QStringList &installed, const Index &index)
{
    // One look-up per application; the set of installed ids is only built
    // when some arranged application is gone.
    std::vector<bool> seen(size_t(index.positions.size()), false);
    int matched = 0;
    QStringList added;
    QSet<QString> addedSet;
    for (const QString &id : installed) {
        const auto it = index.positions.constFind(id);
        if (it != index.positions.constEnd()) {
            // An id repeated in installed counts once. With A, B and C arranged and A, A, B
            // installed, counting both A's would give 3 of 3 and hide that C is gone.
            if (!seen[size_t(it->slot)]) {
                seen[size_t(it->slot)] = true;
                if (!isInternal(id))
                    ++matched;
            }
        } else if (!addedSet.contains(id)) {
            addedSet.insert(id);
            added.append(id);
        }
    }
    // These ids are missing from index, which describes the value before this step. They come from
    // installed, so they have no part in the comparison below.
    for (const QString &id : std::as_const(added))
        topLevel.pages.appendItem(id, -1);

    // matched counts distinct arranged applications that are installed, so a smaller number means
    // at least one has gone. Folder ids are left out of both counts.
    if (matched < index.applications) {
        const QSet<QString> known(installed.begin(), installed.end());
        topLevel.pages.pruneUnknownItems(known);
        for (Folder &folder : folders)
            folder.pages.pruneUnknownItems(known);
    } else {
        topLevel.pages.removeEmptyPages();
        for (Folder &folder : folders)
            folder.pages.removeEmptyPages();
    }
}

// Every refusal comes before the first change, so a false from one of these checks leaves the
// arrangement as it was.
bool Arrangement::drop(const QString &dragId, const QString &dropId, int op, int pageHint,
                       const std::function<QString(const QString &)> &newFolderName)
{
    if (dragId == dropId)
        return false;
    const Position drag = find(dragId);
    const Position target = find(dropId);
    if (drag.folderId < 0 || !folder(drag.folderId))
        return false;
    const bool dragIsFolder = isFolderId(dragId);
    if (op != Prepend && op != Append && op != Join)
        return false;

    // A folder that a drag left without pages goes.
    auto dissolveEmptied = [this](int number) {
        // The top level is exempt, as it exists even without pages. The folder must still exist
        // when this is called.
        if (number != 0 && folder(number)->pages.pageCount() == 0)
            removeFolder(number);
    };

    if (op != Join) {
        if (target.folderId < 0)
            return false;
        // A folder id inside a folder would be shown by no page and would
        // hide the folder's applications with it.
        if (dragIsFolder && target.folderId != 0) {
            qDebug() << "refused to put folder" << dragId << "into folder" << target.folderId;
            return false;
        }
        if (!folder(target.folderId))
            return false;
        if (drag.folderId == target.folderId)
            return folder(target.folderId)->pages.moveItem(drag.page, drag.index, target.page, target.index);
        folder(drag.folderId)->pages.removeItem(dragId, true);
        // Kept as a fallback: if dissolving the source folder takes the target icon away, this is
        // the place the icon had.
        auto [page, index] = folder(target.folderId)->pages.findItem(dropId);
        if (drag.folderId != 0 && folder(drag.folderId)->pages.pageCount() == 0) {
            removeFolder(drag.folderId);
            // The drop target may have been the dissolved folder's own icon.
            const PageList &pages = folder(target.folderId)->pages;
            const auto [pageAfter, indexAfter] = pages.findItem(dropId);
            if (pageAfter >= 0) {
                // Removing the folder's icon can shift later items. With the icon at index 2 and
                // the target at 5, the target is now at 4.
                page = pageAfter;
                index = indexAfter;
            } else if (page >= pages.pageCount() || index > pages.items(page).size()) {
                // The remembered place went with its page, so the item goes to the end instead. An
                // index equal to the page size still passes, as it means inserting after the last
                // item.
                page = -1;
            }
        }
        PageList &pages = folder(target.folderId)->pages;
        if (page >= 0)
            pages.insertItem(dragId, page, index);
        else
            pages.appendItem(dragId, -1);
        return true;
    }

    // Folders never go into folders, nor does anything onto an icon inside one.
    if (dragIsFolder && dropId != topLevelDropId)
        return false;
    if (target.folderId != 0 && dropId != topLevelDropId)
        return false;

    if (isFolderId(dropId)) {
        const int targetNumber = folderNumber(dropId);
        if (!folder(targetNumber))
            return false;
        folder(drag.folderId)->pages.removeItem(dragId, true);
        // An item dropped on the folder it came from may have been its last. That folder has to
        // survive without pages for a moment, because the item goes back into it below.
        if (drag.folderId != targetNumber)
            dissolveEmptied(drag.folderId);
        folder(targetNumber)->pages.appendItem(dragId, pageHint);
        return true;
    }

    // An application dropped on the centre of a top-level application.
    folder(drag.folderId)->pages.removeItem(dragId, true);
    // The source folder is still in the list, even if just emptied, so its number is taken and
    // dissolving it later cannot hit the new folder.
    const QString id = nextFolderId();
    Folder &made = addFolder(folderNumber(id));
    made.pages.appendPage({ dragId, dropId });
    made.name = newFolderName ? newFolderName(dropId) : QString();
    // Comes after the last use of made, since removing an entry from folders can invalidate that
    // reference.
    dissolveEmptied(drag.folderId);
    // Looked up only now, because removing the dragged item and the emptied folder's icon may both
    // have moved the target.
    const auto [page, index] = topLevel.pages.findItem(dropId);
    // Keeps the page even when this empties it, so that page and index stay valid for the new
    // folder's icon.
    topLevel.pages.removeItem(dropId, false);
    topLevel.pages.insertItem(id, page, index);
    return true;
}

bool Arrangement::isWhole(const Index &index) const
{
    // Counts every listing, while positions holds distinct ids, so a repeat makes the two differ.
    // With 10 distinct ids of which 7 are applications, there must be exactly 3 folders; two
    // folders sharing a number fail too, as their common id counts once.
    qsizetype ids = 0;
    auto pagesWhole = [&ids](const PageList &pages) {
        for (const QStringList &page : pages.pages()) {
            if (page.isEmpty() || page.size() > pages.capacity())
                return false;
            ids += page.size();
        }
        return true;
    };
    if (!pagesWhole(topLevel.pages))
        return false;
    for (const Folder &folder : folders) {
        if (!pagesWhole(folder.pages))
            return false;
        // Listed on the top level, and only there.
        const auto it = index.positions.constFind(folderId(folder.number));
        if (it == index.positions.constEnd() || it->folderId != 0)
            return false;
    }
    // No id twice, and every internal id a listed folder.
    return ids == index.positions.size() && index.positions.size() - index.applications == folders.size();
}

Arrangement Arrangement::repaired(QStringList *problems, Index *index) const
{
    // Most files are whole, and their table is the one the caller wants.
    Index own = this->index();
    if (isWhole(own)) {
        if (index)
            *index = std::move(own);
        return *this;
    }

    auto problem = [problems](const QString &text) {
        if (problems)
            problems->append(text);
    };
    // Every id keeps only its first place (top level first, then folders in
    // order); folder ids belong on the top level only.
    QSet<QString> seen;
    // Collected before any page is read, so that the top level can be checked against all folders.
    QSet<QString> existing;
    for (const Folder &folder : folders)
        existing.insert(folderId(folder.number));

    Arrangement result;
    result.topLevel.name = topLevel.name;
    for (QStringList page : topLevel.pages.pages()) {
        page.removeIf([&](const QString &id) {
            if (seen.contains(id)) {
                problem(QStringLiteral("ignoring repeated id ") + id);
                return true;
            }
            // A folder id without its folder would be a hole in the page, and
            // its number could be handed out again to a new folder.
            if (isInternal(id) && !existing.contains(id)) {
                problem(QStringLiteral("dropping %1, which names no folder").arg(id));
                return true;
            }
            seen.insert(id);
            return false;
        });
        result.topLevel.pages.appendPage(page);
    }
    for (const Folder &folder : folders) {
        Folder &copy = result.addFolder(folder.number);
        copy.name = folder.name;
        for (QStringList page : folder.pages.pages()) {
            page.removeIf([&](const QString &id) {
                // Not marked as seen, so the last loop can still place it. If folder 4 is listed
                // only inside folder 2, its id is dropped here and then appended to the top level.
                if (isInternal(id)) {
                    problem(QStringLiteral("moving %1 out of folder %2").arg(id).arg(folder.number));
                    return true;
                }
                if (seen.contains(id)) {
                    problem(QStringLiteral("ignoring repeated id ") + id);
                    return true;
                }
                seen.insert(id);
                return false;
            });
            copy.pages.appendPage(page);
        }
    }
    // A folder that no top-level page shows would hide its applications
    // from the grid.
    for (const Folder &folder : folders) {
        const QString id = folderId(folder.number);
        if (!seen.contains(id)) {
            problem(QStringLiteral("folder %1 was on no page, placing it at the end").arg(folder.number));
            result.topLevel.pages.appendItem(id, -1);
            seen.insert(id);
        }
    }
    if (index)
        *index = result.index();
    return result;
}
