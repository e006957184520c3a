#pragma once

#include <QElapsedTimer>
#include <QList>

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
