#pragma once

#include <QObject>
#include <QString>

class __DaemonLauncher1;

// Client of the legacy launcher daemon, the one way the launcher uninstalls an
// application. Fire and forget: the entry goes when its desktop file goes.
class AppWiz : public QObject
{
    Q_OBJECT
public:
    explicit AppWiz(QObject *parent = nullptr);
    ~AppWiz() override;

    void legacyRequestUninstall(const QString &desktopFilePath);

private:
    __DaemonLauncher1 *m_launcherInter = nullptr;
};
