/*
 * Assembles a D-Bus method call step by step and sends it without waiting. The setters copy the
 * object, change one field and return the copy, so a partly filled sender can serve several calls,
 * and a discarded result changes nothing. method fixes the target in a YDBusCaller, whose arg
 * appends arguments in call order.
 */
#include "ydbussender.h"

#include <QDBusMessage>
#include <QDebug>

namespace Ytk {
namespace Core {

YDBusSender YDBusSender::service(const QString &service) const
{
    YDBusSender next = *this;
    next.m_service = service;
    return next;
}

YDBusSender YDBusSender::interface(const QString &interface) const
{
    YDBusSender next = *this;
    next.m_interface = interface;
    return next;
}

YDBusSender YDBusSender::path(const QString &path) const
{
    YDBusSender next = *this;
    next.m_path = path;
    return next;
}

YDBusSender YDBusSender::type(QDBusConnection::BusType bus) const
{
    YDBusSender next = *this;
    next.m_bus = bus;
    return next;
}

YDBusCaller YDBusSender::method(const QString &method) const
{
    return YDBusCaller(*this, method);
}

YDBusCaller::YDBusCaller(const YDBusSender &target, const QString &method)
    : m_target(target)
    , m_method(method)
{
}

YDBusCaller YDBusCaller::arg(const QVariant &value) const
{
    YDBusCaller next = *this;
    next.m_args << value;
    return next;
}

QDBusPendingCall YDBusCaller::call() const
{
    QDBusMessage msg = QDBusMessage::createMethodCall(m_target.m_service, m_target.m_path, m_target.m_interface,
                                                      m_method);
    msg.setArguments(m_args);
    // A bus type other than SystemBus ends up on the session bus.
    const QDBusConnection bus = m_target.m_bus == QDBusConnection::SystemBus ? QDBusConnection::systemBus()
                                                                             : QDBusConnection::sessionBus();
    // A missing connection is logged but does not end the call early: the caller gets a
    // QDBusPendingCall on this path too.
    if (!bus.isConnected())
        qDebug() << "cannot call" << m_method << "on" << m_target.m_service << ":" << bus.lastError();
    return bus.asyncCall(msg);
}

} // namespace Core
} // namespace Ytk
