/*
 * Finds named pipes that look like desktop entries and keeps a background thread opening and
 * closing their write ends for the life of the object. The constructor scans once, so a FIFO
 * created later is not served, and starts the thread only if the scan found something. The
 * destructor stops and joins it, so the thread never outlives the members it reads.
 */
#include "fiforelease.h"

#include <QDebug>
#include <QFile>
#include <QStandardPaths>

#include <chrono>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deep enough for any vendor's subdirectories, and an end to symlinked loops.
constexpr int kMaxDepth = 8;
constexpr auto kPassInterval = std::chrono::milliseconds(1);

void collectFifos(const QByteArray &dir, int depth, QStringList &fifos)
{
    DIR *d = ::opendir(dir.constData());
    if (!d)
        return;
    while (const dirent *e = ::readdir(d)) {
        const char *name = e->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        const QByteArray path = dir + '/' + name;
        unsigned char type = e->d_type;
        // readdir() reports a link as a link, and some file systems give no type at all. stat()
        // follows the link, so a symlink to a FIFO counts; a dangling one fails and is passed
        // over.
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st;
            if (::stat(path.constData(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                type = DT_DIR;
            else if (S_ISFIFO(st.st_mode))
                type = DT_FIFO;
            else
                type = DT_REG;
        }
        if (type == DT_DIR) {
            if (depth < kMaxDepth)
                collectFifos(path, depth + 1, fifos);
        } else if (type == DT_FIFO && path.endsWith(".desktop")) {
            fifos.append(QFile::decodeName(path));
        }
    }
    ::closedir(d);
}

} // namespace

QStringList FifoRelease::desktopEntryFifos()
{
    QStringList fifos;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        collectFifos(QFile::encodeName(dir), 0, fifos);
    return fifos;
}

FifoRelease::FifoRelease()
    : m_fifos(desktopEntryFifos())
{
    if (m_fifos.isEmpty())
        return;
    for (const QString &fifo : std::as_const(m_fifos))
        qWarning() << "desktop entry is a FIFO, not a file; skipped:" << fifo;
    QList<QByteArray> paths;
    for (const QString &fifo : std::as_const(m_fifos))
        paths.append(QFile::encodeName(fifo));
    // The encoded paths are copied into the thread; m_stop is reached through this.
    m_thread = std::thread([this, paths] {
        while (!m_stop.load(std::memory_order_relaxed)) {
            for (const QByteArray &path : paths) {
                // Opens only while a reader waits on the other end; nothing is written.
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            std::this_thread::sleep_for(kPassInterval);
        }
    });
}

FifoRelease::~FifoRelease()
{
    // The thread sees the flag after its current pass and sleep. Destroying a std::thread that is
    // still joinable would terminate the program.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}
