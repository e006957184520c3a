#pragma once

#include "appearance.h"
#include "apppeerstate.h"
#include "appwiz.h"
#include "kyxdock.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

// The one object through which the scene reaches everything outside the
// launcher: dock, wallpaper, application manager, uninstall daemon, shutdown
// screen, control center, file manager and the environment. Nothing here
// waits for a peer.
class DesktopIntegration : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Qt::ArrowType dockPosition READ dockPosition NOTIFY dockPositionChanged)
    Q_PROPERTY(QRect dockGeometry READ dockGeometry NOTIFY dockGeometryChanged)
    Q_PROPERTY(uint dockSpacing READ dockSpacing NOTIFY dockSpacingChanged)
    Q_PROPERTY(QString backgroundUrl READ backgroundUrl NOTIFY backgroundUrlChanged)
public:
    static DesktopIntegration &instance();

    // Constructible for tests; the process uses instance().
    explicit DesktopIntegration(QObject *parent = nullptr);
    ~DesktopIntegration() override;

    Q_INVOKABLE QString currentDE() const;
    Q_INVOKABLE void openShutdownScreen();
    Q_INVOKABLE void openSystemSettings();
    Q_INVOKABLE void launchByDesktopId(const QString &desktopId);
    Q_INVOKABLE QString environmentVariable(const QString &env) const;
    Q_INVOKABLE void setScaleFactor(const QString &desktopId, double scaleFactor);
    Q_INVOKABLE void showFolder(const QString &path);
    Q_INVOKABLE bool appIsCompulsoryForDesktop(const QString &desktopId) const;
    // Asks the dock and the application manager about the application; the
    // answers fill the returned object as they come. Owned by parent.
    Q_INVOKABLE AppPeerState *appPeerState(const QString &desktopId, QObject *parent) const;
    Q_INVOKABLE void sendToDock(const QString &desktopId);
    Q_INVOKABLE void removeFromDock(const QString &desktopId);
    Q_INVOKABLE bool isOnDesktop(const QString &desktopId) const;
    Q_INVOKABLE void sendToDesktop(const QString &desktopId);
    Q_INVOKABLE void removeFromDesktop(const QString &desktopId);
    Q_INVOKABLE void setAutoStart(const QString &desktopId, bool on = true);
    Q_INVOKABLE void uninstallApp(const QString &desktopId);

    Qt::ArrowType dockPosition() const;
    QRect dockGeometry() const;
    uint dockSpacing() const;
    QString backgroundUrl() const;

Q_SIGNALS:
    void dockPositionChanged();
    void dockGeometryChanged();
    void dockSpacingChanged();
    void backgroundUrlChanged();

private:
    QStringList m_compulsoryAppIdList;
    AppWiz *m_appWizClient = new AppWiz(this);
    KyxDock *m_dockClient = new KyxDock(this);
    Appearance *m_appearanceClient = new Appearance(this);
};
