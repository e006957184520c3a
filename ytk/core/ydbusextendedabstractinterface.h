#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QVariant>

#include <utility>

class QDBusMessage;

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

    // Upper bound in milliseconds of every blocking property read. A hung peer
    // must not freeze the caller's event loop for QtDBus's default 25 s.
    static constexpr int PropertyTimeoutMs = 1000;
    // The same bound, for callers that wait on a method reply.
    static constexpr int BlockingCallTimeoutMs = PropertyTimeoutMs;

Q_SIGNALS:
    void propertyChanged(const QString &propName, const QVariant &value);

protected:
    // value as T: as it is when it holds T, else converted by the meta-type
    // system, else T's zero value.
    template<typename T>
    static T variantValue(const QVariant &value)
    {
        if (value.metaType() == QMetaType::fromType<T>())
            return value.value<T>();
        QVariant converted = value;
        if (converted.isValid() && converted.convert(QMetaType::fromType<T>()))
            return converted.value<T>();
        return T();
    }

    // Stores value, as T, in a proxy's cache; true when that changed it. A NaN
    // never equals what is cached, so it always counts as a change.
    template<typename T>
    static bool updateCache(T &cache, const QVariant &value)
    {
        T v = variantValue<T>(value);
        if (cache != v) {
            cache = std::move(v);
            return true;
        }
        return false;
    }

    // The property's current value, or an empty variant when it has none
    // (service absent, error reply, time-out, a value of another type).
    QVariant internalPropGet(const char *propname, void *propertyPtr);
    // Sends the new value to the service without waiting; a failure is logged.
    void internalPropSet(const char *propname, const QVariant &value, void *propertyPtr);

    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private Q_SLOTS:
    void onPropertiesChanged(const QString &interfaceName, const QVariantMap &changed,
                             const QStringList &invalidated);

private:
    QVariant demarshalledValue(const char *propname, const QVariant &wireValue) const;
    bool isPropertyNotifySignal(const QMetaMethod &signal) const;
    void fetchInvalidated(const QString &propName);

    bool m_propertiesChangedConnected = false;
};

} // namespace Core
} // namespace Ytk
