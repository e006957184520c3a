/*
 * Drives a favourites model through adding, removing, pinning, damaged settings files and
 * uninstalled applications, comparing its rows and the file it keeps. main creates the environment
 * first; initTestCase then installs entries and builds one catalogue model for the tests to share,
 * and init deletes the settings directory before each test. A typical test writes a file, builds a
 * model on the catalogue, changes it, then builds a second model to see that the stored state
 * gives the same result. Short tokens in the test data become desktop ids through desktopIds, and
 * rowIds turns rows back into tokens.
 */
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "appsmodel.h"
#include "favoritedproxymodel.h"

#include "../common/desktopentries.h"
#include "../common/logrecorder.h"

namespace {
// In milliseconds, and an upper limit: the QTRY macros go on as soon as the rows match, so a large
// value costs time just in a failing run.
const int GioTimeout = 10000;

// Installed: a-e, u and three of the four default favourites.
const char *const Installed[] = {"a", "b", "c", "d", "e", "u", "tavrin-editor", "tavrin-calculator", "tavrin-terminal"};

// GIO reads its directories once per process: set before anything touches it.
using DesktopEntries::Environment;
// Points at a local object in main that outlives the run. It is set before the first slot runs, so
// install can use it without a null test.
Environment *env = nullptr;

bool writeFile(const QString &path, const QByteArray &content)
{
    const QFileInfo info(path);
    return DesktopEntries::write(info.absolutePath(), info.fileName(), content);
}

bool install(const QString &name)
{
    return DesktopEntries::install(env->systemApps, name);
}

// A missing file reads as empty. operations relies on this: with no file before and none after,
// the two reads are equal and the case counts as not written.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "a b" -> "a.desktop", "b.desktop"; a token with a dot is taken as it is.
QStringList desktopIds(const QString &tokens)
{
    // Skipping empty parts makes "" an empty list instead of a list with one empty id, which the
    // cases without favourites need. An id containing a space cannot be given this way;
    // oddIdsRoundTrip lists such ids directly.
    QStringList ids;
    for (const QString &t : tokens.split(' ', Qt::SkipEmptyParts))
        ids.append(t.contains('.') ? t : t + ".desktop");
    return ids;
}

// Goes through the rows in model order, so a comparison of the result checks the order as well as
// the content.
QString rowIds(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, 0).data(AppItem::DesktopIdRole).toString().remove(".desktop"));
    return out.join(' ');
}
} // namespace

// Qt Test runs the slots in the order declared, with init before each one and before each data
// row. The class has Q_OBJECT but lives in a source file, so its moc output has to be included at
// the end for the meta object to be defined.
class TestFavoritedProxyModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void filePath();
    void operations_data();
    void operations();
    void fileFormat_data();
    void fileFormat();
    void oddIdsRoundTrip();
    void exists();
    void badInput_data();
    void badInput();
    void uninstallAndReinstall();
    void floodOfUnreadableValues();

private:
    // Hand-written as an earlier version or the user may have left it: no space after
    // the commas, which a rewrite by the settings writer would add.
    void writeList(const QString &tokens);

    // Shared by the models of the whole run. uninstallAndReinstall therefore puts u back, so that
    // the test after it finds the same applications, though u has moved to the end.
    AppsModel *m_apps = nullptr;
    QString m_file;
};

void TestFavoritedProxyModel::initTestCase()
{
    for (const char *name : Installed)
        QVERIFY(install(name));
    // Built after the entries are on disk, because the count below is compared at once, without
    // waiting for a change to be noticed. An entry picked up from elsewhere would fail that count
    // before it could disturb the row comparisons.
    m_apps = new AppsModel;
    QCOMPARE(m_apps->rowCount(), int(std::size(Installed)));
    m_file = FavoritedProxyModel::settingsFilePath();
}

void TestFavoritedProxyModel::init()
{
    // As on a first start: not even the directory exists.
    QDir(QFileInfo(m_file).absolutePath()).removeRecursively();
}

void TestFavoritedProxyModel::cleanupTestCase()
{
    delete m_apps;
}

void TestFavoritedProxyModel::writeList(const QString &tokens)
{
    // A leading @ marks a raw settings value and is passed on untouched; "@Invalid()" has no dot
    // and would otherwise become the id "@Invalid().desktop". Empty tokens give "favorited=" with
    // nothing after it, which is a different case from having no file.
    const QByteArray value = tokens.startsWith('@') ? tokens.toUtf8() : desktopIds(tokens).join(',').toUtf8();
    QVERIFY(writeFile(m_file, "[General]\nfavorited=" + value + "\n"));
}

void TestFavoritedProxyModel::filePath()
{
    QCOMPARE(m_file, QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).absoluteFilePath("tavrin/kyx-startgrid/favorited.ini"));
}

void TestFavoritedProxyModel::operations_data()
{
    // start: the stored list ("-" no file); ops: +add -remove ^pin; rows: the model
    // after them; stored: the list in the file ("-" none); written: whether the file changed.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("written");

    QTest::newRow("defaults, installed ones, not written")
        << "-" << "" << "tavrin-editor tavrin-calculator tavrin-terminal" << "-" << false;
    // One of the four defaults, the screen recorder, is not installed, so it is stored but gets no
    // row: the file ends up with five ids and the model with four rows.
    QTest::newRow("first change writes the defaults")
        << "-" << "+a" << "tavrin-editor tavrin-calculator tavrin-terminal a"
        << "tavrin-editor tavrin-calculator tavrin-screen-recorder tavrin-terminal a" << true;
    QTest::newRow("add goes last") << "b a" << "+c" << "b a c" << "b a c" << true;
    QTest::newRow("add existing writes nothing") << "b a" << "+a" << "b a" << "b a" << false;
    QTest::newRow("remove") << "a b c" << "-b" << "a c" << "a c" << true;
    // The list stays the same, yet the file goes from "a.desktop,b.desktop" to "a.desktop,
    // b.desktop", and the byte comparison notices the save by that space. "pin first still saves"
    // works the same way.
    QTest::newRow("remove absent still rewrites") << "a b" << "-x" << "a b" << "a b" << true;
    QTest::newRow("remove all stays empty") << "a b" << "-a -b" << "" << "" << true;
    QTest::newRow("stored empty list stays empty") << "@Invalid()" << "" << "" << "" << false;
    QTest::newRow("add to empty list") << "@Invalid()" << "+d" << "d" << "d" << true;
    QTest::newRow("empty value is no favourites") << "" << "+d" << "d" << "d" << true;
    QTest::newRow("one element") << "e" << "+a" << "e a" << "e a" << true;
    QTest::newRow("pin third of five") << "a b c d e" << "^c" << "c a b d e" << "c a b d e" << true;
    QTest::newRow("pin last") << "a b c" << "^c" << "c a b" << "c a b" << true;
    QTest::newRow("pin first still saves") << "a b" << "^a" << "a b" << "a b" << true;
    QTest::newRow("pin absent does nothing") << "a b" << "^x" << "a b" << "a b" << false;
    QTest::newRow("uninstalled ones keep their place") << "ghost a ghost2 b" << "" << "a b" << "ghost a ghost2 b" << false;
    // Traced: ghost a b loses a, then b moves to the front giving b ghost, then c is appended
    // giving b ghost c. The uninstalled id has no row but still holds its position in the stored
    // list.
    QTest::newRow("uninstalled ones survive a change") << "ghost a b" << "-a ^b +c" << "b c" << "b ghost c" << true;
    QTest::newRow("pin an uninstalled one") << "a ghost b" << "^ghost" << "a b" << "ghost a b" << true;
    QTest::newRow("duplicate: one row, first place") << "b a b" << "" << "b a" << "b a b" << false;
    // Removal takes the first match, so b a b becomes a b and the row for b moves behind a instead
    // of vanishing. Pinning also takes the first: a b c b becomes b a c b, and the later b stays
    // in the file without a second row.
    QTest::newRow("duplicate: one removal keeps it") << "b a b" << "-b" << "a b" << "a b" << true;
    QTest::newRow("duplicate: pin the first") << "a b c b" << "^b" << "b a c" << "b a c b" << true;
}

void TestFavoritedProxyModel::operations()
{
    QFETCH(QString, start);
    QFETCH(QString, ops);
    QFETCH(QString, rows);
    QFETCH(QString, stored);
    QFETCH(bool, written);

    if (start != "-")
        writeList(start);
    const QByteArray before = readAll(m_file);

    FavoritedProxyModel model(m_apps);
    // Follows the model's signals while the operations run and turns an inconsistency between
    // announced and actual rows into a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const QString &op : ops.split(' ', Qt::SkipEmptyParts)) {
        const QString id = desktopIds(op.mid(1)).value(0);
        switch (op.at(0).unicode()) {
        case '+': model.addFavorite(id); break;
        case '-': model.removeFavorite(id); break;
        case '^': model.pinToTop(id); break;
        default: QFAIL(qPrintable(op));
        }
    }
    QCOMPARE(rowIds(model), rows);
    QCOMPARE(readAll(m_file) != before, written);

    {
        // Merely constructing QSettings creates no file, so the check for absence still holds. The
        // scope closes this reader before the restarted model is built.
        QSettings file(m_file, QSettings::IniFormat);
        if (stored == "-") {
            QVERIFY(!QFile::exists(m_file));
        } else {
            QVERIFY(file.contains("favorited"));
            QCOMPARE(file.value("favorited").toStringList(), desktopIds(stored));
        }
    }

    // The next start sees the same.
    FavoritedProxyModel restarted(m_apps);
    QCOMPARE(restarted.favorites(), model.favorites());
    QCOMPARE(rowIds(restarted), rows);
}

void TestFavoritedProxyModel::fileFormat_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("several") << "a b c" << QByteArray("favorited=a.desktop, b.desktop, c.desktop");
    QTest::newRow("one") << "a" << QByteArray("favorited=a.desktop");
    QTest::newRow("empty") << "" << QByteArray("favorited=@Invalid()");
    QTest::newRow("comma inside an id") << "x,y.desktop" << QByteArray("favorited=\"x,y.desktop\"");
}

void TestFavoritedProxyModel::fileFormat()
{
    QFETCH(QString, list);
    QFETCH(QByteArray, line);
    // Starting from a stored empty list keeps the defaults out, so the file holds just the ids
    // added here.
    writeList("@Invalid()");
    FavoritedProxyModel model(m_apps);
    for (const QString &id : desktopIds(list))
        model.addFavorite(id);
    // Without an operation the model would write nothing and the comparison would read back the
    // line from writeList. Adding and removing one id makes the model write the empty list itself.
    if (list.isEmpty()) {
        model.addFavorite("a.desktop");
        model.removeFavorite("a.desktop");
    }
    QCOMPARE(readAll(m_file), "[General]\n" + line + "\n");
}

void TestFavoritedProxyModel::oddIdsRoundTrip()
{
    // The ids contain the ini format's own separators, quotes, comment and escape signs, so one
    // stored without escaping would be split, cut or altered on reading. Only a.desktop is
    // installed; the others have to survive in the list without a row.
    const QStringList odd = {
        "with, comma.desktop", "quote\"d.desktop", "@at.desktop", "semi;colon.desktop",
        "eq=uals.desktop", "back\\slash.desktop", "new\nline.desktop", "中文.desktop",
        " spaced .desktop", "[General].desktop", "#hash.desktop", "a.desktop", "",
    };
    writeList("@Invalid()");
    {
        FavoritedProxyModel model(m_apps);
        for (const QString &id : odd)
            model.addFavorite(id);
        QCOMPARE(model.favorites(), odd);
    }
    FavoritedProxyModel restarted(m_apps);
    QCOMPARE(restarted.favorites(), odd);
    QCOMPARE(rowIds(restarted), "a");
}

void TestFavoritedProxyModel::exists()
{
    writeList("a b");
    FavoritedProxyModel model(m_apps);
    // The lookup distinguishes case: b.desktop is stored, B.desktop is a different id.
    QVERIFY(model.exists("b.desktop"));
    QVERIFY(!model.exists("B.desktop"));
    QVERIFY(!model.exists("say \"hi\".desktop"));
}

void TestFavoritedProxyModel::badInput_data()
{
    // The whole file, the rows shown, and ids that must still be favourites.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("kept");

    const QString defaults = "tavrin-editor tavrin-calculator tavrin-terminal";
    // Two outcomes are told apart in these rows: this value gives the defaults, as with no file,
    // whereas the number and the empty value give no rows.
    QTest::newRow("not a list: rectangle") << QByteArray("[General]\nfavorited=@Rect(1 2 3 4)\n") << defaults << "";
    QTest::newRow("not a list: number") << QByteArray("[General]\nfavorited=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n") << "" << "";
    QTest::newRow("byte array") << QByteArray("[General]\nfavorited=@ByteArray(c.desktop)\n") << "c" << "c";
    QTest::newRow("empty value") << QByteArray("[General]\nfavorited=\n") << "" << "";
    // The unquoted semicolon starts a comment and ends the value, so e.desktop behind it is not
    // expected, while the quoted d.desktop before it is.
    QTest::newRow("odd characters among valid ids")
        << QByteArray("[General]\nfavorited=a.desktop, \"b,x.desktop\", \xff\xfe.desktop, \\x4e2d\\x6587.desktop, "
                      "@@at, \x01\tctl, =, \\\\, c.desktop, \"d.desktop\" ; comment, e.desktop\n")
        << "a c d" << "a c d";
    QTest::newRow("other sections and keys") << QByteArray("x=1\n[Other]\nfavorited=b.desktop\n[General]\nfavorited=e.desktop, a.desktop\ny=2\n")
                                              << "e a" << "e a";
    QByteArray garbage;
    // 251 is prime and does not divide 7919, so the bytes run through all values from 0 to 250
    // before repeating: 0, 138, 25 and so on. The data is the same in each run, so a failure can
    // be reproduced.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919) % 251));
    QTest::newRow("binary garbage") << garbage << defaults << "";

    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many.append(QStringLiteral("junk-%1.desktop").arg(i));
    // One installed id sits in the middle and one at the very end, so a list cut short on reading
    // would lose a. The rows follow the list order, hence c before a.
    many[40000] = "c.desktop";
    many[99999] = "a.desktop";
    QTest::newRow("enormous list") << QByteArray("[General]\nfavorited=" + many.join(", ").toUtf8() + "\n") << "c a" << "c a";
}

void TestFavoritedProxyModel::badInput()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, rows);
    QFETCH(QString, kept);
    QVERIFY(writeFile(m_file, content));
    FavoritedProxyModel model(m_apps);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(rowIds(model), rows);
    for (const QString &id : desktopIds(kept))
        QVERIFY2(model.favorites().contains(id), qPrintable(id));

    // Still works, and a change keeps every valid favourite.
    model.addFavorite("b.desktop");
    // Adding puts b last and pinning brings it to the front: rows "c" become "c b", then "b c".
    // This needs data rows that do not list b already. With no rows the expected text is "b ", and
    // trimming removes the space.
    model.pinToTop("b.desktop");
    QCOMPARE(rowIds(model), QString("b " + rows).trimmed());
    FavoritedProxyModel restarted(m_apps);
    QCOMPARE(restarted.favorites(), model.favorites());
}

void TestFavoritedProxyModel::uninstallAndReinstall()
{
    writeList("a u c");
    const QByteArray before = readAll(m_file);
    FavoritedProxyModel model(m_apps);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(rowIds(model), "a u c");

    QVERIFY(QFile::remove(env->systemApps + "/u.desktop"));
    // The removal is noticed asynchronously, so the macro runs the event loop until the row goes.
    // Uninstalling hides the row but must neither drop the favourite nor touch the file.
    QTRY_COMPARE_WITH_TIMEOUT(rowIds(model), "a c", GioTimeout);
    QVERIFY(model.favorites().contains("u.desktop"));
    QCOMPARE(readAll(m_file), before);

    // Back at the end of the catalogue, but in its old place among the favourites.
    QVERIFY(install("u"));
    QTRY_COMPARE_WITH_TIMEOUT(rowIds(model), "a u c", GioTimeout);
    QCOMPARE(rowIds(*m_apps).split(' ').last(), "u");
    QCOMPARE(readAll(m_file), before);
}

void TestFavoritedProxyModel::floodOfUnreadableValues()
{
    // The settings store warns once per unreadable value, on reading and again on writing.
    constexpr int values = 20000;
    QByteArray content = "[General]\nfavorited=a.desktop, c.desktop\n";
    for (int i = 0; i < values; ++i)
        content += "junk" + QByteArray::number(i) + "=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5junk\\0)\n";
    QVERIFY(writeFile(m_file, content));
    QStringList lines;
    {
        LogRecorder recorder;
        FavoritedProxyModel model(m_apps);
        QCOMPARE(rowIds(model), "a c");
        model.addFavorite("b.desktop");
        // Copied while model and recorder still exist, so the summary line looked for below must
        // be logged by the time addFavorite returns. One warning per value on reading and one on
        // writing would make 40000 lines without a limit.
        lines = LogRecorder::lines;
    }
    QVERIFY2(lines.size() < 20, qPrintable(lines.join('\n').left(2000)));
    QVERIFY2(!lines.filter(QRegularExpression("^favorited.ini: \\d+ more messages like these were not logged$")).isEmpty(),
             qPrintable(lines.join('\n')));
    FavoritedProxyModel restarted(m_apps);
    QCOMPARE(restarted.favorites(), desktopIds("a c b"));
}

int main(int argc, char *argv[])
{
    // Comes before QGuiApplication so that the directories are set before anything can start GIO,
    // and is destroyed after it. The two names set below match the tavrin/kyx-startgrid part of
    // the path that filePath expects.
    Environment environment;
    env = &environment;
    QGuiApplication app(argc, argv);
    app.setOrganizationName("tavrin");
    app.setApplicationName("kyx-startgrid");
    TestFavoritedProxyModel test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_favoritedproxymodel.moc"
