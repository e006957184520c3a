/*
 * Plays a D-Bus service for tests on a session bus connection of its own. Calls at or below the
 * base path arrive in handleMessage(), which logs them and then either parks them or has answer()
 * reply from the tables of properties, errors and replies. The setters fill those tables while the
 * peer's own thread may be reading them, so m_mutex guards them. The service cannot be reached
 * until start() has been called.
 */
#include "standinpeer.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QMutexLocker>

static const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

StandInPeer::StandInPeer(const QString &service, const QString &basePath, const QString &interface)
    : m_service(service)
    , m_basePath(basePath)
    , m_interface(interface)
    , m_connectionName(QStringLiteral("stand-in ") + service)
{
}

StandInPeer::~StandInPeer()
{
    // The object and the name go first, while the thread can still run; the connection is closed
    // once the thread has ended. If start() was not called, there is no connection to clean up,
    // and quit() and wait() return at once.
    QDBusConnection conn(m_connectionName);
    if (conn.isConnected()) {
        conn.unregisterObject(m_basePath, QDBusConnection::UnregisterTree);
        conn.unregisterService(m_service);
    }
    m_thread.quit();
    m_thread.wait();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool StandInPeer::start()
{
    QDBusConnection conn = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    // The name is claimed last, so a caller that finds the service also finds the object behind
    // it.
    if (!conn.isConnected() || !conn.registerVirtualObject(m_basePath, this, QDBusConnection::SubPath))
        return false;
    // Answer from a thread of our own, so that the code under test may block.
    m_thread.start();
    moveToThread(&m_thread);
    return conn.registerService(m_service);
}

void StandInPeer::disappear()
{
    // Gives up the name alone; the object, log and tables stay, so comeBack() carries on with the
    // same state.
    QDBusConnection(m_connectionName).unregisterService(m_service);
}

bool StandInPeer::comeBack()
{
    return QDBusConnection(m_connectionName).registerService(m_service);
}

void StandInPeer::setRemoteProperty(const QString &name, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    m_properties.insert(name, value);
}

void StandInPeer::setReply(const QString &member, const QVariantList &outArgs)
{
    QMutexLocker lock(&m_mutex);
    m_replies.insert(member, outArgs);
    // answer() looks at errors before replies, so an old error would hide the new reply.
    m_errors.remove(member);
}

void StandInPeer::setErrorReply(const QString &member, const QString &errorName)
{
    QMutexLocker lock(&m_mutex);
    m_errors.insert(member, errorName);
}

void StandInPeer::hold(const QString &member)
{
    QMutexLocker lock(&m_mutex);
    m_held.insert(member);
}

void StandInPeer::holdAll()
{
    QMutexLocker lock(&m_mutex);
    m_holdAll = true;
}

void StandInPeer::releaseHeld()
{
    QList<QDBusMessage> held;
    {
        QMutexLocker lock(&m_mutex);
        m_held.clear();
        m_holdAll = false;
        held.swap(m_heldMessages);
    }
    // answer() locks m_mutex itself, so the messages are swapped out and the lock is dropped
    // before it runs. Replies reflect the tables at release, not at arrival.
    for (const QDBusMessage &message : std::as_const(held))
        answer(message);
}

QList<StandInPeer::Call> StandInPeer::calls(const QString &member) const
{
    QMutexLocker lock(&m_mutex);
    if (member.isEmpty())
        return m_calls;
    QList<Call> result;
    for (const Call &call : m_calls) {
        if (call.member == member)
            result << call;
    }
    return result;
}

int StandInPeer::getCount(const QString &property) const
{
    int count = 0;
    // Get carries the interface and then the property name, so the name is argument 1. No lock is
    // taken here because calls() takes it.
    for (const Call &call : calls(QStringLiteral("Get")))
        count += call.args.value(1).toString() == property;
    return count;
}

void StandInPeer::clearCalls()
{
    QMutexLocker lock(&m_mutex);
    m_calls.clear();
}

void StandInPeer::emitPropertiesChanged(const QVariantMap &changed, const QStringList &invalidated,
                                        const QString &interface)
{
    // Announces a change without storing it: a later Get answers from m_properties, which
    // setRemoteProperty() fills.
    QDBusMessage signal = QDBusMessage::createSignal(m_basePath, PropertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    signal << (interface.isEmpty() ? m_interface : interface) << changed << invalidated;
    QDBusConnection(m_connectionName).send(signal);
}

void StandInPeer::emitSignal(const QString &member, const QVariantList &args)
{
    QDBusMessage signal = QDBusMessage::createSignal(m_basePath, m_interface, member);
    signal.setArguments(args);
    QDBusConnection(m_connectionName).send(signal);
}

QString StandInPeer::introspect(const QString &) const
{
    return QString();
}

bool StandInPeer::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    {
        // Logging, the hold check and parking share one lock, so releaseHeld() cannot slip in
        // between and leave a message behind.
        QMutexLocker lock(&m_mutex);
        m_calls << Call{message.path(), message.interface(), message.member(), message.signature(),
                        message.arguments()};
        if (m_holdAll || m_held.contains(message.member())) {
            m_heldMessages << message;
            return true;
        }
    }
    answer(message);
    return true;
}

void StandInPeer::answer(const QDBusMessage &message)
{
    QDBusConnection conn(m_connectionName);
    QMutexLocker lock(&m_mutex);
    // Property calls are settled before m_errors is looked at, so an error set for Get, Set or
    // GetAll does not affect them.
    if (message.interface() == PropertiesInterface) {
        const QString name = message.arguments().value(1).toString();
        if (message.member() == QLatin1String("Get")) {
            if (message.arguments().value(0).toString() != m_interface || !m_properties.contains(name)) {
                conn.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                   name));
                return;
            }
            conn.send(message.createReply(QVariant::fromValue(QDBusVariant(m_properties.value(name)))));
            return;
        }
        if (message.member() == QLatin1String("Set")) {
            m_properties.insert(name, qvariant_cast<QDBusVariant>(message.arguments().value(2)).variant());
            conn.send(message.createReply());
            return;
        }
        if (message.member() == QLatin1String("GetAll")) {
            conn.send(message.createReply(QVariant::fromValue(m_properties)));
            return;
        }
    }
    if (m_errors.contains(message.member())) {
        conn.send(message.createErrorReply(m_errors.value(message.member()), QStringLiteral("refused by stand-in")));
        return;
    }
    // A member with no reply set gets an empty one, so the caller is not left waiting.
    conn.send(message.createReply(m_replies.value(message.member())));
}
