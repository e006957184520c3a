#pragma once

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

#include <functional>

// Hands done the value of the call's reply, later, on context's thread and
// only while context lives; fallback when the reply is an error (a missing
// answer ends as one too). Whatever the call needs until then can be
// parented to the returned watcher.
template<typename T>
QDBusPendingCallWatcher *watchReply(const QDBusPendingCall &call, QObject *context, std::function<void(T)> done,
                                    T fallback)
{
    auto *watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done), fallback](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusPendingReply<T> reply = *w;
                         if (reply.isError()) {
                             qDebug() << reply.error();
                             done(fallback);
                             return;
                         }
                         done(reply.value());
                     });
    return watcher;
}
