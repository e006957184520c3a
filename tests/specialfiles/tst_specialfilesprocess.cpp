/*
 * Starts the launcher binary in a private directory tree where some of its files are FIFOs, then
 * talks to it over the session bus. The case waits for the bus name, then for a first answer,
 * shows the window, polls it while the icon is wanted and finally asks it to exit. Every bus call
 * has a timeout, so a blocked launcher makes a check fail instead of hanging the test. The FIFOs
 * are examined last, once the process has ended.
 */
#include "../common/fifoguard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {
const QString kService = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString kPath = QStringLiteral("/org/tavrin/kyx/Launcher1");
const QString kInterface = QStringLiteral("org.tavrin.kyx.Launcher1");
// A loaded machine starts the launcher in a few seconds; a FIFO opened by
// mistake holds it until the guard steps in, long after.
constexpr int kStartMs = 10000;
// Longest wait for a single bus call.
constexpr int kAnswerMs = 3000;
constexpr int kGuardMs = 30000;
} // namespace

// The real launcher with FIFOs for its settings, its favourites and an
// application's icon file: it must come up and answer as if they were absent.
class tst_SpecialFilesProcess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsAndAnswers();

private:
    // Asks the bus and not the launcher, so it can be true before the launcher is able to answer a
    // call.
    static bool serviceRegistered()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService);
    }
    // Blocks until the reply or the timeout. A timeout comes back as an error message, so callers
    // check the reply type.
    static QDBusMessage call(const QString &method, int timeoutMs)
    {
        return QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(kService, kPath, kInterface, method),
                                                  QDBus::Block, timeoutMs);
    }
    // Reads the property through the standard Properties interface, whose reply wraps the value in
    // a D-Bus variant. Any failure gives an invalid QVariant, so isValid() also tells whether the
    // launcher answers.
    static QVariant visible(int timeoutMs)
    {
        QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        msg << kInterface << QStringLiteral("Visible");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(msg, QDBus::Block, timeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QVariant();
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
};

void tst_SpecialFilesProcess::startsAndAnswers()
{
    // Declared first and so destroyed last, after the launcher using these directories has been
    // stopped.
    QTemporaryDir top;
    QVERIFY(top.isValid());
    for (const char *d : { "home", "config/tavrin/kyx-startgrid", "cache", "data/applications", "runtime", "tmp", "icons" })
        QVERIFY(QDir(top.path()).mkpath(QLatin1String(d)));
    // The XDG base directory specification requires the runtime directory to be accessible to its
    // owner only.
    QVERIFY(QFile::setPermissions(top.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString config = top.filePath("config/tavrin/kyx-startgrid");
    // The icon must stay last: the desktop entry below takes its path from fifos.last().
    const QStringList fifos { config + "/settings.ini", config + "/favorited.ini", top.filePath("icons/stuck.png") };
    for (const QString &fifo : fifos)
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QFile entry(top.filePath("data/applications/stuck-icon.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Stuck Icon\nExec=true\nIcon=" + QFile::encodeName(fifos.last()) + "\n");
    entry.close();

    const FifoGuard guard(fifos, kGuardMs);
    QProcess launcher;
    // Starts from the test's own environment so that the launcher reaches the same session bus;
    // only the directories and display settings are changed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", top.filePath("home"));
    env.insert("XDG_CONFIG_HOME", top.filePath("config"));
    env.insert("XDG_CACHE_HOME", top.filePath("cache"));
    env.insert("XDG_DATA_HOME", top.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", top.filePath("runtime"));
    env.insert("TMPDIR", top.filePath("tmp"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("KYX_CURRENT_COMPOSITOR");
    launcher.setProcessEnvironment(env);
    launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launcher.start(QStringLiteral(KYX_STARTGRID_BIN), {});
    QVERIFY(launcher.waitForStarted());
    // A failed check returns from the function early, and this then ends the launcher. After a
    // normal exit it finds the process stopped and does nothing.
    auto stop = qScopeGuard([&launcher] {
        if (launcher.state() != QProcess::NotRunning) {
            launcher.kill();
            launcher.waitForFinished(5000);
        }
    });

    QTRY_VERIFY_WITH_TIMEOUT(serviceRegistered(), kStartMs);
    QElapsedTimer clock;
    clock.start();
    // Calls are answered once the event loop runs, shortly after the name is taken.
    QTRY_VERIFY_WITH_TIMEOUT(visible(kAnswerMs).isValid(), kStartMs);
    QCOMPARE(call(QStringLiteral("Show"), kAnswerMs).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(visible(kAnswerMs), QVariant(true));
    // Shown, the grid asks for the stuck icon: the GUI thread must stay free.
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer answer;
        answer.start();
        QCOMPARE(visible(kAnswerMs), QVariant(true));
        // Stricter than the 3000 ms call timeout: an answer that arrives but took a second or more
        // still fails. Five rounds with 100 ms pauses watch the launcher for at least half a
        // second.
        QVERIFY2(answer.elapsed() < 1000, qPrintable(QString::number(answer.elapsed())));
        QTest::qWait(100);
    }
    QVERIFY2(clock.elapsed() < kGuardMs, "the guard had to open the FIFOs");
    QCOMPARE(launcher.state(), QProcess::Running);

    // The reply has to arrive before the process ends, and the exit must be an orderly one with
    // code 0.
    QCOMPARE(call(QStringLiteral("Exit"), kAnswerMs).type(), QDBusMessage::ReplyMessage);
    QVERIFY(launcher.waitForFinished(5000));
    QCOMPARE(launcher.exitCode(), 0);
    // Nothing was written over them.
    for (const QString &fifo : fifos) {
        struct stat st;
        // A store that saves by renaming a new file into place would leave a regular file here,
        // which the type check catches.
        QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

QTEST_GUILESS_MAIN(tst_SpecialFilesProcess)
#include "tst_specialfilesprocess.moc"
