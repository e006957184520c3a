/*
 * Starts the real launcher binary as child processes and judges it from outside, by its D-Bus
 * replies and signals, exit codes, output and the files it leaves. init() makes a fresh directory
 * tree and start() points each child's environment into it, so the children of one test share a
 * runtime directory and meet as instances of the same launcher. A test then waits until the
 * Visible property can be read before it acts, since owning the bus name does not yet mean
 * answering. cleanup() ends what still runs, waits until the name is free and only then removes
 * the tree.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kService = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString kPath = QStringLiteral("/org/tavrin/kyx/Launcher1");
const QString kInterface = QStringLiteral("org.tavrin.kyx.Launcher1");
// An upper limit only: the waits end as soon as their condition holds, so a large value costs time
// just when something fails.
constexpr int kStartTimeoutMs = 15000;
} // namespace

// Counts the launcher's Shown signals, from whichever connection sends them.
class ShownCounter : public QObject
{
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    // Connected by its text, SLOT(onShown()), so the name and the empty parameter list must stay
    // as they are.
    void onShown() { ++count; }
};

// The appearance service as far as the launcher asks it at start: every
// monitor's wallpaper is the one URL. Lives on a thread of its own, so it
// answers while the test waits in a blocking call.
class AppearanceStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tavrin.kyx.Appearance1")
public:
    // Read on the service thread without a lock, so it has to be set before that thread starts.
    QString wallpaper;
    // Atomic because the service thread counts while the test thread reads.
    QAtomicInt calls;
public Q_SLOTS:
    QString GetCurrentWorkspaceBackgroundForMonitor(const QString &)
    {
        calls.ref();
        return wallpaper;
    }
};

// Every test gets its own home, configuration, cache and runtime directories;
// the session bus is the one of the whole test binary.
class tst_LauncherProcess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startOptions_data();
    void startOptions();
    void exitEndsProcessAndFreesName();
    void secondProcessHandsOver_data();
    void secondProcessHandsOver();
    void secondProcessPrints_data();
    void secondProcessPrints();
    void badCommandLine();
    void nameOwnedElsewhere();
    void simultaneousStartsLeaveOne_data();
    void simultaneousStartsLeaveOne();
    void killedHolderDoesNotBlock();
    void unusableConfiguration_data();
    void unusableConfiguration();
    void signalEndsCleanly_data();
    void signalEndsCleanly();
    void lostStderrReaderDoesNotEndIt();
    void exitWithStuckWallpaperRead();
    void firstStartScansOnce();

private:
    // The process stays owned by m_processes and is deleted in cleanup(); callers must not delete
    // it.
    QProcess *start(const QStringList &args = {}, const std::function<void()> &childSetup = {});
    void writeDesktopEntry(const QString &id);
    QByteArray logText() const;
    bool runToEnd(const QStringList &args, int *exitCode, QByteArray *out = nullptr, QByteArray *err = nullptr);
    bool serviceRegistered() const;
    bool waitUntilServing() const;
    QVariant visible() const;
    QString configDir() const { return m_dir->path() + QStringLiteral("/config/tavrin/kyx-startgrid"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QList<QProcess *> m_processes;
    QString m_locale; // LC_ALL of the processes started; empty: the test's own
};

// Runs before each data row, so rows share neither files nor a locale.
void tst_LauncherProcess::init()
{
    m_locale.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // These are the directories that start() hands to the children through their environment.
    for (const char *d : { "home", "config", "cache", "data", "runtime", "tmp" })
        QVERIFY(QDir(m_dir->path()).mkpath(QLatin1String(d)));
    // The runtime directory must belong to its owner alone, and mkpath() leaves the mode to the
    // umask.
    QVERIFY(QFile::setPermissions(m_dir->path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A launcher already on this bus, such as one in a developer's own session, would answer in
    // place of the child. The test stops here instead.
    QVERIFY(!serviceRegistered());
}

void tst_LauncherProcess::cleanup()
{
    for (QProcess *p : std::as_const(m_processes)) {
        // Reached after a failed test too, so launchers may still run here. They are killed rather
        // than asked to exit, which works even for one that hangs.
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }
    m_processes.clear();
    // The name goes with the process.
    QTRY_VERIFY_WITH_TIMEOUT(!serviceRegistered(), 5000);
    // Comes last, so that no child still uses the tree when it is removed.
    m_dir.reset();
}

// Returns without waiting. A binary that cannot be started shows up later, when a wait runs out or
// a check on the state fails.
QProcess *tst_LauncherProcess::start(const QStringList &args, const std::function<void()> &childSetup)
{
    auto *p = new QProcess;
    // The modifier runs in the child between fork and exec, so it may only use calls that are
    // allowed there, such as dup2().
    if (childSetup)
        p->setChildProcessModifier(childSetup);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString top = m_dir->path();
    env.insert("HOME", top + "/home");
    env.insert("XDG_CONFIG_HOME", top + "/config");
    env.insert("XDG_CACHE_HOME", top + "/cache");
    env.insert("XDG_DATA_HOME", top + "/data");
    env.insert("XDG_RUNTIME_DIR", top + "/runtime");
    env.insert("TMPDIR", top + "/tmp");
    // Lets the launcher run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Taken out because a compositor named in the tester's environment could change the frame the
    // launcher starts with.
    env.remove("KYX_CURRENT_COMPOSITOR");
    if (!m_locale.isEmpty())
        env.insert("LC_ALL", m_locale);
    p->setProcessEnvironment(env);
    p->setProgram(QStringLiteral(KYX_STARTGRID_BIN));
    p->setArguments(args);
    // Listed before it is started, so cleanup() finds it whatever happens next.
    m_processes << p;
    p->start();
    return p;
}

bool tst_LauncherProcess::runToEnd(const QStringList &args, int *exitCode, QByteArray *out, QByteArray *err)
{
    QProcess *p = start(args);
    // False means that the process did not start or did not end in time, and exitCode is then left
    // untouched. A crash counts as an end but gives -999, so it cannot pass for the 0 that the
    // hand-over tests expect.
    if (!p->waitForFinished(kStartTimeoutMs))
        return false;
    *exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -999;
    if (out)
        *out = p->readAllStandardOutput();
    if (err)
        *err = p->readAllStandardError();
    return true;
}

// The id serves as file name and as Name, e.g. "first.desktop". An entry written before the start
// is found by the first scan, while one written later causes a rescan.
void tst_LauncherProcess::writeDesktopEntry(const QString &id)
{
    const QString dir = m_dir->path() + QStringLiteral("/data/applications");
    QVERIFY(QDir().mkpath(dir));
    QFile f(dir + '/' + id);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true\n");
}

// The file appender's copy: written right after standard error, by the same call.
QByteArray tst_LauncherProcess::logText() const
{
    QFile f(m_dir->path() + QStringLiteral("/cache/tavrin/kyx-startgrid/kyx-startgrid.log"));
    // Empty while there is no log yet, so a waiting check simply tries again.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool tst_LauncherProcess::serviceRegistered() const
{
    // Asks the bus who holds the name. It can be true well before the launcher answers calls.
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService);
}

// The name is taken before the scene loads; calls are answered only once the
// event loop runs, which can take seconds on a loaded machine.
bool tst_LauncherProcess::waitUntilServing() const
{
    // While the name is free a probe fails quickly and is repeated. Once it is taken, a probe may
    // itself block for the full limit, so one begun at 14 s can last until 29 s.
    return QTest::qWaitFor([this] { return visible().isValid(); }, kStartTimeoutMs);
}

QVariant tst_LauncherProcess::visible() const
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    msg << kInterface << QStringLiteral("Visible");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(msg, QDBus::Block, kStartTimeoutMs);
    // An error gives an invalid QVariant, which equals neither QVariant(true) nor QVariant(false).
    // A launcher that does not answer is thus never taken for a hidden one.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

void tst_LauncherProcess::startOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("visible");

    QTest::newRow("none") << QStringList {} << false;
    QTest::newRow("show") << QStringList { "--show" } << true;
    // A new launcher is hidden, so a toggle at the start shows it.
    QTest::newRow("toggle") << QStringList { "--toggle" } << true;
    QTest::newRow("both") << QStringList { "-s", "-t" } << true;
}

void tst_LauncherProcess::startOptions()
{
    QFETCH(QStringList, args);
    QFETCH(bool, visible);

    ShownCounter shown;
    // Connected before the launcher starts, so an early Shown is not missed. The service is left
    // empty because nobody owns the name yet.
    QVERIFY(QDBusConnection::sessionBus().connect(QString(), kPath, kInterface, QStringLiteral("Shown"), &shown,
                                                  SLOT(onShown())));
    QProcess *p = start(args);
    QVERIFY(waitUntilServing());
    QCOMPARE(this->visible(), QVariant(visible));
    QCOMPARE(p->state(), QProcess::Running);
    // Both options together show it once. The launcher sent any Shown before
    // the reply above, so it is waiting in our queue by now.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(shown.count, visible ? 1 : 0);
    QDBusConnection::sessionBus().disconnect(QString(), kPath, kInterface, QStringLiteral("Shown"), &shown,
                                             SLOT(onShown()));
}

void tst_LauncherProcess::exitEndsProcessAndFreesName()
{
    QProcess *p = start();
    QVERIFY(waitUntilServing());
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Exit")), QDBus::Block, 5000);
    // The call must be answered although it ends the process, so the reply has to leave before the
    // connection closes.
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QVERIFY(p->waitForFinished(5000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    // The bus notices the closed connection on its own time, hence the retry.
    QTRY_VERIFY(!serviceRegistered());
}

void tst_LauncherProcess::secondProcessHandsOver_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("visible");

    QTest::newRow("show") << QStringList { "--show" } << true;
    QTest::newRow("toggle") << QStringList { "-t" } << true;
    QTest::newRow("show and toggle") << QStringList { "--toggle", "--show" } << true;
    // A later start without options leaves the running launcher as it is, here hidden.
    QTest::newRow("no option") << QStringList {} << false;
}

void tst_LauncherProcess::secondProcessHandsOver()
{
    QFETCH(QStringList, args);
    QFETCH(bool, visible);

    QProcess *first = start();
    QVERIFY(waitUntilServing());
    int code = -1;
    QVERIFY(runToEnd(args, &code));
    QCOMPARE(code, 0);
    // Checked without a retry: once the second process has ended, the first must already have its
    // request, so that the next call sees the outcome.
    QCOMPARE(this->visible(), QVariant(visible));
    QCOMPARE(first->state(), QProcess::Running);

    // Matches the whole argument, so only the "toggle" row gets here, as the combined row spells
    // out "--toggle". The second toggle follows at once and must hide again.
    if (args.contains("-t")) {
        // A toggle from a later process is not held back by anything.
        QVERIFY(runToEnd(args, &code));
        QCOMPARE(this->visible(), QVariant(false));
    }
}

void tst_LauncherProcess::secondProcessPrints_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("help") << "--help" << "" << "Show launcher (hidden by default)";
    // The catalogue compiled into the build tree.
    QTest::newRow("help in Chinese") << "--help" << "zh_CN.UTF-8" << QString::fromUtf8("显示启动器（默认隐藏）");
    QTest::newRow("version") << "--version" << "" << "kyx-startgrid " STARTGRID_VERSION_TEXT "-technical-preview";
}

void tst_LauncherProcess::secondProcessPrints()
{
    QFETCH(QString, option);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    // Set before either process starts, since start() reads it when building the environment.
    m_locale = locale;
    QProcess *first = start();
    QVERIFY(waitUntilServing());
    int code = -1;
    QByteArray out;
    QVERIFY(runToEnd({ option }, &code, &out));
    QCOMPARE(code, 0);
    QVERIFY2(out.contains(expected.toUtf8()), out.constData());
    QCOMPARE(this->visible(), QVariant(false));
    QCOMPARE(first->state(), QProcess::Running);
    // The text must come from the process that was given the option, not from the one already
    // running.
    QCOMPARE(first->readAllStandardOutput(), QByteArray());
}

void tst_LauncherProcess::badCommandLine()
{
    int code = -1;
    QByteArray out, err;
    // No other launcher runs, so this one would become the first instance. It must refuse the
    // option, name it on standard error and leave the bus name alone.
    QVERIFY(runToEnd({ "--no-such-option" }, &code, &out, &err));
    QVERIFY(code != 0);
    QVERIFY2(err.contains("no-such-option"), err.constData());
    QVERIFY(!serviceRegistered());
}

void tst_LauncherProcess::nameOwnedElsewhere()
{
    // A connection of its own with its own unique name, so to the launcher the name belongs to a
    // stranger.
    QDBusConnection squatter = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("squatter"));
    QVERIFY(squatter.registerService(kService));

    QProcess *p = start({ "--show" });
    QByteArray err;
    // Each read empties the process buffer, so the pieces are collected in err. The second
    // condition ends the wait early if the launcher dies, and the next check then reports it.
    QTRY_VERIFY_WITH_TIMEOUT((err += p->readAllStandardError()).contains("register dbus service failed")
                                 || p->state() == QProcess::NotRunning,
                             kStartTimeoutMs);
    QCOMPARE(p->state(), QProcess::Running);
    // The launcher must not have taken the name over from its holder.
    QCOMPARE(squatter.interface()->serviceOwner(kService).value(), squatter.baseService());

    // The single instance still works without the bus service.
    int code = -1;
    // The bus name leads to the squatter here, so the request can only arrive through the
    // launcher's own socket.
    QVERIFY(runToEnd({ "--toggle" }, &code));
    QCOMPARE(code, 0);
    QCOMPARE(p->state(), QProcess::Running);

    QVERIFY(squatter.unregisterService(kService));
    QTRY_VERIFY(!serviceRegistered());
    // Nothing is retried once the name is free.
    QTest::qWait(300);
    QVERIFY(!serviceRegistered());
    // Drops this handle first, so that disconnectFromBus() removes the last reference and the
    // connection really closes.
    squatter = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(QStringLiteral("squatter"));
}

void tst_LauncherProcess::simultaneousStartsLeaveOne_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("two") << 2;
    QTest::newRow("four") << 4;
}

void tst_LauncherProcess::simultaneousStartsLeaveOne()
{
    QFETCH(int, count);

    QList<QProcess *> ps;
    // Started without waiting in between, so that the processes compete for the lock.
    for (int i = 0; i < count; ++i)
        ps << start();
    for (QProcess *p : ps)
        QVERIFY(p->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(serviceRegistered(), kStartTimeoutMs);
    // With a count of 4 the wait below ends once three processes have stopped. Those must have
    // ended normally with 0, as after a hand-over, and exactly one must remain.
    int running = 0;
    QElapsedTimer t;
    t.start();
    // The losers exit quickly with 0; the winner stays.
    QTRY_COMPARE_WITH_TIMEOUT(std::count_if(ps.begin(), ps.end(), [](QProcess *p) { return p->state() == QProcess::NotRunning; }),
                              qsizetype(count - 1), kStartTimeoutMs);
    for (QProcess *p : ps) {
        if (p->state() == QProcess::Running) {
            ++running;
        } else {
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
    }
    QCOMPARE(running, 1);
}

void tst_LauncherProcess::killedHolderDoesNotBlock()
{
    // SIGKILL cannot be caught, so the launcher gets no chance to tidy up and its files stay as a
    // crash would leave them.
    QProcess *first = start();
    QVERIFY(waitUntilServing());
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(5000));
    QTRY_VERIFY(!serviceRegistered());

    // The killed holder left its socket behind.
    const QDir runtime(m_dir->path() + "/runtime/ytk-single-instance");
    // QDir::System is needed because a socket is not a regular file; QDir::Files alone would not
    // list it.
    const QStringList leftovers = runtime.entryList({ "kyx-startgrid.*" }, QDir::System | QDir::Files);
    QVERIFY2(leftovers.contains("kyx-startgrid.socket"), qPrintable(leftovers.join(' ')));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(runtime.path()).constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions, which must grant access to the
    // owner only.
    QCOMPARE(st.st_mode & 0777, 0700u);

    // The kernel dropped the lock with the killed process, so this one must become the first
    // instance despite the old socket file.
    QProcess *second = start({ "--show" });
    QVERIFY(waitUntilServing());
    QCOMPARE(visible(), QVariant(true));
    int code = -1;
    // The toggle reaches the launcher through a newly made socket: it turns the visible launcher
    // hidden, which a client stuck on the dead socket could not do.
    QVERIFY(runToEnd({ "--toggle" }, &code));
    QCOMPARE(code, 0);
    QCOMPARE(visible(), QVariant(false));
    QCOMPARE(second->state(), QProcess::Running);
}

void tst_LauncherProcess::unusableConfiguration_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("garbage ini files") << "garbage";
    QTest::newRow("unreadable ini files") << "unreadable";
    QTest::newRow("config dir is a file") << "dirIsFile";
}

void tst_LauncherProcess::unusableConfiguration()
{
    QFETCH(QString, kind);
    if (kind == "garbage") {
        QVERIFY(QDir().mkpath(configDir()));
        for (const char *name : { "settings.ini", "debug.ini" }) {
            QFile f(configDir() + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The first literal is split because "E" would otherwise be read as another hex digit
            // of the escape. The length is given because the NUL inside would end a plain C string
            // early.
            f.write(QByteArray("\x7f" "ELF\x00\x01[General\ncurrent_frame\n\xff\xfe=", 25));
        }
    } else if (kind == "unreadable") {
        // A directory in place of each file cannot be read as one, even by root.
        QVERIFY(QDir().mkpath(configDir() + "/settings.ini"));
        QVERIFY(QDir().mkpath(configDir() + "/debug.ini"));
    } else {
        // Makes the parent only; the configuration directory's own path then becomes a regular
        // file.
        QVERIFY(QDir().mkpath(QFileInfo(configDir()).path()));
        QFile f(configDir());
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    QProcess *p = start({ "--show" });
    QVERIFY(waitUntilServing());
    QCOMPARE(visible(), QVariant(true));
    // Shows that the launcher still works normally without usable settings, and does not merely
    // start.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(kService, kPath, kInterface, "Toggle"));
    QCOMPARE(visible(), QVariant(false));
    QCOMPARE(p->state(), QProcess::Running);
    // The log reaches us through a pipe read by our own event loop.
    QByteArray err;
    // Called again on each retry, so it adds the new output to what came before. The two messages
    // may arrive in separate pieces.
    const auto logged = [&](const QByteArray &a, const QByteArray &b) {
        err += p->readAllStandardError();
        return err.contains(a) && err.contains(b);
    };
    // The "dirIsFile" row expects no message here, since a file that cannot exist just counts as
    // absent when read.
    if (kind == "garbage")
        QTRY_VERIFY2(logged("settings.ini format error", "debug.ini not usable"), err.constData());
    else if (kind == "unreadable")
        QTRY_VERIFY2(logged("settings.ini access error", "debug.ini not usable"), err.constData());
}

void tst_LauncherProcess::signalEndsCleanly_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void tst_LauncherProcess::signalEndsCleanly()
{
    QFETCH(int, signalNumber);

    QProcess *p = start();
    QVERIFY(waitUntilServing());
    QVERIFY(::kill(pid_t(p->processId()), signalNumber) == 0);
    QVERIFY(p->waitForFinished(5000));
    // With the default action the signal itself would end the process and QProcess would report a
    // crash. A normal exit shows that the launcher caught it and left by its usual way.
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QTRY_VERIFY(!serviceRegistered());
    // Unlike a killed holder, it takes its socket along.
    QVERIFY(!QFile::exists(m_dir->path() + "/runtime/ytk-single-instance/kyx-startgrid.socket"));

    // The lock went with it: the next launcher is the first instance.
    QProcess *next = start({ "--show" });
    QVERIFY(waitUntilServing());
    QCOMPARE(visible(), QVariant(true));
    QCOMPARE(next->state(), QProcess::Running);
}

void tst_LauncherProcess::lostStderrReaderDoesNotEndIt()
{
    writeDesktopEntry(QStringLiteral("first.desktop"));
    // Made beforehand, so that the only rescan is the one this test causes.
    QVERIFY(QDir().mkpath(configDir()));
    int fds[2];
    // Close-on-exec keeps both ends out of the launcher. The copy that dup2() makes does not carry
    // the flag, so only standard error survives the exec.
    QVERIFY(::pipe2(fds, O_CLOEXEC) == 0);
    const int writeEnd = fds[1];
    // QProcess has set up its own channels by the time the modifier runs, so this replaces them.
    // Once the test closes its write end, the launcher alone holds one, and closing the read end
    // leaves it writing to a broken pipe, which by default ends a process with SIGPIPE.
    QProcess *p = start({}, [writeEnd] { ::dup2(writeEnd, STDERR_FILENO); });
    ::close(fds[1]);
    QVERIFY(waitUntilServing());
    ::close(fds[0]);

    // A new entry makes the catalogue log "changed" into the pipe nobody reads.
    writeDesktopEntry(QStringLiteral("second.desktop"));
    // The log file gets its line after standard error, so finding it there proves that the failed
    // write is already past. The second condition stops the wait if the launcher has died.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains("] changed") || p->state() != QProcess::Running, kStartTimeoutMs);
    QCOMPARE(p->state(), QProcess::Running);
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(kService, kPath, kInterface, "Show"));
    QCOMPARE(visible(), QVariant(true));
    QCOMPARE(p->state(), QProcess::Running);
}

void tst_LauncherProcess::exitWithStuckWallpaperRead()
{
    // A FIFO nobody writes: reading it as the wallpaper blocks for good.
    const QString fifo = m_dir->path() + QStringLiteral("/wallpaper.png");
    // Opening a FIFO for reading waits for a writer, so a worker that reads this path stays stuck.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

    AppearanceStandIn standIn;
    standIn.wallpaper = QUrl::fromLocalFile(fifo).toString();
    QThread thread;
    // Calls are then handled by the event loop of that thread, and the launcher gets its answer
    // even while the test blocks.
    standIn.moveToThread(&thread);
    thread.start();
    const QString connectionName = QStringLiteral("appearance");
    {
        // The inner block lets this handle go, so that the guard below can close the connection by
        // name.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        // Taken before the launcher starts, so that its first question finds an owner.
        QVERIFY(bus.registerService(QStringLiteral("org.tavrin.kyx.Appearance1")));
        QVERIFY(bus.registerObject(QStringLiteral("/org/tavrin/kyx/Appearance1"), &standIn,
                                   QDBusConnection::ExportAllSlots));
    }
    // The order matters: first no more calls can come in, then the thread ends. The guard is
    // declared after standIn and thread, so it runs before either is destroyed.
    const auto cleanup = qScopeGuard([&] {
        QDBusConnection::disconnectFromBus(connectionName);
        thread.quit();
        thread.wait();
    });

    QProcess *p = start();
    QVERIFY(waitUntilServing());
    QTRY_VERIFY(standIn.calls.loadRelaxed() > 0);
    // Logged just before the read is handed to the worker.
    QTRY_VERIFY(logText().contains("Got wallpaper URL from dbus"));

    QElapsedTimer timer;
    timer.start();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Exit")), QDBus::Block, 5000);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QVERIFY(p->waitForFinished(5000));
    // Measured from the Exit call, so it covers the reply and the whole shutdown. Waiting for the
    // stuck reader would never end.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QTRY_VERIFY(!serviceRegistered());

    // A new launcher becomes the first instance, so the stuck worker has not kept the lock or the
    // name alive.
    QProcess *next = start({ "--show" });
    QVERIFY(waitUntilServing());
    QCOMPARE(visible(), QVariant(true));
    QCOMPARE(next->state(), QProcess::Running);
}

void tst_LauncherProcess::firstStartScansOnce()
{
    // Nothing in the configuration directory yet: the first start of a new user.
    writeDesktopEntry(QStringLiteral("first.desktop"));
    QProcess *p = start();
    QVERIFY(waitUntilServing());

    // The rescan of a new entry ends in the arrangement; any other rescan came before it.
    writeDesktopEntry(QStringLiteral("sentinel.desktop"));
    // The file may not exist yet, which counts as not arranged and lets the wait go on.
    const auto arranged = [this] {
        QFile f(configDir() + QStringLiteral("/item-arrangement.ini"));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("sentinel.desktop");
    };
    QTRY_VERIFY_WITH_TIMEOUT(arranged(), kStartTimeoutMs);
    // The one line belongs to the sentinel's rescan. Had the first start caused another, for
    // instance by making its own directories, the count would be 2.
    QCOMPARE(logText().count("] changed"), 1);
    QCOMPARE(p->state(), QProcess::Running);
}

// The test itself needs only a core application, as the graphical part runs in the children.
QTEST_GUILESS_MAIN(tst_LauncherProcess)
#include "tst_launcherprocess.moc"
