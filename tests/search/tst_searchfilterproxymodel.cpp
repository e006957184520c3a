#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QTest>

#include "../common/desktopentries.h"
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

class TestSearchFilterProxyModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void search_data();
    void search();
    void invalidPatternLogged();
    void followsSource();
    void filledWhileIdle();

private:
    AppsModel *m_source = nullptr;
    SearchFilterProxyModel *m_proxy = nullptr;
};

void TestSearchFilterProxyModel::initTestCase()
{
    m_source = new AppsModel;
    QCOMPARE(m_source->rowCount(), 0);
    DesktopEntries::fill(*m_source, Names);
    m_proxy = new SearchFilterProxyModel(m_source);
    new QAbstractItemModelTester(m_proxy, QAbstractItemModelTester::FailureReportingMode::QtTest, m_proxy);
}

void TestSearchFilterProxyModel::cleanupTestCase()
{
    delete m_proxy;
    delete m_source;
}

void TestSearchFilterProxyModel::search_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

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
    QTest::newRow("across two readings") << "b,d" << "调色板";
    QTest::newRow("across two readings, other") << "t,z" << "长图";
    QTest::newRow("second reading spelt out") << "diaose" << "";
    QTest::newRow("hash: digit-led") << "#" << "360安全浏览器|7-Zip";
    QTest::newRow("ampersand: punctuation-led") << "&" << "(Beta) Tool";
    QTest::newRow("hash prefix and digit") << "^#7" << "7-Zip";
    QTest::newRow("dot: every non-empty name") << "." << QStringList(Names).filter(QRegularExpression(".")).join('|');
    QTest::newRow("open parenthesis: invalid") << "(" << "";
    QTest::newRow("escaped parenthesis") << "\\(" << "(Beta) Tool";
    QTest::newRow("anchor on name or pinyin") << "^w" << "微信|WPS 文字";
    QTest::newRow("character class") << "^[0-9]" << "360安全浏览器|7-Zip";
    QTest::newRow("alternation") << "fire|zhong" << "Firefox|终端";
    QTest::newRow("nothing") << "xyzzy" << "";
}

void TestSearchFilterProxyModel::search()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    if (!QRegularExpression(pattern).isValid())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^invalid search pattern"));
    m_proxy->setFilterRegularExpression(pattern);
    QCOMPARE(DesktopEntries::names(*m_proxy), expected);
}

void TestSearchFilterProxyModel::invalidPatternLogged()
{
    // Once per pattern, not once per row.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^invalid search pattern \"\\[a\""));
    QTest::failOnWarning(QRegularExpression("invalid"));
    m_proxy->setFilterRegularExpression(QStringLiteral("[a"));
    QCOMPARE(m_proxy->rowCount(), 0);
    m_proxy->setFilterRegularExpression(QStringLiteral("[a]"));
    QVERIFY(m_proxy->rowCount() > 0);
}

void TestSearchFilterProxyModel::followsSource()
{
    AppsModel source;
    DesktopEntries::fill(source, {"Firefox", "微信", "Files"});
    SearchFilterProxyModel proxy(&source);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setFilterRegularExpression(QStringLiteral("^f|yinyue"));
    QCOMPARE(DesktopEntries::names(proxy), "Firefox|Files");

    // Renamed in place: now matches through its transliteration.
    source.item(1)->setData(QStringLiteral("音乐"), Qt::DisplayRole);
    QCOMPARE(DesktopEntries::names(proxy), "Firefox|音乐|Files");
    source.removeRow(0);
    QCOMPARE(DesktopEntries::names(proxy), "音乐|Files");
    DesktopEntries::append(source, "网易云音乐");
    DesktopEntries::append(source, "Terminal");
    QCOMPARE(DesktopEntries::names(proxy), "音乐|Files|网易云音乐");
    source.item(1)->setData(QStringLiteral("Archive"), Qt::DisplayRole);
    QCOMPARE(DesktopEntries::names(proxy), "音乐|网易云音乐");

    // Rows shifted or reordered underneath: the next keystroke reads the right names.
    auto *first = new AppItem(QStringLiteral("first.desktop"));
    first->setDisplayName(QStringLiteral("Feed"));
    source.insertRow(0, first);
    proxy.setFilterRegularExpression(QStringLiteral("^f|yinyue|^t"));
    QCOMPARE(DesktopEntries::names(proxy), "Feed|音乐|网易云音乐|Terminal");
    source.sort(0);
    proxy.setFilterRegularExpression(QStringLiteral("^f|yinyue|^a"));
    QCOMPARE(DesktopEntries::names(proxy), "Archive|Feed|网易云音乐|音乐");
    source.removeRows(0, 2);
    proxy.setFilterRegularExpression(QStringLiteral("^t|^yin"));
    QCOMPARE(DesktopEntries::names(proxy), "Terminal|音乐");
    // Another source of as many rows.
    AppsModel other;
    DesktopEntries::fill(other, {"Tree", "Fish", "Yinyang"});
    proxy.setSourceModel(&other);
    QCOMPARE(DesktopEntries::names(proxy), "Tree|Yinyang");
    other.item(0)->setText(QStringLiteral("Oak"));
    QCOMPARE(DesktopEntries::names(proxy), "Yinyang");
    source.item(1)->setText(QStringLiteral("Tent"));
    QCOMPARE(DesktopEntries::names(proxy), "Yinyang");
}

// Results of a few patterns, each against a proxy made afresh on the same rows.
static QString resultsAndFresh(SearchFilterProxyModel &proxy, AppsModel &source)
{
    QStringList out;
    for (const char *pattern : {"^w", "yinyue", "zd", "#", "&", "ct|zt", "o"}) {
        proxy.setFilterRegularExpression(QString::fromUtf8(pattern));
        SearchFilterProxyModel fresh(&source);
        fresh.setFilterRegularExpression(QString::fromUtf8(pattern));
        out << DesktopEntries::names(proxy) + QStringLiteral(" = ") + DesktopEntries::names(fresh);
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
    QVERIFY(expected.contains(QStringLiteral("微信|WPS 文字 = 微信|WPS 文字")));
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
    source.removeRows(2, 3);
    QVERIFY(proxy.isTextCacheFilled());
    check();
    DesktopEntries::append(source, "长图工具");
    source.item(0)->setData(QStringLiteral("wallet-icon"), AppItem::IconNameRole);
    QTRY_VERIFY(proxy.isTextCacheFilled());
    check();
}

int main(int argc, char *argv[])
{
    DesktopEntries::Environment catalogue;
    QGuiApplication app(argc, argv);
    TestSearchFilterProxyModel test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchfilterproxymodel.moc"
