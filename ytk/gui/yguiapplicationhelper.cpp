/*
 * Lets one process per user hold a key, ends the event loop on chosen signals, and installs
 * translations. A claim takes a file lock first and then listens on a local socket beside it; a
 * process that finds the lock taken sends its pid and arguments over that socket, and the holder
 * emits them as newProcessInstance before it answers. The lock alone decides who holds the key,
 * the socket just carries requests. Signals take a similar detour: the handler writes a byte to a
 * socket pair, and a notifier reads it back in the event loop.
 */
#include "yguiapplicationhelper.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTranslator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ytk {
namespace Gui {

namespace {

constexpr quint32 kRequestMagic = 0x59534931; // "YSI1"
constexpr int kClaimTimeoutMs = 5000;
constexpr int kAckTimeoutMs = 5000;
constexpr qint64 kMaxRequestBytes = 1024 * 1024;

// Written by the signal handler, read by the event loop.
int g_signalFds[2] = { -1, -1 };

void onQuitSignal(int signalNumber)
{
    // The write may change errno, and the interrupted code may be just about to read its own
    // value.
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // Non-blocking: a flood of signals fills the pair and the rest are dropped.
    [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &byte, 1);
    errno = savedErrno;
}

// A directory nobody but us can enter: ours, a real directory, mode 0700.
bool isPrivateDirectory(const QString &path)
{
    struct stat st
    {
    };
    // lstat, not stat: a symbolic link put in the directory's place is judged as a link and
    // refused.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // No bit for group or others may be set: 0700 & 077 is 0 and passes, 0750 & 077 is 050 and
    // fails.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString ensurePrivateDirectory(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivateDirectory(path) ? path : QString();
}

// Letters, digits, "_", "-" and "." but not at the start. Checked by hand:
// a regular expression here would bring in its compiler at every start.
bool isPlainName(const QString &key)
{
    if (key.isEmpty() || key.size() > 100)
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || (c == '.' && i > 0);
        if (!plain)
            return false;
    }
    return true;
}

QString fileStem(const QString &key)
{
    // A plain key such as "org.demo" stays readable; "a/b" becomes the 40 hex digits of its SHA-1,
    // so a slash cannot lead out of the directory.
    if (isPlainName(key))
        return key;
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Takes the lock without waiting; -1 when another process holds it.
int tryLock(const QString &path, bool *held)
{
    *held = false;
    // The lock lives as long as this open file: O_CLOEXEC keeps it from passing to programs we
    // execute, which could hold it after we are gone, and O_NOFOLLOW refuses a symbolic link.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    // Checked on the open descriptor, so the file examined is the one that gets locked.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    // This case alone means another holder; with held left false, the caller gives up on locking
    // instead of retrying.
    if (errno == EWOULDBLOCK)
        *held = true;
    ::close(fd);
    return -1;
}

// False when the connection or the write does not finish in time, and the caller may try again;
// once the bytes are written the result is true, even without an answer.
bool sendRequest(const QString &socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500))
        return false;
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out << kRequestMagic << qint64(QCoreApplication::applicationPid()) << QCoreApplication::arguments();
    }
    socket.write(payload);
    if (!socket.waitForBytesWritten(kAckTimeoutMs))
        return false;
    // The holder answers once it has handled the request; not waiting could
    // let a quick caller exit before the holder even read it.
    if (!socket.waitForReadyRead(kAckTimeoutMs))
        qDebug() << "single instance holder did not acknowledge";
    socket.disconnectFromServer();
    return true;
}

} // namespace

YGuiApplicationHelper::YGuiApplicationHelper() = default;

YGuiApplicationHelper::~YGuiApplicationHelper()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void YGuiApplicationHelper::releaseSingleInstance()
{
    // The socket goes before the lock: the other way round, a new process could take the lock and
    // listen on the same path, and this close would then remove its socket file.
    if (m_server) {
        // Closing removes the socket file.
        m_server->close();
        delete m_server;
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

bool YGuiApplicationHelper::setQuitOnSignals(const QList<int> &signalNumbers)
{
    // The pair and its notifier are made once, before any handler that writes to them; later calls
    // just add signals.
    if (!m_signalNotifier) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalFds) != 0) {
            qWarning() << "cannot watch for signals:" << qt_error_string(errno);
            return false;
        }
        m_signalNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
        connect(m_signalNotifier, &QSocketNotifier::activated, this, &YGuiApplicationHelper::onSignalNotified);
    }
    bool ok = true;
    for (int signalNumber : signalNumbers) {
        struct sigaction action
        {
        };
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            qWarning() << "cannot handle signal" << signalNumber << ":" << qt_error_string(errno);
            ok = false;
        }
    }
    return ok;
}

void YGuiApplicationHelper::onSignalNotified()
{
    char bytes[64];
    ssize_t n = 0;
    int last = 0;
    // Reads until the pair is empty, so several signals end in one exit; bytes 2 and 15 waiting
    // together log 15.
    while ((n = ::read(g_signalFds[1], bytes, sizeof bytes)) > 0)
        last = bytes[n - 1];
    if (last == 0)
        return;
    qInfo() << "quitting on signal" << last;
    QCoreApplication::exit(0);
}

YGuiApplicationHelper *YGuiApplicationHelper::instance()
{
    static YGuiApplicationHelper helper;
    return &helper;
}

QString YGuiApplicationHelper::singleInstanceDirectory()
{
    // Qt checks that the runtime directory is ours and 0700, and falls back
    // to a private one in the temporary location otherwise.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && isPrivateDirectory(runtime)) {
        const QString dir = ensurePrivateDirectory(runtime + QStringLiteral("/ytk-single-instance"));
        if (!dir.isEmpty())
            return dir;
    }
    return ensurePrivateDirectory(QDir::tempPath() + QStringLiteral("/ytk-single-instance-")
                                  + QString::number(::geteuid()));
}

// True also covers the cases where locking is impossible: the application then starts without the
// guard rather than not at all.
bool YGuiApplicationHelper::setSingleInstance(const QString &key, SingleScope scope)
{
    Q_UNUSED(scope) // per-user is the only scope: the directory is private to the user
    if (m_lockFd >= 0)
        return true;

    const QString dir = singleInstanceDirectory();
    if (dir.isEmpty()) {
        qWarning() << "no private directory for the single instance; running without it";
        return true;
    }
    const QString stem = dir + QLatin1Char('/') + fileStem(key);
    const QString lockPath = stem + QStringLiteral(".lock");
    const QString socketPath = stem + QStringLiteral(".socket");

    const QDeadlineTimer deadline(kClaimTimeoutMs);
    bool held = false;
    int fd = -1;
    // Each round tries the lock, then the holder's socket, then sleeps 50 ms. With a holder that
    // has locked but not yet called listen, the connection fails and a later round reaches it;
    // with one that exits, the kernel drops its lock and a later tryLock wins.
    for (;;) {
        fd = tryLock(lockPath, &held);
        if (fd >= 0)
            break;
        if (!held) {
            qWarning() << "cannot use the single instance lock" << lockPath << "; running without it";
            return true;
        }
        // The holder may still be on its way to listening, or may just have
        // died (then the next tryLock succeeds).
        if (sendRequest(socketPath))
            return false;
        if (deadline.hasExpired()) {
            qWarning() << "single instance holder does not answer";
            return false;
        }
        QThread::msleep(50);
    }

    m_lockFd = fd;
    // We hold the lock, so any socket file left is a dead holder's.
    QLocalServer::removeServer(socketPath);
    auto *server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath)) {
        qWarning() << "single instance listen failed:" << server->errorString();
        delete server;
        return true;
    }
    connect(server, &QLocalServer::newConnection, this, &YGuiApplicationHelper::onNewConnection);
    m_server = server;
    return true;
}

void YGuiApplicationHelper::onNewConnection()
{
    if (!m_server)
        return;
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data may have arrived before readyRead was connected, and that signal would not come
        // again for it.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void YGuiApplicationHelper::readRequest(QLocalSocket *socket)
{
    // readyRead can fire again after the request was handled; the mark keeps it from being
    // announced twice.
    if (socket->property("ytkHandled").toBool())
        return;
    if (socket->bytesAvailable() > kMaxRequestBytes) {
        qWarning() << "single instance request too large";
        socket->abort();
        return;
    }
    QDataStream in(socket);
    // The transaction puts the bytes back when the request is still incomplete, so the next
    // readyRead parses it from the start.
    in.startTransaction();
    quint32 magic = 0;
    qint64 pid = 0;
    QStringList arguments;
    in >> magic >> pid >> arguments;
    if (!in.commitTransaction())
        return; // wait for the rest
    socket->setProperty("ytkHandled", true);
    if (magic != kRequestMagic) {
        qWarning() << "single instance request not understood";
        socket->abort();
        return;
    }
    // Emitted before the answer: slots connected directly have run by the time the new process is
    // told to leave.
    Q_EMIT newProcessInstance(pid, arguments);
    socket->write("k", 1);
    socket->flush();
    socket->disconnectFromServer();
}

QStringList YGuiApplicationHelper::translationDirectories()
{
    const QString app = QCoreApplication::applicationName();
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList dirs;
    // Build tree: the catalogues sit beside the executable.
    dirs << appDir + QStringLiteral("/translations");
    // cleanPath folds the "..": for application demo in /usr/bin this gives
    // /usr/share/demo/translations, which removeDuplicates can then match with the same directory
    // from the data locations.
    dirs << QDir::cleanPath(appDir + QStringLiteral("/../share/") + app + QStringLiteral("/translations"));
    const QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &d : dataDirs)
        dirs << d + QLatin1Char('/') + app + QStringLiteral("/translations");
    dirs.removeDuplicates();
    return dirs;
}

bool YGuiApplicationHelper::loadTranslator(const QList<QLocale> &locales)
{
    const QString app = QCoreApplication::applicationName();
    const QStringList dirs = translationDirectories();
    for (const QLocale &locale : locales) {
        // Locales outside, directories inside: the preferred language in the last directory beats
        // the second language in the first.
        for (const QString &dir : dirs) {
            auto *translator = new QTranslator(QCoreApplication::instance());
            if (translator->load(locale, app, QStringLiteral("_"), dir)) {
                QCoreApplication::installTranslator(translator);
                return true;
            }
            delete translator;
        }
    }
    // The source texts are English: nothing to say for C or English.
    const bool untranslatedIsFine = !locales.isEmpty()
        && (locales.first().language() == QLocale::C || locales.first().language() == QLocale::English);
    if (!untranslatedIsFine)
        qDebug() << "no translation found for" << locales;
    return false;
}

} // namespace Gui
} // namespace Ytk
