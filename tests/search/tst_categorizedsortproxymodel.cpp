/*
 * Tests a proxy that sorts an application model by name or by category, filters it, and lists the
 * sections its rows fall in. A test fills a source model, wraps it in the proxy, chooses a
 * category type and compares the visible rows as one joined string. The later tests change the
 * source under a live proxy and also compare the signals it emits, while a model tester watches
 * for inconsistent ones. Sorting begins with the first call of setCategoryType; before that the
 * rows keep source order.
 */
#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "categorizedsortproxymodel.h"
#include "../common/desktopentries.h"
#include "../common/modelsignals.h"

#include <memory>

using Cat = AppItem::KYXCategories;

class TestCategorizedSortProxyModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void alphabetical_data();
    void alphabetical();
    void stableForEqualKeys();
    void categoryMode();
    void categoryTypeSwitch();
    void unknownCategoryType();
    void sections_data();
    void sections();
    void appendedRowsTakeTheirPlaces();
    void renameMovesRowToItsSection();
    void removedRowLeaves();
    void categoriesKeepTheCatalogueOrder();
    void rowsShiftedAndSortedUnderneath();
};

// Rows here must not hold two names with equal sort keys: such ties keep source order, as
// stableForEqualKeys shows, and the reversed run in alphabetical would then differ.
void TestCategorizedSortProxyModel::alphabetical_data()
{
    // Source order, then the expected order; names joined with "|".
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    // The double bar holds an empty name, which comes first. Digits follow, then the bracket-led
    // name, then the letters, with the transliterated 微信 after wps in W; É comes after Z.
    QTest::newRow("empty, #, &, letters, non-ASCII")
        << "Zebra|Écran|微信|7-Zip||(Beta) Tool|wps|Alpha|360安全浏览器"
        << "|360安全浏览器|7-Zip|(Beta) Tool|Alpha|wps|微信|Zebra|Écran";
    // "#hash" is "&#hash": a punctuation-led name; "&Co" is written with its section sign.
    QTest::newRow("# before & before A, however they go on")
        << "Alpha|#hash|&Co|1Password" << "1Password|&Co|#hash|Alpha";
    // WPS 文字 begins with Latin letters and so counts as Latin-written. It precedes Wa because
    // after the initial a capital P sorts before a small a.
    QTest::newRow("latin-written before transliterated, whatever follows")
        << "网易云音乐|Wz|微信|WPS 文字|Wa"
        << "WPS 文字|Wa|Wz|网易云音乐|微信";
    QTest::newRow("transliterated among themselves by pinyin")
        << "终端|长图|计算器|重启" << "长图|重启|计算器|终端";
    QTest::newRow("lower-case initial before upper-case")
        << "Vim|vlc|Vala|vim" << "vim|vlc|Vala|Vim";
    // Initials put the small letter first, later letters the capital: gIMP before gimp, then GIMP
    // before Gimp.
    QTest::newRow("case decides only the initial")
        << "gimp|GIMP|Gimp|gIMP" << "gIMP|gimp|GIMP|Gimp";
    QTest::newRow("non-ASCII lower-case initial first")
        << "Éclair|écran" << "écran|Éclair";
    QTest::newRow("non-ASCII sections by code unit")
        << "Ωmega|Ärger|Écran" << "Ärger|Écran|Ωmega";
    QTest::newRow("digit-led sort by code units after #")
        << "7-Zip|10 Tools|2048" << "10 Tools|2048|7-Zip";
}

void TestCategorizedSortProxyModel::alphabetical()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    AppsModel model;
    DesktopEntries::fill(model, source.split('|'));
    CategorizedSortProxyModel proxy(&model);
    proxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    QCOMPARE(DesktopEntries::names(proxy), expected);

    // Reversed input, same order: the comparison alone decides.
    AppsModel reversed;
    QStringList names = source.split('|');
    std::reverse(names.begin(), names.end());
    DesktopEntries::fill(reversed, names);
    CategorizedSortProxyModel reversedProxy(&reversed);
    reversedProxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    QCOMPARE(DesktopEntries::names(reversedProxy), expected);
}

// Ids are chosen against the source order, t2 before t1 and le2 before le1, so a tie broken by id
// would fail. 乐 is le and falls between Alpha and Terminal.
void TestCategorizedSortProxyModel::stableForEqualKeys()
{
    AppsModel model;
    DesktopEntries::append(model, "Terminal", "t2.desktop");
    DesktopEntries::append(model, "Alpha", "a.desktop");
    DesktopEntries::append(model, "Terminal", "t1.desktop");
    DesktopEntries::append(model, "乐", "le2.desktop");
    DesktopEntries::append(model, "乐", "le1.desktop");
    CategorizedSortProxyModel proxy(&model);
    proxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    QCOMPARE(DesktopEntries::ids(proxy), "a.desktop le2.desktop le1.desktop t2.desktop t1.desktop");
}

void TestCategorizedSortProxyModel::categoryMode()
{
    AppsModel model;
    DesktopEntries::append(model, "Zed", "others.desktop", Cat::Others);
    DesktopEntries::append(model, "Browser", "web2.desktop", Cat::Internet);
    DesktopEntries::append(model, "Arcade", "game.desktop", Cat::Game);
    DesktopEntries::append(model, "Mail", "web1.desktop", Cat::Internet);
    DesktopEntries::append(model, "Chat", "chat.desktop", Cat::Chat);
    DesktopEntries::append(model, "Anki", "system.desktop", Cat::System);
    CategorizedSortProxyModel proxy(&model);
    proxy.setCategoryType(CategorizedSortProxyModel::KYXCategory);
    // Enumeration order; source order inside a category, not names.
    QCOMPARE(DesktopEntries::ids(proxy),
             "web2.desktop web1.desktop chat.desktop game.desktop system.desktop others.desktop");
}

void TestCategorizedSortProxyModel::categoryTypeSwitch()
{
    AppsModel model;
    DesktopEntries::append(model, "Zed", "zed.desktop", Cat::Internet);
    DesktopEntries::append(model, "Alpha", "alpha.desktop", Cat::Others);
    CategorizedSortProxyModel proxy(&model);
    QSignalSpy changed(&proxy, &CategorizedSortProxyModel::categoryTypeChanged);

    // Before the first set: display role, unsorted.
    QCOMPARE(proxy.categoryType(), CategorizedSortProxyModel::KYXCategory);
    QCOMPARE(proxy.sortRoleName(), "display");
    // Column -1 means that the proxy has not been sorted. The type already reads KYXCategory, yet
    // neither its role nor its order is in use.
    QCOMPARE(proxy.sortColumn(), -1);
    QCOMPARE(DesktopEntries::ids(proxy), "zed.desktop alpha.desktop");

    proxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(proxy.categoryType(), CategorizedSortProxyModel::Alphabetary);
    QCOMPARE(proxy.sortRoleName(), "transliterated");
    QCOMPARE(proxy.sortColumn(), 0);
    QCOMPARE(proxy.sortOrder(), Qt::AscendingOrder);
    QCOMPARE(DesktopEntries::ids(proxy), "alpha.desktop zed.desktop");

    proxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(DesktopEntries::ids(proxy), "alpha.desktop zed.desktop");

    // Through the property, as the scene sets it.
    QVERIFY(proxy.setProperty("categoryType", int(CategorizedSortProxyModel::KYXCategory)));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(proxy.property("sortRoleName").toString(), "category");
    QCOMPARE(DesktopEntries::ids(proxy), "zed.desktop alpha.desktop");

    proxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(DesktopEntries::ids(proxy), "alpha.desktop zed.desktop");
}

void TestCategorizedSortProxyModel::unknownCategoryType()
{
    AppsModel model;
    DesktopEntries::append(model, "b", "b.desktop", Cat::Internet);
    DesktopEntries::append(model, "a", "a.desktop", Cat::Others);
    CategorizedSortProxyModel proxy(&model);
    QSignalSpy changed(&proxy, &CategorizedSortProxyModel::categoryTypeChanged);

    // Nothing changes but the proxy is sorted, here still by display name.
    proxy.setCategoryType(CategorizedSortProxyModel::CategoryType(7));
    // An unknown value is not stored and the role stays, but column 0 is now sorted. By category
    // b, an Internet entry, would come first; by display name it is a.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(proxy.sortRoleName(), "display");
    QCOMPARE(proxy.sortColumn(), 0);
    QCOMPARE(DesktopEntries::ids(proxy), "a.desktop b.desktop");

    // categoryType already returned this value, yet the call must still signal and switch the
    // role. Comparing the types alone is therefore not enough to skip the work.
    proxy.setCategoryType(CategorizedSortProxyModel::KYXCategory);
    QCOMPARE(changed.count(), 1);
    proxy.setCategoryType(CategorizedSortProxyModel::CategoryType(-1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(proxy.categoryType(), CategorizedSortProxyModel::KYXCategory);
    QCOMPARE(DesktopEntries::ids(proxy), "b.desktop a.desktop");
}

void TestCategorizedSortProxyModel::sections_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Ten names give six sections: Alpha and alpha share A, 微信, 网易云音乐 and wps share W, écran
    // appears under É, and the empty name gives none.
    QTest::newRow("all") << "" << "# & A W Z É";
    QTest::newRow("only matching") << "^w" << "W";
    // 网易云音乐 matches by its pinyin and 微信 by its initials; both lie in W, which is listed once.
    QTest::newRow("through pinyin and initials") << "yinyue|wx" << "W";
    QTest::newRow("digit-led") << "zip" << "#";
    QTest::newRow("none") << "xyzzy" << "";
}

void TestCategorizedSortProxyModel::sections()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    AppsModel model;
    DesktopEntries::fill(model, {"Zebra", "écran", "微信", "网易云音乐", "7-Zip", "", "(Beta) Tool", "wps", "Alpha", "alpha"});
    CategorizedSortProxyModel proxy(&model);
    proxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    proxy.setFilterRegularExpression(pattern);
    QStringList sections = proxy.alphabetarySections();
    sections.sort();
    // Without skipping empty parts, an empty column would expect one empty section instead of
    // none.
    QStringList want = expected.split(' ', Qt::SkipEmptyParts);
    want.sort();
    QCOMPARE(sections, want);
}

namespace {
// Rows given as "name:id:category" items, shown alphabetically and filtered by "i".
struct Followed {
    // The order of the members matters: proxy is built on model and tester on proxy, and
    // destruction runs the other way round.
    AppsModel model;
    CategorizedSortProxyModel proxy { &model };
    QAbstractItemModelTester tester { &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest };
    // A pointer, so that recording can begin after the constructor has filled, sorted and
    // filtered; tests then see just their own changes.
    std::unique_ptr<ModelSignals> emitted;

    Followed(const QList<std::tuple<QString, QString, Cat>> &rows, const QString &filter = QStringLiteral("i"))
    {
        for (const auto &[name, id, category] : rows)
            DesktopEntries::append(model, name, id, category);
        proxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
        proxy.setFilterRegularExpression(filter);
        emitted = std::make_unique<ModelSignals>(&proxy);
    }
    AppItem *item(const char *id) { return model.itemFromDesktopId(QString::fromLatin1(id)); }
};
} // namespace

void TestCategorizedSortProxyModel::appendedRowsTakeTheirPlaces()
{
    Followed f({ { "微信", "wechat.desktop", Cat::Chat }, { "Files", "files.desktop", Cat::System },
                 { "7-Zip", "zip.desktop", Cat::System } });
    QCOMPARE(DesktopEntries::ids(f.proxy), "zip.desktop files.desktop wechat.desktop");
    DesktopEntries::append(f.model, "Archive", "archive.desktop", Cat::System);
    DesktopEntries::append(f.model, "Terminal", "terminal.desktop", Cat::System);
    QCOMPARE(DesktopEntries::ids(f.proxy), "zip.desktop archive.desktop files.desktop terminal.desktop wechat.desktop");
    // Numbers are proxy rows at the time of the insertion: Archive goes in at 1, after 7-Zip,
    // which moves Files to 2, and Terminal at 3, before 微信.
    QCOMPARE(f.emitted->take(), "+1 +3");
}

void TestCategorizedSortProxyModel::renameMovesRowToItsSection()
{
    Followed f({ { "微信", "wechat.desktop", Cat::Chat }, { "Files", "files.desktop", Cat::System },
                 { "7-Zip", "zip.desktop", Cat::System }, { "Archive", "archive.desktop", Cat::System },
                 { "Terminal", "terminal.desktop", Cat::System } });
    // still between its neighbours: changed in place
    f.item("files.desktop")->setDisplayName("浏览器");
    QCOMPARE(DesktopEntries::ids(f.proxy), "zip.desktop archive.desktop files.desktop terminal.desktop wechat.desktop");
    // 浏览器 is read liulanqi: it still contains i and L lies between A and T, so row 2 reports a
    // data change and does not move.
    QCOMPARE(f.emitted->take(), "~2");
    f.item("files.desktop")->setDisplayName("Xfiles");
    QCOMPARE(DesktopEntries::ids(f.proxy), "zip.desktop archive.desktop terminal.desktop wechat.desktop files.desktop");
    // X comes after W, so the row moves from 2 to 4: a layout change first, then the data change
    // at the new row.
    QCOMPARE(f.emitted->take(), "layout ~4");
}

void TestCategorizedSortProxyModel::removedRowLeaves()
{
    Followed f({ { "微信", "wechat.desktop", Cat::Chat }, { "Xfiles", "files.desktop", Cat::System },
                 { "7-Zip", "zip.desktop", Cat::System }, { "Archive", "archive.desktop", Cat::System },
                 { "Terminal", "terminal.desktop", Cat::System } });
    // The source row is 2, the proxy row 0; the removal is given in source rows and reported in
    // proxy rows.
    f.model.removeRow(f.item("zip.desktop")->row());
    QCOMPARE(DesktopEntries::ids(f.proxy), "archive.desktop terminal.desktop wechat.desktop files.desktop");
    QCOMPARE(f.emitted->take(), "-0");
}

void TestCategorizedSortProxyModel::categoriesKeepTheCatalogueOrder()
{
    Followed f({ { "微信", "wechat.desktop", Cat::Chat }, { "Xfiles", "files.desktop", Cat::System },
                 { "Archive", "archive.desktop", Cat::System }, { "Terminal", "terminal.desktop", Cat::System } });
    // inside a category the catalogue's order, not the alphabetical one before
    f.proxy.setCategoryType(CategorizedSortProxyModel::KYXCategory);
    QCOMPARE(DesktopEntries::ids(f.proxy), "wechat.desktop files.desktop archive.desktop terminal.desktop");
    // Throws away the signals of the switch, so the comparison below sees the category change
    // alone.
    f.emitted->take();
    f.item("terminal.desktop")->setCategory(Cat::Internet);
    QCOMPARE(DesktopEntries::ids(f.proxy), "terminal.desktop wechat.desktop files.desktop archive.desktop");
    QCOMPARE(f.emitted->take(), "layout ~0");
    f.proxy.setFilterRegularExpression(QString());
    QCOMPARE(f.proxy.rowCount(), f.model.rowCount());
}

void TestCategorizedSortProxyModel::rowsShiftedAndSortedUnderneath()
{
    // The filter is empty because Zed and Bravo contain no i and would be hidden by the usual one.
    Followed f({ { "微信", "wechat.desktop", Cat::Chat }, { "Xfiles", "files.desktop", Cat::System },
                 { "Archive", "archive.desktop", Cat::System }, { "Terminal", "terminal.desktop", Cat::Internet } },
               QString());
    // shifted while the categories show, then shown by name
    f.proxy.setCategoryType(CategorizedSortProxyModel::KYXCategory);
    DesktopEntries::append(f.model, "Zed", "zed.desktop", Cat::Chat);
    auto *first = new AppItem(QStringLiteral("first.desktop"));
    first->setDisplayName(QStringLiteral("Mail"));
    // Inserting at the front shifts the source rows by one; anything the proxy kept by row number
    // while sorted by category would now name the wrong item.
    f.model.insertRow(0, first);
    f.proxy.setCategoryType(CategorizedSortProxyModel::Alphabetary);
    QCOMPARE(DesktopEntries::names(f.proxy), "Archive|Mail|Terminal|微信|Xfiles|Zed");
    // then sorted again by name
    f.model.sort(0, Qt::DescendingOrder);
    // After the descending sort 微信 is in row 0, so it is the one renamed; setText changes the name
    // without setDisplayName.
    f.model.item(0)->setText(QStringLiteral("Bravo"));
    QCOMPARE(DesktopEntries::names(f.proxy), "Archive|Bravo|Mail|Terminal|Xfiles|Zed");
    f.emitted->take();
    // The source runs Bravo, Zed, Xfiles, Terminal, Mail, Archive at this point, so the first
    // three go. The filter then hides Terminal.
    f.model.removeRows(0, 3);
    f.proxy.setFilterRegularExpression(QStringLiteral("^[a-m]"));
    QCOMPARE(DesktopEntries::names(f.proxy), "Archive|Mail");
    QStringList sections = f.proxy.alphabetarySections();
    sections.sort();
    QCOMPARE(sections, QStringList({"A", "M"}));
}

int main(int argc, char *argv[])
{
    // Must come first: AppsModel scans for entries when it is built, so the environment has to be
    // set up before the tests create one. It is also destroyed last.
    DesktopEntries::Environment catalogue;
    QGuiApplication app(argc, argv);
    TestCategorizedSortProxyModel test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_categorizedsortproxymodel.moc"
