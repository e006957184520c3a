// What users wait for, measured on the launcher process against Qt Quick
// baselines started the same way in the same run, on generated catalogues of
// 0, 1,000 and 5,000 entries with theme icons: --show to the first painted
// frame in both frames, a first Toggle against a later one, a Show sent as
// soon as the bus name appears or while the hidden frame is made ready, and
// resident memory with a breakdown.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "../benchutil.h"
#include "../generatedcatalogue.h"

namespace {
const QString kLauncherName = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString kLauncherPath = QStringLiteral("/org/tavrin/kyx/Launcher1");
const QString kBaselineName = QStringLiteral("org.tavrin.bench.FramesBaseline");
const QString kWindowed = QStringLiteral("WindowedFrame");
const QString kFullscreen = QStringLiteral("FullscreenFrame");
// The limit of each single wait, and also the reply timeout handed to D-Bus, so a call and the
// wait for its reply give up at about the same time.
constexpr int kTimeoutMs = 30000;
// Each size names a data directory, data-0, data-1000 and data-5000. The entries value given to
// start() must be one of these, since it builds the path from the number alone.
const int kSizes[] = {0, 1000, 5000};

// An empty list gives 0, which matters for lists that may stay empty, such as the off-screen
// passes. With an even count the upper of the two middle values is taken: index 3 of 6.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// One started program: its frames as the render loop reports them on
// standard error, timed on the benchmark's clock.
struct Run
{
    // Owned together with the Run by whoever called start(). Both are released by stop(), and
    // neither may be used after it.
    QProcess *proc = nullptr;
    QString busName;
    QString path;
    QString interface;
    // Started just before the process, so every time kept in this struct counts from the launch
    // and needs no further offset.
    QElapsedTimer clock;
    QList<double> frames; // ms since start
    QList<double> prerenders; // how long each off-screen frame took, ms
    // Set and cleared by the standard error handler in start(). Frames announced while it is true
    // are left out of the frames list.
    bool inPrerender = false;
    double prerenderStart = 0;
    // Bytes of a line whose end has not arrived yet.
    QByteArray pending;

    // The caller passes how many frames it has already counted, and the result is the first one
    // beyond them. With seen = 2 it waits for a third frame and returns frames.at(2). The wait
    // handles events, which is what lets the standard error handler add frames at all.
    bool waitForFrameAfter(int seen, double *ms)
    {
        const bool ok = BenchUtil::waitUntil([&] { return frames.size() > seen; }, kTimeoutMs);
        if (ok && ms)
            *ms = frames.at(seen);
        return ok;
    }
    double now() const { return clock.nsecsElapsed() / 1e6; }
    qint64 pid() const { return proc->processId(); }
};

// Returns -1 both when the process is gone and when the key is missing. A line such as "VmRSS:
// 2048 kB" loses its key, is trimmed to "2048 kB" and gives 2048.
qint64 statusKiB(qint64 pid, const char *key)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double rssMiB(qint64 pid)
{
    return statusKiB(pid, "VmRSS:") / 1024.0;
}

// User and system time of the whole process, in clock ticks. A result of -1 means that the process
// has ended, which waitIdle() relies on.
qint64 cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command name, which may hold spaces: utime is the 12th, stime the 13th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // The cut above starts after the last closing bracket, because the name may contain brackets
    // too, and skips the space behind it. Index 0 is then the state letter, which puts the two
    // times at 11 and 12.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// Resident memory by what it backs, from the process's memory map.
QMap<QString, double> residentBreakdown(qint64 pid)
{
    // The map file is read as a sequence of blocks: a header line picks the group, and the Rss
    // line further down in the same block is added to it. The group variable carries that choice
    // from one line to the next.
    QMap<QString, double> groups;
    QFile f(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return groups;
    QString group;
    // The mapping before, to tell a library's zero-initialised data and a thread's stack below its guard.
    QString previousPath;
    QByteArray previousPerms;
    quint64 previousStart = 0, previousEnd = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArray first = line.left(line.indexOf(' '));
        // A header begins with a range such as 7f10a000-7f10b000, whereas the attribute lines
        // below it begin with a key that ends in a colon. Testing for both keeps a key with a
        // hyphen from passing as a header.
        if (first.contains('-') && !first.endsWith(':')) {
            // A mapping's header: address range, permissions, offset, device, inode, path.
            const QList<QByteArray> parts = line.simplified().split(' ');
            // Five fields come before the path, so a line with no sixth field is an anonymous
            // mapping. The rest is joined again because a path may contain spaces.
            const QString path = parts.size() > 5 ? QString::fromUtf8(parts.mid(5).join(' ')) : QString();
            const quint64 start = first.left(first.indexOf('-')).toULongLong(nullptr, 16);
            const quint64 end = first.mid(first.indexOf('-') + 1).toULongLong(nullptr, 16);
            // Neighbours in the file count as related only if they touch in memory. A gap between
            // them means that the library or guard page before says nothing about this mapping.
            const bool follows = start == previousEnd;
            const bool afterLibrary = follows && previousPath.contains(QLatin1String(".so"));
            // Stacks grow downwards, so the guard lies at the low end: one inaccessible anonymous
            // page of 4096 bytes ending exactly where the stack mapping starts.
            const bool belowGuard = follows && previousPerms.startsWith("---") && previousPath.isEmpty()
                && previousEnd - previousStart == 4096;
            // The three flags above compare against the mapping before, so these may be
            // overwritten only after the flags are computed. They are set for every header,
            // whichever group it ends up in.
            previousPath = path;
            previousPerms = parts.value(1);
            previousStart = start;
            previousEnd = end;
            // The first match wins, so narrow tests must stay ahead of wide ones: libQt6Qml before
            // libQt6, and both before the plain .so test, which would match them all. Among the
            // anonymous mappings the alignment test comes first. Its mask covers the low 26 bits,
            // so a start of 0x7f1234000000 passes and 0x7f1234001000 does not.
            if (path.contains(QLatin1String("libQt6Qml")) || path.contains(QLatin1String("libQt6Quick")))
                group = QStringLiteral("Qt QML and Quick libraries");
            else if (path.contains(QLatin1String("libQt6")))
                group = QStringLiteral("other Qt libraries");
            else if (path.contains(QLatin1String("/qml/")) || path.contains(QLatin1String("ytk")))
                group = QStringLiteral("toolkit libraries and QML plugins");
            else if (path.contains(QLatin1String("/fonts/")) || path.contains(QLatin1String("fontconfig")))
                group = QStringLiteral("font files and caches");
            else if (path.contains(QLatin1String("/icons/")))
                group = QStringLiteral("icon theme files");
            else if (path.contains(QLatin1String(".qmlc")) || path.contains(QLatin1String("qmlcache")))
                group = QStringLiteral("compiled QML cache files");
            else if (path.endsWith(QLatin1String("kyx-startgrid")))
                group = QStringLiteral("launcher executable");
            else if (path.contains(QLatin1String(".so")))
                group = QStringLiteral("other libraries");
            else if (path == QLatin1String("[heap]"))
                group = QStringLiteral("heap (main malloc arena)");
            // glibc aligns the heaps of its per-thread arenas to 64 MiB.
            else if (path.isEmpty() && (start & 0x3ffffff) == 0)
                group = QStringLiteral("malloc arenas of worker threads");
            else if (path.isEmpty() && afterLibrary)
                group = QStringLiteral("libraries' zero-initialised data (.bss)");
            else if (path.isEmpty() && belowGuard)
                group = QStringLiteral("thread stacks");
            else if (path.isEmpty())
                group = QStringLiteral("other anonymous maps (large buffers, stacks)");
            else if (path.contains(QLatin1String("QtQml")))
                group = QStringLiteral("QML engine's JS heap, stack and JIT code");
            else
                group = QStringLiteral("other (stack, locale, ...)");
            continue;
        }
        // Adds to the group of the latest header, which starts at 0 when first met. "Rss:   512
        // kB" adds 0.5 MiB.
        if (line.startsWith("Rss:"))
            groups[group] += line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return groups;
}

} // namespace

// Each measurement follows one course: start a process, wait for its name, a frame or idleness,
// send calls, then stop() it before the next one starts. Runs must not overlap, because they take
// the same bus names and the name times are kept per name, not per process.
class bench_Frames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void showToFirstFrame_data();
    void showToFirstFrame();
    void firstFrameLadder();
    void firstToggleAgainstLater_data();
    void firstToggleAgainstLater();
    void showRightAfterBusName_data();
    void showRightAfterBusName();
    void showDuringPreparation();
    void residentMemory();

private:
    Run *startLauncher(int entries, const QString &frame, bool show);
    Run *startBaseline(int entries, const QStringList &args);
    Run *start(const QString &program, const QStringList &args, int entries, const QString &config,
               const QString &busName, const QString &path, const QString &interface);
    void stop(Run *run);
    bool waitForName(Run *run, double *ms = nullptr);
    // Returns false when the process ends or is still busy after kTimeoutMs.
    bool waitIdle(Run *run, int quietMs = 300);
    bool call(Run *run, const QString &method, double *replyMs = nullptr);
    // A call and the first frame painted after it, each in ms from sending it.
    bool timedCall(Run *run, const QString &method, double *replyMs, double *paintedMs);
    void report(const char *what, double candidate, const char *baseline, double base, const char *unit);

    // Holds the catalogues, the configurations, the shared cache and the screen description. It is
    // deleted with the suite, so nothing is carried from one benchmark run to the next.
    QTemporaryDir m_root;
    QString m_screens;
    QDBusServiceWatcher *m_watcher = nullptr;
    // When each bus name appeared, in ms on the clock of the run that start() launched last for
    // that name.
    QHash<QString, double> m_nameSeen;
};

void bench_Frames::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // The launcher runs need this name to be free. An instance already owning it would receive the
    // calls meant for the measured process.
    QVERIFY2(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kLauncherName),
             "run on a private session bus (scripts/bench.sh does)");
    const QStringList icons = GeneratedCatalogue::themeIconNames();
    QVERIFY2(icons.size() > 20, "the hicolor and Adwaita icon themes are needed");
    for (int n : kSizes)
        QVERIFY(GeneratedCatalogue::makeDataDir(m_root.filePath(QStringLiteral("data-%1").arg(n)), 0, n, icons));
    qInfo("catalogues of 0, 1000 and 5000 entries, %d theme icons", int(icons.size()));

    // A common screen rather than the offscreen default of 800x600.
    m_screens = m_root.filePath(QStringLiteral("screens.json"));
    QFile screens(m_screens);
    QVERIFY(screens.open(QIODevice::WriteOnly));
    screens.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closing flushes the text to disk before the first child process reads it.
    screens.close();

    // One watcher serves all runs. It reports only names that become registered after it was set
    // up, and start() attaches a handler per process.
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(QDBusConnection::sessionBus());
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    m_watcher->setWatchedServices({kLauncherName, kBaselineName});
}

Run *bench_Frames::start(const QString &program, const QStringList &args, int entries, const QString &config,
                          const QString &busName, const QString &path, const QString &interface)
{
    auto *run = new Run;
    run->busName = busName;
    run->path = path;
    run->interface = interface;
    run->proc = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // BENCH_QPA=xcb measures on the X server of DISPLAY (llvmpipe under Xvfb) instead.
    const QString qpa = qEnvironmentVariable("BENCH_QPA");
    // A platform given by BENCH_QPA replaces the whole string, so the screen description applies
    // to the offscreen platform only.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qpa.isEmpty() ? QStringLiteral("offscreen:configfile=") + m_screens : qpa);
    // Every rendered frame is announced on standard error; the launcher's own debug lines are not timed.
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("default.debug=false\nqt.scenegraph.time.renderloop.debug=true\nytk.window.debug=true"));
    // A single directory, not an addition to the system's, so the child finds the generated
    // entries and not those installed on the machine.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), m_root.filePath(QStringLiteral("data-%1").arg(entries)));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data-home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // Shared by every run, as a user's cache is from one login to the next.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.filePath(QStringLiteral("cache")));
    run->proc->setProcessEnvironment(env);
    run->proc->setProcessChannelMode(QProcess::SeparateChannels);
    run->proc->setStandardOutputFile(QProcess::nullDevice());
    // A frame gets its time when this handler runs, not when the child wrote the line. The waits
    // therefore have to keep handling events promptly, since a blocking call here would make
    // frames look later than they were.
    connect(run->proc, &QProcess::readyReadStandardError, this, [run] {
        run->pending += run->proc->readAllStandardError();
        qsizetype nl;
        // Only complete lines are examined. If one read ends in "Frame rend" and the next begins
        // with "ered", the first part stays in pending until its newline arrives.
        while ((nl = run->pending.indexOf('\n')) >= 0) {
            const QByteArray line = run->pending.left(nl);
            // A hidden window rendered off screen ahead of its show is no frame painted.
            if (line.contains("prerender begin")) {
                run->inPrerender = true;
                run->prerenderStart = run->now();
            } else if (line.contains("prerendered") || line.contains("prerender abandoned")) {
                // An abandoned pass ends the state as well and is timed like a finished one.
                // Without that the flag would stay set and every later painted frame would be
                // dropped.
                run->inPrerender = false;
                run->prerenders.append(run->now() - run->prerenderStart);
            } else if ((line.contains("Frame rendered") || line.contains("frame rendered")) && !run->inPrerender) {
                // Both spellings of the message are accepted, since the capital depends on which
                // render loop the process uses.
                run->frames.append(run->now());
            }
            run->pending.remove(0, nl + 1);
        }
    });
    // Forgets the registration seen for the previous process of this name, which would otherwise
    // satisfy waitForName() at once with an old time.
    m_nameSeen.remove(busName);
    // The process is the context object, so the connection ends when stop() deletes it. The
    // watcher lives on, and without this its next signal would reach a lambda holding a deleted
    // Run.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, run->proc, [this, run](const QString &s) {
        if (s == run->busName && !m_nameSeen.contains(s))
            m_nameSeen.insert(s, run->now());
    });
    // Must run before the process starts: the handlers above call now(), and the start of the
    // program belongs to the time a user waits.
    run->clock.start();
    run->proc->start(program, args);
    return run;
}

Run *bench_Frames::startLauncher(int entries, const QString &frame, bool show)
{
    // One configuration per catalogue and frame: later runs find the arrangement the first one wrote.
    const QString config = m_root.filePath(QStringLiteral("config-%1-%2").arg(entries).arg(frame));
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the chosen frame is on disk before the launcher starts.
    QSettings(config + QStringLiteral("/tavrin/kyx-startgrid/settings.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("current_frame"), frame);
    return start(QStringLiteral(KYX_STARTGRID_BIN), show ? QStringList{QStringLiteral("--show")} : QStringList{},
                 entries, config, kLauncherName, kLauncherPath, kLauncherName);
}

Run *bench_Frames::startBaseline(int entries, const QStringList &args)
{
    return start(QStringLiteral(FRAMES_BASELINE_BIN), args, entries, m_root.filePath(QStringLiteral("config-baseline")),
                 kBaselineName, QStringLiteral("/"), kBaselineName);
}

void bench_Frames::stop(Run *run)
{
    // Asks for an orderly exit first and kills the process only after five seconds.
    run->proc->terminate();
    if (!run->proc->waitForFinished(5000)) {
        run->proc->kill();
        run->proc->waitForFinished(5000);
    }
    // Copied because the Run is gone by the time the name is needed below.
    const QString name = run->busName;
    // The process goes first: deleting it drops the connections whose lambdas capture run, so none
    // of them can fire on a freed object.
    delete run->proc;
    delete run;
    // The bus may release the name a little after the process has ended. The next start needs it
    // free, both to claim it and for the watcher to report a new registration.
    QTRY_VERIFY_WITH_TIMEOUT(!QDBusConnection::sessionBus().interface()->isServiceRegistered(name), 10000);
}

bool bench_Frames::waitForName(Run *run, double *ms)
{
    // Also succeeds at once if the name appeared earlier in this run, and still returns the time
    // of its appearance, not that of this call.
    const bool ok = BenchUtil::waitUntil([&] { return m_nameSeen.contains(run->busName); }, kTimeoutMs);
    if (ok && ms)
        *ms = m_nameSeen.value(run->busName);
    return ok;
}

// Idle: no processor time used for quietMs.
bool bench_Frames::waitIdle(Run *run, int quietMs)
{
    QElapsedTimer total;
    total.start();
    qint64 last = cpuTicks(run->pid());
    QElapsedTimer quiet;
    quiet.start();
    // Samples the tick count about every 50 ms, and any change restarts the quiet period. With
    // quietMs = 300, work seen at 1000 ms means that the earliest success is at 1300 ms.
    while (total.elapsed() < kTimeoutMs) {
        QTest::qWait(50);
        const qint64 now = cpuTicks(run->pid());
        // The process has ended, so it can never become idle.
        if (now < 0)
            return false;
        if (now != last) {
            last = now;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            return true;
        }
    }
    return false;
}

bool bench_Frames::call(Run *run, const QString &method, double *replyMs)
{
    const QDBusMessage message = QDBusMessage::createMethodCall(run->busName, run->path, run->interface, method);
    // Sent without blocking, so that the event loop goes on reading the child's frame messages
    // while the reply is outstanding. A blocking call would delay their time stamps until the
    // reply came.
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message, kTimeoutMs));
    bool done = false;
    connect(&watcher, &QDBusPendingCallWatcher::finished, this, [&] {
        done = true;
        // A time on the run's clock, counted from the launch. timedCall() turns it into a
        // duration.
        if (replyMs)
            *replyMs = run->now();
    });
    // False for a timeout as well as for an error reply. The watcher is local, so a reply after
    // the timeout can no longer reach the captured variables.
    return BenchUtil::waitUntil([&] { return done; }, kTimeoutMs) && !watcher.isError();
}

bool bench_Frames::timedCall(Run *run, const QString &method, double *replyMs, double *paintedMs)
{
    // The frames are counted before sending, because the frame may be painted before the reply
    // arrives.
    const int seen = int(run->frames.size());
    const double sent = run->now();
    double replied = 0, painted = 0;
    // Waiting for the reply first loses nothing, as an earlier frame is already listed with its
    // own time. If the call is sent at 1000, the frame comes at 1030 and the reply at 1042, the
    // results are 30 ms painted and 42 ms replied. On failure neither output is written.
    if (!call(run, method, &replied) || !run->waitForFrameAfter(seen, &painted))
        return false;
    *replyMs = replied - sent;
    *paintedMs = painted - sent;
    return true;
}

void bench_Frames::report(const char *what, double candidate, const char *baseline, double base, const char *unit)
{
    // A baseline of zero or less prints a ratio of 0.00 instead of dividing by it.
    qInfo("%-52s %9.1f %s   %-34s %9.1f %s   ratio %.2f", what, candidate, unit, baseline, base, unit,
          base > 0 ? candidate / base : 0.0);
}

void bench_Frames::showToFirstFrame_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("rounds");
    QTest::newRow("0 entries, windowed") << 0 << kWindowed << 5;
    QTest::newRow("0 entries, fullscreen") << 0 << kFullscreen << 5;
    QTest::newRow("1000 entries, windowed") << 1000 << kWindowed << 5;
    QTest::newRow("1000 entries, fullscreen") << 1000 << kFullscreen << 5;
    QTest::newRow("5000 entries, windowed") << 5000 << kWindowed << 3;
    QTest::newRow("5000 entries, fullscreen") << 5000 << kFullscreen << 3;
}

// Against the empty window with no entries, else against the ListView of the same entries.
void bench_Frames::showToFirstFrame()
{
    QFETCH(int, entries);
    QFETCH(QString, frame);
    QFETCH(int, rounds);
    QStringList baselineArgs{QStringLiteral("--show")};
    if (entries > 0)
        baselineArgs << QStringLiteral("--list");
    QList<double> launcher, baseline;
    // Launcher and baseline alternate within a round, so a change in the machine's load touches
    // both medians alike.
    for (int r = 0; r < rounds; ++r) {
        Run *run = startLauncher(entries, frame, true);
        double ms = 0;
        // Zero frames seen asks for the very first one, so the time covers everything from the
        // launch of the process.
        QVERIFY(run->waitForFrameAfter(0, &ms));
        launcher << ms;
        stop(run);
        run = startBaseline(entries, baselineArgs);
        QVERIFY(run->waitForFrameAfter(0, &ms));
        baseline << ms;
        stop(run);
    }
    // A named variable keeps the joined text alive while report() reads it through a plain
    // pointer.
    const QByteArray what = "--show to first frame, " + QByteArray(QTest::currentDataTag());
    report(what.constData(), median(launcher), entries ? "ListView of the same rows" : "minimal Qt Quick window",
           median(baseline), "ms");
}

// Where the empty launcher's first frame goes: the minimal window built up
// to one button and one label, in Qt's own style and in the toolkit's.
void bench_Frames::firstFrameLadder()
{
    struct Step { const char *what; QStringList args; QList<double> ms = {}; };
    // The order is relied on below: the first step is the unit for the printed ratios, and index
    // 2, the toolkit's style, is the baseline for the launcher.
    QList<Step> ladder = {
        {"minimal window", {QStringLiteral("--show")}},
        {"+ a button and a label, Qt's Basic style", {QStringLiteral("--show"), QStringLiteral("--basic-controls")}},
        {"+ the same in the toolkit's style", {QStringLiteral("--show"), QStringLiteral("--controls")}},
        {"+ English and Chinese text", {QStringLiteral("--show"), QStringLiteral("--controls"), QStringLiteral("--text")}},
    };
    QList<double> launcher;
    // Every step and the launcher run once per round, so each gets five samples spread over the
    // whole test.
    for (int r = 0; r < 5; ++r) {
        double ms = 0;
        for (Step &step : ladder) {
            Run *run = startBaseline(0, step.args);
            QVERIFY(run->waitForFrameAfter(0, &ms));
            step.ms << ms;
            stop(run);
        }
        Run *run = startLauncher(0, kWindowed, true);
        QVERIFY(run->waitForFrameAfter(0, &ms));
        launcher << ms;
        stop(run);
    }
    const double minimal = median(ladder.first().ms);
    for (const Step &step : ladder)
        qInfo("  baseline %-44s %7.1f ms  (%.2f of the minimal window)", step.what, median(step.ms),
              median(step.ms) / minimal);
    report("--show to first frame, 0 entries, windowed", median(launcher), "button and label, toolkit's style",
           median(ladder[2].ms), "ms");
}

void bench_Frames::firstToggleAgainstLater_data()
{
    QTest::addColumn<QString>("frame");
    QTest::newRow("windowed, 1000 entries") << kWindowed;
    QTest::newRow("fullscreen, 1000 entries") << kFullscreen;
}

// A resident launcher, started hidden and left idle: its first Toggle against the later ones.
void bench_Frames::firstToggleAgainstLater()
{
    QFETCH(QString, frame);
    QList<double> first, later, prepared;
    // Three launches with three Toggles each give 3 first samples and 6 later ones. A first Toggle
    // can be had only once per process, hence the restarts.
    for (int r = 0; r < 3; ++r) {
        Run *run = startLauncher(1000, frame, false);
        QVERIFY(waitForName(run));
        // Resident: a second without work, as between a login and the first use.
        QVERIFY(waitIdle(run, 1000));
        // Taken after the idle wait and before the first Toggle, so it holds just the passes made
        // while the launcher was hidden.
        prepared << run->prerenders;
        for (int k = 0; k < 3; ++k) {
            double replied = 0, painted = 0;
            QVERIFY(timedCall(run, QStringLiteral("Toggle"), &replied, &painted));
            (k == 0 ? first : later) << painted;
            // Lets the frames that follow the first painted one finish, so that none of them is
            // taken for the answer to the next Toggle.
            QVERIFY(waitIdle(run));
            QVERIFY(call(run, QStringLiteral("Hide")));
            QVERIFY(waitIdle(run));
        }
        stop(run);
    }
    const QByteArray what = "first Toggle to frame, " + QByteArray(QTest::currentDataTag());
    report(what.constData(), median(first), "a later Toggle", median(later), "ms");
    qInfo("  passes rendered off screen while hidden and idle after start: %d in 3 starts, median %.1f ms",
          int(prepared.size()), median(prepared));
}

void bench_Frames::showRightAfterBusName_data()
{
    QTest::addColumn<QString>("frame");
    QTest::newRow("windowed, 1000 entries") << kWindowed;
    QTest::newRow("fullscreen, 1000 entries") << kFullscreen;
}

// Show sent the moment the name appears, as the dock does when it starts with the
// launcher: the time to its reply and to the frame it paints, from the request.
void bench_Frames::showRightAfterBusName()
{
    QFETCH(QString, frame);
    // Index 0 is the launcher and index 1 the ListView program, matching i in the loop below.
    QList<double> reply[2], painted[2];
    for (int r = 0; r < 5; ++r) {
        for (int i = 0; i < 2; ++i) {
            Run *run = i == 0 ? startLauncher(1000, frame, false) : startBaseline(1000, {QStringLiteral("--list")});
            double named = 0;
            QVERIFY(waitForName(run, &named));
            double replied = 0, frameMs = 0;
            // Durations count from sending Show, not from the launch, so the two programs'
            // different start times do not enter the comparison.
            QVERIFY(timedCall(run, QStringLiteral("Show"), &replied, &frameMs));
            reply[i] << replied;
            painted[i] << frameMs;
            stop(run);
        }
    }
    const QByteArray tag(QTest::currentDataTag());
    report(("Show right after the name, reply, " + tag).constData(), median(reply[0]), "ListView program's reply",
           median(reply[1]), "ms");
    report(("Show right after the name, painted, " + tag).constData(), median(painted[0]),
           "ListView program's frame", median(painted[1]), "ms");
}

// Show sent the moment the hidden fullscreen frame starts being made ready off
// screen: its reply and frame against those of a later Show of the same launcher.
void bench_Frames::showDuringPreparation()
{
    // Index 0 is the Show that meets the preparation, index 1 the one after a Hide and an idle
    // wait in the same process.
    QList<double> reply[2], painted[2];
    for (int r = 0; r < 5; ++r) {
        Run *run = startLauncher(1000, kFullscreen, false);
        QVERIFY(waitForName(run));
        // The flag turns true when the child announces the start of an off-screen pass. Frames
        // inside that pass are not counted, so the frame timed below is one painted outside it.
        QVERIFY(BenchUtil::waitUntil([run] { return run->inPrerender; }, kTimeoutMs));
        for (int k = 0; k < 2; ++k) {
            double replied = 0, frameMs = 0;
            QVERIFY(timedCall(run, QStringLiteral("Show"), &replied, &frameMs));
            reply[k] << replied;
            painted[k] << frameMs;
            QVERIFY(waitIdle(run));
            QVERIFY(call(run, QStringLiteral("Hide")));
            QVERIFY(waitIdle(run));
        }
        stop(run);
    }
    report("Show during the preparation, reply", median(reply[0]), "a later Show's reply", median(reply[1]), "ms");
    report("Show during the preparation, painted", median(painted[0]), "a later Show's frame", median(painted[1]),
           "ms");
}

void bench_Frames::residentMemory()
{
    // Resident: a second without work, so that what idle time prepares is in.
    auto idleRss = [this](Run *run, double *mib) {
        // Waiting for the name first keeps a process that has not done its start-up work from
        // being taken for an idle one.
        if (!waitForName(run) || !waitIdle(run, 1000))
            return false;
        *mib = rssMiB(run->pid());
        return true;
    };
    // Each round starts a new process through the starter and stops it again, so no reading
    // includes memory grown in an earlier round.
    auto medianOf = [&](int rounds, const std::function<Run *()> &starter) {
        QList<double> values;
        for (int r = 0; r < rounds; ++r) {
            Run *run = starter();
            double mib = 0;
            if (!idleRss(run, &mib))
                qWarning("no idle reading");
            values << mib;
            stop(run);
        }
        return median(values);
    };

    // The baselines, one step at a time.
    struct Step { const char *what; int entries; QStringList args; double mib = 0; };
    // Later lines use positions in this list: 2 is the hidden empty window, 3 the shown one and
    // the last, 6, the ListView. A step inserted in between shifts them all.
    QList<Step> ladder = {
        {"QGuiApplication and bus name, no QML", 0, {QStringLiteral("--no-qml")}},
        {"+ QML engine, no window", 0, {QStringLiteral("--engine")}},
        {"+ empty window, hidden (minimal window)", 0, {}},
        {"+ shown (scene graph, one frame)", 0, {QStringLiteral("--show")}},
        {"+ controls style, a button and label", 0, {QStringLiteral("--show"), QStringLiteral("--controls")}},
        {"+ English and Chinese text (fonts)", 0,
         {QStringLiteral("--show"), QStringLiteral("--controls"), QStringLiteral("--text")}},
        {"ListView of 1000 rows with theme icons, shown", 1000, {QStringLiteral("--show"), QStringLiteral("--list")}},
    };
    for (Step &step : ladder)
        step.mib = medianOf(3, [&] { return startBaseline(step.entries, step.args); });
    // Each step against the one before; the list against the shown empty window.
    for (int k = 0; k < ladder.size(); ++k) {
        // The first step is compared with nothing, so its full size is printed. For the last, k =
        // 6, the step before has controls and text that the list does not have, so ladder[3] is
        // used.
        const double below = k == 0 ? 0 : k + 1 == ladder.size() ? ladder[3].mib : ladder[k - 1].mib;
        qInfo("  baseline %-50s %7.1f MiB  (%+.1f)", ladder[k].what, ladder[k].mib, ladder[k].mib - below);
    }

    // Indexed like kSizes, so hidden[1] belongs to 1000 entries.
    double hidden[3];
    for (int k = 0; k < 3; ++k)
        hidden[k] = medianOf(3, [&] { return startLauncher(kSizes[k], kWindowed, false); });
    for (int k = 0; k < 3; ++k)
        qInfo("  launcher hidden, %4d entries %30s %7.1f MiB", kSizes[k], "", hidden[k]);
    report("idle RSS hidden, 1000 entries", hidden[1], "minimal window, hidden", ladder[2].mib, "MiB");
    report("idle RSS hidden, 1000 entries", hidden[1], "ListView of 1000 rows, shown", ladder[6].mib, "MiB");
    report("idle RSS hidden, 0 entries", hidden[0], "minimal window, hidden", ladder[2].mib, "MiB");

    // Shown once and hidden again: what the frame's scene keeps. The frame a
    // hidden launcher shows next is made ready before its show, so the frame's
    // whole cost is also read against the hidden launcher of the other frame.
    double windowedHidden = 0;
    // The windowed frame has to come first: its hidden median is stored in windowedHidden and read
    // in the fullscreen pass.
    for (const QString &frame : {kWindowed, kFullscreen}) {
        QList<double> before, shown, after;
        QMap<QString, double> groups, hiddenGroups;
        for (int r = 0; r < 3; ++r) {
            Run *run = startLauncher(1000, frame, false);
            double mib = 0;
            QVERIFY(idleRss(run, &mib));
            before << mib;
            // The breakdown is taken in the first round only, before and after the show in the
            // same process. Its groups therefore need not add up to the medians of three rounds
            // printed above them.
            if (r == 0)
                hiddenGroups = residentBreakdown(run->pid());
            const int seen = int(run->frames.size());
            QVERIFY(call(run, QStringLiteral("Show")));
            QVERIFY(run->waitForFrameAfter(seen, nullptr));
            // The first frame is not the end of the work, so memory is read only once the process
            // has settled.
            QVERIFY(waitIdle(run));
            shown << rssMiB(run->pid());
            QVERIFY(call(run, QStringLiteral("Hide")));
            QVERIFY(waitIdle(run));
            after << rssMiB(run->pid());
            if (r == 0)
                groups = residentBreakdown(run->pid());
            stop(run);
        }
        const QByteArray f = frame.toUtf8();
        qInfo("  launcher 1000 entries, %s: hidden %.1f, shown %.1f, hidden again %.1f MiB", f.constData(),
              median(before), median(shown), median(after));
        // A difference of two medians, printed against the hidden size, so the ratio is the
        // relative growth: 100 MiB before and 120 after give 20 MiB and 0.20.
        report(("RSS added by showing once, " + f).constData(), median(after) - median(before),
               "idle RSS hidden", median(before), "MiB");
        if (frame == kWindowed)
            windowedHidden = median(before);
        else
            report("RSS of the fullscreen frame, ready or shown once", median(after) - windowedHidden,
                   "windowed launcher hidden", windowedHidden, "MiB");
        qInfo("  resident memory after the %s was shown once, by mapping:", f.constData());
        // Walks the groups found after the show. One that did not exist before reads as 0 there,
        // so its whole size appears as growth.
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            qInfo("    %-48s %7.1f MiB  (hidden before the show %5.1f, %+5.1f)", qPrintable(it.key()), it.value(),
                  hiddenGroups.value(it.key()), it.value() - hiddenGroups.value(it.key()));
    }
}

// The benchmark opens no window itself and needs only an event loop for the processes, the bus and
// the timers, so it runs without a display.
QTEST_GUILESS_MAIN(bench_Frames)
#include "bench_frames.moc"
