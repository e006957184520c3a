#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <utility>

class QDBusMessage;
class QDBusServiceWatcher;

namespace Ytk {
namespace Core {

// Proxy base for remote interfaces with properties. Property values live in a
// cache: reads and writes go through org.freedesktop.DBus.Properties without
// ever waiting, its PropertiesChanged signal for this interface becomes
// propertyChanged(name, value), and when the service name gets a new owner
// (a peer that starts late or restarts) every property read so far is read
// again.
class YDBusExtendedAbstractInterface : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    YDBusExtendedAbstractInterface(const QString &service, const QString &path, const char *interface,
                                   const QDBusConnection &connection, QObject *parent);
    ~YDBusExtendedAbstractInterface() override;

    // Upper bound in milliseconds of a property read. Nothing waits for it;
    // a peer that has not answered by then is taken as hung.
    static constexpr int PropertyTimeoutMs = 3000;

    // Starts reading the named properties without waiting. Each answer goes
    // into the cache through propertyChanged; every read ends with one
    // propertyFetched. A property already being read is not asked twice.
    void fetchProperties(const QStringList &names);
    bool isFetching(const QString &propName) const { return m_fetching.contains(propName); }
    // Whether the cache holds a value that the current owner of the service
    // gave (in a reply or a notification).
    bool isPropertyCached(const QString &propName) const { return m_cached.contains(propName); }

Q_SIGNALS:
    void propertyChanged(const QString &propName, const QVariant &value);
    // A read of fetchProperties or of a getter is over; answered is false for
    // an error or no answer, and the cache is then left as it was.
    void propertyFetched(const QString &propName, bool answered);
    // The service name has a new owner. The properties read so far are being
    // read again; what else the client knows of the peer it should ask anew.
    void serviceStarted();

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

    // The cached value, or an empty variant while the service has given none.
    // Never waits: the first access starts a read, whose answer arrives as
    // propertyChanged.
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
    void fetchProperty(const QString &propName);
    void onOwnerChanged(const QString &newOwner);

    bool m_propertiesChangedConnected = false;
    QDBusServiceWatcher *m_serviceWatcher = nullptr;
    // Reads in flight; a reply of an earlier owner's generation is dropped.
    QSet<QString> m_fetching;
    // Read at least once, answered or not, since the owner last changed: a
    // getter does not ask again, so a client reacting to reads cannot loop.
    QSet<QString> m_asked;
    QSet<QString> m_cached;
    quint64 m_ownerGeneration = 0;
};

} // namespace Core
} // namespace Ytk
