#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// Measures how long the thread's event loop goes without running: a timer
// ticking every few milliseconds records the longest gap between two ticks,
// and the time since the last tick counts too, so a wait that has not
// returned yet shows as well.
class GuiPinger : public QObject
{
public:
    // No wait of the event loop may be longer than this.
    static constexpr qint64 MaxGapMs = 100;

    GuiPinger();
    void reset();
    qint64 longestGapMs() const;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_longestGap = 0;
};

// Collects the one answer of an asynchronous call: pass context() and
// sink() to it, then wait for has_value().
template<typename T>
class Answer
{
public:
    QObject *context() { return &m_context; }
    std::function<void(T)> sink()
    {
        return [this](T value) {
            m_value = value;
            ++m_count;
        };
    }
    bool has_value() const { return m_value.has_value(); }
    T value() const { return *m_value; }
    int count() const { return m_count; }

private:
    QObject m_context;
    std::optional<T> m_value;
    int m_count = 0;
};
