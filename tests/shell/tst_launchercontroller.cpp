/*
 * Drives LauncherController and DebugHelper inside the test process and checks their state, the
 * signals they emit and the ini files they write. init() points XDG_CONFIG_HOME at a fresh
 * directory before each data row, so an object built in a test sees defaults unless the test has
 * first written or spoiled a file there. The table of states is run as small scripts whose signals
 * a SignalLog turns into one comparable line of text. Qt Test runs the slots in declaration order,
 * so the shutdown test, which gives up the bus name, the instance lock and the pool's queue of
 * this process, comes after the others.
 */
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <yguiapplicationhelper.h>

#include "debughelper.h"
#include "launchercontroller.h"

// Records, in order, the controller's signals that reach the bus, e.g.
// "Shown VisibleChanged(true)", and how often visibleChanged was emitted.
class SignalLog : public QObject
{
public:
    explicit SignalLog(LauncherController *c)
    {
        // Goes into a counter and not into the entries, so that stateTable() can compare it with
        // the number of VisibleChanged entries. The entries themselves stand in the order of
        // emission, since these connections are direct.
        connect(c, &LauncherController::visibleChanged, this, [this](bool v) { lastVisible = v; ++visibleChangedCount; });
        connect(c, &LauncherController::Shown, this, [this] { add("Shown"); });
        connect(c, &LauncherController::Closed, this, [this] { add("Closed"); });
        connect(c, &LauncherController::VisibleChanged, this, [this](bool v) { add("VisibleChanged", v); });
        connect(c, &LauncherController::currentFrameChanged, this, [this] { add("currentFrameChanged"); });
    }
    // Gives an empty string when nothing was recorded, which is what rows with "" expect.
    QString text() const { return entries.join(QLatin1Char(' ')); }
    QStringList entries;
    int visibleChangedCount = 0;
    bool lastVisible = false;

private:
    void add(const char *name) { entries << QLatin1String(name); }
    void add(const char *name, bool v)
    {
        entries << QStringLiteral("%1(%2)").arg(QLatin1String(name), v ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

class tst_LauncherController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void stateTable_data();
    void stateTable();
    void laterProcessArguments_data();
    void laterProcessArguments();
    void frameIsStoredOnlyOnChange();
    void compositorOverride_data();
    void compositorOverride();
    void unusableSettings_data();
    void unusableSettings();
    void boldFontChangesOnlyWeight();

    void debugSwitchesDefaultsAndStorage();
    void debugSwitchesUnusableFile_data();
    void debugSwitchesUnusableFile();

    void shutDownLetsGoAtOnce_data();
    void shutDownLetsGoAtOnce();

private:
    QString configDir() const;
    void writeFile(const QString &name, const QByteArray &content);
    QByteArray readFile(const QString &name) const;

    // Lives as long as the test object, so the directories of all rounds stay until the binary
    // ends.
    QTemporaryDir m_tmp;
    QString m_top;
};

void tst_LauncherController::initTestCase()
{
    // Both names become the last two parts of the configuration path, which init() checks, so they
    // must be set before a controller or helper is built.
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    QCoreApplication::setApplicationName(QStringLiteral("kyx-startgrid"));
    QVERIFY(m_tmp.isValid());
    m_top = m_tmp.path();
}

void tst_LauncherController::init()
{
    // The variable overrides the stored frame, and compositorOverride() leaves it set. Without
    // this, a later row or a value from the caller's environment would change the frame the other
    // tests expect.
    qunsetenv("KYX_CURRENT_COMPOSITOR");
    // A fresh directory each time: Qt's settings keep files cached by path
    // within a process, so a reused path would carry values across rows.
    static int round = 0;
    // The directory is only named here, not made, so a test starts without one and readFile()
    // reports "<missing>" until something is written.
    const QString root = m_top + QStringLiteral("/config-%1").arg(++round);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root));
    // A failure in init() keeps the test function from running, so no test writes into a directory
    // other than its own.
    QCOMPARE(configDir(), root + QStringLiteral("/tavrin/kyx-startgrid"));
}

void tst_LauncherController::cleanup()
{
}

QString tst_LauncherController::configDir() const
{
    // Worked out anew on each call, because init() changes XDG_CONFIG_HOME between rows.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// Must run before the object that reads the file is built. The file is closed on return, so the
// content is complete by then. A failed check in here returns only from this helper, and the
// caller goes on.
void tst_LauncherController::writeFile(const QString &name, const QByteArray &content)
{
    QDir().mkpath(configDir());
    QFile f(configDir() + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray tst_LauncherController::readFile(const QString &name) const
{
    QFile f(configDir() + QLatin1Char('/') + name);
    // The marker keeps a file that was never written apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Steps: show hide toggle timedHide frame:NAME showByMode:N waitGuard;
// "toggle!" is a toggle that runs into the guard and logs "hit".
void tst_LauncherController::stateTable_data()
{
    // "emitted" is the whole SignalLog text after the last step. "guard" is what
    // shouldAvoidHideOrActive() must return at that point.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("emitted");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("guard");

    const QString shown = QStringLiteral("Shown VisibleChanged(true)");
    const QString closed = QStringLiteral("Closed VisibleChanged(false)");

    QTest::newRow("show") << "show" << shown << true << false;
    QTest::newRow("show while shown") << "show show" << shown << true << false;
    QTest::newRow("hide while hidden") << "hide" << "" << false << false;
    QTest::newRow("show hide") << "show hide" << shown + ' ' + closed << false << false;
    QTest::newRow("toggle twice") << "toggle toggle" << shown + ' ' + closed << false << false;
    QTest::newRow("timed hide starts guard") << "show timedHide" << shown + ' ' + closed << false << true;
    // The show and the timed hide give one Shown and one Closed pair. The toggle then meets the
    // guard, emits nothing and uses the guard up, so both final flags are false. The next row adds
    // a toggle, which therefore shows again.
    QTest::newRow("toggle hits guard") << "show timedHide toggle!" << shown + ' ' + closed << false << false;
    QTest::newRow("second toggle shows") << "show timedHide toggle! toggle" << shown + ' ' + closed + ' ' + shown << true << false;
    QTest::newRow("guard elapsed") << "show timedHide waitGuard toggle" << shown + ' ' + closed + ' ' + shown << true << false;
    // Hiding what is already hidden emits nothing and starts no guard, so the toggle works at
    // once.
    QTest::newRow("timed hide while hidden") << "timedHide toggle" << shown << true << false;
    // Show() neither asks the guard nor clears it: the launcher ends up visible with the guard
    // still on.
    QTest::newRow("show ignores guard") << "show timedHide show" << shown + ' ' + closed + ' ' + shown << true << true;
    // A real change of frame starts the guard as a timed hide does. The row after it sets the
    // default frame again, which is no change and leaves the toggle free.
    QTest::newRow("frame switch guards toggle") << "frame:FullscreenFrame toggle!" << "currentFrameChanged" << false << false;
    QTest::newRow("same frame no guard") << "frame:WindowedFrame toggle" << shown << true << false;
    // Zero, a negative number and the largest 64-bit value all pass without a signal or a change
    // of visibility.
    QTest::newRow("show by mode") << "showByMode:0 showByMode:-1 showByMode:9223372036854775807" << "" << false << false;
}

void tst_LauncherController::stateTable()
{
    QFETCH(QString, steps);
    QFETCH(QString, emitted);
    QFETCH(bool, visible);
    QFETCH(bool, guard);

    LauncherController c;
    SignalLog log(&c);
    // The argument of a step follows its prefix: mid(6) cuts off "frame:" and mid(11)
    // "showByMode:", so "showByMode:-1" passes -1. Waiting for the guard runs the event loop, and
    // a mistyped step fails the test.
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("show"))
            c.Show();
        else if (step == QLatin1String("hide"))
            c.Hide();
        else if (step == QLatin1String("toggle"))
            c.Toggle();
        else if (step == QLatin1String("toggle!")) {
            // This also demands the message: if the toggle did not run into the guard, "hit" would
            // never come and the test would fail.
            QTest::ignoreMessage(QtDebugMsg, "hit");
            c.Toggle();
        }
        else if (step == QLatin1String("timedHide"))
            c.hideWithTimer();
        else if (step.startsWith(QLatin1String("frame:")))
            c.setCurrentFrame(step.mid(6));
        else if (step.startsWith(QLatin1String("showByMode:")))
            c.ShowByMode(step.mid(11).toLongLong());
        else if (step == QLatin1String("waitGuard"))
            QTRY_VERIFY(!c.shouldAvoidHideOrActive());
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    QCOMPARE(log.text(), emitted);
    // Each visibleChanged must have its VisibleChanged partner. For "show timedHide toggle!
    // toggle" both counts are 3.
    QCOMPARE(log.visibleChangedCount, int(log.entries.count(QStringLiteral("VisibleChanged(true)"))
                                              + log.entries.count(QStringLiteral("VisibleChanged(false)"))));
    QCOMPARE(c.visible(), visible);
    // Reads the property by name through the meta-object, to check that it agrees with the getter.
    QCOMPARE(c.property("Visible").toBool(), visible);
    QCOMPARE(c.shouldAvoidHideOrActive(), guard);
}

void tst_LauncherController::laterProcessArguments_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("after");

    const QString exe = QStringLiteral("kyx-startgrid");
    QTest::newRow("show") << false << QStringList { exe, "--show" } << true;
    QTest::newRow("show while shown") << true << QStringList { exe, "-s" } << true;
    QTest::newRow("toggle shows") << false << QStringList { exe, "--toggle" } << true;
    QTest::newRow("toggle hides") << true << QStringList { exe, "-t" } << false;
    // The launcher is visible beforehand, so a toggle would hide it; staying visible shows that
    // the show option decides, whatever the order.
    QTest::newRow("show wins over toggle") << true << QStringList { exe, "-t", "-s" } << true;
    QTest::newRow("no options") << true << QStringList { exe } << true;
    QTest::newRow("help ignored") << false << QStringList { exe, "--help" } << false;
    QTest::newRow("version ignored") << false << QStringList { exe, "-v" } << false;
    // An unknown option does not stop the known ones beside it from taking effect.
    QTest::newRow("unknown option beside toggle") << false << QStringList { exe, "--bogus", "--toggle" } << true;
}

void tst_LauncherController::laterProcessArguments()
{
    QFETCH(bool, before);
    QFETCH(QStringList, arguments);
    QFETCH(bool, after);

    LauncherController c;
    c.setVisible(before);
    // The guard must not matter for a later process's toggle.
    if (before) {
        // The timed hide starts the guard, and setVisible(true) brings the launcher back while it
        // is still on. The "toggle hides" row thus toggles under a running guard and must still
        // hide.
        c.hideWithTimer();
        c.setVisible(true);
    }
    // Made after the setup, so it counts only what the arguments cause.
    QSignalSpy spy(&c, &LauncherController::VisibleChanged);
    // Emitting the helper's signal by hand takes the place of a real second process. The first
    // argument is the program name, as in a real argument list.
    Q_EMIT Ytk::Gui::YGuiApplicationHelper::instance()->newProcessInstance(4242, arguments);
    QCOMPARE(c.visible(), after);
    // "show while shown" must stay silent, while "toggle hides" must signal exactly once.
    QCOMPARE(spy.size(), before == after ? 0 : 1);
}

void tst_LauncherController::frameIsStoredOnlyOnChange()
{
    {
        LauncherController c;
        QCOMPARE(c.currentFrame(), QStringLiteral("WindowedFrame"));
        SignalLog log(&c);
        c.setCurrentFrame(QStringLiteral("WindowedFrame"));
        // Setting the frame that is already current writes no file and, as checked next, starts no
        // guard.
        QCOMPARE(readFile("settings.ini"), QByteArray("<missing>"));
        QVERIFY(!c.shouldAvoidHideOrActive());

        c.setCurrentFrame(QStringLiteral("FullscreenFrame"));
        QCOMPARE(readFile("settings.ini"), QByteArray("[General]\ncurrent_frame=FullscreenFrame\n"));
        QCOMPARE(log.text(), QStringLiteral("currentFrameChanged"));
        QVERIFY(c.shouldAvoidHideOrActive());
    }
    // Any string is kept; a new controller reads it back.
    LauncherController c;
    QCOMPARE(c.currentFrame(), QStringLiteral("FullscreenFrame"));
    c.setCurrentFrame(QStringLiteral("SomethingElse"));
    // Built while c still lives, so the value has to be available right after the set and not only
    // once c is destroyed.
    LauncherController again;
    QCOMPARE(again.currentFrame(), QStringLiteral("SomethingElse"));
}

void tst_LauncherController::compositorOverride_data()
{
    QTest::addColumn<QByteArray>("compositor");
    QTest::addColumn<QString>("frame");

    QTest::newRow("GlassBay") << QByteArray("GlassBay") << "FullscreenFrame";
    QTest::newRow("other case") << QByteArray("glassbay") << "WindowedFrame";
    QTest::newRow("trailing space") << QByteArray("GlassBay ") << "WindowedFrame";
    QTest::newRow("other compositor") << QByteArray("kwin") << "WindowedFrame";
}

void tst_LauncherController::compositorOverride()
{
    QFETCH(QByteArray, compositor);
    QFETCH(QString, frame);

    // The file asks for the windowed frame, so FullscreenFrame in the first row can only come from
    // the variable. The other rows show that the name must match byte for byte.
    const QByteArray stored("[General]\ncurrent_frame=WindowedFrame\n");
    writeFile("settings.ini", stored);
    qputenv("KYX_CURRENT_COMPOSITOR", compositor);
    LauncherController c;
    QCOMPARE(c.currentFrame(), frame);
    // The override holds in memory only and is not written back to the user's choice.
    QCOMPARE(readFile("settings.ini"), stored);
}

void tst_LauncherController::unusableSettings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("unreadable") << "unreadable";
    QTest::newRow("config dir is a file") << "dirIsFile";
}

// Works as root too: a directory cannot be read as a file, and no directory
// can be made below a regular file.
static void spoil(const QString &kind, const QString &dir, const QString &fileName)
{
    // Any kind other than "garbage" and "unreadable" ends in the last branch. A failed check
    // returns only from this function.
    if (kind == QLatin1String("garbage")) {
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + fileName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Ends in a NUL byte, which the settings store refuses.
        static const char garbage[] = "\x00\xff[[[\ncurrent_frame\n=\x01\x02 useRegularWindow=\n[=]\n";
        f.write(garbage, sizeof garbage);
    } else if (kind == QLatin1String("unreadable")) {
        QVERIFY(QDir().mkpath(dir + QLatin1Char('/') + fileName));
    } else {
        // Only the parent is made as a directory. The configuration directory's own path then
        // becomes an empty regular file.
        QDir().mkpath(QFileInfo(dir).absolutePath());
        QFile f(dir);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void tst_LauncherController::unusableSettings()
{
    QFETCH(QString, kind);
    spoil(kind, configDir(), QStringLiteral("settings.ini"));

    // A file that cannot exist reads as absent; the failure shows when writing.
    if (kind != QLatin1String("dirIsFile"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("settings.ini.*error"));
    LauncherController c;
    QCOMPARE(c.currentFrame(), QStringLiteral("WindowedFrame"));

    // Writing fails quietly for the caller; the frame changes in memory anyway.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("settings.ini.*error"));
    // The rows "garbage" and "unreadable" therefore need two warnings, one from loading and one
    // from this write, while "dirIsFile" needs only this one.
    c.setCurrentFrame(QStringLiteral("FullscreenFrame"));
    QCOMPARE(c.currentFrame(), QStringLiteral("FullscreenFrame"));
    c.Show();
    QVERIFY(c.visible());
}

void tst_LauncherController::boldFontChangesOnlyWeight()
{
    LauncherController c;
    QFont f(QStringLiteral("Noto Sans"), 13);
    f.setItalic(true);
    const QFont b = c.boldFont(f);
    QCOMPARE(b.weight(), 700);
    QCOMPARE(b.family(), f.family());
    QCOMPARE(b.pointSize(), 13);
    QVERIFY(b.italic());
}

void tst_LauncherController::debugSwitchesDefaultsAndStorage()
{
    {
        DebugHelper h;
        for (const char *name : { "useRegularWindow", "avoidLaunchApp", "avoidHideWindow" })
            QCOMPARE(h.property(name).toBool(), false);

        QSignalSpy spy(&h, &DebugHelper::onAvoidHideWindowChanged);
        // setProperty() returns true only for a declared property, so this also proves the name.
        // Writing the value already held gives no signal and no file.
        QVERIFY(h.setProperty("avoidHideWindow", false));
        QCOMPARE(spy.size(), 0);
        QCOMPARE(readFile("debug.ini"), QByteArray("<missing>"));

        QVERIFY(h.setProperty("avoidHideWindow", true));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        // Only the switch that was changed is in the file; the other two, still at their defaults,
        // are left out.
        QCOMPARE(readFile("debug.ini"), QByteArray("[General]\navoidHideWindow=true\n"));
        h.setProperty("avoidHideWindow", true);
        QCOMPARE(spy.size(), 1);
        h.setUseRegularWindow(true);
        h.setAvoidLaunchApp(true);
        // Set and taken back, so the new helper below must find the last value, not the first.
        h.setAvoidLaunchApp(false);
    }
    DebugHelper again;
    QCOMPARE(again.avoidHideWindow(), true);
    QCOMPARE(again.useRegularWindow(), true);
    QCOMPARE(again.avoidLaunchApp(), false);
}

void tst_LauncherController::debugSwitchesUnusableFile_data()
{
    // Shares the rows, since spoil() understands the same kinds for either file.
    unusableSettings_data();
}

void tst_LauncherController::debugSwitchesUnusableFile()
{
    QFETCH(QString, kind);
    spoil(kind, configDir(), QStringLiteral("debug.ini"));

    if (kind != QLatin1String("dirIsFile"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("debug.ini not usable"));
    DebugHelper h;
    QCOMPARE(h.useRegularWindow(), false);
    QCOMPARE(h.avoidLaunchApp(), false);
    QCOMPARE(h.avoidHideWindow(), false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("debug.ini could not be written"));
    h.setAvoidLaunchApp(true);
    // The failed write costs only the storage: the switch keeps its new value in memory.
    QCOMPARE(h.avoidLaunchApp(), true);
}

void tst_LauncherController::shutDownLetsGoAtOnce_data()
{
    QTest::addColumn<int>("stuck");
    QTest::addColumn<bool>("workersDone");

    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    // "stuck" is how many blocking tasks are started, and "workersDone" is what shutDown() must
    // return. With 8 threads the last row starts 11 tasks, of which 8 run and 3 wait in the queue.
    QTest::newRow("no workers") << 0 << true;
    QTest::newRow("one stuck worker") << 1 << false;
    QTest::newRow("every thread stuck, more queued") << threads + 3 << false;
}

// What main does once the event loop has ended.
void tst_LauncherController::shutDownLetsGoAtOnce()
{
    QFETCH(int, stuck);
    QFETCH(bool, workersDone);

    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerService(LauncherController::serviceName));
    auto *helper = Ytk::Gui::YGuiApplicationHelper::instance();
    QVERIFY(helper->setSingleInstance(QStringLiteral("kyx-startgrid")));
    const QString stem = Ytk::Gui::YGuiApplicationHelper::singleInstanceDirectory() + QStringLiteral("/kyx-startgrid");
    QVERIFY(QFile::exists(stem + QStringLiteral(".socket")));

    QThreadPool *pool = QThreadPool::globalInstance();
    const int running = qMin(stuck, pool->maxThreadCount());
    // Starts with no permits, so each task that runs blocks in acquire() until the test releases
    // it.
    QSemaphore gate;
    QAtomicInt started;
    for (int i = 0; i < stuck; ++i)
        pool->start([&] {
            started.ref();
            gate.acquire();
        });
    // The tasks hold references to gate and started. Declared after both, this guard runs before
    // they are destroyed, so an early return from a failed check still frees the tasks and waits
    // for them.
    auto release = qScopeGuard([&] {
        gate.release(stuck);
        pool->waitForDone();
    });
    // Without this wait a task might still be queued when shutDown() is called and be dropped
    // there, and the expected result would no longer hold.
    QTRY_COMPARE(started.loadRelaxed(), running);

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(LauncherController::shutDown(300), workersDone);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    QVERIFY(!bus.interface()->isServiceRegistered(LauncherController::serviceName));
    QVERIFY(!QFile::exists(stem + QStringLiteral(".socket")));
    // A flock lock belongs to the open file description, so a fresh open conflicts even with a
    // lock held by this same process. The check also expects the lock file itself to remain.
    const int fd = ::open(QFile::encodeName(stem + QStringLiteral(".lock")).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // LOCK_NB makes a held lock an error instead of an endless wait. The result is kept so that
    // the descriptor is closed before a failed check can return.
    const bool lockFree = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    QVERIFY(lockFree);

    // The queued tasks were dropped, not run once the stuck ones end.
    release.dismiss();
    gate.release(stuck);
    QVERIFY(pool->waitForDone(5000));
    // Had the queue been kept, releasing the gate would have let the waiting tasks start too,
    // giving 11 instead of 8 in the example above.
    QCOMPARE(started.loadRelaxed(), running);
}

// boldFontChangesOnlyWeight() makes QFont objects, which need a GUI application and not just a
// core one.
QTEST_MAIN(tst_LauncherController)
#include "tst_launchercontroller.moc"
