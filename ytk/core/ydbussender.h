#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QString>
#include <QVariantList>

namespace Ytk {
namespace Core {

class YDBusCaller;

// Builder for one fire-and-forget method call:
//   YDBusSender().service(s).interface(i).path(p).method(m).call();
class YDBusSender
{
public:
    YDBusSender() = default;

    YDBusSender service(const QString &service) const;
    YDBusSender interface(const QString &interface) const;
    YDBusSender path(const QString &path) const;
    // The session bus unless told otherwise.
    YDBusSender type(QDBusConnection::BusType bus) const;
    YDBusCaller method(const QString &method) const;

private:
    friend class YDBusCaller;
    QString m_service;
    QString m_interface;
    QString m_path;
    QDBusConnection::BusType m_bus = QDBusConnection::SessionBus;
};

class YDBusCaller
{
public:
    YDBusCaller arg(const QVariant &value) const;
    // Sends the call at once; the caller may keep the pending reply or drop it.
    QDBusPendingCall call() const;

private:
    friend class YDBusSender;
    YDBusCaller(const YDBusSender &target, const QString &method);

    YDBusSender m_target;
    QString m_method;
    QVariantList m_args;
};

} // namespace Core
} // namespace Ytk
