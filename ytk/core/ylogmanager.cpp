/*
 * Routes Qt's log messages to standard error, a size-limited file and the systemd journal,
 * whichever are registered. The first registration installs messageHandler, which formats a line
 * and passes it to the enabled appenders under one mutex. Lines for the file go through a queue
 * that is held until an organisation name is set or flush is called; writeLines then opens,
 * rotates and writes. flush also closes the file, and a later message opens it again.
 */
#include "ylogmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#define SD_JOURNAL_SUPPRESS_LOCATION
#include <systemd/sd-journal.h>

namespace Ytk {
namespace Core {

namespace {

// Lines logged before the organisation is known are held back, so the file
// lands under the final cache directory rather than a provisional one.
constexpr int kMaxPendingLines = 500;
constexpr qint64 kDefaultFileSizeLimit = 4 * 1024 * 1024;

struct LogState
{
    // Guards the other fields. The helpers that take a LogState expect it to be held; it is not
    // recursive, so they must not call fileSizeLimit, setFileSizeLimit or flush.
    QMutex mutex;
    bool installed = false;
    bool console = false;
    bool file = false;
    bool journal = false;
    qint64 limit = kDefaultFileSizeLimit;
    // Changes together with openPath and size: while it is -1, the path is empty and the size 0.
    int fd = -1;
    QString openPath;
    qint64 size = 0;
    QStringList pending;
    // The two names that cachedPath was computed from.
    QString cachedOrg;
    QString cachedApp;
    QString cachedPath;
    // The file that could not be opened, as told on the other appenders.
    QString failedPath;
};

LogState &state()
{
    // Built on first use, so a message logged during static initialisation finds it ready.
    static LogState s;
    return s;
}

// Set while this thread is inside messageHandler. A nested message then goes straight to standard
// error, because taking the mutex again would deadlock. It is per thread so that messages from
// other threads still reach the appenders.
thread_local bool t_inHandler = false;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "Debug";
    case QtInfoMsg: return "Info";
    case QtWarningMsg: return "Warning";
    case QtCriticalMsg: return "Critical";
    case QtFatalMsg: return "Fatal";
    }
    return "Debug";
}

// Syslog levels, where a smaller number is more severe.
int journalPriority(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 7;
    case QtInfoMsg: return 6;
    case QtWarningMsg: return 4;
    case QtCriticalMsg: return 3;
    case QtFatalMsg: return 2;
    }
    return 7;
}

// Continues after short writes and interruptions. On false, part of the data may be out already,
// and errno still tells the reason, which writeConsole relies on.
bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Standard error may be a pipe whose reader went away (a restarted journal
// stream, a pager that was quit): the write's SIGPIPE is held back on this
// thread and discarded, so logging never ends the process.
void writeConsole(const QByteArray &data)
{
    sigset_t pipeSet;
    sigset_t previous;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &previous);
    sigset_t pending;
    sigpending(&pending);
    // Checked before the write: a SIGPIPE that was already waiting is not ours to discard.
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    if (!writeAll(STDERR_FILENO, data) && errno == EPIPE && !alreadyPending) {
        // A zero timeout makes this a poll, so it cannot hang if no signal is waiting.
        const timespec noWait {};
        while (sigtimedwait(&pipeSet, nullptr, &noWait) < 0 && errno == EINTR) { }
    }
    // Must come after the signal is consumed, since unblocking it earlier would deliver it.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void writeJournal(QtMsgType type, const char *category, const QByteArray &text)
{
    // Fails quietly (negative errno) when no journal is listening.
    const QByteArray ident = QCoreApplication::applicationName().toUtf8();
    // The text is passed through %s, so percent signs in a message are not read as formats.
    sd_journal_send("MESSAGE=%s", text.constData(),
                    "PRIORITY=%i", journalPriority(type),
                    "QT_CATEGORY=%s", category,
                    "SYSLOG_IDENTIFIER=%s", ident.isEmpty() ? "ytk" : ident.constData(),
                    nullptr);
}

void closeFile(LogState &s)
{
    if (s.fd >= 0)
        ::close(s.fd);
    s.fd = -1;
    s.openPath.clear();
    s.size = 0;
}

bool openFile(LogState &s, const QString &path)
{
    closeFile(s);
    // O_CREAT makes the file but not its directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    // No symlink following: the cache directory is the user's, but a planted
    // link must not make us append to some other file.
    // Non-blocking: a FIFO planted as the log file must not hang the first log line.
    int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st {};
    // Saved before fstat and close can overwrite errno. It matters only if open failed; a file of
    // the wrong kind gets EINVAL below.
    int error = errno;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        error = EINVAL;
    }
    if (fd < 0) {
        // Said once on the other appenders, else the file just stops without a word.
        if (s.failedPath != path) {
            s.failedPath = path;
            const QString text = QStringLiteral("log file not usable, file logging stopped: %1 (%2)")
                                     .arg(path, QString::fromLocal8Bit(std::strerror(error)));
            // Written directly, because qWarning would enter the message handler again while the
            // mutex is held.
            if (s.console)
                writeConsole(YLogManager::formatLine(QtWarningMsg, "default", text).toLocal8Bit());
            if (s.journal)
                writeJournal(QtWarningMsg, "default", text.toUtf8());
        }
        return false;
    }
    s.failedPath.clear();
    ::fchmod(fd, 0600);
    // Counting starts from what is already there, so the limit holds across program runs.
    s.size = qint64(st.st_size);
    s.fd = fd;
    s.openPath = path;
    return true;
}

void rotate(LogState &s)
{
    // Copied first, because closeFile clears openPath. One old file is kept: the rename replaces
    // an earlier ".1".
    const QString path = s.openPath;
    closeFile(s);
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(path + QStringLiteral(".1"));
    ::rename(from.constData(), to.constData());
    openFile(s, path);
}

QString currentLogPath(LogState &s)
{
    const QString org = QCoreApplication::organizationName();
    const QString app = QCoreApplication::applicationName();
    // Runs for nearly every file line, so the path is recomputed only when a name changes. A new
    // path makes writeLines switch files.
    if (s.cachedPath.isEmpty() || org != s.cachedOrg || app != s.cachedApp) {
        s.cachedOrg = org;
        s.cachedApp = app;
        s.cachedPath = YLogManager::logFilePath();
    }
    return s.cachedPath;
}

void writeLines(LogState &s, const QString &path)
{
    // If the file cannot be opened the queue is dropped, and the next line tries again.
    if (s.openPath != path && !openFile(s, path)) {
        s.pending.clear();
        return;
    }
    for (const QString &line : std::as_const(s.pending)) {
        const QByteArray data = line.toUtf8();
        // With a limit of 1024 and 1000 bytes written, a 24-byte line still fits, while a 50-byte
        // line goes to a new file. An empty file is not rotated, so a line longer than the limit
        // is still written.
        if (s.size > 0 && s.size + data.size() > s.limit)
            rotate(s);
        // rotate may fail to reopen the file; the remaining lines are then dropped.
        if (s.fd < 0)
            break;
        if (writeAll(s.fd, data))
            s.size += data.size();
    }
    s.pending.clear();
}

void appendToFile(LogState &s, const QString &line, bool force)
{
    // When full, the queue loses its oldest line: the 501st pushes out the first.
    if (s.pending.size() >= kMaxPendingLines)
        s.pending.removeFirst();
    s.pending.append(line);
    if (!force && QCoreApplication::organizationName().isEmpty())
        return;
    writeLines(s, currentLogPath(s));
}

} // namespace

void YLogManager::flush()
{
    LogState &s = state();
    QMutexLocker locker(&s.mutex);
    // Does not wait for an organisation name, so held-back lines are written under the path known
    // now.
    if (s.file && !s.pending.isEmpty())
        writeLines(s, currentLogPath(s));
    closeFile(s);
}

namespace {

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const char *category = context.category ? context.category : "default";
    const QString line = YLogManager::formatLine(type, category, message);
    if (t_inHandler) {
        // Something we call below logged; keep it out of the appenders.
        writeConsole(line.toLocal8Bit());
        return;
    }
    t_inHandler = true;
    LogState &s = state();
    {
        QMutexLocker locker(&s.mutex);
        if (s.console)
            writeConsole(line.toLocal8Bit());
        if (s.file)
            appendToFile(s, line, false);
        // Gets the bare message, since level and category travel as fields of their own.
        if (s.journal)
            writeJournal(type, category, message.toUtf8());
    }
    t_inHandler = false;
}

void install(LogState &s)
{
    if (s.installed)
        return;
    s.installed = true;
    qInstallMessageHandler(messageHandler);
    // Post routines run when the application object is destroyed. Without one at the first
    // registration, none is added later either, and flush has to be called explicitly.
    if (QCoreApplication::instance())
        qAddPostRoutine(YLogManager::flush);
}

void enableAppender(bool LogState::*appender)
{
    LogState &s = state();
    QMutexLocker locker(&s.mutex);
    s.*appender = true;
    install(s);
}

} // namespace

void YLogManager::registerConsoleAppender()
{
    enableAppender(&LogState::console);
}

void YLogManager::registerFileAppender()
{
    enableAppender(&LogState::file);
}

void YLogManager::registerJournalAppender()
{
    enableAppender(&LogState::journal);
}

QString YLogManager::logFilePath()
{
    // The location contains the organisation and application names, so it moves when they are set:
    // "o" and "a" typically give ~/.cache/o/a/a.log.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.cache");
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("ytk");
    return dir + QLatin1Char('/') + name + QStringLiteral(".log");
}

void YLogManager::setFileSizeLimit(qint64 bytes)
{
    LogState &s = state();
    QMutexLocker locker(&s.mutex);
    // Zero and negative sizes become 1024 too. The new limit applies from the next line written.
    s.limit = qMax<qint64>(bytes, 1024);
}

qint64 YLogManager::fileSizeLimit()
{
    LogState &s = state();
    QMutexLocker locker(&s.mutex);
    return s.limit;
}

QString YLogManager::formatLine(QtMsgType type, const char *category, const QString &message)
{
    // The multi-argument arg replaces all markers in one pass, so a "%1" inside the message stays
    // as it is. Newlines become the two characters \n, which keeps one message on one line.
    return QStringLiteral("%1 [%2] [%3] %4\n")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
             QLatin1String(levelName(type)),
             QLatin1String(category ? category : "default"),
             QString(message).replace(QLatin1Char('\n'), QStringLiteral("\\n")));
}

} // namespace Core
} // namespace Ytk
