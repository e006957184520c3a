#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QDBusError;

// Client of the application manager. Every operation builds a proxy for the
// application's own object, makes one call or property access and drops the
// proxy once that is over. Nothing waits for the manager: answers go to the
// callbacks, later, on the context's thread and only while the context lives.
class AppMgr : public QObject
{
    Q_OBJECT
public:
    // Sends Launch; false when the manager is unreachable. An error reply
    // goes to failed: the manager did not launch it. No answer at all is not
    // an error: the application may well be starting.
    static bool launchApp(const QString &desktopId, QObject *context = nullptr,
                          std::function<void(const QDBusError &)> failed = {});
    // done gets the manager's answer, false on an error or no answer.
    static void sendToDesktop(const QString &desktopId, QObject *context, std::function<void(bool)> done);
    // The answer is of no use: sent and forgotten.
    static void removeFromDesktop(const QString &desktopId);
    // done gets the property's value, false or 0.0 when there is none.
    static void isAutoStart(const QString &desktopId, QObject *context, std::function<void(bool)> done);
    static void setAutoStart(const QString &desktopId, bool on);
    static void scaleFactor(const QString &desktopId, QObject *context, std::function<void(double)> done);
    static void setScaleFactor(const QString &desktopId, double scaleFactor);
    static void isOnDesktop(const QString &desktopId, QObject *context, std::function<void(bool)> done);

    // Whether an error reply means no more than that the answer never came.
    static bool isNoAnswer(const QDBusError &error);

    // The last element of the application's object path: the id without
    // ".desktop", every character outside [a-zA-Z0-9] escaped as "_<hex>".
    static QString pathElementFromDesktopId(const QString &desktopId);
    static QString objectPathFromDesktopId(const QString &desktopId);
};
