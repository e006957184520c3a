#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "appsmodel.h"
#include "desktopentries.h"

using namespace DesktopEntries;
using Cat = AppItem::KYXCategories;
Q_DECLARE_METATYPE(AppItem::KYXCategories)

namespace {
const int GioTimeout = 10000;

QStringList rowIds(const AppsModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.index(row, 0).data(AppItem::DesktopIdRole).toString());
    return ids;
}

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

    void transliteration_data();
    void transliteration();
    void transliterationFollowsRename();

private:
    AppItem *waitForItem(const QString &id);

    Environment *m_env = nullptr;
    AppsModel *m_model = nullptr;
    QAbstractItemModelTester *m_tester = nullptr;
    QSignalSpy *m_resetSpy = nullptr;
};

AppItem *TestAppsModel::waitForItem(const QString &id)
{
    AppItem *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = m_model->itemFromDesktopId(id)) != nullptr; }, GioTimeout);
    return found;
}

void TestAppsModel::initTestCase()
{
    const QString configs = m_env->configHome + "/ytk/configs";
    QVERIFY(QDir().mkpath(configs));
    QVERIFY(write(configs, "org.tavrin.kyx.startgrid.appsmodel.json",
                  R"({"excludeAppIdList": ["excluded.desktop"]})"));

    QVERIFY(write(m_env->systemApps, "alpha.desktop",
                  entry("Alpha", "Icon=alpha-icon\nCategories=Network;WebBrowser;\n")));
    QVERIFY(write(m_env->systemApps, "beta.desktop", entry("Beta", "Categories=Game\n")));
    QVERIFY(write(m_env->systemApps, "excluded.desktop", entry("Excluded")));
    QVERIFY(write(m_env->systemApps, "Excluded-Case.desktop", entry("Case")));
    QVERIFY(write(m_env->userApps, "EXCLUDED.desktop", entry("Upper")));
    QVERIFY(write(m_env->userApps, "hidden.desktop", entry("Hidden", "NoDisplay=true\n")));

    m_model = new AppsModel;
    m_tester = new QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
    m_resetSpy = new QSignalSpy(m_model, &QAbstractItemModel::modelAboutToBeReset);
}

void TestAppsModel::cleanupTestCase()
{
    // Nothing in this run may have reset the model.
    QCOMPARE(m_resetSpy->count(), 0);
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
    QTest::ignoreMessage(QtWarningMsg, "config key excludeAppIdList of org.tavrin.kyx.startgrid.appsmodel "
                                       "is not a list of strings, using the default");
    const AppsModel model;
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
    QTRY_COMPARE_WITH_TIMEOUT(zeta->category(), AppItem::Video, GioTimeout);

    QCOMPARE(m_model->itemFromDesktopId("zeta.desktop"), zeta);
    QCOMPARE(rowItems(*m_model), before);
    QCOMPARE(zeta->displayName(), "Zeta Two");
    QCOMPARE(zeta->iconName(), "zeta-new");
    QCOMPARE(zeta->categories(), QStringList({"AudioVideo", ""}));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    for (const QList<QVariant> &args : changed)
        QCOMPARE(args.at(0).toModelIndex(), zeta->index());
}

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
    QTest::newRow("outside basic plane") << "𝔸pp" << "&𝔸pp";
    QTest::newRow("han") << "音乐" << "yinyue";
    QTest::newRow("han after digit") << "3D音乐" << "#3Dyinyue";
}

void TestAppsModel::transliteration()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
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
    item->setDisplayName("Zip");
    QCOMPARE(item->index().data(AppsModel::TransliteratedRole).toString(), "Zip");
    // The role is computed, never stored in the item.
    QCOMPARE(item->data(AppsModel::TransliteratedRole), QVariant());
    QCOMPARE(model.data(QModelIndex(), AppsModel::TransliteratedRole).toString(), QString());
}

int main(int argc, char *argv[])
{
    Environment env;
    QGuiApplication app(argc, argv);
    TestAppsModel test(&env);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appsmodel.moc"
