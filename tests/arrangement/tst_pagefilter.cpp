/*
 * Checks that a MultipageSortFilterProxyModel shows just the rows of one page of one folder, and
 * that it follows changes in the model beneath it with precise signals. Rows flow from an
 * AppsModel through a MultipageProxyModel, which loads its arrangement from an ini file, into one
 * or more page proxies. The tests change the arrangement or the set of installed applications,
 * then compare both the visible rows and the recorded signals.
 */
#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "../common/modelsignals.h"
#include "arrangementfixture.h"
#include "multipagesortfilterproxymodel.h"

using namespace Fixture;

// Qt Test calls init() and cleanup() around every test function and every data row, so no test
// sees the arrangement another one left behind.
class tst_PageFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsOnePage_data();
    void showsOnePage();
    void moveWithinPageReorders();
    void joinMovesRowIntoFolderPage();
    void catalogueChangesReachThePages();
    void pagingKeepsTheSourceModel();
    void dissolvedFolderEmptiesItsPage();
    void properties();

private:
    std::unique_ptr<MultipageSortFilterProxyModel> filter(int folderId, int pageId);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppsModel> m_apps;
    std::unique_ptr<MultipageProxyModel> m_model;
    // Testers are kept here because they must outlive filter() to go on checking the proxy while
    // the test changes the model.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};

// 30 top-level entries: page 1 holds entries 28 and 29, one of them a folder.
static const char *const fixture =
    "[x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 x11 x12 x13 x14 x15 x16 a b c d e f g h i j k l] [F2 x17] | 2: [x18]";

// Joins the short ids in row order with spaces, the same form a page has in the fixture string. An
// empty model gives an empty string.
static QString rows(const QAbstractItemModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(shortId(model.index(row, 0).data(AppItem::DesktopIdRole).toString()));
    return ids.join(QLatin1Char(' '));
}

// The caller owns the returned proxy, which uses m_model as its source, so it has to be gone
// before cleanup() resets that model. Test functions hold it in a local for this reason.
std::unique_ptr<MultipageSortFilterProxyModel> tst_PageFilter::filter(int folderId, int pageId)
{
    auto proxy = std::make_unique<MultipageSortFilterProxyModel>();
    proxy->setFolderId(folderId);
    proxy->setPageId(pageId);
    proxy->setSourceModel(m_model.get());
    // From here on the tester checks the proxy's consistency as its signals arrive, and reports a
    // violation as a failure of the running test.
    m_testers.push_back(std::make_unique<QAbstractItemModelTester>(proxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    return proxy;
}

void tst_PageFilter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_apps = std::make_unique<AppsModel>();
    for (int i = 1; i <= 18; ++i)
        install(*m_apps, QStringLiteral("x%1").arg(i));
    const QString file = m_dir->filePath(QStringLiteral("item-arrangement.ini"));
    writeArrangement(file, QString::fromLatin1(fixture));
    m_model = std::make_unique<MultipageProxyModel>(m_apps.get(), file);
    // Reading the arrangement back confirms the starting point, so a later mismatch comes from the
    // test's own change and not from loading.
    QCOMPARE(arrangement(*m_model), QString::fromLatin1(fixture));
}

void tst_PageFilter::cleanup()
{
    // Teardown runs against the order of creation, since m_model was built on a raw pointer to
    // m_apps and a file inside m_dir.
    m_testers.clear();
    m_model.reset();
    m_apps.reset();
    m_dir.reset();
}

void tst_PageFilter::showsOnePage_data()
{
    QTest::addColumn<int>("folderId");
    QTest::addColumn<int>("pageId");
    QTest::addColumn<QString>("shown");

    QTest::newRow("top level, second page") << 0 << 1 << "F2 x17";
    QTest::newRow("top level, first page") << 0 << 0 << "x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 x11 x12 x13 x14 x15 x16 a b c d e f g h i j k l";
    QTest::newRow("folder") << 2 << 0 << "x18";
    // The top level fills pages 0 and 1 only, so page 2 matches nothing.
    QTest::newRow("page past the end") << 0 << 2 << "";
    QTest::newRow("no such folder") << 5 << 0 << "";
    // An id of -1 must not act as a wildcard that lets every row through.
    QTest::newRow("nothing is on page -1") << -1 << -1 << "";
}

void tst_PageFilter::showsOnePage()
{
    QFETCH(int, folderId);
    QFETCH(int, pageId);
    auto page = filter(folderId, pageId);
    QTEST(rows(*page), "shown");
}

void tst_PageFilter::moveWithinPageReorders()
{
    auto top1 = filter(0, 1);
    // A persistent index follows its row through a layout change but turns invalid if the row is
    // removed, so its later row of 0 proves a true reorder.
    const QPersistentModelIndex x17(top1->index(1, 0));
    ModelSignals emitted(top1.get());
    // the same instance's rows, reordered
    m_model->commitDndOperation(longId(QStringLiteral("x17")), longId(QStringLiteral("F2")), MultipageProxyModel::DndPrepend);
    QCOMPARE(rows(*top1), QStringLiteral("x17 F2"));
    QCOMPARE(x17.row(), 0);
    QCOMPARE(emitted.take(), QStringLiteral("layout ~0..1"));
}

void tst_PageFilter::joinMovesRowIntoFolderPage()
{
    auto top1 = filter(0, 1);
    auto folder = filter(2, 0);
    ModelSignals topEmitted(top1.get());
    ModelSignals folderEmitted(folder.get());
    m_model->commitDndOperation(longId(QStringLiteral("x17")), longId(QStringLiteral("F2")), MultipageProxyModel::DndJoin);
    QCOMPARE(rows(*top1), QStringLiteral("F2"));
    QCOMPARE(rows(*folder), QStringLiteral("x18 x17"));
    // Row 1, x17, leaves the top-level page while F2 stays at row 0; in the folder x18 stays at
    // row 0 and x17 arrives as row 1.
    QCOMPARE(topEmitted.take(), QStringLiteral("-1 ~0"));
    QCOMPARE(folderEmitted.take(), QStringLiteral("~0 +1"));
}

void tst_PageFilter::catalogueChangesReachThePages()
{
    auto top1 = filter(0, 1);
    auto folder = filter(2, 0);
    // Moving x17 into the folder first leaves F2 alone on the top-level page and gives the folder
    // a second application, so it survives the removal of x18.
    m_model->commitDndOperation(longId(QStringLiteral("x17")), longId(QStringLiteral("F2")), MultipageProxyModel::DndJoin);
    ModelSignals topEmitted(top1.get());
    ModelSignals folderEmitted(folder.get());
    // a new application lands on the last top-level page
    install(*m_apps, QStringLiteral("new"));
    settle();
    QCOMPARE(rows(*top1), QStringLiteral("F2 new"));
    QCOMPARE(topEmitted.take(), QStringLiteral("~0 +1"));
    // Discards whatever the installation made the folder page emit, so the next take() reports the
    // uninstallation alone.
    folderEmitted.take();
    QVERIFY(uninstall(*m_apps, QStringLiteral("x18")));
    settle();
    QCOMPARE(rows(*folder), QStringLiteral("x17"));
    QCOMPARE(folderEmitted.take(), QStringLiteral("-0 ~0"));
}

void tst_PageFilter::pagingKeepsTheSourceModel()
{
    auto top1 = filter(0, 1);
    QSignalSpy sourceChanged(top1.get(), &MultipageSortFilterProxyModel::sourceModelChanged);
    ModelSignals emitted(top1.get());
    top1->setPageId(0);
    QCOMPARE(top1->rowCount(), 28);
    QVERIFY(!rows(*top1).contains(QLatin1String("x17")));
    QCOMPARE(sourceChanged.count(), 0);
    // Switching pages swaps the rows within the same source: both rows of page 1 go, then the 28
    // rows of page 0 come in as 0 to 27.
    QCOMPARE(emitted.take(), QStringLiteral("-0..1 +0..27"));
}

void tst_PageFilter::dissolvedFolderEmptiesItsPage()
{
    auto top1 = filter(0, 1);
    auto folder = filter(2, 0);
    // These steps reduce folder 2 to x17 alone and leave the top-level page as "F2 new", ready for
    // the folder to lose its last entry.
    m_model->commitDndOperation(longId(QStringLiteral("x17")), longId(QStringLiteral("F2")), MultipageProxyModel::DndJoin);
    install(*m_apps, QStringLiteral("new"));
    QVERIFY(uninstall(*m_apps, QStringLiteral("x18")));
    settle();
    QCOMPARE(rows(*folder), QStringLiteral("x17"));
    ModelSignals topEmitted(top1.get());
    ModelSignals folderEmitted(folder.get());
    // its last application dragged out onto the top level's second page
    m_model->commitDndOperation(longId(QStringLiteral("x17")), QStringLiteral("internal/folders/0"), MultipageProxyModel::DndJoin, 1);
    QCOMPARE(folder->rowCount(), 0);
    QCOMPARE(rows(*top1), QStringLiteral("new x17"));
    // F2 disappears from row 0, "new" moves up into its place, and x17 is inserted behind it as
    // row 1.
    QCOMPARE(topEmitted.take(), QStringLiteral("-0 ~0 +1"));
    QCOMPARE(folderEmitted.take(), QStringLiteral("-0"));
}

void tst_PageFilter::properties()
{
    MultipageSortFilterProxyModel proxy;
    QCOMPARE(proxy.sortRole(), int(MultipageProxyModel::FolderIdNumberRole));
    QVERIFY(proxy.dynamicSortFilter());
    QSignalSpy folderChanged(&proxy, &MultipageSortFilterProxyModel::onFolderIdChanged);
    QSignalSpy pageChanged(&proxy, &MultipageSortFilterProxyModel::onPageIdChanged);
    QSignalSpy sourceChanged(&proxy, &MultipageSortFilterProxyModel::sourceModelChanged);

    // Setting an id to its current value must stay silent; the counts of 1 below come from the
    // real changes to 3 and 2.
    proxy.setFolderId(proxy.folderId());
    proxy.setPageId(proxy.pageId());
    proxy.setFolderId(3);
    proxy.setPageId(2);
    QCOMPARE(folderChanged.count(), 1);
    QCOMPARE(folderChanged.at(0).at(0).toInt(), 3);
    QCOMPARE(pageChanged.count(), 1);
    QCOMPARE(pageChanged.at(0).at(0).toInt(), 2);

    // Going through setProperty() checks that sourceModel is a writable property of the
    // meta-object. Setting the same model again directly must not emit a second time.
    QVERIFY(proxy.setProperty("sourceModel", QVariant::fromValue<QAbstractItemModel *>(m_model.get())));
    proxy.setSourceModel(m_model.get());
    QCOMPARE(sourceChanged.count(), 1);
    QCOMPARE(sourceChanged.at(0).at(0).value<QObject *>(), m_model.get());
    // Column 0 means sorting is active; with -1 a sort proxy would keep the source order.
    QCOMPARE(proxy.sortColumn(), 0);
    QCOMPARE(proxy.property("folderId").toInt(), 3);
}

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file
// and not in a header.
ARRANGEMENT_TEST_MAIN(tst_PageFilter)
#include "tst_pagefilter.moc"
