/*
 * Checks the operations of Arrangement on plain values, with no model and no settings file. Each
 * data row gives an arrangement, a command, the arrangement expected afterwards and the expected
 * answer. The test parses the first, lets run() translate the command into a call on it, then
 * compares the answer and the changed arrangement as text. A new case therefore needs only a row,
 * unless it calls for a command that run() does not know.
 */
#include <QTest>

#include "arrangement.h"
#include "pagesformat.h"

using namespace Fixture;

class tst_Arrangement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void operations_data();
    void operations();
};

// One operation per row, written as a command line, and what it answers:
//   reconcile [INSTALLED...]          ""
//   drop DRAG DROP prepend|join|append|N [HINT]   "refused", "done" or "new folder named after ID"
//   repair                            the repairs, "; "-separated
//   next                              the next folder id
//   find ID | findTop ID              "folder page index"
//   remove N                          ""
static QString run(Arrangement &arrangement, const QString &command)
{
    const QStringList w = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // value(0) yields an empty string for an empty command, which then matches no branch and ends
    // in qFatal.
    const QString op = w.value(0);
    if (op == QLatin1String("reconcile")) {
        arrangement.reconcile(longIds(w.mid(1)));
        return {};
    }
    if (op == QLatin1String("drop")) {
        static const QHash<QString, int> kinds { { QStringLiteral("prepend"), Arrangement::Prepend },
                                                 { QStringLiteral("join"), Arrangement::Join },
                                                 { QStringLiteral("append"), Arrangement::Append } };
        // A word missing from the table is read as a number, which lets a row pass a kind that has
        // no name, as in "drop a b 2". A drop command needs at least four words, since at() does
        // not check the length for the caller.
        const int kind = kinds.value(w.at(3), w.at(3).toInt());
        const QString drop = w.at(2) == QLatin1String("F0") ? QStringLiteral("internal/folders/0") : longId(w.at(2));
        QString namedAfter;
        // Without a fifth word the page hint is -1. The callback supplies the name of a new folder
        // and also records which application it was asked about.
        const bool done = arrangement.drop(longId(w.at(1)), drop, kind, w.size() > 4 ? w.at(4).toInt() : -1,
                                           [&namedAfter](const QString &target) {
                                               namedAfter = shortId(target);
                                               return QStringLiteral("after ") + namedAfter;
                                           });
        // A filled namedAfter shows that the callback ran, so the answer reports the new folder
        // instead of a plain "done".
        if (!namedAfter.isEmpty()) {
            // The folder made last carries the name.
            if (arrangement.folders.constLast().name != QStringLiteral("after ") + namedAfter)
                return QStringLiteral("misnamed");
            return QStringLiteral("new folder named after ") + namedAfter;
        }
        return done ? QStringLiteral("done") : QStringLiteral("refused");
    }
    if (op == QLatin1String("repair")) {
        QStringList problems;
        Arrangement::Index index;
        // The result replaces the arrangement first, because the comparison below builds a fresh
        // index from it.
        arrangement = arrangement.repaired(&problems, &index);
        // The index handed out is the one of the result.
        if (index.positions != arrangement.index().positions || index.applications != arrangement.index().applications)
            return QStringLiteral("stale index");
        return problems.join(QStringLiteral("; "));
    }
    if (op == QLatin1String("next"))
        return shortId(arrangement.nextFolderId());
    if (op == QLatin1String("find") || op == QLatin1String("findTop")) {
        const Arrangement::Position at = arrangement.find(longId(w.at(1)), op == QLatin1String("findTop"));
        // A failed lookup answers "-1 -1 -1"; folder 0 is the top level.
        return QStringLiteral("%1 %2 %3").arg(at.folderId).arg(at.page).arg(at.index);
    }
    if (op == QLatin1String("remove")) {
        arrangement.removeFolder(w.at(1).toInt());
        return {};
    }
    // qFatal ends the process, so a mistyped command cannot pass as an empty answer.
    qFatal("unknown command %s", qPrintable(command));
    return {};
}

void tst_Arrangement::operations_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("answer");

    // Reconciliation.
    QTest::newRow("install at the end of the last page") << "[a b] [c F1] | 1: [d]" << "reconcile a b c d x y" << "[a b] [c F1 x y] | 1: [d]" << "";
    QTest::newRow("an id installed twice is placed once") << "[a]" << "reconcile a b b" << "[a b]" << "";
    // F1 is not in the installed list and still stays, as reconciling prunes applications only.
    QTest::newRow("uninstall from top level and folder") << "[a F1 b] | 1: [c d]" << "reconcile b d" << "[F1 b] | 1: [d]" << "";
    // Uninstalling the last application leaves the folder and its icon in place. Dragging it out
    // removes both, as in "last of a folder before its own icon".
    QTest::newRow("folder left empty stays") << "[F1 a] | 1: [b]" << "reconcile a" << "[F1 a] | 1:" << "";
    QTest::newRow("nothing installed") << "[a F1] [b] | 1: [c]" << "reconcile" << "[F1] | 1:" << "";
    QTest::newRow("empty pages go with nothing uninstalled") << "[a] [] [b] | 1: [] [c]" << "reconcile a b c" << "[a] [b] | 1: [c]" << "";
    QTest::newRow("internal ids are never pruned") << "[F1 F9 a] | 1: [b]" << "reconcile a" << "[F1 F9 a] | 1:" << "";
    // Reconciling leaves duplicates alone; it is repair that removes them.
    QTest::newRow("a repeated installed id stays") << "[a a b]" << "reconcile a" << "[a a]" << "";

    // Drag and drop.
    QTest::newRow("join onto an application") << "[a b c d]" << "drop a c join" << "[b F1 d] | 1: [a c]" << "new folder named after c";
    QTest::newRow("join onto the last entry") << "[a b c]" << "drop a c join" << "[b F1] | 1: [a c]" << "new folder named after c";
    // Numbers 1 and 3 are in use, so the folder gets 2, yet it is added after folder 3 in row
    // order.
    QTest::newRow("join takes the first free number") << "[F1 F3 a b] | 1: [c] | 3: [d]" << "drop a b join"
                                                      << "[F1 F3 F2] | 1: [c] | 3: [d] | 2: [a b]" << "new folder named after b";
    // The number is chosen while folder 1 still exists, hence 2, although folder 1 then disappears
    // because b was its last entry.
    QTest::newRow("join from a folder it empties") << "[F1 a] | 1: [b]" << "drop b a join" << "[F2] | 2: [b a]" << "new folder named after a";
    // The dragged icon ends at the index its target had. Here a goes to index 2, which is after c;
    // in the next row d goes to index 1, which is before b.
    QTest::newRow("prepend forwards") << "[a b c d]" << "drop a c prepend" << "[b c a d]" << "done";
    QTest::newRow("append backwards") << "[a b c d]" << "drop d b append" << "[a d b c]" << "done";
    QTest::newRow("out of a folder before a top icon") << "[F1 a] | 1: [b c]" << "drop b a prepend" << "[F1 b a] | 1: [c]" << "done";
    QTest::newRow("last of a folder before its own icon") << "[a F1] | 1: [b]" << "drop b F1 prepend" << "[a b]" << "done";
    QTest::newRow("into a folder") << "[a F1] | 1: [b]" << "drop a F1 join" << "[F1] | 1: [b a]" << "done";
    // Taking a away empties its page, which is dropped, so [b c] becomes page 0. Hint 1 is then
    // past the end and a gets a new page.
    QTest::newRow("to the empty top area, hint past the end") << "[a] [b c]" << "drop a F0 join 1" << "[b c] [a]" << "done";
    // Page 0 still holds a, so hint 1 keeps meaning the page with b.
    QTest::newRow("folder to the empty top area") << "[F1 a] [b] | 1: [c]" << "drop F1 F0 join 1" << "[a] [b F1] | 1: [c]" << "done";
    QTest::newRow("within a folder's empty area") << "[F1] | 1: [a b]" << "drop a F1 join 0" << "[F1] | 1: [b a]" << "done";
    QTest::newRow("folder beside an icon in a folder") << "[F1 F2] | 1: [a] | 2: [b]" << "drop F2 a prepend" << "[F1 F2] | 1: [a] | 2: [b]" << "refused";
    QTest::newRow("folder onto an application") << "[F1 a] | 1: [b]" << "drop F1 a join" << "[F1 a] | 1: [b]" << "refused";
    QTest::newRow("onto an application inside a folder") << "[F1] | 1: [a b]" << "drop a b join" << "[F1] | 1: [a b]" << "refused";
    QTest::newRow("onto a folder that does not exist") << "[a F9]" << "drop a F9 join" << "[a F9]" << "refused";
    QTest::newRow("unknown kind of drop") << "[a b]" << "drop a b 2" << "[a b]" << "refused";
    QTest::newRow("drag on no page") << "[a b]" << "drop x a prepend" << "[a b]" << "refused";
    QTest::newRow("onto itself") << "[a b]" << "drop a a join" << "[a b]" << "refused";

    // Repairs of what a damaged file holds.
    QTest::newRow("whole") << "[a F1] | 1: [b]" << "repair" << "[a F1] | 1: [b]" << "";
    // A folder page holds 12 entries, so the 13 here become 12 and 1. Neither the split nor the
    // dropped empty page is listed among the repairs.
    QTest::newRow("long pages are split, empty ones go") << "[F1] [] | 1: [a b c d e f g h i j k l m]" << "repair"
                                                         << "[F1] | 1: [a b c d e f g h i j k l] [m]" << "";
    // F2 is moved out of folder 1 but has no folder section, so it appears nowhere in the result.
    // The a in the folder counts as a repeat of the one on the top level.
    QTest::newRow("every repair at once") << "[a a F7 b] | 1: [c F2 a]" << "repair" << "[a b F1] | 1: [c]"
                                          << "ignoring repeated id a.desktop; dropping internal/folders/7, which names no folder; "
                                             "moving internal/folders/2 out of folder 1; ignoring repeated id a.desktop; "
                                             "folder 1 was on no page, placing it at the end";
    QTest::newRow("folder listed only inside another") << "[a] | 1: [b F2] | 2: [c]" << "repair" << "[a F1 F2] | 1: [b] | 2: [c]"
                                                       << "moving internal/folders/2 out of folder 1; folder 1 was on no page, placing it at the end; "
                                                          "folder 2 was on no page, placing it at the end";

    // Looking up.
    QTest::newRow("next skips folders") << "[F1 F3] | 1: [a] | 3: [b]" << "next" << "[F1 F3] | 1: [a] | 3: [b]" << "F2";
    // F2 has an icon but no folder section, and its number still counts as taken.
    QTest::newRow("next skips listed numbers") << "[F1 F2] | 1: [a]" << "next" << "[F1 F2] | 1: [a]" << "F3";
    // b is also in folder 1 at index 1, but the top level wins.
    QTest::newRow("find, top level first") << "[b F1] | 1: [a b]" << "find b" << "[b F1] | 1: [a b]" << "0 0 0";
    QTest::newRow("find in a folder") << "[F1] [c] | 1: [x] [a]" << "find a" << "[F1] [c] | 1: [x] [a]" << "1 1 0";
    QTest::newRow("find on the top level only") << "[F1] | 1: [a]" << "findTop a" << "[F1] | 1: [a]" << "-1 -1 -1";
    // The applications in the folder go with it: b is on no page afterwards.
    QTest::newRow("remove takes the icon and its emptied page") << "[a] [F1] | 1: [b]" << "remove 1" << "[a]" << "";
}

void tst_Arrangement::operations()
{
    QFETCH(QString, before);
    QFETCH(QString, command);
    Arrangement arrangement = parseArrangement(before);
    // The text must survive parsing and formatting unchanged. A row with a typing slip stops here
    // and is not mistaken for a failed operation.
    QCOMPARE(formatArrangement(arrangement), before);
    // The command has to run before the next comparison, since it changes the arrangement in
    // place.
    QTEST(run(arrangement, command), "answer");
    QTEST(formatArrangement(arrangement), "after");
}

QTEST_GUILESS_MAIN(tst_Arrangement)
#include "tst_arrangement.moc"
