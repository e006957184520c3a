#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QVariantMap>

// A stand-in for one of the desktop's services on the test's private bus. It
// answers every object path under its base path from its own thread (so that
// blocking calls of the code under test get their reply), records what it
// receives, serves org.freedesktop.DBus.Properties from a table, and can be
// told to answer with errors, never to answer, or to leave the bus.
class StandInPeer : public QDBusVirtualObject
{
    Q_OBJECT
public:
    struct Call
    {
        QString path;
        QString interface;
        QString member;
        QString signature;
        QVariantList args;
    };

    StandInPeer(const QString &service, const QString &basePath, const QString &interface);
    ~StandInPeer() override;

    bool start();
    void disappear();
    bool comeBack();

    void setRemoteProperty(const QString &name, const QVariant &value);
    void setReply(const QString &member, const QVariantList &outArgs);
    void setErrorReply(const QString &member, const QString &errorName);
    // Calls of this member (a method, or "Get"/"Set" of the properties
    // interface) are kept unanswered until releaseHeld().
    void hold(const QString &member);
    // Every call is kept unanswered until releaseHeld(): a hung peer.
    void holdAll();
    void releaseHeld();

    QList<Call> calls(const QString &member = QString()) const;
    int callCount(const QString &member) const { return calls(member).size(); }
    // Property reads recorded for one property name.
    int getCount(const QString &property) const;
    void clearCalls();

    void emitPropertiesChanged(const QVariantMap &changed, const QStringList &invalidated = {},
                               const QString &interface = QString());
    void emitSignal(const QString &member, const QVariantList &args);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    void answer(const QDBusMessage &message);

    QString m_service;
    QString m_basePath;
    QString m_interface;
    QString m_connectionName;
    QThread m_thread;

    mutable QMutex m_mutex;
    QVariantMap m_properties;
    QHash<QString, QVariantList> m_replies;
    QHash<QString, QString> m_errors;
    QSet<QString> m_held;
    bool m_holdAll = false;
    QList<QDBusMessage> m_heldMessages;
    QList<Call> m_calls;
};
