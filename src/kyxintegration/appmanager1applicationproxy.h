/*
 * Declares the typed face of one application object: properties backed by cache fields,
 * asynchronous method calls and change signals. Reads and writes go through the accessors, and
 * incoming changes reach the same fields through onPropertyChanged. Launch, SendToDesktop and
 * RemoveFromDesktop send at once and return a pending reply, whereas CallQueued lets repeated
 * calls of one method collapse. The object path given to the constructor decides which application
 * is meant.
 */
#pragma once

#include "dbuscallqueue.h"

#include <ydbusextendedabstractinterface.h>

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Proxy of one application object of the application manager,
// interface "org.desktopspec.ApplicationManager1.Application".
class __AppManager1Application : public Ytk::Core::YDBusExtendedAbstractInterface
{
    Q_OBJECT
public:
    // Static because the constructor passes it to the base class before this object exists.
    static inline const char *staticInterfaceName() { return "org.desktopspec.ApplicationManager1.Application"; }

    __AppManager1Application(const QString &service, const QString &path, const QDBusConnection &connection,
                             QObject *parent = nullptr);
    ~__AppManager1Application() override;

    // The property name here is the same string that the getter passes on and that
    // onPropertyChanged compares with. Keep the three in step when renaming; the same holds for
    // the properties below.
    Q_PROPERTY(QStringList Actions READ actions NOTIFY ActionsChanged)
    QStringList actions();

    Q_PROPERTY(bool AutoStart READ autoStart WRITE setAutoStart NOTIFY AutoStartChanged)
    bool autoStart();
    void setAutoStart(bool value);

    Q_PROPERTY(QStringList Categories READ categories NOTIFY CategoriesChanged)
    QStringList categories();

    Q_PROPERTY(QString ID READ iD NOTIFY IDChanged)
    QString iD();

    Q_PROPERTY(QList<QDBusObjectPath> Instances READ instances NOTIFY InstancesChanged)
    QList<QDBusObjectPath> instances();

    Q_PROPERTY(qulonglong LastLaunchedTime READ lastLaunchedTime NOTIFY LastLaunchedTimeChanged)
    qulonglong lastLaunchedTime();

    Q_PROPERTY(double ScaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY ScaleFactorChanged)
    double scaleFactor();
    void setScaleFactor(double value);

    Q_PROPERTY(bool Terminal READ terminal NOTIFY TerminalChanged)
    bool terminal();

    Q_PROPERTY(bool X_Flatpak READ x_Flatpak NOTIFY X_FlatpakChanged)
    bool x_Flatpak();

    Q_PROPERTY(bool X_vannor READ x_vannor NOTIFY X_vannorChanged)
    bool x_vannor();

    Q_PROPERTY(qulonglong installedTime READ installedTime NOTIFY InstalledTimeChanged)
    qulonglong installedTime();

    Q_PROPERTY(bool isOnDesktop READ isOnDesktop NOTIFY IsOnDesktopChanged)
    bool isOnDesktop();

public Q_SLOTS:
    // Returns without waiting. The arguments travel in this order as a string, a string array and
    // a map of string to variant, so reordering them changes the message's signature. Asking the
    // returned reply for its value before it has finished blocks the caller.
    inline QDBusPendingReply<QDBusObjectPath> Launch(const QString &action, const QStringList &fields, const QVariantMap &options)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(action) << QVariant::fromValue(fields) << QVariant::fromValue(options);
        return asyncCallWithArgumentList(QStringLiteral("Launch"), argumentList);
    }

    inline QDBusPendingReply<bool> SendToDesktop()
    {
        QList<QVariant> argumentList;
        return asyncCallWithArgumentList(QStringLiteral("SendToDesktop"), argumentList);
    }

    // The message is already sent when the reply object is returned, so a caller may drop that
    // object without cancelling the call.
    inline QDBusPendingReply<bool> RemoveFromDesktop()
    {
        QList<QVariant> argumentList;
        return asyncCallWithArgumentList(QStringLiteral("RemoveFromDesktop"), argumentList);
    }

    void CallQueued(const QString &callName, const QList<QVariant> &args);

Q_SIGNALS:

    // property changes, from the cache
    void ActionsChanged(const QStringList &value);
    void AutoStartChanged(bool value);
    void CategoriesChanged(const QStringList &value);
    void IDChanged(const QString &value);
    void InstancesChanged(const QList<QDBusObjectPath> &value);
    void LastLaunchedTimeChanged(qulonglong value);
    void ScaleFactorChanged(double value);
    void TerminalChanged(bool value);
    void X_FlatpakChanged(bool value);
    void X_vannorChanged(bool value);
    // Belongs to the property spelled "installedTime"; only the signal starts with a capital.
    // IsOnDesktopChanged and "isOnDesktop" differ in the same way.
    void InstalledTimeChanged(qulonglong value);
    void IsOnDesktopChanged(bool value);

private Q_SLOTS:
    void onPendingCallFinished(QDBusPendingCallWatcher *w);
    void onPropertyChanged(const QString &propName, const QVariant &value);

private:
    // property cache, in the order of the interface
    QStringList m_Actions;
    bool m_AutoStart = false;
    QStringList m_Categories;
    QString m_ID;
    QList<QDBusObjectPath> m_Instances;
    qulonglong m_LastLaunchedTime = 0;
    // Starts at 0.0, which stands for no value yet and is not a usable scale.
    double m_ScaleFactor = 0.0;
    bool m_Terminal = false;
    bool m_X_Flatpak = false;
    bool m_X_vannor = false;
    qulonglong m_installedTime = 0;
    bool m_isOnDesktop = false;

    // The queue's constructor only stores the proxy pointer and the slot, so passing this during
    // construction is fine. Declared last, it is destroyed first, while the cache fields and the
    // QObject base its watchers are connected to still exist.
    DBusCallQueue m_queuedCalls{this, &__AppManager1Application::onPendingCallFinished};
};
