/*
 * Puts an unsuitable object where a file is expected, runs the class that reads it, and checks the
 * result, the time taken, the warnings and the object itself. The table in readers() supplies the
 * paths and the code to run, and each entry is crossed with every kind of object to make the data
 * rows. init() gives each row new directories through the environment and a global, so paths are
 * computed only when the row runs. A message handler collects matching warnings through globals
 * that keepsGoing() switches on and off, and a guard on the path bounds the wait at a FIFO.
 */
#include "appearance.h"
#include "appsmodel.h"
#include "debughelper.h"
#include "favoritedproxymodel.h"
#include "iconutils.h"
#include "launcherappiconprovider.h"
#include "launchercontroller.h"
#include "launcherfoldericonprovider.h"
#include "multipageproxymodel.h"
#include "../common/fifoguard.h"

#include <yconfig.h>
#include <yregularfile.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QQuickImageResponse>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using Ytk::Core::YRegularFile;

namespace {

// Far below the guard's deadline, far above what a refusal costs.
constexpr int kResponsiveMs = 2000;
// Later than the responsive limit on purpose: a read stuck on a FIFO is released after that limit
// has passed, so the row fails on its time.
constexpr int kGuardMs = 6000;

// One file under test and the code that makes the program read it.
struct Reader
{
    QString name;
    // A function and not a string, because init() changes the directories before each row and the
    // table is built only once.
    std::function<QString()> path;
    // Largest size accepted, in bytes; the oversize row makes a file one byte longer.
    qint64 limit;
    // Also decides which device a link may lead to and whether one or two refusals are allowed.
    bool writes; // a store that also writes to the path
    // Creates its objects anew on each call, so that every pass reads the file again. A failed
    // check inside returns from this function only; the caller has to ask Qt Test whether the test
    // failed.
    std::function<void()> use;
};

// Looked up at each call, so it follows the XDG_CONFIG_HOME that init() set for the current row.
QString configDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// Where icons and the wallpaper are looked for in this round.
QString g_scratch;

QString scratch(const QString &name)
{
    return g_scratch + QLatin1Char('/') + name;
}

// wait() reports only a signal that arrives while it waits. The second test accepts one recorded
// between creating the spy and starting to wait.
bool finishes(QQuickImageResponse *response)
{
    QSignalSpy finished(response, &QQuickImageResponse::finished);
    return finished.wait(kResponsiveMs) || !finished.isEmpty();
}

// Built on first use and then shared. The functions capture nothing, so no path of one round stays
// in the list for the next.
const QList<Reader> &readers()
{
    static const QList<Reader> list {
        { QStringLiteral("settings.ini"), [] { return configDir() + QStringLiteral("/settings.ini"); },
          YRegularFile::SettingsLimit, true,
          [] {
              LauncherController controller;
              // The second pass expects this default again, so the value set below must work in
              // memory but must not survive the controller.
              QCOMPARE(controller.currentFrame(), QStringLiteral("WindowedFrame"));
              controller.setCurrentFrame(QStringLiteral("FullscreenFrame"));
              QCOMPARE(controller.currentFrame(), QStringLiteral("FullscreenFrame"));
          } },
        { QStringLiteral("debug.ini"), [] { return configDir() + QStringLiteral("/debug.ini"); },
          YRegularFile::SettingsLimit, true,
          [] {
              DebugHelper helper;
              QCOMPARE(helper.avoidLaunchApp(), false);
              helper.setAvoidLaunchApp(true);
              QCOMPARE(helper.avoidLaunchApp(), true);
          } },
        { QStringLiteral("favorited.ini"), [] { return configDir() + QStringLiteral("/favorited.ini"); },
          YRegularFile::SettingsLimit, true,
          [] {
              QStandardItemModel source;
              FavoritedProxyModel favourites(&source);
              // As with the settings, the second pass must see the plain defaults again, without
              // the favourite added in the first.
              QCOMPARE(favourites.favorites(), FavoritedProxyModel::defaultFavorites());
              favourites.addFavorite(QStringLiteral("extra.desktop"));
              QVERIFY(favourites.exists(QStringLiteral("extra.desktop")));
          } },
        { QStringLiteral("item-arrangement.ini"), [] { return configDir() + QStringLiteral("/item-arrangement.ini"); },
          YRegularFile::SettingsLimit, true,
          [] {
              AppsModel apps;
              // Loads, then saves what it made of the catalogue.
              MultipageProxyModel model(&apps, configDir() + QStringLiteral("/item-arrangement.ini"));
              QCOMPARE(model.folderIds(), QStringList());
          } },
        { QStringLiteral("item-arrangement.ini.lock"),
          [] { return configDir() + QStringLiteral("/item-arrangement.ini.lock"); }, YRegularFile::SettingsLimit, true,
          [] {
              // Same use as the previous entry, but here the lock file beside the arrangement is
              // replaced while the arrangement itself is absent.
              AppsModel apps;
              MultipageProxyModel model(&apps, configDir() + QStringLiteral("/item-arrangement.ini"));
              QCOMPARE(model.folderIds(), QStringList());
          } },
        { QStringLiteral("schema"),
          [] {
              return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + QStringLiteral("/ytk/configs/org.tavrin.kyx.startgrid.appsmodel.json");
          },
          YRegularFile::SchemaLimit, false,
          [] {
              const Ytk::Core::YConfig config(QStringLiteral("org.tavrin.kyx.startgrid.appsmodel"));
              // Getting the caller's fallback back shows that nothing was taken from the refused
              // schema.
              QCOMPARE(config.value(QStringLiteral("excludeAppIdList"), QStringLiteral("fallback")).toString(),
                       QStringLiteral("fallback"));
          } },
        { QStringLiteral("icon .png"), [] { return scratch(QStringLiteral("icon.png")); }, YRegularFile::IconLimit, false,
          [] {
              QPixmap pixmap;
              // A false result still has to leave a drawable substitute in the pixmap.
              QVERIFY(!IconUtils::getThemeIcon(pixmap, scratch(QStringLiteral("icon.png")), 48));
              QVERIFY(!pixmap.isNull());
              LauncherAppIconProvider provider;
              // The response must finish even though the icon is refused; otherwise the item
              // waiting for the image would wait on. It is declared after the provider, so it is
              // destroyed first.
              std::unique_ptr<QQuickImageResponse> response(
                  provider.requestImageResponse(QStringLiteral("AnyTheme/") + scratch(QStringLiteral("icon.png")), QSize(48, 48)));
              QVERIFY(finishes(response.get()));
          } },
        { QStringLiteral("icon .svg"), [] { return scratch(QStringLiteral("icon.svg")); }, YRegularFile::IconLimit, false,
          [] {
              QPixmap pixmap;
              QVERIFY(!IconUtils::getThemeIcon(pixmap, scratch(QStringLiteral("icon.svg")), 48));
              QVERIFY(!pixmap.isNull());
              LauncherFolderIconProvider provider;
              std::unique_ptr<QQuickImageResponse> response(
                  provider.requestImageResponse(scratch(QStringLiteral("icon.svg")) + QStringLiteral(":"), QSize(64, 64)));
              QVERIFY(finishes(response.get()));
          } },
        { QStringLiteral("wallpaper"), [] { return scratch(QStringLiteral("wallpaper.jpg")); },
          YRegularFile::WallpaperLimit, false,
          [] { QCOMPARE(Appearance::blurhashOfFile(QUrl::fromLocalFile(scratch(QStringLiteral("wallpaper.jpg")))), QString()); } },
    };
    return list;
}

// What is compared before and after use, to show that the object was neither replaced nor changed.
struct Snapshot
{
    bool present = false;
    mode_t mode = 0;
    off_t size = 0;
    QString target;
};

// lstat describes a link itself. The mode keeps the file type bits, so a FIFO replaced by a
// regular file shows up as a changed mode. Size counts for regular files only, and the target is
// empty for anything but a link.
Snapshot snapshot(const QString &path)
{
    Snapshot s;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.present = true;
    s.mode = st.st_mode;
    s.size = S_ISREG(st.st_mode) ? st.st_size : 0;
    s.target = QFile::symLinkTarget(path);
    return s;
}

// The refusals that name path; the generic icon's own warning is not one.
QStringList *g_refusals = nullptr;
// Path of the current row; set it before g_refusals, which turns the counting on.
QString g_watched;
QtMessageHandler g_previous = nullptr;

// Sees every message of the process and passes each one on to the earlier handler, so Qt Test's
// own output and checks still work. Only warnings that contain the watched path and end in the
// refusal wording are counted, and none while g_refusals is null.
void countRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_refusals && type == QtWarningMsg && message.contains(g_watched) && message.endsWith(QLatin1String("ignoring it")))
        g_refusals->append(message);
    g_previous(type, context, message);
}

} // namespace

// Every file the launcher reads, replaced by what is not a file of its own:
// it must carry on with its defaults at once, say so once, and leave the
// thing alone.
class tst_SpecialFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void keepsGoing_data();
    void keepsGoing();

private:
    QTemporaryDir m_top;
    QString m_zeroNode; // a private zero device, where mknod is allowed
};

void tst_SpecialFiles::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    QCoreApplication::setApplicationName(QStringLiteral("kyx-startgrid"));
    QVERIFY(m_top.isValid());
    const QString node = m_top.filePath(QStringLiteral("zero"));
    // Usually needs privileges. A failure is no error here: the name stays empty and the rows that
    // depend on it are skipped.
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        m_zeroNode = node;
    g_previous = qInstallMessageHandler(countRefusals);
}

void tst_SpecialFiles::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
}

void tst_SpecialFiles::init()
{
    // Fresh places each time: the settings store caches files by path.
    static int round = 0;
    const QString root = m_top.filePath(QStringLiteral("round-%1").arg(++round));
    // Must come before the directories are made below, as their paths are derived from this
    // variable.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    g_scratch = root + QStringLiteral("/files");
    QVERIFY(QDir().mkpath(configDir()));
    QVERIFY(QDir().mkpath(scratch(QString())));
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                          + QStringLiteral("/ytk/configs")));
}

// Crosses the nine readers with five kinds into 45 rows, named like "settings.ini, FIFO". The row
// carries an index into readers() instead of the entry itself.
void tst_SpecialFiles::keepsGoing_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<QString>("kind");
    const QStringList kinds { "FIFO", "character device", "link to /dev/zero", "directory", "oversize" };
    for (int r = 0; r < readers().size(); ++r) {
        for (const QString &kind : kinds)
            QTest::addRow("%s, %s", qPrintable(readers().at(r).name), qPrintable(kind)) << r << kind;
    }
}

void tst_SpecialFiles::keepsGoing()
{
    QFETCH(int, reader);
    QFETCH(QString, kind);
    const Reader &r = readers().at(reader);
    const QString path = r.path();
    const QByteArray native = QFile::encodeName(path);

    if (kind == QLatin1String("FIFO")) {
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    } else if (kind == QLatin1String("character device")) {
        // The trial in initTestCase() tells whether device nodes can be made, so a refusal here
        // skips the row instead of failing it.
        if (m_zeroNode.isEmpty())
            QSKIP("no device nodes can be made here");
        QVERIFY(::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0);
    } else if (kind == QLatin1String("link to /dev/zero")) {
        // A faulty store could replace the target through the link: never the system's.
        const QString target = r.writes ? m_zeroNode : QStringLiteral("/dev/zero");
        if (target.isEmpty())
            QSKIP("no device nodes can be made here");
        QVERIFY(QFile::link(target, path));
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused.
        QVERIFY(file.resize(r.limit + 1)); // sparse: costs no disk
    }
    const Snapshot before = snapshot(path);

    QStringList refusals;
    g_watched = path;
    g_refusals = &refusals;
    {
        // Lives only as long as this block, so the guard is gone before the object is examined
        // again.
        const FifoGuard guard({ path }, kGuardMs);
        // The first pass must log a refusal. The second creates everything again and shows that
        // the warning is not repeated and the defaults still hold.
        for (int pass = 0; pass < 2; ++pass) {
            QElapsedTimer clock;
            clock.start();
            r.use();
            if (QTest::currentTestFailed())
                break;
            QVERIFY2(clock.elapsed() < kResponsiveMs, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
            if (pass == 0)
                QVERIFY2(!refusals.isEmpty(), "the refusal is not logged");
        }
    }
    g_refusals = nullptr;
    if (QTest::currentTestFailed())
        return;

    // Logged once per kind of access, not once per use.
    QVERIFY2(refusals.size() <= (r.writes ? 2 : 1), qPrintable(refusals.join(QLatin1Char('\n'))));
    const Snapshot after = snapshot(path);
    QVERIFY(after.present);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(after.size, before.size);
    QCOMPARE(after.target, before.target);
}

int main(int argc, char **argv)
{
    // A row whose fault still waits after the guard fails within a minute, not five.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "60000");
    // The icon entries create pixmaps, which need a QGuiApplication, so a core application would
    // not do.
    QGuiApplication app(argc, argv);
    tst_SpecialFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_specialfiles.moc"
