/*
 * Runs drag and drop operations through MultipageProxyModel and checks what others can see of
 * them: the arrangement in the model, the file written, the change signal and the folder rows.
 * Each data row names a starting arrangement, a drag, a drop and the result. The applications
 * model is built once and shared by the rows, while the file and the proxy model are made anew for
 * each. A drop that changes nothing must leave no write and no signal behind.
 */
#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "arrangementfixture.h"

using namespace Fixture;

class tst_DndOperation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void commit_data();
    void commit();

private:
    // Shared by all rows, and it outlives the proxy models built on it. A row that installs more
    // applications has to take them out again.
    std::unique_ptr<AppsModel> m_apps;
};

void tst_DndOperation::initTestCase()
{
    m_apps = std::make_unique<AppsModel>();
    // The rows depend on this exact set: an installed application that a row does not list would
    // be placed at load and spoil its starting arrangement.
    QCOMPARE(m_apps->rowCount(), int(applications().size()));
}

// Every installed application appears in the fixture, so reconciliation at
// load changes nothing.
static const char *const fixture = "[a b c d F1] [e F2 j k l] | 1: [f g] [h] | 2: [i]";

void tst_DndOperation::commit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("drag");
    QTest::addColumn<QString>("drop");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("pageHint");
    QTest::addColumn<QString>("after"); // empty: nothing changes
    QTest::addColumn<QString>("categoryOf"); // the new folder is named after this application's category

    const int prepend = MultipageProxyModel::DndPrepend, join = MultipageProxyModel::DndJoin, append = MultipageProxyModel::DndAppend;
    const QString f = QString::fromLatin1(fixture);

    // The result table, row by row.
    QTest::newRow("top app, side of top icon") << f << "a" << "c" << prepend << -1 << "[b c a d F1] [e F2 j k l] | 1: [f g] [h] | 2: [i]" << "";
    QTest::newRow("top folder, side of top icon") << f << "F1" << "b" << append << -1 << "[a F1 b c d] [e F2 j k l] | 1: [f g] [h] | 2: [i]" << "";
    QTest::newRow("top app, side of icon on other page") << f << "e" << "b" << prepend << -1 << "[a e b c d F1] [F2 j k l] | 1: [f g] [h] | 2: [i]" << "";
    // Numbers 1 and 2 are in use, so the new folder is 3. It stands where c was, and holds the
    // dragged a before the target c.
    QTest::newRow("top app, centre of top app") << f << "a" << "c" << join << -1 << "[b F3 d F1] [e F2 j k l] | 1: [f g] [h] | 2: [i] | 3: [a c]" << "c";
    QTest::newRow("top app, centre of folder") << f << "a" << "F2" << join << -1 << "[b c d F1] [e F2 j k l] | 1: [f g] [h] | 2: [i a]" << "";
    QTest::newRow("top folder, centre of app") << f << "F1" << "a" << join << -1 << "" << "";
    QTest::newRow("top folder, centre of folder") << f << "F1" << "F2" << join << -1 << "" << "";
    // The hint picks the page and the icon goes to its end: a leaves page 0 and comes last on page
    // 1.
    QTest::newRow("top app, empty top area") << f << "a" << "F0" << join << 1 << "[b c d F1] [e F2 j k l a] | 1: [f g] [h] | 2: [i]" << "";
    QTest::newRow("top folder, empty top area") << f << "F2" << "F0" << join << 0 << "[a b c d F1 F2] [e j k l] | 1: [f g] [h] | 2: [i]" << "";
    QTest::newRow("folder app, side of icon in folder") << f << "g" << "f" << prepend << -1 << "[a b c d F1] [e F2 j k l] | 1: [g f] [h] | 2: [i]" << "";
    QTest::newRow("folder app, side of icon on other folder page") << f << "h" << "f" << append << -1 << "[a b c d F1] [e F2 j k l] | 1: [h f g] [] | 2: [i]" << "";
    QTest::newRow("folder app, centre of icon in folder") << f << "g" << "f" << join << -1 << "" << "";
    QTest::newRow("folder app, empty folder area") << f << "f" << "F1" << join << 1 << "[a b c d F1] [e F2 j k l] | 1: [g] [h f] | 2: [i]" << "";
    QTest::newRow("folder app, empty folder area, earlier page") << f << "h" << "F1" << join << 0 << "[a b c d F1] [e F2 j k l] | 1: [f g h] | 2: [i]" << "";
    QTest::newRow("folder app, side of top icon") << f << "f" << "a" << prepend << -1 << "[f a b c d F1] [e F2 j k l] | 1: [g] [h] | 2: [i]" << "";
    QTest::newRow("last folder app, side of following top icon") << f << "i" << "j" << prepend << -1 << "[a b c d F1] [e i j k l] | 1: [f g] [h]" << "";
    // i is the only entry of folder 2, so the folder vanishes with its icon, and i takes the place
    // that F2 had.
    QTest::newRow("last folder app, side of own folder icon") << f << "i" << "F2" << prepend << -1 << "[a b c d F1] [e i j k l] | 1: [f g] [h]" << "";
    QTest::newRow("folder app, centre of top app") << f << "f" << "b" << join << -1 << "[a F3 c d F1] [e F2 j k l] | 1: [g] [h] | 2: [i] | 3: [f b]" << "b";
    // The new folder is 3 and not 2, because the number is taken while folder 2 still exists.
    // Folder 2 then goes, having lost its last entry.
    QTest::newRow("last folder app, centre of top app") << f << "i" << "a" << join << -1 << "[F3 b c d F1] [e j k l] | 1: [f g] [h] | 3: [i a]" << "a";
    QTest::newRow("folder app, centre of other folder") << f << "h" << "F2" << join << -1 << "[a b c d F1] [e F2 j k l] | 1: [f g] | 2: [i h]" << "";
    // With no hint the application joins the end of the folder's last page, so i follows h and not
    // g.
    QTest::newRow("last folder app, centre of other folder") << f << "i" << "F1" << join << -1 << "[a b c d F1] [e j k l] | 1: [f g] [h i]" << "";
    QTest::newRow("folder app, empty top area") << f << "g" << "F0" << join << 0 << "[a b c d F1 g] [e F2 j k l] | 1: [f] [h] | 2: [i]" << "";
    QTest::newRow("last folder app, empty top area") << f << "i" << "F0" << join << 0 << "[a b c d F1 i] [e j k l] | 1: [f g] [h]" << "";

    // Edge cases.
    QTest::newRow("equal ids") << f << "a" << "a" << join << -1 << "" << "";
    QTest::newRow("drag on no page") << f << "gone" << "a" << prepend << -1 << "" << "";
    QTest::newRow("side drop on no page") << f << "a" << "gone" << append << -1 << "" << "";
    QTest::newRow("centre of unknown folder") << f << "a" << "F9" << join << -1 << "" << "";
    QTest::newRow("folder to the side of an app in a folder is refused") << f << "F2" << "f" << prepend << -1 << "" << "";
    QTest::newRow("unknown kind of drop") << f << "a" << "c" << 2 << -1 << "" << "";
    // F1 is already last on page 0, so the move gives the same arrangement and counts as no
    // change.
    QTest::newRow("folder back where it was") << f << "F1" << "F0" << join << 0 << "" << "";
    QTest::newRow("join onto the last entry") << "[a b c] [d e f g h i j k l]" << "a" << "c" << join << -1 << "[b F1] [d e f g h i j k l] | 1: [a c]" << "c";
    QTest::newRow("join a, c of a b c d") << "[a b c d] [e f g h i j k l]" << "a" << "c" << join << -1 << "[b F1 d] [e f g h i j k l] | 1: [a c]" << "c";
    QTest::newRow("side of d onto b") << "[a b c d] [e f g h i j k l]" << "d" << "b" << append << -1 << "[a d b c] [e f g h i j k l]" << "";
    // The new folder 2 comes after folder 3 in the model's order, while the file is compared with
    // its folders sorted.
    QTest::newRow("freed folder number reused") << "[F1 F3 a b c d e f g h] | 1: [i j] | 3: [k l]" << "a" << "b" << join << -1
                                                << "[F1 F3 F2 c d e f g h] | 1: [i j] | 3: [k l] | 2: [a b]" << "b";
    // The page of a disappears once it is empty, which leaves one page. Hint 1 is then past the
    // end, so a new page is made for a.
    QTest::newRow("lone item on earlier page, hint past the end") << "[a] [b c d e f g h i j k l]" << "a" << "F0" << join << 1
                                                                 << "[b c d e f g h i j k l] [a]" << "";
    // A top-level page holds 28 entries, here 12 letters and x1 to x16. Putting x17 in front
    // pushes x16 over to the next page, which x17 has just left.
    QTest::newRow("side move across a full page") << "[a b c d e f g h i j k l x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 x11 x12 x13 x14 x15 x16] [x17]"
                                                  << "x17" << "a" << prepend << -1
                                                  << "[x17 a b c d e f g h i j k l x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 x11 x12 x13 x14 x15] [x16]" << "";
}

void tst_DndOperation::commit()
{
    QFETCH(QString, before);
    QFETCH(QString, drag);
    QFETCH(QString, drop);
    QFETCH(int, op);
    QFETCH(int, pageHint);
    QFETCH(QString, after);
    QFETCH(QString, categoryOf);

    // Rows with more than the fixture's applications install the rest.
    QList<AppItem *> extra;
    // The word boundaries keep the match to whole names such as "x12", so rows made only of
    // letters install nothing.
    static const QRegularExpression extraName(QStringLiteral("\\bx\\d+\\b"));
    for (auto it = extraName.globalMatch(before); it.hasNext();)
        extra.append(install(*m_apps, it.next().captured()));
    // The guard also runs when a failed check returns early. It is declared before the model, so
    // the model is destroyed first and never sees these removals. Each row number is asked for
    // anew, since a removal shifts the rows after it.
    auto removeExtra = qScopeGuard([&] {
        for (AppItem *item : extra)
            m_apps->removeRow(item->row());
    });

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("item-arrangement.ini"));
    // The file must exist before the model is built, because the model loads its arrangement from
    // it.
    writeArrangement(file, before);
    MultipageProxyModel model(m_apps.get(), file);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Catches a starting arrangement altered at load, which would otherwise look like an effect of
    // the drop.
    QCOMPARE(arrangement(model), before);

    // Every write recreates the file, so its absence shows that nothing was written.
    QVERIFY(QFile::remove(file));
    // Created after loading, so that only signals from the drop are counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QString dropId = drop == QLatin1String("F0") ? QStringLiteral("internal/folders/0") : longId(drop);
    model.commitDndOperation(longId(drag), dropId, MultipageProxyModel::DndOperation(op), pageHint);
    // The write waits for the event loop, so the file can be checked only after this.
    settle();

    if (after.isEmpty()) {
        QCOMPARE(arrangement(model), before);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(changed.count(), 0);
        return;
    }
    QCOMPARE(arrangement(model), after);
    QCOMPARE(readArrangement(file), sortedFolders(after));
    // One signal has to cover every row, from the first application to the last folder, since a
    // single move can shift the place of many icons. The roles are compared as a list, so their
    // order counts too.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(model.rowCount() - 1, 0));
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(),
             QList<int>({ MultipageProxyModel::PageRole, MultipageProxyModel::IndexInPageRole,
                          MultipageProxyModel::FolderIdNumberRole, MultipageProxyModel::IconsNameRole }));

    // One folder row per folder, in order, each answering its place on the top level.
    QCOMPARE(model.rowCount(), m_apps->rowCount() + model.folderIds().size());
    for (int i = 0; i < model.folderIds().size(); ++i) {
        const QModelIndex row = model.index(m_apps->rowCount() + i, 0);
        const QString id = model.folderIds().at(i);
        QCOMPARE(row.data(AppItem::DesktopIdRole).toString(), id);
        const auto [page, index] = model.folderPage(0)->findItem(id);
        QCOMPARE(row.data(MultipageProxyModel::PageRole).toInt(), page);
        QCOMPARE(row.data(MultipageProxyModel::IndexInPageRole).toInt(), index);
    }

    if (!categoryOf.isEmpty()) {
        // A new folder is the last in order even when its number is not the highest, as with
        // folder 2 after 3.
        const QString newFolder = model.folderIds().constLast();
        const AppItem *target = m_apps->itemFromDesktopId(longId(categoryOf));
        // what the fixture's entries of the targets say: "Network;WebBrowser;", "Office;", "Development;IDE;"
        static const QHash<QString, AppItem::KYXCategories> categories = {
            { QStringLiteral("a"), AppItem::Internet },
            { QStringLiteral("b"), AppItem::Office },
            { QStringLiteral("c"), AppItem::Development },
        };
        // value() would return a default category for a missing key, so a new target without an
        // entry must fail here.
        QVERIFY(categories.contains(categoryOf));
        const QString name = QStringLiteral("internal/category/%1").arg(int(categories.value(categoryOf)));
        QCOMPARE(model.folderPage(newFolder.mid(17).toInt())->name(), name);
        QCOMPARE(model.index(model.rowCount() - 1, 0).data(Qt::DisplayRole).toString(), name);
        const AppItem *dragged = m_apps->itemFromDesktopId(longId(drag));
        // The icon names follow the order inside the folder, dragged application first and target
        // second.
        QCOMPARE(model.index(model.rowCount() - 1, 0).data(MultipageProxyModel::IconsNameRole).toStringList(),
                 QStringList({ dragged->iconName(), target->iconName() }));
    }
}

ARRANGEMENT_TEST_MAIN(tst_DndOperation)
#include "tst_dndoperation.moc"
