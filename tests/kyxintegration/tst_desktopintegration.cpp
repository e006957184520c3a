#include "desktopintegration.h"
#include "guipinger.h"
#include "standinpeer.h"

#include <ydbusextendedabstractinterface.h>

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <memory>

static const QString AmService = QStringLiteral("org.desktopspec.ApplicationManager1");
static const QString AmRoot = QStringLiteral("/org/desktopspec/ApplicationManager1");
static const QString AmInterface = QStringLiteral("org.desktopspec.ApplicationManager1.Application");
static const QString DockName = QStringLiteral("org.tavrin.kyx.daemon.Dock1");
static const QString DockPath = QStringLiteral("/org/tavrin/kyx/daemon/Dock1");
static const QString LauncherDaemonName = QStringLiteral("org.tavrin.kyx.daemon.Launcher1");
static const QString LauncherDaemonPath = QStringLiteral("/org/tavrin/kyx/daemon/Launcher1");
// The hyphen matters: the tests expect it escaped in the manager's object path, where trace-app
// becomes trace_2dapp.
static const QString TraceApp = QStringLiteral("trace-app.desktop");
// This and the other message constants are matched as prefixes of logged text, so rewording the
// messages in the facade breaks the waits that depend on them.
static const QString SoundMessage = QStringLiteral("sent to desktop, playing feedback sound:");
static const QString NotSentMessage = QStringLiteral("not sent to desktop:");
static const QString FileManagerName = QStringLiteral("org.freedesktop.FileManager1");
static const QString AppearanceName = QStringLiteral("org.tavrin.kyx.Appearance1");
static const QString AppearancePath = QStringLiteral("/org/tavrin/kyx/Appearance1");
static const QString FallbackLaunchMessage = QStringLiteral("application manager did not launch");
// The time after which an unanswered call is given up, in milliseconds. Waits that must outlast
// such a call use Bound + 2000, leaving two seconds for the failure to be delivered and handled.
static const int Bound = Ytk::Core::YDBusExtendedAbstractInterface::PropertyTimeoutMs;

// Static because a Qt message handler is a plain function and cannot reach the test object.
static QStringList s_messages;
static QtMessageHandler s_previousHandler = nullptr;

// Stores the text and passes the message on to the handler that was active before, so that
// recording does not take it out of the normal test output. It needs s_previousHandler to be set,
// which initTestCase does on installing it.
static void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_messages << message;
    s_previousHandler(type, context, message);
}

class TestDesktopIntegration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // An entry whose program leaves a trace, written before GIO first looks.
        m_trace = QDir(QDir::tempPath()).filePath(QStringLiteral("launched-trace"));
        const QString apps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(apps));
        m_entryPath = apps + QLatin1Char('/') + TraceApp;
        QFile entry(m_entryPath);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // Running the entry creates the file m_trace, so the file's existence proves that the
        // program was really started and not merely looked up.
        entry.write("[Desktop Entry]\nType=Application\nName=Trace\nExec=touch " + m_trace.toUtf8() + "\n");
        // Closing flushes the entry to disk, so a lookup made from here on finds the complete
        // file.
        entry.close();
        s_previousHandler = qInstallMessageHandler(recordMessage);
    }
    void cleanupTestCase() { qInstallMessageHandler(s_previousHandler); }
    // Qt Test calls this before each data row as well as each plain test, so message counts start
    // from zero for every row.
    void init() { s_messages.clear(); }

    // An unset variable and an empty one both read back as an empty string, yet they give
    // different desktops: unset falls back to KYX, while empty stays empty. The set column exists
    // to tell these two rows apart.
    void currentDE_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("desktop");
        QTest::newRow("unset") << false << "" << "KYX";
        QTest::newRow("empty") << true << "" << "";
        QTest::newRow("one") << true << "KYX" << "KYX";
        // Only the part before the first colon counts, so GNOME:KYX gives GNOME, and :KYX in the
        // next row gives an empty name rather than moving on to KYX.
        QTest::newRow("list") << true << "GNOME:KYX" << "GNOME";
        QTest::newRow("empty first part") << true << ":KYX" << "";
        QTest::newRow("case kept") << true << "kyx" << "kyx";
    }
    void currentDE()
    {
        QFETCH(bool, set);
        QFETCH(QString, value);
        QFETCH(QString, desktop);
        if (set)
            qputenv("XDG_CURRENT_DESKTOP", value.toUtf8());
        else
            qunsetenv("XDG_CURRENT_DESKTOP");
        // Constructed after the environment is prepared, so the row holds whether the variable is
        // read at construction or on each query.
        DesktopIntegration integration;
        QCOMPARE(integration.currentDE(), desktop);
        QCOMPARE(integration.environmentVariable(QStringLiteral("XDG_CURRENT_DESKTOP")), value);
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    // The two id columns hold space-separated lists that the test splits. The default row also
    // lists Kyx-trash.desktop as not compulsory, which pins the comparison of ids as case
    // sensitive.
    void compulsoryApps_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("compulsory");
        QTest::addColumn<QString>("notCompulsory");
        QTest::addColumn<bool>("wrongType");
        const QString defaults = QStringLiteral(
            "kyx-control-center.desktop kyx-computer.desktop kyx-trash.desktop kyx-file-manager.desktop "
            "tavrin-terminal.desktop tavrin-manual.desktop tavrin-system-monitor.desktop "
            "tavrin-devicemanager.desktop kyx-printer.desktop tavrin-app-store.desktop kyx-calendar.desktop");
        QTest::newRow("default") << QByteArray() << defaults << "firefox.desktop Kyx-trash.desktop" << false;
        // A valid list replaces the defaults instead of extending them: firefox.desktop becomes
        // compulsory and kyx-control-center.desktop no longer is.
        QTest::newRow("override") << QByteArray(R"({"compulsoryAppIdList": ["firefox.desktop"]})")
                                  << "firefox.desktop" << "kyx-control-center.desktop" << false;
        QTest::newRow("other keys only") << QByteArray(R"({"excludeAppIdList": ["a.desktop"]})") << defaults
                                         << "a.desktop" << false;
        // The desktop's own applications stay protected whatever the schema holds.
        QTest::newRow("string") << QByteArray(R"({"compulsoryAppIdList": "firefox.desktop"})") << defaults
                                << "firefox.desktop" << true;
        QTest::newRow("number") << QByteArray(R"({"compulsoryAppIdList": 7})") << defaults << "firefox.desktop" << true;
        // One element of the wrong type discards the whole list. The valid firefox.desktop beside
        // the object is not kept, and the defaults apply.
        QTest::newRow("list holding an object") << QByteArray(R"({"compulsoryAppIdList": ["firefox.desktop", {}]})")
                                                << defaults << "firefox.desktop" << true;
    }
    void compulsoryApps()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, compulsory);
        QFETCH(QString, notCompulsory);
        QFETCH(bool, wrongType);
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/ytk/configs");
        QFile file(dir + QStringLiteral("/org.tavrin.kyx.startgrid.appsmodel.json"));
        // An empty config column means that no file is written at all, which is a different case
        // from a file that lacks the key.
        if (!config.isEmpty()) {
            QVERIFY(QDir().mkpath(dir));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(config);
            file.close();
        }
        DesktopIntegration integration;
        // Removed before the first query, so the override row passes only if the configuration was
        // read during construction. It also keeps the file from leaking into the next row; where
        // no file was written, remove() just returns false.
        file.remove();
        const QStringList said = s_messages.filter(QStringLiteral("config key compulsoryAppIdList of "
                                                                  "org.tavrin.kyx.startgrid.appsmodel is not a list of strings"));
        // Counted before any id is queried, so the single warning must come from construction, and
        // a valid or missing key must produce none.
        QCOMPARE(said.size(), wrongType ? 1 : 0);
        for (const QString &id : compulsory.split(QLatin1Char(' ')))
            QVERIFY2(integration.appIsCompulsoryForDesktop(id), qPrintable(id));
        for (const QString &id : notCompulsory.split(QLatin1Char(' ')))
            QVERIFY2(!integration.appIsCompulsoryForDesktop(id), qPrintable(id));
    }

    // The answer depends on an entry of exactly that name in the desktop directory. A directory
    // counts as much as a file, and a name that differs only in case does not.
    void isOnDesktop_data()
    {
        QTest::addColumn<QString>("desktopId");
        QTest::addColumn<bool>("onDesktop");
        QTest::newRow("file") << "a.desktop" << true;
        QTest::newRow("directory") << "d.desktop" << true;
        QTest::newRow("absent") << "b.desktop" << false;
        QTest::newRow("other case") << "A.desktop" << false;
    }
    void isOnDesktop()
    {
        QFETCH(QString, desktopId);
        QFETCH(bool, onDesktop);
        const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        // A relative path given to mkpath is resolved against the desktop directory, so this call
        // creates that directory too. The file opened below would fail without it.
        QVERIFY(desktop.mkpath(QStringLiteral("d.desktop")));
        QFile file(desktop.filePath(QStringLiteral("a.desktop")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The application manager is not asked.
        StandInPeer manager(AmService, AmRoot, AmInterface);
        QVERIFY(manager.start());
        DesktopIntegration integration;
        QCOMPARE(integration.isOnDesktop(desktopId), onDesktop);
        // The manager is running and would log a request, so an empty log shows that the answer
        // came from the directory alone.
        QCOMPARE(manager.calls().size(), 0);
    }

    // The reply column is a script word, not always a value: true and false are sent back as they
    // are, error makes the call fail, silent leaves it unanswered, and absent never starts the
    // manager.
    void soundOnlyOnATrueReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("sound");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("error") << "error" << false;
        QTest::newRow("never answers") << "silent" << false;
        QTest::newRow("no manager") << "absent" << false;
    }
    void soundOnlyOnATrueReply()
    {
        QFETCH(QString, reply);
        QFETCH(bool, sound);
        StandInPeer manager(AmService, AmRoot, AmInterface);
        const QString method = QStringLiteral("SendToDesktop");
        if (reply != QLatin1String("absent"))
            QVERIFY(manager.start());
        if (reply == QLatin1String("error"))
            manager.setErrorReply(method, QStringLiteral("org.example.Error.Failed"));
        else if (reply == QLatin1String("silent"))
            manager.hold(method);
        // Only the row named true yields a true value here. The silent row is given false as well,
        // so releasing its held call at the end cannot count as a success.
        manager.setReply(method, {reply == QLatin1String("true")});
        manager.setReply(QStringLiteral("RemoveFromDesktop"), {true});

        DesktopIntegration integration;
        integration.sendToDesktop(TraceApp);
        // Either message ends the wait, so rows without a sound finish on a definite event instead
        // of on a timeout. The silent row gets its message only once the call is given up, hence
        // the long limit.
        QTRY_VERIFY_WITH_TIMEOUT(hasMessage(SoundMessage) || hasMessage(NotSentMessage), Bound + 2000);
        QCOMPARE(hasMessage(SoundMessage), sound);
        // Removing never plays a sound, whatever the answer.
        integration.removeFromDesktop(TraceApp);
        if (reply != QLatin1String("absent")) {
            // The object path is the id without its .desktop suffix, with the hyphen written as
            // _2d, its hexadecimal character code. Using value(0) gives an empty record when
            // nothing was logged, so a missing call fails the comparison instead of reading past
            // the end.
            QCOMPARE(manager.calls(method).value(0).path, AmRoot + QStringLiteral("/trace_2dapp"));
            QTRY_COMPARE(manager.callCount(QStringLiteral("RemoveFromDesktop")), 1);
        }
        // Lets events that are already queued run, so a sound wrongly caused by the removal has a
        // chance to show up in the count.
        QTest::qWait(0);
        // The removal is answered with true, the reply that makes sending play a sound, so a count
        // still at one shows that the two are treated differently.
        QCOMPARE(messageCount(SoundMessage), sound ? 1 : 0);
        manager.releaseHeld();
    }

    void dockAndUninstallGetTheDesktopFilePath_data()
    {
        QTest::addColumn<QString>("desktopId");
        QTest::addColumn<bool>("known");
        QTest::newRow("known id") << TraceApp << true;
        QTest::newRow("unknown id sends an empty path") << "unknown.desktop" << false;
    }
    void dockAndUninstallGetTheDesktopFilePath()
    {
        QFETCH(QString, desktopId);
        QFETCH(bool, known);
        // For an unknown id the expected argument is a null QString, which compares equal to the
        // empty string received over the bus. The calls are still expected to go out with that
        // empty path.
        const QString path = known ? m_entryPath : QString();
        StandInPeer dock(DockName, DockPath, DockName);
        StandInPeer daemon(LauncherDaemonName, LauncherDaemonPath, LauncherDaemonName);
        QVERIFY(dock.start());
        QVERIFY(daemon.start());
        dock.setReply(QStringLiteral("IsDocked"), {true});

        DesktopIntegration integration;
        // Waits until the dock has answered, which is why the IsDocked call can be compared
        // further down without another wait.
        QVERIFY(dockedAnswer(integration, desktopId));
        integration.sendToDock(desktopId);
        integration.removeFromDock(desktopId);
        integration.uninstallApp(desktopId);
        // The repeated request is deliberate: two calls and two log lines are expected below, so
        // identical requests must not be merged.
        integration.uninstallApp(desktopId);

        QCOMPARE(dock.calls(QStringLiteral("IsDocked")).value(0).args, QVariantList({path}));
        QTRY_COMPARE(dock.callCount(QStringLiteral("RequestDock")), 1);
        QCOMPARE(dock.calls(QStringLiteral("RequestDock")).first().args, QVariantList({path, -1}));
        QTRY_COMPARE(dock.callCount(QStringLiteral("RequestUndock")), 1);
        QCOMPARE(dock.calls(QStringLiteral("RequestUndock")).first().args, QVariantList({path}));

        QTRY_COMPARE(daemon.callCount(QStringLiteral("RequestUninstall")), 2);
        for (const StandInPeer::Call &call : daemon.calls(QStringLiteral("RequestUninstall"))) {
            QCOMPARE(call.interface, LauncherDaemonName);
            // The signature is a string followed by a boolean. Checking it separately from the
            // arguments pins the types on the wire as well as the values.
            QCOMPARE(call.signature, QStringLiteral("sb"));
            QCOMPARE(call.args, QVariantList({path, false}));
        }
        // The path is expected in quotation marks, as Qt's debug stream prints a QString. With an
        // unknown id the text starts with uninstall and an empty pair of quotes.
        QCOMPARE(messageCount(QStringLiteral("uninstall \"%1\"").arg(path)), 2);
    }

    void showGoesToTheShutdownScreenAndTheControlCenter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shutdown");
        QTest::newRow("shutdown screen") << "org.tavrin.kyx.ShutdownFront1" << true;
        QTest::newRow("control center") << "org.tavrin.kyx.ControlCenter1" << false;
    }
    void showGoesToTheShutdownScreenAndTheControlCenter()
    {
        QFETCH(QString, name);
        QFETCH(bool, shutdown);
        // The path is the service name with slashes for dots: org.tavrin.kyx.ControlCenter1 gives
        // /org/tavrin/kyx/ControlCenter1. The name is copied first because replace() changes the
        // string in place.
        const QString path = QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/'));
        StandInPeer peer(name, path, name);
        QVERIFY(peer.start());
        DesktopIntegration integration;
        if (shutdown)
            integration.openShutdownScreen();
        else
            integration.openSystemSettings();
        QTRY_COMPARE(peer.callCount(QStringLiteral("Show")), 1);
        const StandInPeer::Call show = peer.calls().first();
        QCOMPARE(show.path, path);
        QCOMPARE(show.interface, name);
        QCOMPARE(show.signature, QString());
    }

    void launchGoesToTheManager()
    {
        StandInPeer manager(AmService, AmRoot, AmInterface);
        QVERIFY(manager.start());
        DesktopIntegration integration;
        integration.launchByDesktopId(TraceApp);
        QTRY_COMPARE(manager.callCount(QStringLiteral("Launch")), 1);
        QCOMPARE(manager.calls().first().path, AmRoot + QStringLiteral("/trace_2dapp"));
    }

    void launchFallsBackToTheDatabaseWithoutAManager()
    {
        // A trace left by an earlier launch would satisfy the check below at once, so it has to go
        // before the launch.
        QFile::remove(m_trace);
        DesktopIntegration integration;
        integration.launchByDesktopId(TraceApp);
        // The program runs as a separate process, so its file can appear some time after the
        // launch call has returned.
        QTRY_VERIFY(QFile::exists(m_trace));
    }

    void autostartAndScaleFactorThroughTheManager()
    {
        StandInPeer manager(AmService, AmRoot, AmInterface);
        QVERIFY(manager.start());
        manager.setRemoteProperty(QStringLiteral("AutoStart"), true);
        manager.setRemoteProperty(QStringLiteral("ScaleFactor"), 1.0);
        DesktopIntegration integration;
        // No parent is given, so the unique_ptr is the sole owner. With a parent as well, the
        // object could be deleted twice.
        std::unique_ptr<AppPeerState> state(integration.appPeerState(TraceApp, nullptr));
        QTRY_VERIFY(state->autoStartKnown() && state->scaleFactorKnown());
        QVERIFY(state->autoStart());
        QCOMPARE(state->scaleFactor(), 1.0);
        // The flag is left out to cover its default, which the expected text below shows to be
        // true.
        integration.setAutoStart(TraceApp);
        integration.setAutoStart(TraceApp, false);
        integration.setScaleFactor(TraceApp, 0.0);
        QTRY_COMPARE(manager.callCount(QStringLiteral("Set")), 3);
        QStringList written;
        // The arguments of a property write are interface, property name and value, so index 1 is
        // the name and index 2 the value inside a QDBusVariant. As text, 0.0 becomes 0, and
        // joining the entries checks the order of the writes too.
        for (const StandInPeer::Call &set : manager.calls(QStringLiteral("Set")))
            written << set.args.value(1).toString() + QLatin1Char('=')
                    + qvariant_cast<QDBusVariant>(set.args.value(2)).variant().toString();
        QCOMPARE(written.join(QLatin1Char(' ')), QStringLiteral("AutoStart=true AutoStart=false ScaleFactor=0"));
        // A new state object asks the manager again. The property started as true, so reading
        // false shows that the last write reached the peer.
        state.reset(integration.appPeerState(TraceApp, nullptr));
        QTRY_VERIFY(state->autoStartKnown());
        QVERIFY(!state->autoStart());
    }

    void dockPropertiesFollowTheDock()
    {
        StandInPeer dock(DockName, DockPath, DockName);
        QVERIFY(dock.start());
        // The value 2 stands for a dock at the bottom, which is also what the integration reports
        // before any answer. The first read therefore changes nothing, and the position signal
        // must stay silent.
        dock.setRemoteProperty(QStringLiteral("Position"), 2);
        dock.setRemoteProperty(QStringLiteral("FrontendWindowRect"), QRect(0, 1040, 1920, 40));
        dock.setRemoteProperty(QStringLiteral("WindowMargin"), 10u);
        DesktopIntegration integration;
        QSignalSpy position(&integration, &DesktopIntegration::dockPositionChanged);
        QSignalSpy geometry(&integration, &DesktopIntegration::dockGeometryChanged);
        QSignalSpy spacing(&integration, &DesktopIntegration::dockSpacingChanged);
        // No event loop has run since construction, so these three comparisons see the initial
        // values even though the dock has answers ready.
        QCOMPARE(integration.dockPosition(), Qt::DownArrow);
        QCOMPARE(integration.dockGeometry(), QRect(-1, -1, 0, 0));
        QCOMPARE(integration.dockSpacing(), 0u);

        QTRY_COMPARE(spacing.count(), 1);
        QTRY_COMPARE(geometry.count(), 1);
        QCOMPARE(integration.dockGeometry(), QRect(0, 1040, 1920, 40));
        QCOMPARE(integration.dockSpacing(), 10u);
        QCOMPARE(position.count(), 0);

        dock.setRemoteProperty(QStringLiteral("Position"), 1);
        // The stored property and the signal carry the same value, so the test holds whether the
        // new position is taken from the signal or read again.
        dock.emitPropertiesChanged({{QStringLiteral("Position"), 1}});
        QTRY_COMPARE(position.count(), 1);
        QCOMPARE(integration.dockPosition(), Qt::RightArrow);
        // A change of position announces the geometry again: one signal came from the first read
        // and the second comes from the move.
        QCOMPARE(geometry.count(), 2);
    }

    // Only a refusal falls back: an answered launch and one the manager
    // has not answered (it may be starting the application) are not tried
    // a second time.
    void launchFallsBackWhenTheManagerRefuses_data()
    {
        // Holds the D-Bus error name to answer with. An empty string means that the launch
        // succeeds and returns an object path.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("fallback");
        QTest::newRow("launched") << "" << false;
        QTest::newRow("unknown application") << "org.freedesktop.DBus.Error.UnknownObject" << true;
        QTest::newRow("refused") << "org.desktopspec.ApplicationManager1.Error.Failed" << true;
        // This error says that no answer came, not that the launch was refused. The application
        // may already be starting, and a fallback could start it twice.
        QTest::newRow("no answer") << "org.freedesktop.DBus.Error.NoReply" << false;
    }
    void launchFallsBackWhenTheManagerRefuses()
    {
        QFETCH(QString, reply);
        QFETCH(bool, fallback);
        QFile::remove(m_trace);
        StandInPeer manager(AmService, AmRoot, AmInterface);
        QVERIFY(manager.start());
        if (reply.isEmpty())
            manager.setReply(QStringLiteral("Launch"), {QVariant::fromValue(QDBusObjectPath("/i/1"))});
        else
            manager.setErrorReply(QStringLiteral("Launch"), reply);
        DesktopIntegration integration;
        integration.launchByDesktopId(TraceApp);
        QTRY_COMPARE(manager.callCount(QStringLiteral("Launch")), 1);
        if (fallback) {
            QTRY_VERIFY(QFile::exists(m_trace));
            QVERIFY(hasMessage(FallbackLaunchMessage));
            // The error name may stand in any recorded message, so they are joined and searched as
            // one text.
            QVERIFY(s_messages.join(QLatin1Char('\n')).contains(reply));
            return;
        }
        // The manager's answer is in once a later answer of it is.
        std::unique_ptr<AppPeerState> state(integration.appPeerState(TraceApp, nullptr));
        QTRY_VERIFY(state->autoStartKnown());
        // Runs whatever is still queued, so that a fallback set off by the launch answer would be
        // visible to the two checks that follow.
        QTest::qWait(0);
        QVERIFY(!hasMessage(FallbackLaunchMessage));
        QVERIFY(!QFile::exists(m_trace));
    }

    // Peers that hold every call: no path of the facade waits for them. Each
    // row is one path, from a fresh start with the peers already hung.
    void hungPeersFreezeNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("start") << "start";
        QTest::newRow("menu") << "menu";
        QTest::newRow("send to desktop") << "send to desktop";
        QTest::newRow("remove from desktop") << "remove from desktop";
        QTest::newRow("folder shortcut") << "folder shortcut";
        QTest::newRow("launch") << "launch";
        QTest::newRow("menu actions") << "menu actions";
    }
    void hungPeersFreezeNothing()
    {
        QFETCH(QString, path);
        StandInPeer manager(AmService, AmRoot, AmInterface);
        StandInPeer dock(DockName, DockPath, DockName);
        StandInPeer appearance(AppearanceName, AppearancePath, AppearanceName);
        StandInPeer fileManager(FileManagerName, QStringLiteral("/org/freedesktop/FileManager1"), FileManagerName);
        StandInPeer daemon(LauncherDaemonName, LauncherDaemonPath, LauncherDaemonName);
        // The peers own their names and accept calls but answer none. That differs from an absent
        // service, where a call can fail at once and would not reveal a blocking wait.
        for (StandInPeer *peer : {&manager, &dock, &appearance, &fileManager, &daemon}) {
            QVERIFY(peer->start());
            peer->holdAll();
        }
        QFile::remove(m_trace);

        // Created before the integration, so a block during construction is measured as well.
        GuiPinger pinger;
        DesktopIntegration integration;
        // the first reads: dock placement and margin, the wallpaper
        QTRY_COMPARE(dock.callCount(QStringLiteral("Get")), 3);
        QTRY_COMPARE(appearance.callCount(QStringLiteral("GetCurrentWorkspaceBackgroundForMonitor")), 1);
        // Filled only in the menu row. The later check for null keeps the long wait for the
        // timeouts out of all other rows.
        std::unique_ptr<AppPeerState> state;
        // These defaults serve the start row, which triggers nothing further: the dock's Get calls
        // have already arrived by now.
        StandInPeer *asked = &dock;
        QString member = QStringLiteral("Get");
        if (path == QLatin1String("menu")) {
            state.reset(integration.appPeerState(TraceApp, nullptr));
            asked = &manager;
            QTRY_COMPARE(dock.callCount(QStringLiteral("IsDocked")), 1);
            QTRY_COMPARE(manager.callCount(QStringLiteral("Get")), 2);
        } else if (path == QLatin1String("send to desktop")) {
            integration.sendToDesktop(TraceApp);
            asked = &manager;
            member = QStringLiteral("SendToDesktop");
        } else if (path == QLatin1String("remove from desktop")) {
            integration.removeFromDesktop(TraceApp);
            asked = &manager;
            member = QStringLiteral("RemoveFromDesktop");
        } else if (path == QLatin1String("folder shortcut")) {
            integration.showFolder(QDir::homePath() + QStringLiteral("/Documents"));
            asked = &fileManager;
            member = QStringLiteral("ShowFolders");
        } else if (path == QLatin1String("launch")) {
            integration.launchByDesktopId(TraceApp);
            asked = &manager;
            member = QStringLiteral("Launch");
        } else if (path == QLatin1String("menu actions")) {
            integration.sendToDock(TraceApp);
            integration.removeFromDock(TraceApp);
            integration.setAutoStart(TraceApp, true);
            integration.setScaleFactor(TraceApp, 1.0);
            integration.uninstallApp(TraceApp);
            // The earlier requests are awaited here because asked and member can name only one
            // call, the uninstall, for the common wait below.
            QTRY_COMPARE(dock.callCount(QStringLiteral("RequestUndock")), 1);
            QTRY_COMPARE(manager.callCount(QStringLiteral("Set")), 2);
            asked = &daemon;
            member = QStringLiteral("RequestUninstall");
        }
        QTRY_VERIFY(asked->callCount(member) >= 1);
        // Keeps the event loop running for a while after the request has arrived, so that a path
        // which blocks while waiting for the reply shows up as a gap.
        QTest::qWait(200);
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
        QCOMPARE(integration.dockGeometry(), QRect(-1, -1, 0, 0));

        if (state) {
            // neutral until the peers are given up, then what a failure gives
            QVERIFY(!state->dockedKnown() && !state->autoStartKnown() && !state->scaleFactorKnown());
            QTRY_VERIFY_WITH_TIMEOUT(state->dockedKnown() && state->autoStartKnown() && state->scaleFactorKnown(),
                                     Bound + 2000);
            QVERIFY(!state->docked() && !state->autoStart());
            QCOMPARE(state->scaleFactor(), 0.0);
            // Measured again because giving up on the peers happens only now and must not stall
            // the event loop either.
            QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs,
                     qPrintable(QString::number(pinger.longestGapMs())));
        }
        // a launch that gets no answer is not tried again
        QVERIFY(!QFile::exists(m_trace));
        for (StandInPeer *peer : {&manager, &dock, &appearance, &fileManager, &daemon})
            peer->releaseHeld();
    }

    void menuStateFollowsThePeersAnswers_data()
    {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<double>("scale");
        QTest::newRow("all on") << true << true << 1.0;
        QTest::newRow("all off") << false << false << 0.0;
    }
    void menuStateFollowsThePeersAnswers()
    {
        QFETCH(bool, docked);
        QFETCH(bool, autoStart);
        QFETCH(double, scale);
        StandInPeer manager(AmService, AmRoot, AmInterface);
        StandInPeer dock(DockName, DockPath, DockName);
        QVERIFY(manager.start());
        QVERIFY(dock.start());
        dock.setReply(QStringLiteral("IsDocked"), {docked});
        manager.setRemoteProperty(QStringLiteral("AutoStart"), autoStart);
        manager.setRemoteProperty(QStringLiteral("ScaleFactor"), scale);
        // the dock answers last
        dock.hold(QStringLiteral("IsDocked"));
        DesktopIntegration integration;
        // Declared after the integration and the peers, so it is destroyed before them and takes
        // its child, the state object, along.
        QObject menu;
        AppPeerState *state = integration.appPeerState(TraceApp, &menu);
        QCOMPARE(state->parent(), &menu);
        QCOMPARE(state->desktopId(), TraceApp);
        QSignalSpy dockedChanged(state, &AppPeerState::dockedChanged);
        QTRY_VERIFY(state->autoStartKnown() && state->scaleFactorKnown());
        QCOMPARE(state->autoStart(), autoStart);
        QCOMPARE(state->scaleFactor(), scale);
        // Each answer has its own known flag: the manager's two properties are usable while the
        // dock still owes its reply.
        QVERIFY(!state->dockedKnown());
        QCOMPARE(dockedChanged.count(), 0);
        dock.releaseHeld();
        QTRY_VERIFY(state->dockedKnown());
        QCOMPARE(state->docked(), docked);
        // The signal is expected in the all off row too, so it marks the arrival of the answer and
        // not only a switch to true.
        QCOMPARE(dockedChanged.count(), 1);
    }

    void wallpaperOfAnAppearanceServiceThatStartsLateOrRestarts_data()
    {
        QTest::addColumn<bool>("late");
        QTest::newRow("starts late") << true;
        QTest::newRow("restarts") << false;
    }
    void wallpaperOfAnAppearanceServiceThatStartsLateOrRestarts()
    {
        QFETCH(bool, late);
        StandInPeer appearance(AppearanceName, AppearancePath, AppearanceName);
        QVERIFY(appearance.start());
        const QString method = QStringLiteral("GetCurrentWorkspaceBackgroundForMonitor");
        const QString wallpaper = QDir(QDir::tempPath()).filePath(QStringLiteral("late-wallpaper.png"));
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(QColor(40, 200, 40));
        QVERIFY(image.save(wallpaper));
        appearance.setReply(method, {QUrl::fromLocalFile(wallpaper).toString()});
        // The peer is started and then withdrawn, which leaves its reply prepared for comeBack()
        // while the integration begins without the service.
        if (late)
            appearance.disappear();

        DesktopIntegration integration;
        QSignalSpy changed(&integration, &DesktopIntegration::backgroundUrlChanged);
        if (late) {
            // The first read has to be over before the service returns. Otherwise its outcome
            // could mix with the read caused by the return and spoil the counts below.
            QTRY_VERIFY(hasMessage(QStringLiteral("Cannot get wallpaper from dbus:")));
            QCOMPARE(appearance.callCount(method), 0);
        } else {
            QTRY_COMPARE(changed.count(), 1);
            appearance.disappear();
        }
        const QString before = integration.backgroundUrl();
        // The same file gets a new colour while the service's reply stays unchanged, so the URL
        // can differ only if the image itself is loaded and processed again.
        image.fill(QColor(40, 40, 200));
        QVERIFY(image.save(wallpaper));
        QVERIFY(appearance.comeBack());
        // A late service causes its first successful read here, so one change. A restarted one has
        // already delivered a wallpaper, so this is its second.
        QTRY_COMPARE(changed.count(), late ? 1 : 2);
        QCOMPARE(appearance.callCount(method), late ? 1 : 2);
        QVERIFY(integration.backgroundUrl() != before);
    }

    void backgroundUrlFollowsTheWallpaper()
    {
        const QString name = QStringLiteral("org.tavrin.kyx.Appearance1");
        StandInPeer appearance(name, QStringLiteral("/org/tavrin/kyx/Appearance1"), name);
        QVERIFY(appearance.start());
        const QString wallpaper = QDir(QDir::tempPath()).filePath(QStringLiteral("wallpaper.png"));
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        QVERIFY(image.save(wallpaper));
        appearance.setReply(QStringLiteral("GetCurrentWorkspaceBackgroundForMonitor"),
                            {QUrl::fromLocalFile(wallpaper).toString()});

        DesktopIntegration integration;
        QSignalSpy changed(&integration, &DesktopIntegration::backgroundUrlChanged);
        // Before the service's answer is handled, a fixed placeholder is reported. The last check
        // of this test relies on the real wallpaper giving a different hash.
        QCOMPARE(integration.backgroundUrl(), QStringLiteral("image://blurhash/L35?hb%#0ADeorNFVuy501Me?*%o"));
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(integration.backgroundUrl().startsWith(QLatin1String("image://blurhash/")));
        QVERIFY(integration.backgroundUrl() != QStringLiteral("image://blurhash/L35?hb%#0ADeorNFVuy501Me?*%o"));
    }

private:
    // Asks through a temporary state object and blocks the test, with the event loop running,
    // until the dock has answered or the call is given up.
    static bool dockedAnswer(DesktopIntegration &integration, const QString &desktopId)
    {
        std::unique_ptr<AppPeerState> state(integration.appPeerState(desktopId, nullptr));
        // On failure the QTRY macros leave the enclosing function with a plain return, which does
        // not compile in a function returning bool. The lambda returns void, so the failure is
        // recorded and execution goes on to read docked().
        [&] { QTRY_VERIFY_WITH_TIMEOUT(state->dockedKnown(), Bound + 2000); }();
        return state->docked();
    }

    // Counts the recorded messages that begin with the text; each match adds one because the bool
    // converts to 0 or 1. The const view keeps the loop from detaching the shared list.
    static int messageCount(const QString &start)
    {
        int count = 0;
        for (const QString &message : std::as_const(s_messages))
            count += message.startsWith(start);
        return count;
    }
    static bool hasMessage(const QString &start) { return messageCount(start) > 0; }

    QString m_trace;
    // Absolute path of the test's desktop entry, which is what the dock and the uninstaller are
    // expected to receive for the known id.
    QString m_entryPath;
};

// The generated moc file is included below because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestDesktopIntegration)
#include "tst_desktopintegration.moc"
