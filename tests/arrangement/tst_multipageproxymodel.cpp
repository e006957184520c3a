/*
 * Drives MultipageProxyModel against a real settings file in a temporary directory. A typical test
 * writes an arrangement in the bracket notation, builds the model from it, installs, uninstalls or
 * drags applications, calls settle() to let queued work run, and compares the pages in memory, the
 * file and the roles of the rows. Catalogue changes reach the arrangement only with that queued
 * work, whereas a drag shows in memory at once and only its write is queued. Damaged files are
 * expected to load as far as they can and to be kept as a .bak copy.
 */
#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "arrangementfixture.h"
#include "../common/logrecorder.h"
#include "multipagesortfilterproxymodel.h"

using namespace Fixture;

class tst_MultipageProxyModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartWritesPagesOf28();
    void fileIsQtIniText();
    void load_data();
    void load();
    void reconciliation_data();
    void reconciliation();
    void rolesOfRows();
    void folderNumbersAreReused();
    void newFolderFromDamagedFile_data();
    void newFolderFromDamagedFile();
    void updateFolderName();
    void modelTesterWhileAppsAndFoldersChange();
    void badInput_data();
    void badInput();
    void backupKeepsEveryUnreadableFile();
    void queuedWriteIsNeverLost();
    void floodOfUnreadableValues_data();
    void floodOfUnreadableValues();
    void refreshFromDesktopEntries();
    void instanceUsesTheConfigurationDirectory();

private:
    // Reads whatever m_file holds at that moment, so a second call in a test plays the next start
    // of the program.
    std::unique_ptr<MultipageProxyModel> makeModel() { return std::make_unique<MultipageProxyModel>(m_apps.get(), m_file); }
    // The installed applications that text does not mention, in AppsModel order.
    QString rest(const QString &text) const;
    // "*" stands for rest(reference), by default rest(text).
    QString expand(const QString &text, const QString &reference = QString()) const;
    QByteArray fileBytes() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppsModel> m_apps;
    QString m_file;
};

// Takes every word of the text as an id and leaves out the applications it names. For "[a F1 b]
// [*] | 1: [c d] [e]" that leaves out a to e; words such as F1 or the group number 1 turn into ids
// that match no installed application and do no harm.
QString tst_MultipageProxyModel::rest(const QString &text) const
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9_.-]+"));
    QSet<QString> mentioned;
    for (auto it = word.globalMatch(text); it.hasNext();)
        mentioned.insert(longId(it.next().captured()));
    QStringList ids;
    for (const QString &id : desktopIds(*m_apps)) {
        if (!mentioned.contains(id))
            ids.append(shortId(id));
    }
    return ids.join(QLatin1Char(' '));
}

// Works with the applications installed at the time of the call. The reference matters when the
// expected text no longer names an application: for the change "-a" the text "[b *]" alone would
// put a into the rest, while the reference "[a b *]" keeps it out.
QString tst_MultipageProxyModel::expand(const QString &text, const QString &reference) const
{
    if (!text.contains(QLatin1Char('*')))
        return text;
    QString result = text;
    result.replace(QLatin1Char('*'), rest(reference.isNull() ? text : reference));
    // With nothing left for the star, "[a *]" becomes "[a ]", and the space has to go to match the
    // usual notation.
    return result.replace(QStringLiteral(" ]"), QStringLiteral("]")).replace(QStringLiteral("[ "), QStringLiteral("["));
}

QByteArray tst_MultipageProxyModel::fileBytes() const
{
    QFile file(m_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs before each data row too, so every row starts with its own directory and no file yet.
void tst_MultipageProxyModel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath(QStringLiteral("item-arrangement.ini"));
    m_apps = std::make_unique<AppsModel>();
    QCOMPARE(m_apps->rowCount(), int(applications().size()));
}

// The models hold a plain pointer to m_apps; they are locals of the tests and have been destroyed
// by now.
void tst_MultipageProxyModel::cleanup()
{
    m_apps.reset();
    m_dir.reset();
}

void tst_MultipageProxyModel::firstStartWritesPagesOf28()
{
    // Installed before the model exists, so these belong to the first fill rather than to later
    // changes: 12 and 20 make 32 applications, on pages of 28 and 4.
    for (int i = 1; i <= 20; ++i)
        install(*m_apps, QStringLiteral("x%1").arg(i));
    const QStringList ids = desktopIds(*m_apps);
    QCOMPARE(ids.size(), 32);

    auto model = makeModel();
    QCOMPARE(model->pageCount(), 2);
    QCOMPARE(model->folderPage(0)->items(0), ids.mid(0, 28));
    QCOMPARE(model->folderPage(0)->items(1), ids.mid(28));
    QVERIFY(model->folderIds().isEmpty());
    QCOMPARE(model->rowCount(), 32);

    settle();
    // QSettings writes the slashes inside a key as backslashes, and the ids of a page as one
    // comma-separated list.
    const QByteArray expected = "[fullscreen]\ntoplevel\\pageCount=2\ntoplevel\\pageItems\\0="
        + ids.mid(0, 28).join(QLatin1String(", ")).toUtf8() + "\ntoplevel\\pageItems\\1="
        + ids.mid(28).join(QLatin1String(", ")).toUtf8() + "\n";
    QCOMPARE(fileBytes(), expected);
    QVERIFY(!QFileInfo::exists(m_file + QStringLiteral(".bak")));
}

void tst_MultipageProxyModel::fileIsQtIniText()
{
    // A folder left empty by an uninstall, a name with a comma, an empty page.
    writeArrangement(m_file, expand(QStringLiteral("[F2 a F1] [*] | 1: [b c] [d] | 2: [e]")));
    {
        // The inner scope destroys this object, which writes the name to disk before the model
        // reads the file.
        QSettings settings(m_file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("fullscreen/1/name"), QStringLiteral("Work, mostly"));
    }
    auto model = makeModel();
    // counted over both of folder 1's pages
    QCOMPARE(model->itemCount(1), 3);
    QVERIFY(uninstall(*m_apps, QStringLiteral("e")));
    settle();
    QCOMPARE(model->itemCount(2), 0);
    // Moving d onto b leaves folder 1's second page empty in place.
    model->commitDndOperation(longId(QStringLiteral("d")), longId(QStringLiteral("b")), MultipageProxyModel::DndPrepend);
    settle();
    const QString reference = QStringLiteral("a b c d e");
    QCOMPARE(arrangement(*model), expand(QStringLiteral("[F2 a F1] [*] | 1: [d b c] [] | 2:"), reference));

    const QString restIds = longIds(rest(QStringLiteral("a b c d e")).split(QLatin1Char(' '))).join(QLatin1String(", "));
    // An empty page is written as @Invalid(), the form QSettings gives an empty string list, and a
    // folder without applications as pageCount=0 without any page key. The comma forces quotes
    // around the name of folder 1.
    const QByteArray expected = "[fullscreen]\n"
        "1\\name=\"Work, mostly\"\n"
        "1\\pageCount=2\n"
        "1\\pageItems\\0=d.desktop, b.desktop, c.desktop\n"
        "1\\pageItems\\1=@Invalid()\n"
        "2\\name=name2\n"
        "2\\pageCount=0\n"
        "toplevel\\pageCount=2\n"
        "toplevel\\pageItems\\0=internal/folders/2, a.desktop, internal/folders/1\n"
        "toplevel\\pageItems\\1=" + restIds.toUtf8() + "\n";
    QCOMPARE(fileBytes(), expected);

    QSettings settings(m_file, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("fullscreen/toplevel/pageCount")).toInt(), 2);
    QCOMPARE(settings.value(QStringLiteral("fullscreen/toplevel/pageItems/0")).toStringList(),
             longIds({ QStringLiteral("F2"), QStringLiteral("a"), QStringLiteral("F1") }));
    QCOMPARE(settings.value(QStringLiteral("fullscreen/1/name")).toString(), QStringLiteral("Work, mostly"));
    QCOMPARE(settings.value(QStringLiteral("fullscreen/1/pageItems/1")).toStringList(), QStringList());
    QVERIFY(!settings.contains(QStringLiteral("fullscreen/toplevel/name")));

    // The empty page does not come back at the next start.
    model.reset();
    auto next = makeModel();
    QCOMPARE(arrangement(*next), expand(QStringLiteral("[F2 a F1] [*] | 1: [d b c] | 2:"), reference));
    QCOMPARE(next->folderPage(1)->name(), QStringLiteral("Work, mostly"));
}

void tst_MultipageProxyModel::load_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("loaded");
    // True where loading had to correct the file itself, which is when the old bytes are kept in a
    // .bak copy; ids of applications that are not installed do not count as damage.
    QTest::addColumn<bool>("repaired");

    QTest::newRow("as written") << "[a F1 b] [*] | 1: [c d] [e]" << "[a F1 b] [*] | 1: [c d] [e]" << false;
    QTest::newRow("missing apps appended to last page") << "[a] [b]" << "[a] [b *]" << false;
    QTest::newRow("unknown ids pruned, empty pages go")
        << "[gone.desktop] [a gone2.desktop F1 *] | 1: [gone3.desktop] [b]" << "[a F1 *] | 1: [b]" << false;
    QTest::newRow("empty page disappears") << "[a] [] [*]" << "[a] [*]" << false;
    // Groups are listed as text, so 10 comes before 2.
    QTest::newRow("folder groups in listing order") << "[F10 F2 *] | 2: [a] | 10: [b]" << "[F10 F2 *] | 10: [b] | 2: [a]" << false;
    // Damaged files: no holes on the top level, no folder out of reach.
    QTest::newRow("folder id without group is dropped") << "[a F7 *]" << "[a *]" << true;
    // F2 has no group and goes; F1 and F3 keep their numbers, so gaps in the numbering are
    // allowed.
    QTest::newRow("hole among real folders") << "[F1 F2] [F3 *] | 1: [a] | 3: [b]" << "[F1] [F3 *] | 1: [a] | 3: [b]" << true;
    // Folder 0 stands for the top level, which cannot be an entry of itself.
    QTest::newRow("other internal ids are dropped") << "[internal/category/3 a internal/folders/0 *]" << "[a *]" << true;
    QTest::newRow("folder group off the top level goes to the end") << "[a *] | 2: [b]" << "[a * F2] | 2: [b]" << true;
    // Folders that no page lists are put back at the end of the last page first; the applications
    // missing from the file follow them.
    QTest::newRow("orphans in listing order, before new apps") << "[a] | 2: [b] | 10: [c]" << "[a F10 F2 *] | 10: [c] | 2: [b]" << true;
}

void tst_MultipageProxyModel::load()
{
    QFETCH(QString, file);
    QFETCH(QString, loaded);
    QFETCH(bool, repaired);
    writeArrangement(m_file, expand(file));
    // Taken before the model starts, since its first write replaces these bytes.
    const QByteArray written = fileBytes();
    auto model = makeModel();
    QCOMPARE(arrangement(*model), expand(loaded));
    settle();
    // What was loaded is what the start wrote back; only a repaired file is kept aside.
    QCOMPARE(readArrangement(m_file), sortedFolders(arrangement(*model)));
    QCOMPARE(QFileInfo::exists(m_file + QStringLiteral(".bak")), repaired);
    if (repaired) {
        QFile copy(m_file + QStringLiteral(".bak"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), written);
    }

    // One row per folder, each on the top-level page that lists it.
    QCOMPARE(model->rowCount(), m_apps->rowCount() + model->folderIds().size());
    for (int i = 0; i < model->folderIds().size(); ++i) {
        // Application rows come first, in the order of m_apps; folder row i stands behind them, in
        // the order of folderIds().
        const QModelIndex row = model->index(m_apps->rowCount() + i, 0);
        QCOMPARE(row.data(AppItem::DesktopIdRole).toString(), model->folderIds().at(i));
        QVERIFY(row.data(MultipageProxyModel::PageRole).toInt() >= 0);
        QCOMPARE(row.data(MultipageProxyModel::PageRole).toInt(), model->folderPage(0)->findItem(model->folderIds().at(i)).first);
    }
}

void tst_MultipageProxyModel::reconciliation_data()
{
    QTest::addColumn<QString>("before");
    // Steps are separated by spaces and followed by a settle() each; commas inside a step join
    // rows that change together. A plus installs and a minus uninstalls.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("after");

    QTest::newRow("install goes to end of last page") << "[a b] [c F1 *] | 1: [d]" << "+x" << "[a b] [c F1 * x] | 1: [d]";
    // Page 0 has room for 27 more entries, yet x and y go to the last page.
    QTest::newRow("install skips earlier room and folders") << "[a] [F1 *] | 1: [b]" << "+x +y" << "[a] [F1 * x y] | 1: [b]";
    QTest::newRow("uninstall from top level") << "[a b *]" << "-a" << "[b *]";
    QTest::newRow("uninstall from folder") << "[F1 *] | 1: [a b]" << "-a" << "[F1 *] | 1: [b]";
    // An uninstall empties folder 1 without removing it, unlike a drag, which dissolves the folder
    // it empties.
    QTest::newRow("folder left empty stays") << "[F1 *] | 1: [a]" << "-a" << "[F1 *] | 1:";
    QTest::newRow("top-level page left empty goes") << "[a] [*]" << "-a" << "[*]";
    QTest::newRow("folder page left empty goes") << "[F1 *] | 1: [a] [b]" << "-a" << "[F1 *] | 1: [b]";
    // Two steps: the first gives up a's place for good, so its return counts as a new
    // installation.
    QTest::newRow("reinstall comes back at the end") << "[a b *]" << "-a +a" << "[b * a]";
    // One catalogue change of several rows, as a refresh makes it.
    QTest::newRow("several rows at once") << "[a F1] [b *] | 1: [c d]" << "-a,-c,+x,+y" << "[F1] [b * x y] | 1: [d]";
    QTest::newRow("every folder application at once") << "[F1 *] | 1: [a b]" << "-a,-b" << "[F1 *] | 1:";
}

void tst_MultipageProxyModel::reconciliation()
{
    QFETCH(QString, before);
    QFETCH(QString, change);
    QFETCH(QString, after);
    writeArrangement(m_file, expand(before));
    auto model = makeModel();
    QCOMPARE(arrangement(*model), expand(before));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Worked out before the changes: the reference does not name x, so once x is installed
    // expand() would put it into the rest and it would stand in the text twice.
    const QString expected = expand(after, before);

    // Lets the write of the start go out first, so that each step below counts one write of its
    // own.
    settle();
    for (const QString &step : change.split(QLatin1Char(' '))) {
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy writes(model->store(), &ArrangementStore::saved);
        for (const QString &row : step.split(QLatin1Char(','))) {
            if (row.startsWith(QLatin1Char('+')))
                install(*m_apps, row.mid(1));
            else
                QVERIFY(uninstall(*m_apps, row.mid(1)));
        }
        // One reconciliation per change, however many rows it has.
        QCOMPARE(changed.count(), 0);
        // Up to here the rows have changed but no new places were announced; the arrangement
        // follows only with the queued work that runs now.
        settle();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(writes.count(), 1);
        // One range covers all rows, folders included, since a single change can shift the place
        // of many entries.
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), model->rowCount() - 1);
        // The icons are among the roles because a folder shows those of its first applications,
        // which an uninstall can change.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(),
                 QList<int>({ MultipageProxyModel::PageRole, MultipageProxyModel::IndexInPageRole,
                              MultipageProxyModel::FolderIdNumberRole, MultipageProxyModel::IconsNameRole }));
    }
    QCOMPARE(arrangement(*model), expected);
    // The file gives its folders in listing order and the model in its own order, so the expected
    // text is sorted before the comparison.
    QCOMPARE(readArrangement(m_file), sortedFolders(expected));

    // Every row answers where it sits.
    for (int row = 0; row < m_apps->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const auto [folder, page, position] = model->findItem(index.data(AppItem::DesktopIdRole).toString());
        QVERIFY(page >= 0);
        QCOMPARE(index.data(MultipageProxyModel::FolderIdNumberRole).toInt(), folder);
        QCOMPARE(index.data(MultipageProxyModel::PageRole).toInt(), page);
        QCOMPARE(index.data(MultipageProxyModel::IndexInPageRole).toInt(), position);
        // Checks the way back as well: the page has that very id at the index the row reports.
        QCOMPARE(model->folderPage(folder)->items(page).at(position), index.data(AppItem::DesktopIdRole).toString());
    }
}

void tst_MultipageProxyModel::rolesOfRows()
{
    writeArrangement(m_file, expand(QStringLiteral("[a F1] [F2 *] | 1: [b c d e f g] | 2: [gone.desktop other.desktop]")));
    auto model = makeModel();
    // Unknown ids are pruned, so folder 2 keeps no applications at all.
    QCOMPARE(arrangement(*model), expand(QStringLiteral("[a F1] [F2 *] | 1: [b c d e f g] | 2:")));
    QCOMPARE(model->rowCount(), m_apps->rowCount() + 2);
    QCOMPARE(model->pageCount(), 2);
    QCOMPARE(model->pageCount(1), 1);
    QCOMPARE(model->pageCount(2), 0);
    QCOMPARE(model->pageCount(5), 0);
    // what a folder tells a screen reader it holds
    QCOMPARE(model->itemCount(1), 6);
    QCOMPARE(model->itemCount(2), 0);
    QCOMPARE(model->itemCount(5), 0);

    const QHash<int, QByteArray> names = model->roleNames();
    QCOMPARE(names.value(MultipageProxyModel::IconsNameRole), QByteArray("folderIcons"));
    QCOMPARE(names.value(AppItem::DesktopIdRole), QByteArray("desktopId"));
    QCOMPARE(names.value(AppsModel::TransliteratedRole), QByteArray("transliterated"));
    // PageRole can be read through data() but has no name, so QML delegates cannot bind to it.
    QVERIFY(!names.contains(MultipageProxyModel::PageRole));

    // As the second entry of folder 1, c reports a page and index counted within that folder, not
    // on the top level.
    const QModelIndex app = model->index(m_apps->itemFromDesktopId(longId(QStringLiteral("c")))->row(), 0);
    QCOMPARE(app.data(Qt::DisplayRole).toString(), QStringLiteral("c"));
    QCOMPARE(app.data(MultipageProxyModel::FolderIdNumberRole).toInt(), 1);
    QCOMPARE(app.data(MultipageProxyModel::PageRole).toInt(), 0);
    QCOMPARE(app.data(MultipageProxyModel::IndexInPageRole).toInt(), 1);
    QVERIFY(!app.data(MultipageProxyModel::IconsNameRole).isValid());

    const QModelIndex folder1 = model->index(m_apps->rowCount(), 0);
    QCOMPARE(folder1.data(AppItem::DesktopIdRole).toString(), QStringLiteral("internal/folders/1"));
    QCOMPARE(folder1.data(Qt::DisplayRole).toString(), QStringLiteral("name1"));
    // Only the first four of the six applications give an icon.
    QCOMPARE(folder1.data(MultipageProxyModel::IconsNameRole).toStringList(),
             QStringList({ QStringLiteral("icon-b"), QStringLiteral("icon-c"), QStringLiteral("icon-d"), QStringLiteral("icon-e") }));
    QCOMPARE(folder1.data(MultipageProxyModel::FolderIdNumberRole).toInt(), 0);
    QCOMPARE(folder1.data(MultipageProxyModel::PageRole).toInt(), 0);
    QCOMPARE(folder1.data(MultipageProxyModel::IndexInPageRole).toInt(), 1);

    const QModelIndex folder2 = model->index(m_apps->rowCount() + 1, 0);
    QCOMPARE(folder2.data(MultipageProxyModel::IconsNameRole).toStringList(), QStringList());
    // An empty list that is still valid marks a folder without icons; for an application the role
    // is invalid.
    QVERIFY(folder2.data(MultipageProxyModel::IconsNameRole).isValid());
    QCOMPARE(folder2.data(MultipageProxyModel::PageRole).toInt(), 1);
    QCOMPARE(folder2.data(MultipageProxyModel::IndexInPageRole).toInt(), 0);
    QVERIFY(!folder2.data(AppItem::CategoryRole).isValid());

    QSignalSpy pages(model.get(), &MultipageProxyModel::topLevelPageCountChanged);
    // As a target, internal/folders/0 means the top level. There are two pages, so page 5 is
    // beyond the end and a gets a new third page; F1 stays behind on page 0, which therefore does
    // not vanish.
    model->commitDndOperation(longId(QStringLiteral("a")), QStringLiteral("internal/folders/0"), MultipageProxyModel::DndJoin, 5);
    QCOMPARE(model->pageCount(), 3);
    QCOMPARE(pages.count(), 1);
}

void tst_MultipageProxyModel::folderNumbersAreReused()
{
    writeArrangement(m_file, expand(QStringLiteral("[F1 F3 c d *] | 1: [a] | 3: [b]")));
    auto model = makeModel();
    // The lowest number not in use, here the gap between 1 and 3.
    QCOMPARE(model->nextFolderId(), QStringLiteral("internal/folders/2"));
    model->commitDndOperation(longId(QStringLiteral("c")), longId(QStringLiteral("d")), MultipageProxyModel::DndJoin);
    // The new folder comes after the loaded ones in the model's order, although its number lies
    // between theirs.
    QCOMPARE(arrangement(*model), expand(QStringLiteral("[F1 F3 F2 *] | 1: [a] | 3: [b] | 2: [c d]"), QStringLiteral("a b c d")));
    QCOMPARE(model->nextFolderId(), QStringLiteral("internal/folders/4"));
    // Dissolving folder 1 frees its number again.
    model->commitDndOperation(longId(QStringLiteral("a")), QStringLiteral("internal/folders/0"), MultipageProxyModel::DndJoin);
    QCOMPARE(model->nextFolderId(), QStringLiteral("internal/folders/1"));
    // The drag took out a, the only application in folder 1, so the folder is gone and not merely
    // empty.
    QCOMPARE(model->folderPage(1), nullptr);
}

void tst_MultipageProxyModel::newFolderFromDamagedFile_data()
{
    // A hand-edited or damaged file, then one application dropped on another.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("drag");
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("after");

    // F1 is dropped at loading, so its number is free and the new folder gets it.
    QTest::newRow("top level lists a folder without group") << "[a F1 b c *]" << "b" << "c" << "[a F1 *] | 1: [b c]";
    QTest::newRow("hole next to a real folder") << "[F1 F2 b c *] | 1: [a]" << "b" << "c" << "[F1 F2 *] | 1: [a] | 2: [b c]";
    // The nested F2 has no group and is dropped at loading, which frees number 2 for the new
    // folder.
    QTest::newRow("folder id left inside a folder") << "[F1 b c *] | 1: [a F2]" << "b" << "c" << "[F1 F2 *] | 1: [a] | 2: [b c]";
    // Folder 1 is put back at the end of the page, so its number is taken and the new folder gets
    // 2.
    QTest::newRow("orphan folder keeps its number") << "[b c *] | 1: [a]" << "b" << "c" << "[F2 * F1] | 1: [a] | 2: [b c]";
}

void tst_MultipageProxyModel::newFolderFromDamagedFile()
{
    QFETCH(QString, file);
    QFETCH(QString, drag);
    QFETCH(QString, drop);
    QFETCH(QString, after);
    writeArrangement(m_file, expand(file));
    auto model = makeModel();
    model->commitDndOperation(longId(drag), longId(drop), MultipageProxyModel::DndJoin);
    const QString expected = expand(after, file);
    QCOMPARE(arrangement(*model), expected);

    // Each folder id stands once on the top level, with its own row on its page.
    const ItemsPage *top = model->folderPage(0);
    QStringList listed;
    for (int page = 0; page < top->pageCount(); ++page) {
        for (const QString &id : top->items(page)) {
            if (id.startsWith(QLatin1String("internal/")))
                listed.append(id);
        }
    }
    QStringList folders = model->folderIds();
    // Both lists are sorted because their orders differ; an id listed twice would still make them
    // unequal.
    listed.sort();
    folders.sort();
    QCOMPARE(listed, folders);
    for (int i = 0; i < model->folderIds().size(); ++i)
        QVERIFY(model->index(m_apps->rowCount() + i, 0).data(MultipageProxyModel::PageRole).toInt() >= 0);

    model.reset();
    auto next = makeModel();
    QCOMPARE(arrangement(*next), expected);
    // The first start already wrote a repaired file; a second damaged load would have made another
    // copy.
    QVERIFY(!QFileInfo::exists(m_file + QStringLiteral(".bak.2")));

    // Nor does a number that some page still lists come out of nextFolderId.
    const QString taken = next->nextFolderId();
    // Puts the bare id on a page without making a folder, so that only a look at the pages can
    // tell that it is taken.
    next->folderPage(0)->appendItem(taken);
    QVERIFY(next->nextFolderId() != taken);
}

void tst_MultipageProxyModel::updateFolderName()
{
    // Numbers 1 and 10 share their first digit, so a rename that hit the wrong group would show in
    // the name of folder 10.
    writeArrangement(m_file, expand(QStringLiteral("[F1 F10 *] | 1: [a] | 10: [b]")));
    auto model = makeModel();
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy named(model->folderPage(1), &ItemsPage::nameChanged);

    model->updateFolderName(1, QStringLiteral("Games"));
    settle();
    QCOMPARE(named.count(), 1);
    QCOMPARE(changed.count(), 1);
    const QModelIndex row = changed.at(0).at(0).toModelIndex();
    QCOMPARE(changed.at(0).at(1).toModelIndex(), row);
    QCOMPARE(row.data(AppItem::DesktopIdRole).toString(), QStringLiteral("internal/folders/1"));
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("Games"));
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>({ Qt::DisplayRole }));
    QCOMPARE(QSettings(m_file, QSettings::IniFormat).value(QStringLiteral("fullscreen/1/name")).toString(), QStringLiteral("Games"));
    QCOMPARE(QSettings(m_file, QSettings::IniFormat).value(QStringLiteral("fullscreen/10/name")).toString(), QStringLiteral("name10"));

    // No folder, the top level, or the same name again: nothing is written.
    QVERIFY(QFile::remove(m_file));
    changed.clear();
    model->updateFolderName(7, QStringLiteral("x"));
    model->updateFolderName(0, QStringLiteral("x"));
    QCOMPARE(changed.count(), 0);
    model->updateFolderName(1, QStringLiteral("Games"));
    settle();
    // The file was removed above, so any write since then would have brought it back.
    QVERIFY(!QFileInfo::exists(m_file));
    QCOMPARE(model->folderPage(0)->name(), QString());
}

void tst_MultipageProxyModel::modelTesterWhileAppsAndFoldersChange()
{
    auto model = makeModel();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<MultipageSortFilterProxyModel *> filters;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> filterTesters;
    // Pages 0 and 1 of the top level and the first page of folders 1 and 2. Only the first of them
    // exists at this point; the other filters fill up as the pages and folders appear.
    for (const auto &[folder, page] : { std::pair { 0, 0 }, std::pair { 0, 1 }, std::pair { 1, 0 }, std::pair { 2, 0 } }) {
        // Owned by the model. The filter testers are declared after the model, so they go before
        // the filters they watch.
        auto *filter = new MultipageSortFilterProxyModel(model.get());
        filter->setFolderId(folder);
        filter->setPageId(page);
        filter->setSourceModel(model.get());
        filters.append(filter);
        filterTesters.push_back(std::make_unique<QAbstractItemModelTester>(filter, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    const QString a = longId(QStringLiteral("a")), b = longId(QStringLiteral("b")), c = longId(QStringLiteral("c"));

    // The first folder adds the folder rows to the model.
    model->commitDndOperation(a, b, MultipageProxyModel::DndJoin);
    QCOMPARE(model->rowCount(), m_apps->rowCount() + 1);
    QCOMPARE(filters.at(2)->rowCount(), 2);
    model->commitDndOperation(c, QStringLiteral("internal/folders/1"), MultipageProxyModel::DndJoin);
    QCOMPARE(filters.at(2)->rowCount(), 3);
    for (int i = 1; i <= 20; ++i)
        install(*m_apps, QStringLiteral("x%1").arg(i));
    settle();
    QCOMPARE(model->pageCount(), 2);
    // 32 applications, less 3 in folder 1, plus the folder's own row make 30 top-level entries; 28
    // fill page 0 and 2 are left for page 1.
    QCOMPARE(filters.at(1)->rowCount(), m_apps->rowCount() - 3 + 1 - 28);
    QVERIFY(uninstall(*m_apps, QStringLiteral("b")));
    settle();
    QCOMPARE(filters.at(2)->rowCount(), 2);
    model->commitDndOperation(longId(QStringLiteral("x1")), longId(QStringLiteral("x2")), MultipageProxyModel::DndJoin);
    QCOMPARE(model->folderIds().size(), 2);
    QCOMPARE(filters.at(3)->rowCount(), 2);
    // Dissolve folder 1 by dragging its applications out, then folder 2 by uninstalling and dragging.
    model->commitDndOperation(a, QStringLiteral("internal/folders/0"), MultipageProxyModel::DndJoin, 0);
    // By now c is alone in folder 1, because b was uninstalled and a dragged out, so this drag
    // dissolves the folder.
    model->commitDndOperation(c, longId(QStringLiteral("d")), MultipageProxyModel::DndPrepend);
    QCOMPARE(model->folderIds(), QStringList({ QStringLiteral("internal/folders/2") }));
    QCOMPARE(filters.at(2)->rowCount(), 0);
    // No settle() follows, so the next drag comes before the queued work for x1 has been waited
    // for, and folder 2 has to go all the same.
    QVERIFY(uninstall(*m_apps, QStringLiteral("x1")));
    model->commitDndOperation(longId(QStringLiteral("x2")), longId(QStringLiteral("e")), MultipageProxyModel::DndAppend);
    QVERIFY(model->folderIds().isEmpty());
    QCOMPARE(model->rowCount(), m_apps->rowCount());
    // No folders are left, so the filters have to add up to the 30 applications still installed.
    int shown = 0;
    for (MultipageSortFilterProxyModel *filter : filters)
        shown += filter->rowCount();
    QCOMPARE(shown, m_apps->rowCount());
    // Leaves 11 applications, and the second page goes once it is empty.
    for (int i = 2; i <= 20; ++i)
        QVERIFY(uninstall(*m_apps, QStringLiteral("x%1").arg(i)));
    settle();
    QCOMPARE(model->pageCount(), 1);
    QCOMPARE(filters.at(1)->rowCount(), 0);
}

void tst_MultipageProxyModel::badInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("loaded"); // empty: only reachability is checked
    QTest::addColumn<bool>("backup");

    const QByteArray head = "[fullscreen]\n";
    QTest::newRow("clean") << head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\0=b.desktop, a.desktop\n" << "[b a *]" << false;
    // The count is far beyond the pages there are; the one page that exists is read all the same.
    QTest::newRow("huge pageCount") << head + "toplevel\\pageCount=2147483647\ntoplevel\\pageItems\\0=b.desktop, a.desktop\n" << "[b a *]" << true;
    // Here and in the next two rows the count is no usable number, so the listed page is not read
    // either: b is not put first but takes its place among the rest.
    QTest::newRow("pageCount beyond int") << head + "toplevel\\pageCount=99999999999999999999\ntoplevel\\pageItems\\0=b.desktop\n" << "[*]" << true;
    QTest::newRow("negative pageCount") << head + "toplevel\\pageCount=-3\ntoplevel\\pageItems\\0=b.desktop\n" << "[*]" << true;
    QTest::newRow("non-numeric pageCount") << head + "toplevel\\pageCount=two\ntoplevel\\pageItems\\0=b.desktop\n" << "[*]" << true;
    // Page 1 lists a but lies outside the count, so a is treated as missing and appended with the
    // rest.
    QTest::newRow("page key beyond pageCount") << head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\0=b.desktop\ntoplevel\\pageItems\\1=a.desktop\n" << "[b *]" << true;
    QTest::newRow("non-numeric page key") << head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\x=b.desktop\n" << "[*]" << true;
    QTest::newRow("non-numeric group") << head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\0=internal/folders/1, c.desktop\n"
        "abc\\name=x\nabc\\pageCount=1\nabc\\pageItems\\0=a.desktop\n1\\pageCount=1\n1\\pageItems\\0=b.desktop\n" << "[F1 c *] | 1: [b]" << true;
    // 0 is the number of the top level and 01 is not the plain form of 1, so neither group is
    // taken as a folder.
    QTest::newRow("group 0 and 01") << head + "0\\pageCount=1\n0\\pageItems\\0=a.desktop\n01\\pageCount=1\n01\\pageItems\\0=b.desktop\n" << "[*]" << true;
    // The first mention wins, and the top level goes before the folders: a stays on page 0 and is
    // dropped from folder 1, which keeps one c.
    QTest::newRow("same id twice") << head + "toplevel\\pageCount=2\ntoplevel\\pageItems\\0=a.desktop, b.desktop, a.desktop\n"
        "toplevel\\pageItems\\1=internal/folders/1, b.desktop, internal/folders/1\n1\\pageCount=1\n1\\pageItems\\0=a.desktop, c.desktop, c.desktop\n"
        << "[a b] [F1 *] | 1: [c]" << true;
    // A folder cannot lie in a folder: 2 moves to the top level behind F1, and the mention of 1
    // inside itself is dropped.
    QTest::newRow("folder id inside a folder") << head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\0=internal/folders/1\n"
        "1\\pageCount=1\n1\\pageItems\\0=a.desktop, internal/folders/2, internal/folders/1\n2\\pageCount=1\n2\\pageItems\\0=b.desktop\n"
        << "[F1 F2 *] | 1: [a] | 2: [b]" << true;
    QTest::newRow("typed value") << head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\0=@Rect(1 2 3 4)\n" << "[*]" << true;
    // Reads as an empty page.
    QTest::newRow("stream claiming a huge list") << head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\0=@Variant(\\0\\0\\0\\xb\\xff\\xff\\xff\\xf0)\n" << "[*]" << false;
    // A key outside the group counts as damage as well, so the old bytes are kept although the
    // arrangement itself loads.
    QTest::newRow("keys outside fullscreen") << "[General]\nfoo=1\n" + head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\0=b.desktop\n" << "[b *]" << true;
    QTest::newRow("empty file") << QByteArray() << "[*]" << false;
    QTest::newRow("not text") << QByteArray(4096, '\0') << "[*]" << true;

    QByteArray junk(4 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &ch : junk)
        ch = char(random.bounded(256));
    QTest::newRow("megabytes of junk") << junk << QString() << true;
    QByteArray junkLines = head;
    // The same few keys come back thousands of times with other values, and the folders get a
    // count but no page lists.
    for (int i = 0; junkLines.size() < 4 * 1024 * 1024; ++i)
        junkLines += QByteArray::number(i % 7) + "\\pageCount=" + QByteArray::number(i) + "\n" + "toplevel\\pageItems\\" + QByteArray::number(i % 3)
            + "=internal/folders/" + QByteArray::number(i % 5) + ", a.desktop, =,\\[]\n";
    QTest::newRow("megabytes of plausible lines") << junkLines << QString() << true;
    QByteArray hugeList = head + "toplevel\\pageCount=1\ntoplevel\\pageItems\\0=";
    for (int i = 0; i < 200000; ++i)
        hugeList += "x" + QByteArray::number(i) + ".desktop, ";
    // Unknown ids are pruned without counting as damage, so no copy is expected even for 200000 of
    // them.
    QTest::newRow("one page listing 200000 ids") << hugeList + "a.desktop\n" << QString() << false;
}

void tst_MultipageProxyModel::badInput()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, loaded);
    QFETCH(bool, backup);
    {
        // The scope closes the file, so the bytes are on disk when the model reads it.
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Any warning that does not begin with this prefix fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!item arrangement: ).*")));

    QElapsedTimer timer;
    timer.start();
    auto model = makeModel();
    settle();
    // The bound covers loading, repair and the write back; work that grew with a claimed count
    // such as 2147483647 pages would break it.
    QVERIFY2(timer.elapsed() < 10000, QByteArray::number(timer.elapsed()));

    if (!loaded.isEmpty())
        QCOMPARE(arrangement(*model), expand(loaded));
    // Every installed application can be reached from the top level.
    for (const QString &id : desktopIds(*m_apps)) {
        const auto [folder, page, index] = model->findItem(id);
        QVERIFY2(page >= 0, qPrintable(id));
        // An application inside a folder counts as reachable only if the folder's own id stands on
        // a page.
        if (folder != 0)
            QVERIFY2(std::get<1>(model->findItem(QStringLiteral("internal/folders/%1").arg(folder), true)) >= 0, qPrintable(id));
    }
    // Every top-level folder id with a folder has a row, and every folder row is valid.
    QCOMPARE(model->rowCount(), m_apps->rowCount() + model->folderIds().size());

    const QString copy = m_file + QStringLiteral(".bak");
    QCOMPARE(QFileInfo::exists(copy), backup);
    if (backup) {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == content);
    }
    // What was written over it is a clean arrangement that loads as it is, without another copy.
    const QString written = arrangement(*model);
    model.reset();
    auto next = makeModel();
    QCOMPARE(arrangement(*next), written);
    QVERIFY(!QFileInfo::exists(m_file + QStringLiteral(".bak.2")));
}

void tst_MultipageProxyModel::backupKeepsEveryUnreadableFile()
{
    for (const QByteArray &content : { QByteArray("first\x01junk"), QByteArray("second\x02junk"), QByteArray("third\x03junk") }) {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closed by hand because the model is built in the same scope and must find all bytes on
        // disk.
        file.close();
        auto model = makeModel();
        // Further writes of the same session leave the copy alone.
        model->commitDndOperation(longId(QStringLiteral("a")), longId(QStringLiteral("b")), MultipageProxyModel::DndAppend);
    }
    auto readAll = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QCOMPARE(readAll(m_file + QStringLiteral(".bak")), QByteArray("first\x01junk"));
    QCOMPARE(readAll(m_file + QStringLiteral(".bak.2")), QByteArray("second\x02junk"));
    QCOMPARE(readAll(m_file + QStringLiteral(".bak.3")), QByteArray("third\x03junk"));
    // Three sessions leave three copies, although each of them also wrote after a drag; a copy per
    // write would have gone on to this name.
    QVERIFY(!QFileInfo::exists(m_file + QStringLiteral(".bak.4")));
}

void tst_MultipageProxyModel::queuedWriteIsNeverLost()
{
    writeArrangement(m_file, expand(QStringLiteral("[a b *]")));
    auto model = makeModel();
    model->commitDndOperation(longId(QStringLiteral("a")), longId(QStringLiteral("b")), MultipageProxyModel::DndJoin);
    // Taken without settle(), so the write is still queued when the second model below reads the
    // file; that model has to see the drag nevertheless.
    const QString expected = arrangement(*model);
    QCOMPARE(expected, expand(QStringLiteral("[F1 *] | 1: [a b]")));
    // Another reader of the file while the write is still queued.
    QCOMPARE(arrangement(*makeModel()), expected);
    // Destroyed with a write queued.
    model->updateFolderName(1, QStringLiteral("Tools"));
    // Nothing has let the queue run since the rename, so the destructor has to see to the write.
    model.reset();
    QCOMPARE(readArrangement(m_file), expected);
    QCOMPARE(QSettings(m_file, QSettings::IniFormat).value(QStringLiteral("fullscreen/1/name")).toString(), QStringLiteral("Tools"));
}

void tst_MultipageProxyModel::floodOfUnreadableValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("unknown type name") << QByteArray("@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5junk\\0)");
    QTest::newRow("invalid type id") << QByteArray("@Variant(\\0\\0\\x10\\0\\0)");
}

void tst_MultipageProxyModel::floodOfUnreadableValues()
{
    // The settings store warns once per value, each time it parses the file.
    QFETCH(QByteArray, value);
    constexpr int values = 20000;
    QByteArray content = "[fullscreen]\ntoplevel\\pageCount=" + QByteArray::number(values) + "\n";
    for (int i = 0; i < values; ++i)
        content += "toplevel\\pageItems\\" + QByteArray::number(i) + '=' + value + '\n';
    {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Declared outside the recorder's scope, because the model is looked at after the usual
    // message handler is back.
    std::unique_ptr<MultipageProxyModel> model;
    QStringList lines;
    {
        LogRecorder recorder;
        model = makeModel();
        // The drag causes another write after the start, so the limit on the lines below covers
        // more than the loading.
        model->commitDndOperation(longId(QStringLiteral("a")), longId(QStringLiteral("c")), MultipageProxyModel::DndAppend);
        settle();
        lines = LogRecorder::lines;
    }
    QVERIFY2(lines.size() < 20, qPrintable(lines.join(QLatin1Char('\n')).left(2000)));
    QVERIFY2(!lines.filter(QRegularExpression(QStringLiteral("^item arrangement: \\d+ more messages like these were not logged$"))).isEmpty(),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // The total counts each value once, however many of the single warnings were held back.
    QVERIFY(lines.contains(QStringLiteral("item arrangement: the settings store reported %1 problems reading the file").arg(values)));

    // Damage like any other: kept aside, and a clean arrangement written over it.
    QCOMPARE(model->pageCount(), 1);
    // None of the 20000 pages is usable, so all applications end up on one page, as on a first
    // start.
    QCOMPARE(model->folderPage(0)->items(0).size(), m_apps->rowCount());
    QFile copy(m_file + QStringLiteral(".bak"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll() == content);
    QCOMPARE(readArrangement(m_file), arrangement(*model));
}

void tst_MultipageProxyModel::refreshFromDesktopEntries()
{
    // The whole road: a desktop entry appears and goes, AppsModel refreshes, the arrangement follows.
    const QString dir = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/applications");
    // Relies on XDG_DATA_HOME being set for the test process; without it the path would begin at
    // /applications.
    const QString path = dir + QStringLiteral("/zz.desktop");
    auto model = makeModel();
    QVERIFY(DesktopEntries::write(dir, QStringLiteral("zz.desktop"), entry("zz", "Game;")));
    // The refresh is repeated with every poll until the entry shows up. The outer parentheses keep
    // the comma expression one macro argument.
    QTRY_VERIFY_WITH_TIMEOUT((m_apps->refresh(), m_apps->itemFromDesktopId(QStringLiteral("zz.desktop"))), 10000);
    settle();
    QCOMPARE(model->folderPage(0)->items(0).constLast(), QStringLiteral("zz.desktop"));
    QVERIFY(readArrangement(m_file).endsWith(QStringLiteral(" zz]")));
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY_WITH_TIMEOUT((m_apps->refresh(), !m_apps->itemFromDesktopId(QStringLiteral("zz.desktop"))), 10000);
    settle();
    QVERIFY(!model->folderPage(0)->items(0).contains(QStringLiteral("zz.desktop")));
    QVERIFY(!readArrangement(m_file).contains(QStringLiteral("zz")));
}

void tst_MultipageProxyModel::instanceUsesTheConfigurationDirectory()
{
    // Both names are parts of the expected path, so they are set before the first call of
    // instance().
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    QCoreApplication::setApplicationName(QStringLiteral("kyx-startgrid"));
    const QString expected = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/tavrin/kyx-startgrid/item-arrangement.ini");
    MultipageProxyModel &model = MultipageProxyModel::instance();
    QCOMPARE(&model, &MultipageProxyModel::instance());
    QCOMPARE(model.settingsFile(), expected);
    // The first start writes its arrangement only with the queued work, so the file can be
    // expected after this call.
    settle();
    QVERIFY(QFileInfo::exists(expected));
    QCOMPARE(model.rowCount(), AppsModel::instance().rowCount());
}

ARRANGEMENT_TEST_MAIN(tst_MultipageProxyModel)
#include "tst_multipageproxymodel.moc"
