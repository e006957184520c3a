#pragma once

#include <QString>

// Keeps one stretch of code on this thread from flooding the log: a settings
// file full of unreadable values makes Qt warn once per value, and every line
// goes to the console, the log file and the journal. The first few messages
// pass to the handler that was installed before; the rest are only counted,
// and finish() sums them up in one line. Other threads log as usual.
class MessageFloodGuard
{
public:
    explicit MessageFloodGuard(const QString &what, int passed = 3);
    ~MessageFloodGuard();
    MessageFloodGuard(const MessageFloodGuard &) = delete;
    MessageFloodGuard &operator=(const MessageFloodGuard &) = delete;

    // Messages seen so far, passed or not.
    int count() const { return m_count; }
    // Ends the guard (at the latest its destructor does) and logs the summary
    // when something was held back; returns count(). Later calls do nothing.
    int finish();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QString m_what;
    int m_passed = 0;
    int m_count = 0;
    bool m_active = false;
    MessageFloodGuard *m_outer = nullptr;
};
