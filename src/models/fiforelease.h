#pragma once

#include <QStringList>

#include <atomic>
#include <thread>

// GIO opens every desktop entry it finds, and opening a FIFO waits for a
// writer that may never come. While one of these lives, each FIFO named like
// a desktop entry under the applications directories is opened for writing and
// closed again whenever a reader waits on it: the reader gets an empty file,
// which GIO skips as it skips any malformed entry.
class FifoRelease
{
public:
    FifoRelease();
    ~FifoRelease();
    FifoRelease(const FifoRelease &) = delete;
    FifoRelease &operator=(const FifoRelease &) = delete;

    // The FIFOs named *.desktop in the applications directories and their subdirectories.
    static QStringList desktopEntryFifos();

private:
    QStringList m_fifos;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};
