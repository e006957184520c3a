#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QVariant>

namespace Ytk {
namespace Core {

// Proxy base for remote interfaces with properties: reads and writes go through
// org.freedesktop.DBus.Properties, and its PropertiesChanged signal for this
// interface becomes propertyChanged(name, value).
class YDBusExtendedAbstractInterface : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    YDBusExtendedAbstractInterface(const QString &service, const QString &path, const char *interface,
                                   const QDBusConnection &connection, QObject *parent);
    ~YDBusExtendedAbstractInterface() override;

    // Upper bound in milliseconds of every blocking property read or write.
    static constexpr int PropertyTimeoutMs = 2000;

Q_SIGNALS:
    void propertyChanged(const QString &propName, const QVariant &value);

protected:
    // The property's current value, or an empty variant when it has none
    // (service absent, error reply, time-out).
    QVariant internalPropGet(const char *propname, void *propertyPtr);
    // Sends the new value to the service.
    void internalPropSet(const char *propname, const QVariant &value, void *propertyPtr);
};

} // namespace Core
} // namespace Ytk
