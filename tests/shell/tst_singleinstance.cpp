/*
 * Checks that one process can hold a key and that later ones hand their arguments over to it. The
 * binary plays both parts: main() runs the tests, or, when the key variable is set, claims that
 * key and exits with the outcome. runChild() starts the second role and turns its end into a
 * number the tests compare. The directory tests cover where the sockets live: a private directory,
 * and a different one when something unsuitable already stands at the usual path.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <yguiapplicationhelper.h>

using Ytk::Gui::YGuiApplicationHelper;

namespace {
// The key travels in the environment, which leaves the child's command line free for the arguments
// whose handover is tested.
const char kChildKeyVariable[] = "YTK_TEST_SINGLE_INSTANCE_KEY";

uint modeOf(const QString &path)
{
    struct stat st {};
    // lstat() reports on a symbolic link itself rather than its target. A failed call gives 0,
    // which cannot pass for 0700.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
} // namespace

// The child mode of this binary claims a key and reports through its exit
// status: 1 when it became the holder, 0 when it handed over.
class tst_SingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void directoryIsPrivate();
    void foreignOrLinkedDirectoryRefused_data();
    void foreignOrLinkedDirectoryRefused();
    void laterProcessHandsOverOnMainThread();
    void leftoverSocketFileDoesNotBlock();

private:
    int runChild(const QString &key, const QStringList &args, qint64 *pid = nullptr);
};

// Returns the child's exit code, or -1 if it did not start within 5 s, -2 if it crashed, and -3 if
// it still ran after 10 s; in that last case the QProcess destructor kills it.
int tst_SingleInstance::runChild(const QString &key, const QStringList &args, qint64 *pid)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildKeyVariable, key);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForStarted(5000))
        return -1;
    // Has to be read now, as QProcess reports 0 once the process has ended.
    if (pid)
        *pid = p.processId();
    // The child waits for our answer: keep our event loop turning meanwhile.
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000))
        return -3;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

void tst_SingleInstance::directoryIsPrivate()
{
    const QString dir = YGuiApplicationHelper::singleInstanceDirectory();
    QCOMPARE(dir, qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/ytk-single-instance"));
    QCOMPARE(modeOf(dir), 0700u);
}

void tst_SingleInstance::foreignOrLinkedDirectoryRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("owned by another user") << "foreign";
    QTest::newRow("open to others") << "open";
    QTest::newRow("symbolic link") << "link";
}

void tst_SingleInstance::foreignOrLinkedDirectoryRefused()
{
    QFETCH(QString, kind);
    const QString planted = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/ytk-single-instance");
    // Clears what an earlier test or row left at the path: removeRecursively() takes a directory,
    // QFile::remove() a link.
    QDir(planted).removeRecursively();
    QFile::remove(planted);
    const QString elsewhere = QDir::tempPath() + QStringLiteral("/elsewhere");
    if (kind == "foreign") {
        if (::geteuid() != 0)
            QSKIP("needs root to make a directory owned by another user");
        QVERIFY(QDir().mkdir(planted));
        QVERIFY(::chown(QFile::encodeName(planted).constData(), 65534, 65534) == 0);
        // Mode 0700 is what a good directory has, so the owner is the only thing wrong here.
        QVERIFY(::chmod(QFile::encodeName(planted).constData(), 0700) == 0);
    } else if (kind == "open") {
        QVERIFY(QDir().mkdir(planted));
        // Set by chmod() because the umask may have narrowed the mode given by mkdir().
        QVERIFY(::chmod(QFile::encodeName(planted).constData(), 0777) == 0);
    } else {
        QVERIFY(QDir().mkpath(elsewhere));
        // The target itself has the right owner and mode, so a refusal can come only from the
        // link.
        QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
        QVERIFY(QFile::link(elsewhere, planted));
    }

    const QString dir = YGuiApplicationHelper::singleInstanceDirectory();
    QVERIFY(dir != planted);
    // Guards against the link being followed and its target returned.
    QVERIFY(!dir.startsWith(elsewhere));
    // The replacement has to meet the same terms, mode 0700 and our own user, as lstat() sees it
    // without following a link.
    QCOMPARE(modeOf(dir), 0700u);
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
    QCOMPARE(st.st_uid, ::geteuid());

    QDir(planted).removeRecursively();
    QFile::remove(planted);
    QDir(elsewhere).removeRecursively();
}

void tst_SingleInstance::laterProcessHandsOverOnMainThread()
{
    const QString key = QStringLiteral("tst-handover");
    // Nobody holds the key yet: the child gets it and gives it back on exit.
    QCOMPARE(runChild(key, {}), 1);

    auto *helper = YGuiApplicationHelper::instance();
    // This process now holds the key, so the next child has to hand over.
    QVERIFY(helper->setSingleInstance(key));

    QList<QPair<qint64, QStringList>> received;
    bool onMainThread = false;
    // A direct connection runs the lambda in the emitting thread. A queued one would move it to
    // the main thread and make the thread check pass in every case.
    auto c = connect(helper, &YGuiApplicationHelper::newProcessInstance, this,
                     [&](qint64 pid, const QStringList &args) {
                         onMainThread = QThread::currentThread() == qApp->thread();
                         received.append({ pid, args });
                     }, Qt::DirectConnection);

    qint64 childPid = 0;
    QCOMPARE(runChild(key, { "--toggle", "a b", QString::fromUtf8("é") }, &childPid), 0);
    // The lambda refers to locals of this function, while the helper lives on after it.
    disconnect(c);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0).first, childPid);
    // Skips entry 0, the program's own name. The rest shows that a space inside an argument and a
    // non-ASCII letter survive the transfer.
    QCOMPARE(received.at(0).second.mid(1), QStringList({ "--toggle", "a b", QString::fromUtf8("é") }));
    QVERIFY(onMainThread);
}

void tst_SingleInstance::leftoverSocketFileDoesNotBlock()
{
    const QString key = QStringLiteral("tst-leftover");
    // An ordinary file at the key's socket path stands in for what a dead holder leaves behind;
    // the child must still become the holder.
    const QString socketPath = YGuiApplicationHelper::singleInstanceDirectory() + '/' + key + ".socket";
    {
        QFile f(socketPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(runChild(key, {}), 1);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kChildKeyVariable)) {
        QGuiApplication app(argc, argv);
        // The child needs no event loop: the answer is known when the call returns, and ending the
        // process gives up the key.
        return YGuiApplicationHelper::instance()->setSingleInstance(qEnvironmentVariable(kChildKeyVariable)) ? 1 : 0;
    }
    QGuiApplication app(argc, argv);
    tst_SingleInstance tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_singleinstance.moc"
