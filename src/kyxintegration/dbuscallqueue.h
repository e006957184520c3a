#pragma once

#include <QDBusPendingCallWatcher>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QDBusAbstractInterface;

// The queued method calls of one proxy: at most one call per method name is
// on the bus, and requests made meanwhile collapse into the latest, which goes
// out when the one in flight finishes. Replies are not looked at. Dropping the
// queue drops the replies in flight and sends nothing that was waiting.
class DBusCallQueue
{
public:
    // Every watcher of a sent call reports to the proxy's onFinished slot,
    // which hands it back to finished().
    template<typename Proxy>
    DBusCallQueue(Proxy *proxy, void (Proxy::*onFinished)(QDBusPendingCallWatcher *))
        : m_interface(proxy)
        , m_watch([proxy, onFinished](QDBusPendingCallWatcher *w) {
            QObject::connect(w, &QDBusPendingCallWatcher::finished, proxy, onFinished);
        })
    {
    }
    ~DBusCallQueue();

    void call(const QString &callName, const QList<QVariant> &args);
    void finished(QDBusPendingCallWatcher *watcher);

private:
    Q_DISABLE_COPY_MOVE(DBusCallQueue)

    QDBusAbstractInterface *m_interface = nullptr;
    std::function<void(QDBusPendingCallWatcher *)> m_watch;
    // calls on the bus, and the latest request waiting behind each
    QMap<QString, QDBusPendingCallWatcher *> m_processingCalls;
    QMap<QString, QList<QVariant>> m_waitingCalls;
};
