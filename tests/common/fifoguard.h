#pragma once

// Keeps a test from hanging when the code under test does open a FIFO it
// should have refused: after the deadline, the write end of each FIFO is
// opened and closed again and again, so a blocked reader gets an empty file
// and ends (and the test fails on its timing instead of never returning).

#include <QFile>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

class FifoGuard
{
public:
    explicit FifoGuard(const QStringList &fifos, int deadlineMs = 5000)
        : m_thread([this, fifos, deadlineMs] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
            while (!m_stop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (!m_stop) {
                for (const QString &fifo : fifos) {
                    // Succeeds only while a reader has the other end open.
                    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }

    ~FifoGuard()
    {
        m_stop = true;
        m_thread.join();
    }

    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

private:
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};
