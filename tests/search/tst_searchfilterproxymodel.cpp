/*
 * Checks which application names a search proxy shows for a pattern, matched against the name, its
 * pinyin and its initials, and whether the answers stay right while the source model changes. The
 * search tests set patterns on one shared proxy; the others build their own models, change them,
 * and compare the names shown and in part the signals given. The last two tests deal with kept
 * search texts, filled in idle time through the event loop or read ahead on pool threads, and
 * compare results with a fresh proxy or an unprepared model. Names are joined with "|", so their
 * order counts too.
 */
#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTest>

#include "../common/desktopentries.h"
#include "../common/modelsignals.h"
#include "searchfilterproxymodel.h"

namespace {
// Latin, Chinese, mixed, digit-led, punctuation-led, multi-word, polyphonic and empty names.
const QStringList Names = {
    "Firefox",            // Firefox
    "微信",               // weixin, wx
    "QQ音乐",             // QQyinyue, Qyy
    "Visual Studio Code", // VSC
    "360安全浏览器",      // #360anquanliulanqi, 360aqllq
    "7-Zip",              // #7-Zip, 7Z
    "(Beta) Tool",        // &(Beta) Tool, BT
    "调色板",             // tiaoseban, tsb,dsb
    "WPS 文字",           // WPS wenzi, Wwz
    "长图",               // changtu, ct,zt
    "",
    "终端",               // zhongduan, zd
};
} // namespace

// The shared pair of models serves search and invalidPatternLogged. Both set their own pattern
// before looking at rows, so it does not matter which pattern the previous test left behind, but
// the source rows have to stay as initTestCase filled them.
class TestSearchFilterProxyModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void search_data();
    void search();
    void invalidPatternLogged();
    void followsSource_data();
    void followsSource();
    void anotherSource();
    void filledWhileIdle();
    void preparedTexts();

private:
    AppsModel *m_source = nullptr;
    SearchFilterProxyModel *m_proxy = nullptr;
};

void TestSearchFilterProxyModel::initTestCase()
{
    m_source = new AppsModel;
    // main installs no entries, so the model has to start empty. An application found here would
    // add rows that the expected results do not know.
    QCOMPARE(m_source->rowCount(), 0);
    DesktopEntries::fill(*m_source, Names);
    m_proxy = new SearchFilterProxyModel(m_source);
    // Parented to the proxy and so deleted with it; until then it checks the proxy's signals in
    // all tests that use the shared pair.
    new QAbstractItemModelTester(m_proxy, QAbstractItemModelTester::FailureReportingMode::QtTest, m_proxy);
}

void TestSearchFilterProxyModel::cleanupTestCase()
{
    // The proxy goes first because it is built on the source.
    delete m_proxy;
    delete m_source;
}

void TestSearchFilterProxyModel::search_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // The empty name takes part as well and shows in the joined text as two separators in a row:
    // "长图||终端".
    QTest::newRow("empty: all, source order") << "" << Names.join('|');
    QTest::newRow("name in other case") << "FIREFOX" << "Firefox";
    QTest::newRow("word inside a name") << "studio" << "Visual Studio Code";
    QTest::newRow("chinese text") << "音乐" << "QQ音乐";
    QTest::newRow("pinyin of chinese") << "weixin" << "微信";
    QTest::newRow("pinyin across mixed") << "qqyin" << "QQ音乐";
    QTest::newRow("pinyin inside") << "liulan" << "360安全浏览器";
    QTest::newRow("initials of words") << "vsc" << "Visual Studio Code";
    QTest::newRow("initials of chinese") << "zd" << "终端";
    QTest::newRow("initials of mixed") << "wwz" << "WPS 文字";
    QTest::newRow("initials keep digits") << "360aq" << "360安全浏览器";
    QTest::newRow("initials of second reading") << "dsb" << "调色板";
    // The initials of both readings are kept in one text with a comma between them, "tsb,dsb", so
    // "b,d" matches across the comma. In the same way "t,z" matches inside "ct,zt".
    QTest::newRow("across two readings") << "b,d" << "调色板";
    QTest::newRow("across two readings, other") << "t,z" << "长图";
    // The second reading exists as initials only: "dsb" finds this name, but the spelt-out text is
    // tiaoseban, so "diaose" finds nothing.
    QTest::newRow("second reading spelt out") << "diaose" << "";
    // Neither name contains a hash. It is put in front of the transliteration of a name that
    // begins with a digit, giving "#360anquanliulanqi" and "#7-Zip", which is also why "^#7"
    // further down finds one of them.
    QTest::newRow("hash: digit-led") << "#" << "360安全浏览器|7-Zip";
    QTest::newRow("ampersand: punctuation-led") << "&" << "(Beta) Tool";
    QTest::newRow("hash prefix and digit") << "^#7" << "7-Zip";
    // A dot needs at least one character to match, so the empty name is the only one left out.
    QTest::newRow("dot: every non-empty name") << "." << QStringList(Names).filter(QRegularExpression(".")).join('|');
    QTest::newRow("open parenthesis: invalid") << "(" << "";
    QTest::newRow("escaped parenthesis") << "\\(" << "(Beta) Tool";
    // The anchor can hold at the start of the name, as in WPS, or at the start of its pinyin, as
    // in weixin.
    QTest::newRow("anchor on name or pinyin") << "^w" << "微信|WPS 文字";
    QTest::newRow("character class") << "^[0-9]" << "360安全浏览器|7-Zip";
    QTest::newRow("alternation") << "fire|zhong" << "Firefox|终端";
    QTest::newRow("nothing") << "xyzzy" << "";
}

void TestSearchFilterProxyModel::search()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // The expected message has to be announced before the pattern is set. It also becomes a
    // requirement: if the proxy does not log it, the row fails. Valid patterns announce nothing.
    if (!QRegularExpression(pattern).isValid())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^invalid search pattern"));
    m_proxy->setFilterRegularExpression(pattern);
    QCOMPARE(DesktopEntries::names(*m_proxy), expected);
}

void TestSearchFilterProxyModel::invalidPatternLogged()
{
    // Once per pattern, not once per row.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^invalid search pattern \"\\[a\""));
    // Qt warns when an invalid QRegularExpression is used for matching, so a proxy that still
    // tried the pattern on its rows would fail here. The valid pattern afterwards shows that rows
    // come back.
    QTest::failOnWarning(QRegularExpression("invalid"));
    m_proxy->setFilterRegularExpression(QStringLiteral("[a"));
    QCOMPARE(m_proxy->rowCount(), 0);
    m_proxy->setFilterRegularExpression(QStringLiteral("[a]"));
    QVERIFY(m_proxy->rowCount() > 0);
}

void TestSearchFilterProxyModel::followsSource_data()
{
    // The source's names, the pattern, a change to the source, then the rows
    // shown and the signals the proxy gave; last the rows a further pattern shows.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
    // In short form: "+1" is row 1 inserted, "-0..1" rows 0 to 1 removed, "layout" a reordering.
    // These numbers count the proxy's rows, while those in the change column count the source's.
    QTest::addColumn<QString>("emitted");
    QTest::addColumn<QString>("nextPattern");
    QTest::addColumn<QString>("nextShown");

    const QString pattern = QStringLiteral("^f|yinyue");
    // 微信 reads weixin and does not match, 音乐 reads yinyue and does. It lies between two shown
    // names, so it enters as proxy row 1.
    QTest::newRow("renamed into the results through its transliteration")
        << "Firefox|微信|Files" << pattern << "rename 1 音乐" << "Firefox|音乐|Files" << "+1" << "" << "";
    QTest::newRow("renamed out of the results")
        << "音乐|Files|网易云音乐|Terminal" << pattern << "rename 1 Archive" << "音乐|网易云音乐" << "-1" << "" << "";
    QTest::newRow("a shown row removed")
        << "Firefox|音乐|Files" << pattern << "remove 0 1" << "音乐|Files" << "-0" << "" << "";
    // 网易云音乐 ends in yinyue and follows the two shown rows as row 2. Terminal matches neither
    // alternative and must cause no signal.
    QTest::newRow("rows appended, one of them matching")
        << "音乐|Files" << pattern << "append 网易云音乐|Terminal" << "音乐|Files|网易云音乐" << "+2" << "" << "";
    // rows shifted or reordered underneath: the next keystroke reads the right names
    QTest::newRow("a row inserted above")
        << "音乐|Archive|网易云音乐|Terminal" << pattern << "insert 0 Feed" << "Feed|音乐|网易云音乐" << "+0"
        << "^f|yinyue|^t" << "Feed|音乐|网易云音乐|Terminal";
    // No name enters or leaves the results, so a layout change is all that is expected. The next
    // pattern swaps Terminal for Archive, and texts still filed under the old row numbers would
    // pick the wrong rows.
    QTest::newRow("the source sorted")
        << "Feed|音乐|Archive|网易云音乐|Terminal" << "^f|yinyue|^t" << "sort" << "Feed|Terminal|网易云音乐|音乐"
        << "layout" << "^f|yinyue|^a" << "Archive|Feed|网易云音乐|音乐";
    // Both removed source rows are shown, so the proxy loses rows 0 and 1 together. Terminal moves
    // from source row 2 to 0 and must be found there. 网易云音乐 then drops out, as its pinyin contains
    // yin but does not begin with it.
    QTest::newRow("rows removed above")
        << "Archive|Feed|Terminal|网易云音乐|音乐" << "^f|yinyue|^a" << "remove 0 2" << "网易云音乐|音乐" << "-0..1"
        << "^t|^yin" << "Terminal|音乐";
}

void TestSearchFilterProxyModel::followsSource()
{
    QFETCH(QString, source);
    QFETCH(QString, pattern);
    QFETCH(QString, change);
    AppsModel model;
    DesktopEntries::fill(model, source.split(u'|'));
    SearchFilterProxyModel proxy(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setFilterRegularExpression(pattern);
    // Created after the pattern is set, so the signals of that filtering are not recorded and only
    // the change below counts.
    ModelSignals emitted(&proxy);

    // Split at spaces, so a name inside a change must not contain one. For remove, the two numbers
    // are the first row and the count.
    const QStringList words = change.split(u' ');
    const QString &verb = words.at(0);
    if (verb == u"rename") {
        model.item(words.at(1).toInt())->setData(words.at(2), Qt::DisplayRole);
    } else if (verb == u"remove") {
        model.removeRows(words.at(1).toInt(), words.at(2).toInt());
    } else if (verb == u"append") {
        DesktopEntries::fill(model, words.at(1).split(u'|'));
    } else if (verb == u"insert") {
        auto *item = new AppItem(QStringLiteral("inserted.desktop"));
        item->setDisplayName(words.at(2));
        model.insertRow(words.at(1).toInt(), item);
    } else {
        // Any verb not handled above must be sort; a misspelt one fails here instead of quietly
        // sorting.
        QCOMPARE(verb, u"sort");
        model.sort(0);
    }
    QTEST(DesktopEntries::names(proxy), "shown");
    QTEST(emitted.take(), "emitted");

    QFETCH(QString, nextPattern);
    if (!nextPattern.isEmpty()) {
        proxy.setFilterRegularExpression(nextPattern);
        QTEST(DesktopEntries::names(proxy), "nextShown");
    }
}

void TestSearchFilterProxyModel::anotherSource()
{
    AppsModel first;
    DesktopEntries::fill(first, {"Terminal", "网易云音乐", "音乐"});
    SearchFilterProxyModel proxy(&first);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setFilterRegularExpression(QStringLiteral("^t|^yin"));
    // another source of as many rows
    AppsModel other;
    DesktopEntries::fill(other, {"Tree", "Fish", "Yinyang"});
    ModelSignals emitted(&proxy);
    proxy.setSourceModel(&other);
    QCOMPARE(DesktopEntries::names(proxy), "Tree|Yinyang");
    QCOMPARE(emitted.take(), "reset");
    // Oak no longer begins with t, so proxy row 0 goes. This shows that changes in the new source
    // arrive, which the reset alone would not prove.
    other.item(0)->setText(QStringLiteral("Oak"));
    QCOMPARE(DesktopEntries::names(proxy), "Yinyang");
    QCOMPARE(emitted.take(), "-0");
    // the first source is no longer followed
    first.item(1)->setText(QStringLiteral("Tent"));
    first.item(0)->setText(QStringLiteral("Yin"));
    // Tent and Yin both fit the pattern, so a connection left over from the first source could
    // show up as a signal or a changed row.
    QCOMPARE(DesktopEntries::names(proxy), "Yinyang");
    QCOMPARE(emitted.take(), "");
}

// Results of a few patterns, each against a proxy made afresh on the same rows.
static QString resultsAndFresh(SearchFilterProxyModel &proxy, AppsModel &source)
{
    QStringList out;
    for (const char *pattern : {"^w", "yinyue", "zd", "#", "&", "ct|zt", "o"}) {
        proxy.setFilterRegularExpression(QString::fromUtf8(pattern));
        SearchFilterProxyModel fresh(&source);
        fresh.setFilterRegularExpression(QString::fromUtf8(pattern));
        // The long-lived proxy is on the left and the fresh one, which saw none of the earlier
        // changes, on the right. The caller splits at " = ", which must not occur in a name.
        out << DesktopEntries::names(proxy) + QStringLiteral(" = ") + DesktopEntries::names(fresh);
        // Goes back to all rows, so the next pattern starts from the full list and not from the
        // previous result.
        proxy.setFilterRegularExpression(QString());
    }
    return out.join(QLatin1Char('\n'));
}

void TestSearchFilterProxyModel::filledWhileIdle()
{
    AppsModel source;
    DesktopEntries::fill(source, Names);
    SearchFilterProxyModel proxy(&source);
    // Read before anyone types.
    QTRY_VERIFY(proxy.isTextCacheFilled());
    const QString expected = resultsAndFresh(proxy, source);
    // A known answer, needed because the comparison of the two sides would also pass if both were
    // empty.
    QVERIFY(expected.contains(QStringLiteral("微信|WPS 文字 = 微信|WPS 文字")));
    // A failing QCOMPARE leaves only the lambda: the failure is recorded, but the test goes on
    // with the next change.
    const auto check = [&] {
        const QStringList lines = resultsAndFresh(proxy, source).split(QLatin1Char('\n'));
        for (const QString &line : lines)
            QCOMPARE(line.section(QStringLiteral(" = "), 0, 0), line.section(QStringLiteral(" = "), 1));
    };

    // The kept texts follow their rows through a rename, an insertion before
    // them and removals, and are read again in idle time.
    source.item(1)->setText(QStringLiteral("终端 Two"));
    QTRY_VERIFY(proxy.isTextCacheFilled());
    check();
    auto *first = new AppItem(QStringLiteral("first.desktop"));
    first->setDisplayName(QStringLiteral("Wallet"));
    source.insertRow(0, first);
    QTRY_VERIFY(proxy.isTextCacheFilled());
    check();
    // The rows are now Wallet, Firefox, 终端 Two, QQ音乐, Visual Studio Code and so on, so this takes
    // out the renamed row and the two after it. Removal leaves no new text to read, and the check
    // below therefore does not wait for idle time.
    source.removeRows(2, 3);
    QVERIFY(proxy.isTextCacheFilled());
    check();
    DesktopEntries::append(source, "长图工具");
    // Changes data other than the name; the row must still be found as Wallet.
    source.item(0)->setData(QStringLiteral("wallet-icon"), AppItem::IconNameRole);
    QTRY_VERIFY(proxy.isTextCacheFilled());
    check();
}

// The rows a few patterns find, one line per pattern.
static QString resultsOf(SearchFilterProxyModel &proxy)
{
    QStringList out;
    // The patterns follow one another without a reset, so rows have to return as well as
    // disappear. "two" finds a name only once the change in preparedTexts has brought in 终端 Two.
    for (const char *pattern : {"^w", "yinyue", "zd", "#7", "^&", "t,z", "vsc", "two"}) {
        proxy.setFilterRegularExpression(QString::fromUtf8(pattern));
        out << DesktopEntries::names(proxy);
    }
    proxy.setFilterRegularExpression(QString());
    return out.join(QLatin1Char('\n'));
}

void TestSearchFilterProxyModel::preparedTexts()
{
    // A model that never prepares its texts is the reference.
    AppsModel source;
    AppsModel reference;
    DesktopEntries::fill(source, Names);
    DesktopEntries::fill(reference, Names);
    SearchFilterProxyModel proxy(&source);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SearchFilterProxyModel expected(&reference);
    // Gets no pattern until the last comparison, so it shows whether prepared texts also reach a
    // proxy that was never searched.
    SearchFilterProxyModel untouched(&source);
    QSignalSpy prepared(&source, &AppsModel::searchTextsPrepared);
    // Applied to both models alike so that they stay comparable. The first time, the removal takes
    // out QQ音乐 and Visual Studio Code; rows shift down by the insertion and up by the removal, so
    // texts filed by row number have to move both ways.
    const auto change = [](AppsModel &model) {
        model.item(1)->setText(QStringLiteral("终端 Two"));
        auto *first = new AppItem(QStringLiteral("first.desktop"));
        first->setDisplayName(QStringLiteral("Wallet"));
        model.insertRow(0, first);
        model.removeRows(3, 2);
        DesktopEntries::append(model, QStringLiteral("长图工具"));
    };

    // Every worker held: the keystrokes come before the texts are read.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int workers = pool->maxThreadCount();
    QSemaphore held;
    // The semaphore starts at zero, so each task blocks its worker, and work queued in the global
    // pool afterwards has to wait for the release.
    for (int i = 0; i < workers; ++i)
        pool->start([&held] { held.acquire(); });
    // Let go also when a comparison fails on the way.
    bool released = false;
    // The tasks refer to the local semaphore. The guard is declared after it and so runs before it
    // is destroyed, waiting until no task uses it. Without a release first, that wait would never
    // end.
    const auto release = qScopeGuard([&] {
        if (!released)
            held.release(workers);
        pool->waitForDone();
    });
    source.prepareSearchTexts();
    QVERIFY(source.isPreparingSearchTexts());
    QCOMPARE(resultsOf(proxy), resultsOf(expected));
    // The catalogue changes while they are read, and its new names are asked for.
    change(source);
    change(reference);
    source.prepareSearchTexts();
    QCOMPARE(resultsOf(proxy), resultsOf(expected));

    // Read, not yet handed over: the first keystroke takes them in.
    held.release(workers);
    released = true;
    pool->waitForDone();
    // waitForDone blocks without running the event loop, so the workers are finished while the
    // model still counts as preparing. The change that follows makes the texts older than the rows
    // they are meant for.
    QVERIFY(source.isPreparingSearchTexts());
    change(source);
    change(reference);
    QCOMPARE(resultsOf(proxy), resultsOf(expected));

    // Handed over in one go: a proxy nobody typed in is filled by then.
    QTRY_VERIFY(!source.isPreparingSearchTexts() && prepared.count() >= 1);
    // Checked at once and before resultsOf sets patterns on this proxy, since searching it would
    // no longer show that the handover had filled it.
    QVERIFY(untouched.isTextCacheFilled());
    QCOMPARE(resultsOf(proxy), resultsOf(expected));
    QCOMPARE(resultsOf(untouched), resultsOf(expected));
}

int main(int argc, char *argv[])
{
    // Constructed before the application object and destroyed after it, so the environment is in
    // place for as long as models exist.
    DesktopEntries::Environment catalogue;
    QGuiApplication app(argc, argv);
    TestSearchFilterProxyModel test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchfilterproxymodel.moc"
