#include "messagefloodguard.h"

#include <QDebug>
#include <QMutex>

#include <atomic>

namespace {

QBasicMutex s_installMutex;
int s_guards = 0;
std::atomic<QtMessageHandler> s_previous { nullptr };
// The innermost guard of this thread; only its own thread reads it.
thread_local MessageFloodGuard *t_guard = nullptr;

} // namespace

MessageFloodGuard::MessageFloodGuard(const QString &what, int passed)
    : m_what(what)
    , m_passed(passed)
    , m_active(true)
    , m_outer(t_guard)
{
    {
        QMutexLocker locker(&s_installMutex);
        if (s_guards++ == 0)
            s_previous = qInstallMessageHandler(&MessageFloodGuard::handler);
    }
    t_guard = this;
}

MessageFloodGuard::~MessageFloodGuard()
{
    finish();
}

int MessageFloodGuard::finish()
{
    if (!m_active)
        return m_count;
    m_active = false;
    // Guards end in the reverse order of their start on one thread.
    Q_ASSERT(t_guard == this);
    t_guard = m_outer;
    {
        QMutexLocker locker(&s_installMutex);
        if (--s_guards == 0)
            qInstallMessageHandler(s_previous.load());
    }
    if (m_count > m_passed)
        qWarning().noquote() << m_what
                + QStringLiteral(": %1 more messages like these were not logged").arg(m_count - m_passed);
    return m_count;
}

void MessageFloodGuard::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // What an inner guard lets through is one more message of the outer
    // stretch; a fatal message still ends the process the usual way.
    if (type != QtFatalMsg) {
        for (MessageFloodGuard *guard = t_guard; guard; guard = guard->m_outer) {
            if (++guard->m_count > guard->m_passed)
                return;
        }
    }
    if (const QtMessageHandler previous = s_previous.load())
        previous(type, context, message);
}
