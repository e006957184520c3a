#pragma once

#include <QObject>
#include <QString>

// Client of the application manager. Every operation builds a proxy for the
// application's own object, makes one call or property access and drops it.
class AppMgr : public QObject
{
    Q_OBJECT
public:
    // Sends Launch without waiting; false when the manager is unreachable.
    static bool launchApp(const QString &desktopId);
    // These two wait for the reply, at most the proxy base's blocking bound.
    static bool sendToDesktop(const QString &desktopId);
    static bool removeFromDesktop(const QString &desktopId);
    static bool isAutoStart(const QString &desktopId);
    static void setAutoStart(const QString &desktopId, bool on);
    static double scaleFactor(const QString &desktopId);
    static void setScaleFactor(const QString &desktopId, double scaleFactor);
    static bool isOnDesktop(const QString &desktopId);

    // The last element of the application's object path: the id without
    // ".desktop", every character outside [a-zA-Z0-9] escaped as "_<hex>".
    static QString pathElementFromDesktopId(const QString &desktopId);
    static QString objectPathFromDesktopId(const QString &desktopId);
};
