/*
 * Declares a typed proxy through which the launcher reads the dock's properties and calls its
 * methods over D-Bus without blocking on the method calls. Properties are backed by cache fields
 * that the slot onPropertyChanged refreshes before it emits the matching signal. Methods pack
 * their arguments into a variant list and then go one of two ways: straight out, returning a
 * pending reply, or through a Queued twin into m_queuedCalls, returning nothing. Only methods with
 * an empty reply have a Queued twin, since that way has no means of handing a result back. KyxDock
 * owns such a proxy and turns its answers into dock direction, geometry and margin.
 */
#pragma once

#include "dbuscallqueue.h"

#include <ydbusextendedabstractinterface.h>

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

// Proxy of the dock daemon's interface "org.tavrin.kyx.daemon.Dock1".
class __Dock1 : public Ytk::Core::YDBusExtendedAbstractInterface
{
    Q_OBJECT
public:
    // Static because the constructor passes it to the base class before this object exists.
    static inline const char *staticInterfaceName() { return "org.tavrin.kyx.daemon.Dock1"; }

    // The interface name is fixed, while service, path and connection are the caller's choice;
    // KyxDock passes the session bus and itself as parent, so the proxy is deleted along with it.
    __Dock1(const QString &service, const QString &path, const QDBusConnection &connection,
            QObject *parent = nullptr);
    ~__Dock1() override;

    // The property carries the D-Bus spelling, capital first, because the same string is used to
    // fetch it and to recognize its change. Getters are not const, as they hand out the address of
    // the cache field for internalPropGet.
    Q_PROPERTY(int DisplayMode READ displayMode WRITE setDisplayMode NOTIFY DisplayModeChanged)
    int displayMode();
    void setDisplayMode(int value);

    // Read-only here; the list is influenced through RequestDock and RequestUndock, which take one
    // desktop file each.
    Q_PROPERTY(QStringList DockedApps READ dockedApps NOTIFY DockedAppsChanged)
    QStringList dockedApps();

    Q_PROPERTY(QList<QDBusObjectPath> Entries READ entries NOTIFY EntriesChanged)
    QList<QDBusObjectPath> entries();

    // Has no setter: the rectangle is sent with SetFrontendWindowRect as four separate ints, but
    // read back as one QRect. KyxDock::updateGeometry copies it and announces it even if
    // unchanged.
    Q_PROPERTY(QRect FrontendWindowRect READ frontendWindowRect NOTIFY FrontendWindowRectChanged)
    QRect frontendWindowRect();

    Q_PROPERTY(int HideMode READ hideMode WRITE setHideMode NOTIFY HideModeChanged)
    int hideMode();
    void setHideMode(int value);

    Q_PROPERTY(int HideState READ hideState NOTIFY HideStateChanged)
    int hideState();

    Q_PROPERTY(uint HideTimeout READ hideTimeout WRITE setHideTimeout NOTIFY HideTimeoutChanged)
    uint hideTimeout();
    void setHideTimeout(uint value);

    Q_PROPERTY(uint IconSize READ iconSize WRITE setIconSize NOTIFY IconSizeChanged)
    uint iconSize();
    void setIconSize(uint value);

    Q_PROPERTY(double Opacity READ opacity WRITE setOpacity NOTIFY OpacityChanged)
    double opacity();
    void setOpacity(double value);

    // A plain int on this side, with no range check in getter or setter; KyxDock maps it to an
    // arrow and treats values outside 0 to 3 as unknown.
    Q_PROPERTY(int Position READ position WRITE setPosition NOTIFY PositionChanged)
    int position();
    void setPosition(int value);

    Q_PROPERTY(uint ShowTimeout READ showTimeout WRITE setShowTimeout NOTIFY ShowTimeoutChanged)
    uint showTimeout();
    void setShowTimeout(uint value);

    // KyxDock fetches this separately from position and rectangle, so a margin change does not
    // make it read the placement again.
    Q_PROPERTY(uint WindowMargin READ windowMargin NOTIFY WindowMarginChanged)
    uint windowMargin();

    Q_PROPERTY(uint WindowSize READ windowSize WRITE setWindowSize NOTIFY WindowSizeChanged)
    uint windowSize();
    void setWindowSize(uint value);

    Q_PROPERTY(uint WindowSizeEfficient READ windowSizeEfficient WRITE setWindowSizeEfficient NOTIFY WindowSizeEfficientChanged)
    uint windowSizeEfficient();
    void setWindowSizeEfficient(uint value);

    Q_PROPERTY(uint WindowSizeFashion READ windowSizeFashion WRITE setWindowSizeFashion NOTIFY WindowSizeFashionChanged)
    uint windowSizeFashion();
    void setWindowSizeFashion(uint value);

public Q_SLOTS:
    // Sends at once and returns without waiting. The caller may drop the pending reply, which does
    // not cancel the call, or watch it to learn of an error.
    inline QDBusPendingReply<> ActivateWindow(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("ActivateWindow"), argumentList);
    }
    // Sends the same method name and arguments as ActivateWindow, but leaves the sending to the
    // queue and tells the caller nothing of success or failure. The two variants must be kept
    // alike when a signature changes.
    inline void ActivateWindowQueued(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("ActivateWindow"), argumentList);
    }

    inline QDBusPendingReply<> CancelPreviewWindow()
    {
        // The list stays empty, which makes a call without arguments.
        QList<QVariant> argumentList;
        return asyncCallWithArgumentList(QStringLiteral("CancelPreviewWindow"), argumentList);
    }
    inline void CancelPreviewWindowQueued()
    {
        QList<QVariant> argumentList;
        CallQueued(QStringLiteral("CancelPreviewWindow"), argumentList);
    }

    inline QDBusPendingReply<> CloseWindow(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("CloseWindow"), argumentList);
    }
    inline void CloseWindowQueued(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("CloseWindow"), argumentList);
    }

    // The template argument states the reply type Qt D-Bus expects; a reply of another signature
    // turns into an error instead of a list. With a result to deliver, the method has no Queued
    // twin.
    inline QDBusPendingReply<QStringList> GetDockedAppsDesktopFiles()
    {
        QList<QVariant> argumentList;
        return asyncCallWithArgumentList(QStringLiteral("GetDockedAppsDesktopFiles"), argumentList);
    }

    inline QDBusPendingReply<QStringList> GetEntryIDs()
    {
        QList<QVariant> argumentList;
        return asyncCallWithArgumentList(QStringLiteral("GetEntryIDs"), argumentList);
    }

    inline QDBusPendingReply<QString> GetPluginSettings()
    {
        QList<QVariant> argumentList;
        return asyncCallWithArgumentList(QStringLiteral("GetPluginSettings"), argumentList);
    }

    // KyxDock::isDocked hands this reply to watchReply with false as the fallback. The timeout
    // KyxDock sets on the proxy bounds the wait, so a hung dock can't hold the answer back
    // forever.
    inline QDBusPendingReply<bool> IsDocked(const QString &desktopFile)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(desktopFile);
        return asyncCallWithArgumentList(QStringLiteral("IsDocked"), argumentList);
    }

    inline QDBusPendingReply<bool> IsOnDock(const QString &in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("IsOnDock"), argumentList);
    }

    inline QDBusPendingReply<> MakeWindowAbove(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("MakeWindowAbove"), argumentList);
    }
    // Window ids stay uint up to the variant, here as in the other window calls; narrowing them to
    // int would change the D-Bus signature of the call.
    inline void MakeWindowAboveQueued(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("MakeWindowAbove"), argumentList);
    }

    inline QDBusPendingReply<> MaximizeWindow(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("MaximizeWindow"), argumentList);
    }
    inline void MaximizeWindowQueued(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("MaximizeWindow"), argumentList);
    }

    // The settings travel as one string, which is passed on unparsed and unchecked.
    inline QDBusPendingReply<> MergePluginSettings(const QString &in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("MergePluginSettings"), argumentList);
    }
    inline void MergePluginSettingsQueued(const QString &in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("MergePluginSettings"), argumentList);
    }

    inline QDBusPendingReply<> MinimizeWindow(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("MinimizeWindow"), argumentList);
    }
    inline void MinimizeWindowQueued(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("MinimizeWindow"), argumentList);
    }

    inline QDBusPendingReply<> MoveEntry(int in0, int in1)
    {
        QList<QVariant> argumentList;
        // Arguments are matched by position, so the order of insertion is the order on the bus:
        // MoveEntry(3, 0) sends 3 first and 0 second.
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        return asyncCallWithArgumentList(QStringLiteral("MoveEntry"), argumentList);
    }
    inline void MoveEntryQueued(int in0, int in1)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        CallQueued(QStringLiteral("MoveEntry"), argumentList);
    }

    inline QDBusPendingReply<> MoveWindow(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("MoveWindow"), argumentList);
    }
    inline void MoveWindowQueued(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("MoveWindow"), argumentList);
    }

    inline QDBusPendingReply<> PreviewWindow(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("PreviewWindow"), argumentList);
    }
    inline void PreviewWindowQueued(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("PreviewWindow"), argumentList);
    }

    inline QDBusPendingReply<QString> QueryWindowIdentifyMethod(uint in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("QueryWindowIdentifyMethod"), argumentList);
    }

    inline QDBusPendingReply<> RemovePluginSettings(const QString &in0, const QStringList &in1)
    {
        QList<QVariant> argumentList;
        // fromValue wraps the whole QStringList in a single variant, so the call has exactly two
        // arguments. Streaming the strings in one by one would send one argument for each of them.
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        return asyncCallWithArgumentList(QStringLiteral("RemovePluginSettings"), argumentList);
    }
    inline void RemovePluginSettingsQueued(const QString &in0, const QStringList &in1)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1);
        CallQueued(QStringLiteral("RemovePluginSettings"), argumentList);
    }

    // KyxDock::sendToDock passes its path and index through unchanged and ignores the bool, so a
    // refusal by the dock goes unnoticed there.
    inline QDBusPendingReply<bool> RequestDock(const QString &desktopFile, int index)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(desktopFile) << QVariant::fromValue(index);
        return asyncCallWithArgumentList(QStringLiteral("RequestDock"), argumentList);
    }

    // Counterpart of RequestDock, without an index because the desktop file alone names the entry.
    // KyxDock::removeFromDock ignores this result as well.
    inline QDBusPendingReply<bool> RequestUndock(const QString &desktopFile)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(desktopFile);
        return asyncCallWithArgumentList(QStringLiteral("RequestUndock"), argumentList);
    }

    inline QDBusPendingReply<> SetFrontendWindowRect(int in0, int in1, int in2, int in3)
    {
        QList<QVariant> argumentList;
        // Four ints, not a QRect: a QRect would be marshalled as one structure and give the call a
        // different signature.
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1) << QVariant::fromValue(in2) << QVariant::fromValue(in3);
        return asyncCallWithArgumentList(QStringLiteral("SetFrontendWindowRect"), argumentList);
    }
    inline void SetFrontendWindowRectQueued(int in0, int in1, int in2, int in3)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0) << QVariant::fromValue(in1) << QVariant::fromValue(in2) << QVariant::fromValue(in3);
        CallQueued(QStringLiteral("SetFrontendWindowRect"), argumentList);
    }

    inline QDBusPendingReply<> SetPluginSettings(const QString &in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        return asyncCallWithArgumentList(QStringLiteral("SetPluginSettings"), argumentList);
    }
    inline void SetPluginSettingsQueued(const QString &in0)
    {
        QList<QVariant> argumentList;
        argumentList << QVariant::fromValue(in0);
        CallQueued(QStringLiteral("SetPluginSettings"), argumentList);
    }

    // Common exit of the Queued methods. The name is not checked against the interface when
    // compiling, so a misspelt one shows up only as a failed call at run time.
    void CallQueued(const QString &callName, const QList<QVariant> &args);

Q_SIGNALS:
    // The signals down to ServiceRestarted are the daemon's own and are not emitted by this
    // class's code. Qt D-Bus matches such signals by name and argument types, so both must stay as
    // the daemon sends them.
    void DockAppSettingsSynced();
    void EntryAdded(const QDBusObjectPath &in0, int in1);
    // Takes a string where EntryAdded takes an object path; these are distinct D-Bus types, so the
    // two can't be exchanged.
    void EntryRemoved(const QString &in0);
    void PluginSettingsSynced();
    void ServiceRestarted();

    // property changes, from the cache
    void DisplayModeChanged(int value);
    // Like the other change signals, it carries the field's value after the update. KyxDock does
    // not rely on these, because it must also react to notifications that leave the value as it
    // was.
    void DockedAppsChanged(const QStringList &value);
    void EntriesChanged(const QList<QDBusObjectPath> &value);
    void FrontendWindowRectChanged(const QRect &value);
    void HideModeChanged(int value);
    void HideStateChanged(int value);
    void HideTimeoutChanged(uint value);
    void IconSizeChanged(uint value);
    void OpacityChanged(double value);
    void PositionChanged(int value);
    void ShowTimeoutChanged(uint value);
    void WindowMarginChanged(uint value);
    void WindowSizeChanged(uint value);
    void WindowSizeEfficientChanged(uint value);
    void WindowSizeFashionChanged(uint value);

private Q_SLOTS:
    // Private, yet the queue can call it, since its address is taken inside the class where
    // m_queuedCalls is initialized.
    void onPendingCallFinished(QDBusPendingCallWatcher *w);
    // Receives changes of all properties, told apart by name only.
    void onPropertyChanged(const QString &propName, const QVariant &value);

private:
    // property cache, in the order of the interface
    int m_DisplayMode = 0;
    QStringList m_DockedApps;
    QList<QDBusObjectPath> m_Entries;
    // Starts as a null rectangle of zero width and height, so a failed first read gives KyxDock an
    // empty geometry.
    QRect m_FrontendWindowRect;
    int m_HideMode = 0;
    int m_HideState = 0;
    uint m_HideTimeout = 0;
    uint m_IconSize = 0;
    double m_Opacity = 0.0;
    // The starting 0 is also the dock's number for the top edge, so this field alone doesn't tell
    // an unread position from a dock at the top.
    int m_Position = 0;
    uint m_ShowTimeout = 0;
    uint m_WindowMargin = 0;
    uint m_WindowSize = 0;
    uint m_WindowSizeEfficient = 0;
    uint m_WindowSizeFashion = 0;

    // Declared last, so it is destroyed first, while the cache fields and the base class it was
    // given through this are still alive. Keep new members above it.
    DBusCallQueue m_queuedCalls{this, &__Dock1::onPendingCallFinished};
};
