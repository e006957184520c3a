/*
 * Runs single operations on an ItemsPage set and compares the resulting pages, the number of
 * pageCountChanged signals and the return value with a table. Pages are written as text in
 * brackets; a row's command is split into words and turned into one call, so a new case needs only
 * a new row. The remaining tests cover lookup, leading entries, name signals and the change stamp,
 * which is read through a static function rather than from one set.
 */
#include <QSignalSpy>
#include <QTest>

#include "itemspage.h"
#include "pagesformat.h"

class tst_ItemsPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void operations_data();
    void operations();
    void findAndLeading_data();
    void findAndLeading();
    void nameAlwaysNotifies();
    void changeStampFollowsChanges();
};

// One operation per row, written as a command line:
//   append ID [START] | insert ID PAGE INDEX | move FP FI TP TI
//   remove ID | removeDrop ID | appendPage [IDS...] | removeEmpty | prune [KNOWN...]
static bool run(ItemsPage &set, const QString &command)
{
    // Arguments are fetched with at(), so a command must have all that its operation needs; only
    // append's start page and the id lists may be left out.
    const QStringList w = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString op = w.value(0);
    if (op == QLatin1String("append"))
        set.appendItem(w.at(1), w.size() > 2 ? w.at(2).toInt() : -1);
    else if (op == QLatin1String("insert"))
        set.insertItem(w.at(1), w.at(2).toInt(), w.at(3).toInt());
    else if (op == QLatin1String("move"))
        set.moveItem(w.at(1).toInt(), w.at(2).toInt(), w.at(3).toInt(), w.at(4).toInt());
    else if (op == QLatin1String("remove"))
        return set.removeItem(w.at(1), false);
    else if (op == QLatin1String("removeDrop"))
        return set.removeItem(w.at(1), true);
    else if (op == QLatin1String("appendPage"))
        set.appendPage(w.mid(1));
    else if (op == QLatin1String("removeEmpty"))
        set.removeEmptyPages();
    else if (op == QLatin1String("prune"))
        set.pruneUnknownItems(QSet<QString>(w.begin() + 1, w.end()));
    else
        qFatal("unknown command %s", qPrintable(command));
    // Only the two removals report success; the other operations count as true, also when they
    // were ignored.
    return true;
}

void tst_ItemsPage::operations_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    // Counts signals rather than pages: an operation that adds or drops several pages still
    // signals once.
    QTest::addColumn<int>("pageCountSignals");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("warns");

    // The overflow cascade.
    QTest::newRow("cascade into page with room") << 3 << "[a b c] [d e f] [g]" << "insert x 0 1" << "[a x b] [c d e] [f g]" << 0 << true << false;
    // Capacity 3: x makes page 0 a x b c, so c moves to the front of page 1, which pushes f out in
    // turn. No page is left to take f, so one is added, with one signal.
    QTest::newRow("cascade onto new page") << 3 << "[a b c] [d e f]" << "insert x 0 1" << "[a x b] [c d e] [f]" << 1 << true << false;
    // An index equal to the page's size is valid and means behind the last entry.
    QTest::newRow("insert at end of page") << 3 << "[a b] [c]" << "insert x 0 2" << "[a b x] [c]" << 0 << true << false;
    QTest::newRow("insert into full last page") << 3 << "[a b c]" << "insert x 0 0" << "[x a b] [c]" << 1 << true << false;

    QTest::newRow("append to no pages") << 3 << "" << "append x" << "[x]" << 1 << true << false;
    // Without a start page only the last page is tried; the room on page 0 stays unused.
    QTest::newRow("append last page full, earlier has room") << 3 << "[a] [b c d]" << "append x" << "[a] [b c d] [x]" << 1 << true << false;
    // With start 0 the search goes forwards to the first page with room, here page 1.
    QTest::newRow("append from page 0") << 3 << "[a b c] [d] [e]" << "append x 0" << "[a b c] [d x] [e]" << 0 << true << false;
    QTest::newRow("append from page beyond end") << 3 << "[a]" << "append x 5" << "[a] [x]" << 1 << true << false;
    QTest::newRow("append to last page") << 3 << "[a b c] [d]" << "append x" << "[a b c] [d x]" << 0 << true << false;

    QTest::newRow("appendPage empty") << 3 << "[a]" << "appendPage" << "[a]" << 0 << true << false;
    QTest::newRow("appendPage exactly full") << 3 << "" << "appendPage a b c" << "[a b c]" << 1 << true << false;
    // Seven ids at capacity 3 make pages of 3, 3 and 1; the page with z is not filled up first.
    QTest::newRow("appendPage split") << 3 << "[z]" << "appendPage a b c d e f g" << "[z] [a b c] [d e f] [g]" << 1 << true << false;

    QTest::newRow("remove only id, drop page") << 3 << "[a] [b]" << "removeDrop a" << "[b]" << 1 << true << false;
    // Without the drop flag the emptied page stays, so the numbers of the later pages hold.
    QTest::newRow("remove only id, keep page") << 3 << "[a] [b]" << "remove a" << "[] [b]" << 0 << true << false;
    QTest::newRow("remove absent") << 3 << "[a]" << "removeDrop x" << "[a]" << 0 << false << false;
    QTest::newRow("remove first occurrence only") << 3 << "[a b] [a]" << "removeDrop a" << "[b] [a]" << 0 << true << false;

    // The target index counts after the entry is taken out: b c d, then a at index 2.
    QTest::newRow("move forwards in page") << 4 << "[a b c d]" << "move 0 0 0 2" << "[b c a d]" << 0 << true << false;
    QTest::newRow("move backwards in page") << 4 << "[a b c d]" << "move 0 2 0 0" << "[c a b d]" << 0 << true << false;
    QTest::newRow("move same index") << 4 << "[a b c d]" << "move 0 1 0 1" << "[a b c d]" << 0 << true << false;
    QTest::newRow("move only entry leaves empty page") << 3 << "[a b] [c]" << "move 1 0 0 0" << "[c a b] []" << 0 << true << false;
    // Page 1 gives up f before c is pushed onto it, so d e has room for c and no third page
    // appears.
    QTest::newRow("move across pages overflows") << 3 << "[a b c] [d e f]" << "move 1 2 0 0" << "[f a b] [c d e]" << 0 << true << false;
    QTest::newRow("move across pages onto new page") << 2 << "[a b] [c d]" << "move 0 0 1 0" << "[b] [a c] [d]" << 1 << true << false;

    QTest::newRow("removeEmpty") << 3 << "[] [a] [] []" << "removeEmpty" << "[a]" << 1 << true << false;
    QTest::newRow("removeEmpty none") << 3 << "[a]" << "removeEmpty" << "[a]" << 0 << true << false;
    // An empty known set removes a, b and c, but ids beginning with internal/ stay whatever the
    // set holds.
    QTest::newRow("prune empty set keeps folders")
        << 3 << "[a internal/folders/3 b] [c]" << "prune" << "[internal/folders/3]" << 1 << true << false;
    QTest::newRow("prune keeps known") << 3 << "[a b c] [d]" << "prune a c" << "[a c]" << 1 << true << false;
    QTest::newRow("prune prefix is case-sensitive") << 3 << "[Internal/x internal/y]" << "prune" << "[internal/y]" << 0 << true << false;

    // Out-of-range positions are ignored.
    QTest::newRow("insert page out of range") << 3 << "[a]" << "insert x 1 0" << "[a]" << 0 << true << true;
    QTest::newRow("insert negative page") << 3 << "[a]" << "insert x -1 0" << "[a]" << 0 << true << true;
    // Page 0 has one entry, so the valid indexes are 0 and 1.
    QTest::newRow("insert index out of range") << 3 << "[a]" << "insert x 0 2" << "[a]" << 0 << true << true;
    QTest::newRow("insert into no pages") << 3 << "" << "insert x 0 0" << "" << 0 << true << true;
    QTest::newRow("move from out of range") << 3 << "[a b]" << "move 0 2 0 0" << "[a b]" << 0 << true << true;
    QTest::newRow("move to out of range page") << 3 << "[a b]" << "move 0 0 4 0" << "[a b]" << 0 << true << true;
    QTest::newRow("move to out of range index") << 3 << "[a b]" << "move 0 0 0 7" << "[a b]" << 0 << true << true;
    QTest::newRow("move negative") << 3 << "[a b]" << "move -1 -1 0 0" << "[a b]" << 0 << true << true;
}

void tst_ItemsPage::operations()
{
    QFETCH(int, capacity);
    QFETCH(QString, before);
    QFETCH(QString, command);

    ItemsPage set(capacity);
    fillPages(set, before);
    QCOMPARE(formatPages(set), formatPages(parsePages(before)));
    // Created after the filling, whose own signals must not count.
    QSignalSpy spy(&set, &ItemsPage::pageCountChanged);

    QFETCH(bool, warns);
    // ignoreMessage() also fails the test if the message never comes, so it checks that the
    // operation does warn.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("out of range")));
    QTEST(run(set, command), "result");
    QTEST(formatPages(set), "after");
    QTEST(int(spy.count()), "pageCountSignals");
}

void tst_ItemsPage::findAndLeading_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("leading");

    QTest::newRow("found on second page") << "[a b] [c d e]" << "d" << 1 << 1 << 4 << "a b c d";
    QTest::newRow("absent") << "[a b]" << "x" << -1 << -1 << 4 << "a b";
    QTest::newRow("first occurrence") << "[a] [b a]" << "a" << 0 << 0 << 2 << "a b";
    QTest::newRow("case-sensitive") << "[a]" << "A" << -1 << -1 << 1 << "a";
    // Even a count of 0 gives one entry when there is one; the empty first page is skipped.
    QTest::newRow("count 0 still yields first") << "[] [a b]" << "b" << 1 << 1 << 0 << "a";
    QTest::newRow("no pages") << "" << "a" << -1 << -1 << 4 << "";
}

void tst_ItemsPage::findAndLeading()
{
    QFETCH(QString, pages);
    QFETCH(QString, id);
    QFETCH(int, count);

    ItemsPage set(12);
    fillPages(set, pages);
    const auto [page, index] = set.findItem(id);
    QTEST(page, "page");
    QTEST(index, "index");
    QTEST(set.leadingItems(count).join(QLatin1Char(' ')), "leading");
    // Page numbers on either side of the range give an empty list.
    QCOMPARE(set.items(-1), QStringList());
    QCOMPARE(set.items(set.pageCount()), QStringList());
}

void tst_ItemsPage::nameAlwaysNotifies()
{
    ItemsPage set(QStringLiteral("internal/category/3"), 12);
    QCOMPARE(set.name(), QStringLiteral("internal/category/3"));
    QCOMPARE(set.maxItemCountPerPage(), 12);
    QCOMPARE(set.pageCount(), 0);
    QSignalSpy spy(&set, &ItemsPage::nameChanged);
    // Setting the same name again signals too, so two calls give two signals.
    set.setName(set.name());
    set.setName(QStringLiteral("Tools"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(set.name(), QStringLiteral("Tools"));
}

void tst_ItemsPage::changeStampFollowsChanges()
{
    ItemsPage set(3);
    fillPages(set, QStringLiteral("[a b c]"));
    // The three calls that follow alter nothing: a move onto its own place, the removal of an
    // absent id and a prune in which every id is known. None of them may touch the stamp.
    quint64 stamp = ItemsPage::changeStamp();
    set.moveItem(0, 1, 0, 1);
    set.removeItem(QStringLiteral("x"), true);
    set.pruneUnknownItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    QCOMPARE(ItemsPage::changeStamp(), stamp);
    // This move alters the order without altering the page count, and still has to give a new
    // stamp.
    set.moveItem(0, 0, 0, 2);
    QVERIFY(ItemsPage::changeStamp() != stamp);
    stamp = ItemsPage::changeStamp();
    set.appendItem(QStringLiteral("d"));
    QVERIFY(ItemsPage::changeStamp() != stamp);
}

QTEST_GUILESS_MAIN(tst_ItemsPage)
#include "tst_itemspage.moc"
