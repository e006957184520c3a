/*
 * Launches two programs in alternation as child processes and compares how long each takes to
 * reach a given state, or how much memory it then holds. Each test passes measureRounds a callable
 * that waits for its state and writes one value. measureRounds starts the process and the clock,
 * calls it, and stops the process again. The tests then pass the medians of both programs to
 * report(). The tests share one bus watcher, created in initTestCase.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "../benchutil.h"

// Start-up of the launcher against a minimal Qt Quick program, measured in the
// same run on the same private bus: process start to bus name, --show to the
// first rendered frame, and resident memory once idle. Reported as ratios.
namespace {
const QString kLauncherName = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString kBaselineName = QStringLiteral("org.tavrin.bench.StartupBaseline");
constexpr int kRounds = 7;
constexpr int kTimeoutMs = 20000;
constexpr int kIdleSettleMs = 1500;

struct Program
{
    QString path;
    QString busName;
};

// Sorts its own copy. Seven values give the fourth smallest; an even count would give the upper of
// the middle two. An empty list gives 0, which report() rejects.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Reads the resident size of a process from Linux's /proc. A line such as "VmRSS:   51200 kB" is
// cut after the label, trimmed and split, leaving 51200. Returns -1 if the file can't be opened or
// has no such line, as when the process has gone.
qint64 rssKiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
} // namespace

class bench_Startup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startToBusName();
    void showToFirstFrame();
    void idleMemory();

private:
    QProcess *start(const Program &p, const QStringList &args);
    void stop(QProcess *proc);
    bool waitForName(const QString &name, QElapsedTimer &clock, double *ms);
    bool waitForFrame(QProcess *proc, QElapsedTimer &clock, double *ms);
    void report(const char *what, double launcher, double baseline, const char *unit);
    template<typename Measure>
    void measureRounds(int rounds, const QStringList &args, Measure measure, QList<double> (&values)[2]);

    Program m_launcher { QStringLiteral(KYX_STARTGRID_BIN), kLauncherName };
    Program m_baseline { QStringLiteral(STARTUP_BASELINE_BIN), kBaselineName };
    QTemporaryDir m_dir;
    QDBusServiceWatcher *m_watcher = nullptr;
};

void bench_Startup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(QDBusConnection::sessionBus());
    // Only a name going from unowned to owned is reported, so a name must be free before its
    // program starts.
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    m_watcher->setWatchedServices({ kLauncherName, kBaselineName });
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY2(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kLauncherName),
             "run on a private session bus (scripts/bench.sh does)");
}

// Returns without waiting for the launch to succeed; a program that can't start shows up later as
// a timeout in the wait functions. The caller must hand the process to stop(), which deletes it.
QProcess *bench_Startup::start(const Program &p, const QStringList &args)
{
    auto *proc = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Both programs announce each rendered frame on standard error.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    proc->setProcessEnvironment(env);
    // Keeps standard error apart from standard output, so waitForFrame can search it alone.
    proc->setProcessChannelMode(QProcess::SeparateChannels);
    proc->start(p.path, args);
    return proc;
}

void bench_Startup::stop(QProcess *proc)
{
    proc->terminate();
    // Gives the process 5 seconds to end after the polite request, then kills it. The second wait
    // lets the process end before its QProcess is deleted.
    if (!proc->waitForFinished(5000)) {
        proc->kill();
        proc->waitForFinished(5000);
    }
    delete proc;
}

bool bench_Startup::waitForName(const QString &name, QElapsedTimer &clock, double *ms)
{
    // Connecting after the process was started loses nothing: the signal arrives through this
    // thread's event loop, which does not run in between.
    bool seen = false;
    // The owner-change signal times the acquisition closer than polling would.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [&](const QString &s) {
        if (s == name && !seen) {
            seen = true;
            *ms = clock.nsecsElapsed() / 1e6;
        }
    });
    const bool ok = BenchUtil::waitUntil([&] { return seen; }, kTimeoutMs);
    // The lambda holds references to locals of this call, so it must not stay connected after the
    // return, including after a timeout.
    disconnect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, nullptr);
    return ok;
}

bool bench_Startup::waitForFrame(QProcess *proc, QElapsedTimer &clock, double *ms)
{
    QByteArray err;
    return BenchUtil::waitUntil([&] {
        // Output arrives in pieces, and one read may end inside the searched text, so the pieces
        // are collected. The time is taken when the text is read here, not when it was written.
        err += proc->readAllStandardError();
        if (err.contains("Frame rendered")) {
            *ms = clock.nsecsElapsed() / 1e6;
            return true;
        }
        return false;
    }, kTimeoutMs);
}

void bench_Startup::report(const char *what, double launcher, double baseline, const char *unit)
{
    // Above 1 the launcher costs more than the baseline. The guard avoids dividing by zero, and
    // the check below then fails the test after the figures have been printed.
    const double ratio = baseline > 0 ? launcher / baseline : 0;
    qInfo("%-28s launcher %9.1f %s   baseline %9.1f %s   ratio %.2f", what, launcher, unit, baseline, unit, ratio);
    QVERIFY(launcher > 0 && baseline > 0);
}

// Starts the launcher and the baseline in turn, rounds times each, and keeps
// what measure reads off each run (false: the run failed). Both are stopped
// and gone from the bus before the next run starts.
template<typename Measure>
void bench_Startup::measureRounds(int rounds, const QStringList &args, Measure measure, QList<double> (&values)[2])
{
    // This order fixes the meaning of the results: values[0] belongs to the launcher and values[1]
    // to the baseline. Alternating them spreads slow changes in machine load over both.
    const Program programs[2] = { m_launcher, m_baseline };
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            // The clock starts before the process is created, so launching it is included in the
            // time.
            QElapsedTimer clock;
            clock.start();
            QProcess *proc = start(programs[i], args);
            double value = 0;
            const bool ok = measure(programs[i], proc, clock, &value);
            // Stopped before the check, because a failing QVERIFY2 returns at once and would leave
            // the process running.
            stop(proc);
            QVERIFY2(ok, qPrintable(programs[i].path));
            values[i] << value;
            // The bus may drop the name slightly after the process ends, so this retries instead
            // of checking once.
            QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(programs[i].busName));
        }
    }
}

void bench_Startup::startToBusName()
{
    QDBusConnection::sessionBus().interface()->isServiceRegistered(kLauncherName); // warm the connection
    QList<double> times[2];
    measureRounds(kRounds, {}, [this](const Program &p, QProcess *, QElapsedTimer &clock, double *ms) {
        return waitForName(p.busName, clock, ms);
    }, times);
    // A failed check inside measureRounds returns only from that function, so each caller must
    // test for failure before using lists that may be incomplete.
    if (QTest::currentTestFailed())
        return;
    report("start to bus name", median(times[0]), median(times[1]), "ms");
}

void bench_Startup::showToFirstFrame()
{
    QList<double> times[2];
    measureRounds(kRounds, { QStringLiteral("--show") },
                  [this](const Program &, QProcess *proc, QElapsedTimer &clock, double *ms) {
                      return waitForFrame(proc, clock, ms);
                  }, times);
    if (QTest::currentTestFailed())
        return;
    report("--show to first frame", median(times[0]), median(times[1]), "ms");
}

void bench_Startup::idleMemory()
{
    QList<double> rss[2];
    // Without --show the window stays hidden. The bus name marks the program as up, and the pause
    // lets start-up work settle before the size is read. The value is converted from KiB to MiB,
    // so 51200 becomes 50.
    measureRounds(3, {}, [this](const Program &p, QProcess *proc, QElapsedTimer &clock, double *mib) {
        double ms = 0;
        if (!waitForName(p.busName, clock, &ms))
            return false;
        QTest::qWait(kIdleSettleMs);
        *mib = double(rssKiB(proc->processId())) / 1024.0;
        return true;
    }, rss);
    if (QTest::currentTestFailed())
        return;
    report("idle memory (RSS, hidden)", median(rss[0]), median(rss[1]), "MiB");
}

// The benchmark itself needs only a core application; the programs with windows run as child
// processes on the offscreen platform.
QTEST_GUILESS_MAIN(bench_Startup)
#include "bench_startup.moc"
