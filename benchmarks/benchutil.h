#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <functional>

// Timing helpers shared by the benchmarks that compare against a baseline
// measured in the same run.
namespace BenchUtil {

inline qint64 timeNs(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed();
}

// Waits for the condition, handling events as they arrive: QTest::qWaitFor
// sleeps 10 ms between passes, so a handler that takes a time would run up
// to 10 ms late. The timer only bounds each wait.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.setSingleShot(true);
    while (!done()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return done();
        wake.start(int(std::min<qint64>(left, 50)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

inline void report(const char *what, qint64 candidate, const char *baselineName, qint64 baseline)
{
    qInfo("%s: %.3f ms, %s: %.3f ms, ratio %.3f", what, candidate / 1e6, baselineName, baseline / 1e6,
          double(candidate) / double(baseline));
}

} // namespace BenchUtil
