#include "ydbusextendedabstractinterface.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDebug>
#include <QMetaProperty>

namespace Ytk {
namespace Core {

static const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

YDBusExtendedAbstractInterface::YDBusExtendedAbstractInterface(const QString &service, const QString &path,
                                                               const char *interface,
                                                               const QDBusConnection &connection,
                                                               QObject *parent)
    : QDBusAbstractInterface(service, path, interface, connection, parent)
{
    // A unique name never changes hands; a well-known one does when its peer
    // starts late or restarts, and then the cache is stale.
    if (!service.isEmpty() && !service.startsWith(QLatin1Char(':'))) {
        m_serviceWatcher =
            new QDBusServiceWatcher(service, connection, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) { onOwnerChanged(newOwner); });
    }
}

YDBusExtendedAbstractInterface::~YDBusExtendedAbstractInterface() = default;

QVariant YDBusExtendedAbstractInterface::internalPropGet(const char *propname, void *propertyPtr)
{
    const QString name = QString::fromLatin1(propname);
    // A notified value is as good as a read one.
    if (!m_cached.contains(name)) {
        if (!m_asked.contains(name) && !m_fetching.contains(name))
            fetchProperty(name);
        return {};
    }
    if (!propertyPtr)
        return {};
    const int index = metaObject()->indexOfProperty(propname);
    if (index < QDBusAbstractInterface::staticMetaObject.propertyCount())
        return {};
    return QVariant(metaObject()->property(index).metaType(), propertyPtr);
}

void YDBusExtendedAbstractInterface::fetchProperties(const QStringList &names)
{
    for (const QString &name : names) {
        if (!m_fetching.contains(name))
            fetchProperty(name);
    }
}

void YDBusExtendedAbstractInterface::fetchProperty(const QString &propName)
{
    m_asked.insert(propName);
    m_fetching.insert(propName);
    if (!connection().isConnected())
        qDebug() << "cannot read property" << propName << "of" << interface() << ": bus not connected";

    QDBusMessage msg = QDBusMessage::createMethodCall(service(), path(), PropertiesInterface, QStringLiteral("Get"));
    msg << interface() << propName;
    // A call that cannot be sent finishes at once with an error; the watcher
    // reports it from the event loop all the same.
    auto *watcher = new QDBusPendingCallWatcher(connection().asyncCall(msg, PropertyTimeoutMs), this);
    const quint64 generation = m_ownerGeneration;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, propName, generation](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                // asked of an earlier owner: the new one has been asked again
                if (generation != m_ownerGeneration)
                    return;
                m_fetching.remove(propName);
                const QDBusMessage reply = w->reply();
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    qDebug() << "cannot read property" << propName << "of" << interface() << ":"
                             << QDBusError(reply);
                    Q_EMIT propertyFetched(propName, false);
                    return;
                }
                const QVariant wrapped = reply.arguments().value(0);
                QVariant value;
                if (wrapped.metaType() == QMetaType::fromType<QDBusVariant>())
                    value = demarshalledValue(propName.toLatin1().constData(),
                                              qvariant_cast<QDBusVariant>(wrapped).variant());
                else
                    qDebug() << "property" << propName << "of" << interface() << "came back without a variant";
                // An answer that makes no sense counts as the zero value.
                m_cached.insert(propName);
                Q_EMIT propertyChanged(propName, value);
                Q_EMIT propertyFetched(propName, true);
            });
}

void YDBusExtendedAbstractInterface::onOwnerChanged(const QString &newOwner)
{
    // Gone: the last values stay until a new owner tells otherwise.
    if (newOwner.isEmpty())
        return;
    ++m_ownerGeneration;
    // in a fixed order, so that the answers come in one too
    QStringList again = (m_asked | m_cached | m_fetching).values();
    again.sort();
    m_asked.clear();
    m_cached.clear();
    m_fetching.clear();
    fetchProperties(again);
    Q_EMIT serviceStarted();
}

void YDBusExtendedAbstractInterface::internalPropSet(const char *propname, const QVariant &value, void *propertyPtr)
{
    // The cache follows the service's own change notification, not our wish.
    Q_UNUSED(propertyPtr)
    QDBusMessage msg = QDBusMessage::createMethodCall(service(), path(), PropertiesInterface, QStringLiteral("Set"));
    msg << interface() << QString::fromLatin1(propname) << QVariant::fromValue(QDBusVariant(value));

    // Not awaited: the write is on the bus even when this proxy goes away at
    // once, and the watcher outlives it to report a refusal.
    auto *watcher = new QDBusPendingCallWatcher(connection().asyncCall(msg, PropertyTimeoutMs));
    const QString name = QString::fromLatin1(propname);
    const QString iface = interface();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [name, iface](QDBusPendingCallWatcher *w) {
        if (w->isError())
            qDebug() << "cannot write property" << name << "of" << iface << ":" << w->error();
        w->deleteLater();
    });
}

bool YDBusExtendedAbstractInterface::isPropertyNotifySignal(const QMetaMethod &signal) const
{
    const QMetaObject *mo = metaObject();
    for (int i = QDBusAbstractInterface::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QMetaProperty prop = mo->property(i);
        if (prop.hasNotifySignal() && prop.notifySignal() == signal)
            return true;
    }
    return false;
}

void YDBusExtendedAbstractInterface::connectNotify(const QMetaMethod &signal)
{
    // propertyChanged and the per-property change signals are local: relaying
    // them as remote signals would only add useless match rules.
    if (signal == QMetaMethod::fromSignal(&YDBusExtendedAbstractInterface::propertyChanged)) {
        if (!m_propertiesChangedConnected) {
            m_propertiesChangedConnected =
                connection().connect(service(), path(), PropertiesInterface, QStringLiteral("PropertiesChanged"),
                                     QStringList { interface() }, QString(), this,
                                     SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        }
        return;
    }
    if (isPropertyNotifySignal(signal))
        return;
    QDBusAbstractInterface::connectNotify(signal);
}

void YDBusExtendedAbstractInterface::disconnectNotify(const QMetaMethod &)
{
    // Subscriptions stay for the proxy's life: the cache depends on
    // PropertiesChanged, and undoing a relay means asking isSignalConnected,
    // which must not be called from here: a receiver's destructor calls this
    // under QObject's own lock, and it deadlocks when the two objects share
    // that lock. The base's version asks it too, so it is not called.
}

void YDBusExtendedAbstractInterface::onPropertiesChanged(const QString &interfaceName, const QVariantMap &changed,
                                                         const QStringList &invalidated)
{
    if (interfaceName != interface())
        return;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        m_cached.insert(it.key());
        Q_EMIT propertyChanged(it.key(), demarshalledValue(it.key().toLatin1().constData(), it.value()));
    }
    // An invalidated property carries no value: fetch it without blocking.
    fetchProperties(invalidated);
}

QVariant YDBusExtendedAbstractInterface::demarshalledValue(const char *propname, const QVariant &wireValue) const
{
    const QMetaObject *mo = metaObject();
    const int index = mo->indexOfProperty(propname);
    if (index < QDBusAbstractInterface::staticMetaObject.propertyCount())
        return wireValue; // unknown to this proxy: let it decide

    const QMetaType expected = mo->property(index).metaType();
    if (wireValue.metaType() == expected)
        return wireValue;

    if (wireValue.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument arg = qvariant_cast<QDBusArgument>(wireValue);
        const char *signature = QDBusMetaType::typeToSignature(expected);
        if (signature && arg.currentSignature() == QLatin1String(signature)) {
            QVariant result(expected);
            if (QDBusMetaType::demarshall(arg, expected, result.data()))
                return result;
        }
        qDebug() << "property" << propname << "of" << interface() << "has signature" << arg.currentSignature()
                 << "instead of" << signature;
        return {};
    }

    // A peer that sends another type than it declares gives no value at all,
    // rather than a guessed conversion.
    qDebug() << "property" << propname << "of" << interface() << "has type" << wireValue.typeName()
             << "instead of" << expected.name();
    return {};
}

} // namespace Core
} // namespace Ytk
