/*
 * Checks that the feedback shown during a drag and the drop that follows agree, and that the hover
 * state tracks the cell under the pointer. Every data row writes the same fixture arrangement to a
 * fresh temporary file, builds a model and a helper on it, asks the helper for feedback, then
 * commits the same drag to the model and inspects the pages. One applications model is shared by
 * all rows, since the drops are committed to the arrangement model built on top of it.
 */
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "arrangementfixture.h"
#include "fullscreendrophelper.h"

using namespace Fixture;

// What the fullscreen frame shows while a drag is held over a cell, checked
// against what the drop then really does to the arrangement.
class tst_DropFeedback : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void matchesOperation_data();
    void matchesOperation();
    void hoverFollowsCells();

private:
    // Handed as a plain pointer to the models under test, which are locals of the test functions
    // and so are gone before it.
    std::unique_ptr<AppsModel> m_apps;
};

namespace {
// Top-level pages come first in brackets, then the pages of each folder after its number. Folder 1
// stands last on page 0 and holds f and g on its first page and h on its second.
const char *const fixture = "[a b c d F1] [e F2 j k l] | 1: [f g] [h] | 2: [i]";

// The page set holding id, read front to back.
QStringList flattened(const MultipageProxyModel &model, const QString &id)
{
    // A negative folder leaves set null, so an id that was not found gives an empty list.
    const int folder = std::get<0>(model.findItem(id));
    QStringList ids;
    const ItemsPage *set = folder >= 0 ? model.folderPage(folder) : nullptr;
    for (int p = 0; set && p < set->pageCount(); ++p)
        ids += set->items(p);
    return ids;
}
}

void tst_DropFeedback::initTestCase()
{
    m_apps = std::make_unique<AppsModel>();
    QCOMPARE(m_apps->rowCount(), int(applications().size()));
}

void tst_DropFeedback::matchesOperation_data()
{
    QTest::addColumn<QString>("drag");
    QTest::addColumn<QString>("drop");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("feedback");

    const int prepend = MultipageProxyModel::DndPrepend, join = MultipageProxyModel::DndJoin,
              append = MultipageProxyModel::DndAppend;
    const int none = FullscreenDropHelper::NoFeedback, makes = FullscreenDropHelper::MakesFolder,
              joins = FullscreenDropHelper::JoinsFolder, before = FullscreenDropHelper::InsertsBefore,
              after = FullscreenDropHelper::InsertsAfter;

    // The side asked for does not decide the result. Going forwards on one page, a leaves index 0
    // and goes in at c's old index 2, which gives b c a d F1: after c, although the drop says
    // prepend.
    QTest::newRow("forwards on one page lands after") << "a" << "c" << prepend << after;
    QTest::newRow("forwards onto the last entry") << "c" << "F1" << append << after;
    QTest::newRow("backwards on one page lands before") << "d" << "b" << append << before;
    QTest::newRow("from a later page lands before") << "e" << "b" << prepend << before;
    // On the other page j stands at index 2, and taking a out shifts nothing there, so a lands in
    // front of it.
    QTest::newRow("to a later page lands before") << "a" << "j" << append << before;
    QTest::newRow("folder to the side of an icon") << "F1" << "b" << prepend << before;
    QTest::newRow("within a folder, forwards") << "f" << "g" << prepend << after;
    QTest::newRow("within a folder, from its later page") << "h" << "f" << append << before;
    QTest::newRow("out of a folder to the side of a top icon") << "f" << "a" << prepend << before;
    QTest::newRow("application onto application") << "a" << "c" << join << makes;
    QTest::newRow("folder application onto top application") << "f" << "b" << join << makes;
    QTest::newRow("application onto folder") << "a" << "F2" << join << joins;
    QTest::newRow("folder application onto another folder") << "h" << "F2" << join << joins;
    QTest::newRow("folder onto application") << "F1" << "a" << join << none;
    QTest::newRow("folder onto folder") << "F1" << "F2" << join << none;
    QTest::newRow("centre of an icon inside a folder") << "g" << "f" << join << none;
    QTest::newRow("folder beside an icon inside a folder") << "F2" << "f" << prepend << none;
    QTest::newRow("onto itself") << "a" << "a" << join << none;
    QTest::newRow("side of itself") << "a" << "a" << append << none;
    QTest::newRow("dragged id on no page") << "gone" << "a" << join << none;
    QTest::newRow("side of an id on no page") << "a" << "gone" << prepend << none;
    QTest::newRow("centre of an unknown folder") << "a" << "F9" << join << none;
    QTest::newRow("unknown kind of drop") << "a" << "c" << 2 << none;
}

void tst_DropFeedback::matchesOperation()
{
    QFETCH(QString, drag);
    QFETCH(QString, drop);
    QFETCH(int, op);
    QFETCH(int, feedback);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("item-arrangement.ini"));
    writeArrangement(file, QString::fromLatin1(fixture));
    MultipageProxyModel model(m_apps.get(), file);
    FullscreenDropHelper helper;
    helper.setModel(&model);
    const QString dragId = longId(drag), dropId = longId(drop);

    QCOMPARE(helper.dropFeedback(dragId, dropId, op), feedback);

    // the drop does what was shown
    const QString before = arrangement(model);
    // Read before the drop, since joining moves the target into the new folder.
    const auto [dropFolder, dropPage, dropIndex] = model.findItem(dropId);
    Q_UNUSED(dropFolder)
    model.commitDndOperation(dragId, dropId, MultipageProxyModel::DndOperation(op));
    const QStringList set = flattened(model, dropId);
    switch (feedback) {
    case FullscreenDropHelper::NoFeedback:
        QCOMPARE(arrangement(model), before);
        break;
    case FullscreenDropHelper::MakesFolder: {
        // a new folder of the two where the target was
        const int folder = std::get<0>(model.findItem(dropId));
        // Folders 1 and 2 exist in the fixture, so a new one has a higher number.
        QVERIFY2(folder > 2, qPrintable(arrangement(model)));
        QCOMPARE(model.folderPage(folder)->items(0), QStringList({ dragId, dropId }));
        const auto [top, page, index] = model.findItem(QStringLiteral("internal/folders/%1").arg(folder));
        QCOMPARE(top, 0);
        QCOMPARE(page, dropPage);
        // Dragging a from index 0 onto c at index 2 of the same page closes the gap in front, so
        // the folder stands at index 1; f dragged out of a folder onto b leaves it at b's index.
        QVERIFY(qAbs(index - dropIndex) <= 1);
        break;
    }
    case FullscreenDropHelper::JoinsFolder: {
        // The prefix internal/folders/ has 17 characters, so the rest is the folder number.
        const ItemsPage *folder = model.folderPage(dropId.mid(17).toInt());
        QCOMPARE(folder->items(folder->pageCount() - 1).constLast(), dragId);
        break;
    }
    case FullscreenDropHelper::InsertsBefore:
        QCOMPARE(set.indexOf(dragId), set.indexOf(dropId) - 1);
        break;
    case FullscreenDropHelper::InsertsAfter:
        QCOMPARE(set.indexOf(dragId), set.indexOf(dropId) + 1);
        break;
    }
}

void tst_DropFeedback::hoverFollowsCells()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("item-arrangement.ini"));
    writeArrangement(file, QString::fromLatin1(fixture));
    MultipageProxyModel model(m_apps.get(), file);
    FullscreenDropHelper helper;
    helper.setModel(&model);
    QSignalSpy changed(&helper, &FullscreenDropHelper::hoverChanged);
    const QString a = longId(QStringLiteral("a")), b = longId(QStringLiteral("b")), c = longId(QStringLiteral("c"));

    // the middle half of c, then its left quarter
    helper.dragOverCell(a, c, 50, 100);
    QCOMPARE(helper.hoverTargetId(), c);
    QCOMPARE(helper.hoverFeedback(), int(FullscreenDropHelper::MakesFolder));
    helper.dragOverCell(a, c, 60, 100);
    QCOMPARE(changed.count(), 1);
    helper.dragOverCell(a, c, 10, 100);
    // At 10 of 100 the drop is a prepend, yet a comes from earlier on the page and lands after c.
    QCOMPARE(helper.hoverFeedback(), int(FullscreenDropHelper::InsertsAfter));
    // b entered before c reports its exit: b keeps the feedback
    helper.dragOverCell(a, b, 90, 100);
    helper.dragLeftCell(c);
    QCOMPARE(helper.hoverTargetId(), b);
    helper.dragLeftCell(b);
    QCOMPARE(helper.hoverTargetId(), QString());
    QCOMPARE(helper.hoverFeedback(), int(FullscreenDropHelper::NoFeedback));
    // over its own cell nothing would happen, so nothing shows
    helper.dragOverCell(a, a, 50, 100);
    QCOMPARE(helper.hoverTargetId(), QString());
    helper.dragOverCell(a, c, 50, 100);
    helper.clearHover();
    QCOMPARE(helper.hoverTargetId(), QString());
    // The six changes are c making a folder, c inserting, b, b left, c again and the clearing. The
    // repeat over c at 60, the late exit of c and the drag over a itself add none.
    QCOMPARE(changed.count(), 6);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the declaration.
ARRANGEMENT_TEST_MAIN(tst_DropFeedback)
#include "tst_dropfeedback.moc"
