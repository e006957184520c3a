#include "yregularfile.h"

#include <QDebug>
#include <QFile>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ytk {
namespace Core {

namespace {

const char *kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a directory";
    return "a special file";
}

// Once per context, place and file found there: a store that is asked for its
// file on every change must not repeat itself, but a new thing put in the same
// place is news.
void logOnce(const char *context, const QString &path, const struct stat *st, const QString &detail)
{
    if (!context)
        return;
    QString key = QString::fromLatin1(context) + QLatin1Char('\n') + path + QLatin1Char('\n') + detail;
    if (st)
        key += QStringLiteral("\n%1:%2:%3").arg(st->st_dev).arg(st->st_ino).arg(st->st_mode);
    static QMutex mutex;
    static QSet<QString> seen;
    {
        const QMutexLocker locker(&mutex);
        if (seen.contains(key))
            return;
        seen.insert(key);
    }
    qWarning().noquote() << QString::fromLatin1(context) + QStringLiteral(": ") + path + QLatin1Char(' ') + detail;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a failed stat or open of the path says: nothing there is Missing,
// anything else is logged and Unreadable.
YRegularFile::Status failure(int error, const char *doing, const QString &path, const char *context)
{
    if (error == ENOENT || error == ENOTDIR)
        return YRegularFile::Missing;
    logOnce(context, path, nullptr, QStringLiteral("cannot be %1: %2").arg(QLatin1String(doing), errorText(error)));
    return YRegularFile::Unreadable;
}

YRegularFile::Status judge(const QString &path, const struct stat &st, qint64 limit, const char *context)
{
    if (!S_ISREG(st.st_mode)) {
        logOnce(context, path, &st,
                QStringLiteral("is %1, not a regular file; ignoring it").arg(QLatin1String(kindOf(st.st_mode))));
        return YRegularFile::NotRegular;
    }
    if (st.st_size > limit) {
        logOnce(context, path, &st,
                QStringLiteral("holds %1 bytes, more than the %2 allowed; ignoring it").arg(st.st_size).arg(limit));
        return YRegularFile::TooLarge;
    }
    return YRegularFile::Regular;
}

} // namespace

YRegularFile::Status YRegularFile::check(const QString &path, qint64 limit, const char *context)
{
    if (path.isEmpty())
        return Missing;
    struct stat st;
    // stat, not open: opening a FIFO blocks, opening a device may act on it.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return failure(errno, "inspected", path, context);
    return judge(path, st, limit, context);
}

YRegularFile::Status YRegularFile::open(QFile &file, const QString &path, qint64 limit, const char *context)
{
    const Status status = check(path, limit, context);
    if (status != Regular)
        return status;

    // Non-blocking, so a FIFO put in its place since the check cannot hold us.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failure(errno, "opened", path, context);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        logOnce(context, path, nullptr, QStringLiteral("cannot be inspected: ") + errorText(error));
        return Unreadable;
    }
    const Status again = judge(path, st, limit, context);
    if (again != Regular) {
        ::close(fd);
        return again;
    }
    // Readers that go by the suffix still see the name.
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        logOnce(context, path, nullptr, QStringLiteral("cannot be opened: ") + file.errorString());
        return Unreadable;
    }
    return Regular;
}

QByteArray YRegularFile::read(const QString &path, qint64 limit, Status *status, const char *context)
{
    QFile file;
    Status result = open(file, path, limit, context);
    QByteArray contents;
    if (result == Regular) {
        // In pieces up to the end, not the size it had: it may still grow.
        contents.reserve(file.size() + 1);
        char buffer[64 * 1024];
        qint64 got = 0;
        while ((got = file.read(buffer, sizeof buffer)) > 0) {
            if (contents.size() + got > limit) {
                logOnce(context, path, nullptr,
                        QStringLiteral("grew past the %1 bytes allowed while it was read; ignoring it").arg(limit));
                result = TooLarge;
                break;
            }
            contents.append(buffer, got);
        }
        if (got < 0) {
            logOnce(context, path, nullptr, QStringLiteral("cannot be read: ") + file.errorString());
            result = Unreadable;
        }
        if (result != Regular)
            contents = QByteArray();
    }
    if (status)
        *status = result;
    return contents;
}

bool YRegularFile::mayStore(const QString &path, const char *context, qint64 limit)
{
    const Status status = check(path, limit, context);
    if (status != Regular && status != Missing)
        return false;
    // The store takes this lock for every write and reads it when it is held.
    const Status lock = check(path + QStringLiteral(".lock"), limit, context);
    return lock == Regular || lock == Missing;
}

} // namespace Core
} // namespace Ytk
