/*
 * Drives one process-wide log manager through Qt's ordinary message functions and checks what
 * lands on disk. The log path follows the cache directory, the organisation and the application
 * name, so most cases first switch to a name of their own to get a fresh file, then log and read
 * that file back. State carries over between cases: the appenders are registered once for the
 * whole run, and the first case after the set-up reads the two lines logged there, so it must stay
 * first. Helpers read files and permission bits without going through the log manager.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ylogmanager.h>

using Ytk::Core::YLogManager;

Q_LOGGING_CATEGORY(lcLogTest, "ytk.logtest")

class tst_YLogManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs these in the order they are declared. heldBackUntilOrganisationKnown() needs
    // the application name still set by initTestCase(), and the cases after it change that name.
    void initTestCase();
    void heldBackUntilOrganisationKnown();
    void oneLinePerMessage_data();
    void oneLinePerMessage();
    void rotatesOnceAtTheLimit();
    void existingFileMadePrivate();
    void plantedLinkNotFollowed();
    void unusableFileSaidOnceOnConsole();
    void fifoAsLogFileRefused();

private:
    static QStringList lines(const QString &path);
    static uint mode(const QString &path);
    void useApplication(const QString &name);
};

void tst_YLogManager::initTestCase()
{
    qSetMessagePattern(QString());
    QCoreApplication::setApplicationName(QStringLiteral("logtest"));
    YLogManager::registerFileAppender();
    YLogManager::registerJournalAppender(); // no journal here: must stay silent
    // Logged with an application name but no organisation. The line has to be kept in memory and
    // appear later as the first line of the real file, which heldBackUntilOrganisationKnown()
    // checks.
    qWarning("early line");
    // Only the application is known yet: nothing may land in a provisional directory.
    QCOMPARE(QDir(qEnvironmentVariable("XDG_CACHE_HOME")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    qWarning("first line with organisation");
}

// Reads a log file as its non-empty lines, so the newline ending the last line adds no entry. A
// file that cannot be opened gives one marker entry, not an empty list, so a size of 1 proves
// nothing unless the text is checked too.
QStringList tst_YLogManager::lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return { QStringLiteral("<missing>") };
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Uses lstat, so a symbolic link is reported itself and not its target. The mask drops the file
// type and keeps the permission bits; a missing file gives 0, which fails a comparison with 0600.
uint tst_YLogManager::mode(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Moves logging to another file, since the path contains the application name. Give each case or
// data row a name not used before, or its line counts include older output.
void tst_YLogManager::useApplication(const QString &name)
{
    QCoreApplication::setApplicationName(name);
}

void tst_YLogManager::heldBackUntilOrganisationKnown()
{
    const QString path = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/tavrin/logtest/logtest.log");
    QCOMPARE(YLogManager::logFilePath(), path);
    const QStringList l = lines(path);
    // Exactly two: the early line was neither lost nor written twice when the organisation became
    // known.
    QCOMPARE(l.size(), 2);
    QVERIFY(l.at(0).endsWith(QLatin1String("[Warning] [default] early line")));
    QVERIFY(l.at(1).endsWith(QLatin1String("[Warning] [default] first line with organisation")));
    QCOMPARE(mode(path), 0600u);
}

// Each row names the logging call to make and the text expected after the time stamp. In the
// multi-line row the expected text holds a backslash and an n, two characters, because a line
// break in a message must be escaped to keep one message on one line.
void tst_YLogManager::oneLinePerMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");

    QTest::newRow("debug") << "debug" << "[Debug] [default] plain text";
    QTest::newRow("info") << "info" << "[Info] [default] plain text";
    QTest::newRow("warning") << "warning" << "[Warning] [default] plain text";
    QTest::newRow("critical") << "critical" << "[Critical] [default] plain text";
    QTest::newRow("category") << "category" << "[Warning] [ytk.logtest] plain text";
    QTest::newRow("multi-line text") << "multiline" << "[Warning] [default] first\\nsecond";
}

void tst_YLogManager::oneLinePerMessage()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    // One file per row, such as "format-debug", so the count of one line below holds for every
    // row.
    useApplication(QStringLiteral("format-") + kind);

    if (kind == "debug")
        qDebug("plain text");
    else if (kind == "info")
        qInfo("plain text");
    else if (kind == "warning")
        qWarning("plain text");
    else if (kind == "critical")
        qCritical("plain text");
    else if (kind == "category")
        qCWarning(lcLogTest, "plain text");
    else
        qWarning("first\nsecond");

    const QStringList l = lines(YLogManager::logFilePath());
    QCOMPARE(l.size(), 1);
    // Date, space and time to the millisecond, then one space; the rest of the line is captured
    // and compared with the row's expected text.
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (.*)$"));
    const auto m = stamp.match(l.at(0));
    QVERIFY2(m.hasMatch(), qPrintable(l.at(0)));
    QCOMPARE(m.captured(1), expected);
}

// A line here takes 117 bytes: 23 for the stamp, 21 for level, category and spaces, 72 for the
// text and 1 for the newline. So 35 lines (4095 bytes) fit under the limit, and 300 lines force
// several rotations while only one old file may remain.
void tst_YLogManager::rotatesOnceAtTheLimit()
{
    useApplication(QStringLiteral("rotation"));
    const qint64 limit = 4096;
    YLogManager::setFileSizeLimit(limit);
    const QString path = YLogManager::logFilePath();
    for (int i = 0; i < 300; ++i)
        qWarning("message %03d %s", i, QByteArray(60, 'x').constData());
    // Raised again before the checks, because a failing check returns at once and would leave
    // later cases with the tiny limit.
    YLogManager::setFileSizeLimit(4 * 1024 * 1024);

    QVERIFY(QFileInfo(path).size() <= limit);
    QVERIFY(QFileInfo(path + ".1").size() <= limit);
    // More than half full, so the file was filled up before it was rotated and not moved aside
    // early.
    QVERIFY(QFileInfo(path + ".1").size() > limit / 2);
    QVERIFY(!QFileInfo::exists(path + ".2"));
    QCOMPARE(mode(path), 0600u);
    QCOMPARE(mode(path + ".1"), 0600u);

    // The newest line is in the live file, the ones before it in the rotated one, without a gap.
    const QStringList live = lines(path);
    const QStringList rotated = lines(path + ".1");
    QVERIFY(live.last().contains("message 299"));
    // Split at spaces, a line is date, time, level, category, "message", number, so field 5 is the
    // number; "034" becomes 34.
    const int firstLive = live.first().section(' ', 5, 5).toInt();
    const int lastRotated = rotated.last().section(' ', 5, 5).toInt();
    QCOMPARE(lastRotated + 1, firstLive);
}

// A log file left by an earlier run with wider permissions must be narrowed to 0600 and appended
// to, not truncated.
void tst_YLogManager::existingFileMadePrivate()
{
    useApplication(QStringLiteral("private"));
    const QString path = YLogManager::logFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old line\n");
    }
    // Set explicitly, since the umask may already have created the file with tighter permissions.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    qWarning("new line");
    QCOMPARE(mode(path), 0600u);
    const QStringList l = lines(path);
    QCOMPARE(l.size(), 2);
    QCOMPARE(l.at(0), QStringLiteral("old line"));
}

// The link leads to a regular, writable file, so only a refusal to follow links keeps the message
// out of it.
void tst_YLogManager::plantedLinkNotFollowed()
{
    useApplication(QStringLiteral("linked"));
    const QString path = YLogManager::logFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QString target = QFileInfo(path).path() + QStringLiteral("/elsewhere");
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("untouched\n");
    }
    QVERIFY(QFile::link(target, path));
    qWarning("must not reach the target");
    QCOMPARE(lines(target), QStringList { QStringLiteral("untouched") });
}

// The link's target is not created here. Two messages fail to reach the file, then the link is
// removed and a third must get through.
void tst_YLogManager::unusableFileSaidOnceOnConsole()
{
    useApplication(QStringLiteral("relinked"));
    const QString path = YLogManager::logFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::link(QFileInfo(path).path() + QStringLiteral("/elsewhere"), path));

    QTemporaryFile console;
    QVERIFY(console.open());
    // Keeps the real standard error while descriptor 2 points at the temporary file, so that
    // console output can be read back.
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(console.handle(), STDERR_FILENO);
    YLogManager::registerConsoleAppender();
    qWarning("first line after the link");
    qWarning("second line after the link");
    QVERIFY(QFile::remove(path));
    qWarning("line once the link is gone");
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);

    // The file's offset moved with the writes through standard error.
    QVERIFY(console.seek(0));
    const QString said = QString::fromLocal8Bit(console.readAll());
    // Two messages met the unusable file, yet the notice appears once: it is given per failure,
    // not per message.
    QCOMPARE(said.count(QStringLiteral("log file not usable, file logging stopped: ") + path), 1);
    QVERIFY2(said.contains(QLatin1String("second line after the link")), qPrintable(said));
    // Logging to the file goes on once it can be opened again.
    const QStringList l = lines(path);
    // The two lines refused earlier are not written afterwards, unlike the line held back before
    // the organisation was known.
    QCOMPARE(l.size(), 1);
    QVERIFY(l.at(0).endsWith(QLatin1String("line once the link is gone")));
}

// Opening a FIFO for writing normally blocks until a reader appears, which would freeze whichever
// thread logs. The log manager must notice the file type and give up at once.
void tst_YLogManager::fifoAsLogFileRefused()
{
    useApplication(QStringLiteral("fifo"));
    const QString path = YLogManager::logFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    // Should the open block after all, a reader appearing late frees it and
    // the test fails on its timing instead of hanging.
    std::atomic<bool> done { false };
    // Waits up to 150 times 20 ms, about 3 s, well past the 1000 ms allowed below. The
    // non-blocking read open then succeeds without a writer and releases a blocked one.
    std::thread rescue([&] {
        for (int i = 0; i < 150 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!done) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            // Holds the read end open until the logging call is over, so a released writer does
            // not write to a FIFO without a reader.
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (fd >= 0)
                ::close(fd);
        }
    });

    QTemporaryFile console;
    QVERIFY(console.open());
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(console.handle(), STDERR_FILENO);
    YLogManager::registerConsoleAppender();
    QElapsedTimer timer;
    timer.start();
    qWarning("line while the log file is a fifo");
    const qint64 elapsed = timer.elapsed();
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    done = true;
    rescue.join();

    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    QVERIFY(console.seek(0));
    const QString said = QString::fromLocal8Bit(console.readAll());
    QCOMPARE(said.count(QStringLiteral("log file not usable, file logging stopped: ") + path), 1);
    // The FIFO must still be there and not have been replaced by a regular log file.
    QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

QTEST_GUILESS_MAIN(tst_YLogManager)
#include "tst_ylogmanager.moc"
