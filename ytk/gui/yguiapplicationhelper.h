#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QSocketNotifier;

namespace Ytk {
namespace Gui {

// Application-wide services of the toolkit: single instance and translations.
class YGuiApplicationHelper : public QObject
{
    Q_OBJECT
public:
    enum SingleScope {
        UserScope, // one instance per user; other users can neither see nor take it
    };
    Q_ENUM(SingleScope)

    static YGuiApplicationHelper *instance();
    ~YGuiApplicationHelper() override;

    // True when this process now holds key. Otherwise the holder is handed
    // this process's pid and arguments (newProcessInstance) and false is
    // returned. A holder that died leaves nothing that blocks the next claim.
    bool setSingleInstance(const QString &key, SingleScope scope = UserScope);

    // Gives the key up (socket file first, then the lock), so that a new
    // process can claim it while this one is still on its way out.
    void releaseSingleInstance();

    // Each of the signals ends the event loop with status 0. The handler only
    // writes to a socket pair that the event loop watches, so whatever the
    // main thread is doing (a settings write, say) completes first. False
    // when the socket pair or a handler cannot be set up.
    bool setQuitOnSignals(const QList<int> &signalNumbers);

    // Directory that holds the lock and socket files of setSingleInstance;
    // empty when no private directory can be had.
    static QString singleInstanceDirectory();

    // Installs "<application name>_<locale>.qm" for the first locale that has
    // one, from the translations directories (see translationDirectories).
    static bool loadTranslator(const QList<QLocale> &locales);
    static QStringList translationDirectories();

Q_SIGNALS:
    void newProcessInstance(qint64 pid, const QStringList &arguments);

private:
    YGuiApplicationHelper();
    void onNewConnection();
    void readRequest(QLocalSocket *socket);

    void onSignalNotified();

    int m_lockFd = -1;
    QPointer<QLocalServer> m_server;
    QSocketNotifier *m_signalNotifier = nullptr;
};

} // namespace Gui
} // namespace Ytk
