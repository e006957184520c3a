/*
 * Tests how AppsModel follows a live GIO database, checking rows, items and the signals it emits.
 * initTestCase() writes the configuration and the first entries and then builds one model that the
 * catalogue tests share; they write or remove desktop files, wait until the model has caught up
 * and compare signals and item pointers with a snapshot taken before. Entries from one test may
 * stay for the next, so expectations are relative to the current rows. A spy on resets runs until
 * cleanupTestCase(), which requires it to be empty. The transliteration tests use models of their
 * own.
 */
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include "appsmodel.h"
#include "../common/desktopentries.h"

using namespace DesktopEntries;
using Cat = AppItem::KYXCategories;
Q_DECLARE_METATYPE(AppItem::KYXCategories)

namespace {
// Milliseconds, an upper bound: a wait ends as soon as its condition holds.
const int GioTimeout = 10000;

QStringList rowIds(const AppsModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.index(row, 0).data(AppItem::DesktopIdRole).toString());
    return ids;
}

// The list holds the model's own item pointers, so two equal snapshots mean the same objects in
// the same order, not merely equal data.
QList<QStandardItem *> rowItems(const AppsModel &model)
{
    QList<QStandardItem *> items;
    for (int row = 0; row < model.rowCount(); ++row)
        items.append(model.item(row));
    return items;
}

// Row ranges of insertions or removals, as "first-last".
QStringList ranges(const QSignalSpy &spy)
{
    // Both signals carry parent, first row and last row, so a single row 3 gives "3-3".
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out.append(QStringLiteral("%1-%2").arg(args.at(1).toInt()).arg(args.at(2).toInt()));
    return out;
}
} // namespace

class TestAppsModel : public QObject
{
    Q_OBJECT
public:
    explicit TestAppsModel(Environment *env) : m_env(env) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void initialRows();
    void exclusion();
    void exclusionOfWrongType();
    void roleNames();
    void refreshWithoutChange();

    void install();
    void uninstall();
    void editInPlace();
    void changeMerged_data();
    void changeMerged();

    void transliteration_data();
    void transliteration();
    void transliterationFollowsRename();

private:
    AppItem *waitForItem(const QString &id);

    Environment *m_env = nullptr;
    AppsModel *m_model = nullptr;
    QAbstractItemModelTester *m_tester = nullptr;
    // Created after the model, so it counts only resets that follow construction.
    QSignalSpy *m_resetSpy = nullptr;
};

// Runs the event loop until the id turns up, since the model learns of new files through
// notifications. Returns null after GioTimeout, so callers check the result before using it.
AppItem *TestAppsModel::waitForItem(const QString &id)
{
    AppItem *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = m_model->itemFromDesktopId(id)) != nullptr; }, GioTimeout);
    return found;
}

void TestAppsModel::initTestCase()
{
    const QString configs = m_env->configHome + "/ytk/configs";
    // The configuration and the entries are on disk before the model is built, so initialRows()
    // can test the first fill without waiting.
    QVERIFY(QDir().mkpath(configs));
    QVERIFY(write(configs, "org.tavrin.kyx.startgrid.appsmodel.json",
                  R"({"excludeAppIdList": ["excluded.desktop"]})"));

    QVERIFY(write(m_env->systemApps, "alpha.desktop",
                  entry("Alpha", "Icon=alpha-icon\nCategories=Network;WebBrowser;\n")));
    QVERIFY(write(m_env->systemApps, "beta.desktop", entry("Beta", "Categories=Game\n")));
    QVERIFY(write(m_env->systemApps, "excluded.desktop", entry("Excluded")));
    // This id and the upper-case one below resemble the excluded id without being equal to it;
    // both must stay in the model.
    QVERIFY(write(m_env->systemApps, "Excluded-Case.desktop", entry("Case")));
    QVERIFY(write(m_env->userApps, "EXCLUDED.desktop", entry("Upper")));
    QVERIFY(write(m_env->userApps, "hidden.desktop", entry("Hidden", "NoDisplay=true\n")));

    m_model = new AppsModel;
    // Checks the model's consistency as it signals changes and reports a violation as a failure of
    // the running test.
    m_tester = new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
    m_resetSpy = new QSignalSpy(m_model, &QAbstractItemModel::modelAboutToBeReset);
}

void TestAppsModel::cleanupTestCase()
{
    // Nothing in this run may have reset the model.
    QCOMPARE(m_resetSpy->count(), 0);
    // The observers go before the model they watch.
    delete m_resetSpy;
    delete m_tester;
    delete m_model;
}

void TestAppsModel::initialRows()
{
    const QStringList ids = rowIds(*m_model);
    for (const char *id : {"alpha.desktop", "beta.desktop", "Excluded-Case.desktop", "EXCLUDED.desktop"})
        QVERIFY2(ids.contains(id), id);
    QVERIFY(!ids.contains("hidden.desktop"));
    for (QStandardItem *item : rowItems(*m_model))
        QVERIFY(dynamic_cast<AppItem *>(item));
    QCOMPARE(m_model->columnCount(), 1);

    AppItem *alpha = m_model->itemFromDesktopId("alpha.desktop");
    QVERIFY(alpha);
    QCOMPARE(alpha->desktopId(), "alpha.desktop");
    QCOMPARE(alpha->displayName(), "Alpha");
    QCOMPARE(alpha->iconName(), "alpha-icon");
    // The split keeps the empty piece after a trailing semicolon: "Network;WebBrowser;" gives
    // three elements, while "Game" without one gives a single element.
    QCOMPARE(alpha->categories(), QStringList({"Network", "WebBrowser", ""}));
    QCOMPARE(alpha->category(), AppItem::Internet);
    QCOMPARE(alpha->index().data(AppItem::CategoryRole), QVariant(int(AppItem::Internet)));

    AppItem *beta = m_model->itemFromDesktopId("beta.desktop");
    QVERIFY(beta);
    QCOMPARE(beta->categories(), QStringList({"Game"}));
    QCOMPARE(beta->category(), AppItem::Game);
    QCOMPARE(beta->iconName(), QString());

    // No Categories key: one empty element, and nothing to vote for.
    AppItem *uncategorised = m_model->itemFromDesktopId("Excluded-Case.desktop");
    QVERIFY(uncategorised);
    QCOMPARE(uncategorised->categories(), QStringList({""}));
    QCOMPARE(uncategorised->category(), AppItem::Others);

    QCOMPARE(m_model->itemFromDesktopId("nothing.desktop"), nullptr);
    QCOMPARE(m_model->itemFromDesktopId(QString()), nullptr);
}

void TestAppsModel::exclusion()
{
    // Exact, case-sensitive ids, at start and after every refresh.
    QCOMPARE(m_model->itemFromDesktopId("excluded.desktop"), nullptr);
    // The checks follow with no wait, so refresh() must have updated the model by the time it
    // returns.
    m_model->refresh();
    QCOMPARE(m_model->itemFromDesktopId("excluded.desktop"), nullptr);
    QVERIFY(m_model->itemFromDesktopId("EXCLUDED.desktop"));
    QVERIFY(m_model->itemFromDesktopId("Excluded-Case.desktop"));
}

void TestAppsModel::exclusionOfWrongType()
{
    // A bare id where a list belongs is not a list of one: nothing is excluded, and it is said.
    const QString configs = m_env->configHome + "/ytk/configs";
    QVERIFY(write(configs, "org.tavrin.kyx.startgrid.appsmodel.json", R"({"excludeAppIdList": "excluded.desktop"})"));
    // Must be registered before the model is built, since construction is expected to log it; the
    // test also fails if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, "config key excludeAppIdList of org.tavrin.kyx.startgrid.appsmodel "
                                       "is not a list of strings, using the default");
    const AppsModel model;
    // The valid list is restored before the first check, so a failure below leaves the right
    // configuration for later tests.
    QVERIFY(write(configs, "org.tavrin.kyx.startgrid.appsmodel.json", R"({"excludeAppIdList": ["excluded.desktop"]})"));
    QVERIFY(model.itemFromDesktopId("excluded.desktop"));
    QCOMPARE(model.rowCount(), m_model->rowCount() + 1);
}

void TestAppsModel::roleNames()
{
    const QHash<int, QByteArray> names = m_model->roleNames();
    QCOMPARE(names.value(Qt::DisplayRole), "display");
    QCOMPARE(names.value(AppItem::DesktopIdRole), "desktopId");
    QCOMPARE(names.value(AppItem::CategoryRole), "category");
    QCOMPARE(names.value(AppItem::IconNameRole), "iconName");
    QCOMPARE(names.value(AppsModel::TransliteratedRole), "transliterated");
    QVERIFY(!names.contains(AppItem::CategoriesRole));
}

// Compares pointers and signals: a refresh that rebuilt equal items would leave the same data and
// still fail here.
void TestAppsModel::refreshWithoutChange()
{
    const QList<QStandardItem *> before = rowItems(*m_model);
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
    m_model->refresh();
    QCOMPARE(rowItems(*m_model), before);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void TestAppsModel::install()
{
    const QList<QStandardItem *> before = rowItems(*m_model);
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);

    QVERIFY(write(m_env->userApps, "gamma.desktop", entry("Gamma", "Categories=Office;\n")));
    AppItem *gamma = waitForItem("gamma.desktop");
    QVERIFY(gamma);

    const int n = before.size();
    // A single row appended at the end: with the four entries of the first fill before it, gamma
    // takes row 4 and the range is "4-4".
    QCOMPARE(ranges(inserted), QStringList(QStringLiteral("%1-%1").arg(n)));
    QCOMPARE(removed.count(), 0);
    QCOMPARE(m_model->item(n), gamma);
    QCOMPARE(rowItems(*m_model).mid(0, n), before);
    QCOMPARE(gamma->category(), AppItem::Office);
}

void TestAppsModel::uninstall()
{
    QVERIFY(write(m_env->userApps, "delta.desktop", entry("Delta")));
    QVERIFY(write(m_env->userApps, "epsilon.desktop", entry("Epsilon")));
    QVERIFY(waitForItem("delta.desktop"));
    QVERIFY(waitForItem("epsilon.desktop"));

    QList<QStandardItem *> expected = rowItems(*m_model);
    // The two entries were written together and may arrive in either order, so the row is looked
    // up and not assumed.
    const int row = m_model->itemFromDesktopId("delta.desktop")->row();
    expected.removeAt(row);
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);

    QVERIFY(QFile::remove(m_env->userApps + "/delta.desktop"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->itemFromDesktopId("delta.desktop"), GioTimeout);

    QCOMPARE(ranges(removed), QStringList(QStringLiteral("%1-%1").arg(row)));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(rowItems(*m_model), expected);
}

void TestAppsModel::editInPlace()
{
    QVERIFY(write(m_env->userApps, "zeta.desktop", entry("Zeta", "Icon=zeta-old\nCategories=Game;\n")));
    AppItem *zeta = waitForItem("zeta.desktop");
    QVERIFY(zeta);
    QCOMPARE(zeta->category(), AppItem::Game);
    const QList<QStandardItem *> before = rowItems(*m_model);
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);

    QVERIFY(write(m_env->userApps, "zeta.desktop", entry("Zeta Two", "Icon=zeta-new\nCategories=AudioVideo;\n")));
    // Polls one field of the item found before the edit. The checks below do not wait, so name,
    // icon and category list must have changed by the time the category does.
    QTRY_COMPARE_WITH_TIMEOUT(zeta->category(), AppItem::Video, GioTimeout);

    QCOMPARE(m_model->itemFromDesktopId("zeta.desktop"), zeta);
    QCOMPARE(rowItems(*m_model), before);
    QCOMPARE(zeta->displayName(), "Zeta Two");
    QCOMPARE(zeta->iconName(), "zeta-new");
    QCOMPARE(zeta->categories(), QStringList({"AudioVideo", ""}));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    // Several signals are allowed, but each must start at zeta's row.
    for (const QList<QVariant> &args : changed)
        QCOMPARE(args.at(0).toModelIndex(), zeta->index());
}

namespace {
// "a b=Bee" -> {"a": "A", "b": "Bee"}: entries of the merge directory by short id.
QMap<QString, QString> catalogue(const QString &spec)
{
    // The map sorts by id and keeps one entry for each, so initial entries are created in
    // alphabetical order and a repeated id takes its last name.
    QMap<QString, QString> entries;
    for (const QString &word : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString id = word.section(QLatin1Char('='), 0, 0);
        entries.insert(id, word.contains(QLatin1Char('=')) ? word.section(QLatin1Char('='), 1) : id.toUpper());
    }
    return entries;
}

// The merge directory's rows in model order, as "a=A|b=Bee".
QString mergeRows(const AppsModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString id = model.index(row, 0).data(AppItem::DesktopIdRole).toString();
        // Drops the 6 characters of the prefix and the 8 of ".desktop": merge-b.desktop becomes b.
        // Rows of other tests are left out.
        if (id.startsWith("merge-"))
            out << id.mid(6).chopped(8) + "=" + model.index(row, 0).data().toString();
    }
    return out.join('|');
}

// Gives "?" for a row outside the merge set, so an unexpected signal shows up in the log. The row
// must still exist when this is called.
QString shortId(const QAbstractItemModel *model, int row)
{
    const QString id = model->index(row, 0).data(AppItem::DesktopIdRole).toString();
    return id.startsWith("merge-") ? id.mid(6).chopped(8) : QStringLiteral("?");
}
} // namespace

void TestAppsModel::changeMerged_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Removed rows from the last to the first, changed rows in scan order, each
    // installed one appended at the end; never a reset or a move.
    QTest::addColumn<QString>("sequence");
    QTest::newRow("nothing changed") << "a b c" << "a b c" << "";
    QTest::newRow("one removed") << "a b c" << "a c" << "-b";
    QTest::newRow("removed from the last row") << "a b c d" << "b d" << "-c -a";
    QTest::newRow("renamed in place") << "a b" << "a b=Bee" << "~b";
    QTest::newRow("installed") << "a" << "a b" << "+b";
    // Removals come first and from the end, b then a, so the rows before a removed one keep their
    // numbers; then c is renamed and d appended.
    QTest::newRow("all at once") << "a b c" << "c=Sea d" << "-b -a ~c +d";
    QTest::newRow("everything replaced") << "a b" << "c" << "-b -a +c";
}

void TestAppsModel::changeMerged()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, sequence);
    // GIO watches the applications directory itself, not its subdirectories.
    const QString dir = m_env->userApps;
    // A failed check leaves the function early, so files of an earlier table row may still be
    // here.
    const QStringList leftOver = QDir(dir).entryList({"merge-*.desktop"});
    for (const QString &file : leftOver)
        QVERIFY(QFile::remove(dir + "/" + file));
    QTRY_COMPARE_WITH_TIMEOUT(mergeRows(*m_model), QString(), GioTimeout);
    auto expectedRows = [](const QString &spec) {
        QStringList out;
        const QMap<QString, QString> entries = catalogue(spec);
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            out << it.key() + "=" + it.value();
        return out;
    };
    auto sortedRows = [this] {
        // Model order depends on arrival, while expectedRows() follows the sorted map; sorting
        // makes the two comparable.
        QStringList rows = mergeRows(*m_model).split('|', Qt::SkipEmptyParts);
        rows.sort();
        return rows;
    };
    // One at a time, so the rows stand in the order of the table.
    const QMap<QString, QString> initial = catalogue(before);
    for (auto it = initial.cbegin(); it != initial.cend(); ++it) {
        QVERIFY(write(dir, "merge-" + it.key() + ".desktop", entry(it.value().toUtf8())));
        QTRY_VERIFY_WITH_TIMEOUT(m_model->itemFromDesktopId("merge-" + it.key() + ".desktop"), GioTimeout);
    }
    QCOMPARE(sortedRows(), expectedRows(before));
    // Whatever scan is still under way for the set-up is outdated by this one.
    m_model->refresh();
    // Order of the rows just before the change, compared at the end with those that stay.
    const QStringList kept = mergeRows(*m_model).split('|', Qt::SkipEmptyParts);

    QStringList log;
    // Removals are logged before they happen, while the id can still be read, and insertions
    // afterwards, once the row exists. The "..." and "?" marks make a range of several rows, or an
    // insertion away from the end, differ from each expected sequence.
    QList<QMetaObject::Connection> connections = {
        connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [&](const QModelIndex &, int first, int last) {
                    log << "-" + shortId(m_model, first) + (last != first ? "..." : "");
                }),
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    const QString entry = "~" + shortId(m_model, topLeft.row())
                        + (bottomRight.row() != topLeft.row() ? "..." : "");
                    if (log.isEmpty() || log.last() != entry)
                        log << entry; // one entry for the roles of one row
                }),
        connect(m_model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &, int first, int last) {
            log << "+" + shortId(m_model, first) + (last != first || last != m_model->rowCount() - 1 ? "?" : "");
        }),
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [&] { log << "reset"; }),
        connect(m_model, &QAbstractItemModel::rowsAboutToBeMoved, this, [&] { log << "move"; }),
        connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, [&] { log << "layout"; }),
    };

    // The whole change is on disk before the first notification is handled.
    const QMap<QString, QString> wanted = catalogue(after);
    for (const QString &id : catalogue(before).keys()) {
        if (!wanted.contains(id))
            QVERIFY(QFile::remove(dir + "/merge-" + id + ".desktop"));
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        // Writes only new or renamed entries: for an id absent before, value() gives a null
        // string, which differs from its name. From "a b c" to "c=Sea d", c is rewritten because C
        // is not Sea, and d is created.
        if (catalogue(before).value(it.key()) != it.value())
            QVERIFY(write(dir, "merge-" + it.key() + ".desktop", entry(it.value().toUtf8())));
    }
    if (before == after) {
        // No notification comes: what a rescan of an unchanged catalogue does.
        m_model->refresh();
    }
    QTRY_COMPARE_WITH_TIMEOUT(sortedRows(), expectedRows(after), GioTimeout);
    // The lambdas refer to the local log, but the model outlives this function, so they must be
    // disconnected before it returns.
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);

    QCOMPARE(log.join(QLatin1Char(' ')), sequence);
    // Rows that stay keep their order.
    QStringList stayed;
    for (const QString &row : mergeRows(*m_model).split('|', Qt::SkipEmptyParts)) {
        // Picks the current rows whose id was there before, ignoring the name, since a renamed row
        // must keep its place too.
        if (std::any_of(kept.cbegin(), kept.cend(), [&](const QString &k) { return k.section('=', 0, 0) == row.section('=', 0, 0); }))
            stayed << row.section('=', 0, 0);
    }
    QStringList keptIds;
    for (const QString &k : kept) {
        // The same ids, this time in the order from before the change; equal lists mean that no
        // surviving row moved past another.
        if (wanted.contains(k.section('=', 0, 0)))
            keptIds << k.section('=', 0, 0);
    }
    QCOMPARE(stayed, keptIds);
    for (const QString &id : wanted.keys())
        QVERIFY(QFile::remove(dir + "/merge-" + id + ".desktop"));
    QTRY_COMPARE_WITH_TIMEOUT(mergeRows(*m_model), QString(), GioTimeout);
}

// A decimal digit in front gets "#", a space, symbol, control or punctuation character gets "&",
// and the Latin, Greek and Han letters of the other rows get no prefix. Han characters are also
// spelled out after the start: 3D音乐 begins with a digit and becomes #3Dyinyue.
void TestAppsModel::transliteration_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii letter") << "Firefox" << "Firefox";
    QTest::newRow("lower-case letter") << "vim" << "vim";
    QTest::newRow("digit") << "7-Zip" << "#7-Zip";
    QTest::newRow("punctuation") << "(Beta) Tool" << "&(Beta) Tool";
    QTest::newRow("space") << " Spaced" << "& Spaced";
    QTest::newRow("control") << "\tTab" << "&\tTab";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("latin letter") << "Éclair" << "Éclair";
    QTest::newRow("greek letter") << "Ωmega" << "Ωmega";
    QTest::newRow("other decimal digit") << "٣ Arabic" << "#٣ Arabic";
    QTest::newRow("symbol") << "€uro" << "&€uro";
    // This first character takes two UTF-16 code units, and the expected prefix is the one for
    // non-letters.
    QTest::newRow("outside basic plane") << "𝔸pp" << "&𝔸pp";
    QTest::newRow("han") << "音乐" << "yinyue";
    QTest::newRow("han after digit") << "3D音乐" << "#3Dyinyue";
}

void TestAppsModel::transliteration()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // A separate model holds the handmade item, which has no desktop file behind it.
    AppsModel model;
    auto *item = new AppItem("transliterated.desktop");
    item->setDisplayName(name);
    model.appendRow(item);
    QCOMPARE(model.data(item->index(), AppsModel::TransliteratedRole).toString(), expected);
    // Asked again (answered from the cache): the same.
    QCOMPARE(item->index().data(AppsModel::TransliteratedRole).toString(), expected);
}

void TestAppsModel::transliterationFollowsRename()
{
    AppsModel model;
    auto *item = new AppItem("renamed.desktop");
    item->setDisplayName("7-Zip");
    model.appendRow(item);
    QCOMPARE(item->index().data(AppsModel::TransliteratedRole).toString(), "#7-Zip");
    // The query above went through the cache, so the next one fails if a rename leaves the old
    // result in use.
    item->setDisplayName("Zip");
    QCOMPARE(item->index().data(AppsModel::TransliteratedRole).toString(), "Zip");
    // The role is computed, never stored in the item.
    QCOMPARE(item->data(AppsModel::TransliteratedRole), QVariant());
    // An invalid index gives an empty string, not a lone prefix.
    QCOMPARE(model.data(QModelIndex(), AppsModel::TransliteratedRole).toString(), QString());
}

// The order of the locals matters: the variables must be set before QGuiApplication can touch GIO,
// and the directories must outlast the test.
int main(int argc, char *argv[])
{
    Environment env;
    QGuiApplication app(argc, argv);
    TestAppsModel test(&env);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appsmodel.moc"
