#include "guipinger.h"
#include "kyxdock.h"
#include "standinpeer.h"

#include <ydbusextendedabstractinterface.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

static const QString DockService = QStringLiteral("org.tavrin.kyx.daemon.Dock1");
static const QString DockPath = QStringLiteral("/org/tavrin/kyx/daemon/Dock1");
static const QString DockInterface = QStringLiteral("org.tavrin.kyx.daemon.Dock1");
static const QRect BottomDock(0, 1040, 1920, 40);
static const int Bound = Ytk::Core::YDBusExtendedAbstractInterface::PropertyTimeoutMs;

// The dock's answer to IsDocked, waited for without blocking.
static bool dockedAnswer(KyxDock &dock, const QString &path)
{
    Answer<bool> answer;
    dock.isDocked(path, answer.context(), answer.sink());
    // On failure the QTRY macro does a plain return, which a function returning bool would not
    // accept; the lambda takes that return. The limit lies 2000 ms above Bound so that the
    // client's own timeout can answer first.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), Bound + 2000); }();
    return answer.has_value() && answer.value();
}

// Records the dock client's notifications in order, as "direction geometry margin".
class DockRecorder : public QObject
{
public:
    explicit DockRecorder(KyxDock *dock)
    {
        connect(dock, &KyxDock::directionChanged, this, [this] { seen << QStringLiteral("direction"); });
        connect(dock, &KyxDock::geometryChanged, this, [this] { seen << QStringLiteral("geometry"); });
        connect(dock, &KyxDock::windowMarginChanged, this, [this] { seen << QStringLiteral("margin"); });
    }
    QString order() const { return seen.join(QLatin1Char(' ')); }
    QStringList seen;
};

// Test class whose init and cleanup run around each data row too, so a row never sees properties
// or call counts left by the one before.
class TestKyxDock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_peer = std::make_unique<StandInPeer>(DockService, DockPath, DockInterface);
        QVERIFY(m_peer->start());
        m_peer->setRemoteProperty(QStringLiteral("Position"), 2);
        m_peer->setRemoteProperty(QStringLiteral("FrontendWindowRect"), BottomDock);
        m_peer->setRemoteProperty(QStringLiteral("WindowMargin"), 10u);
    }
    void cleanup() { m_peer.reset(); }

    void startingValuesHoldUntilTheEventLoopRuns()
    {
        KyxDock dock;
        DockRecorder recorder(&dock);
        QCOMPARE(dock.direction(), Qt::DownArrow);
        // The not-yet-read rectangle is not equal to QRect(), the value a failed read leaves in
        // noDockAtAll, so the two states can be told apart.
        QCOMPARE(dock.geometry(), QRect(-1, -1, 0, 0));
        QCOMPARE(dock.windowMargin(), 0u);
        QCOMPARE(m_peer->callCount(QStringLiteral("Get")), 0);

        // Position 2 is the starting arrow already: no direction change.
        QTRY_COMPARE(recorder.order(), QStringLiteral("geometry margin"));
        QCOMPARE(dock.geometry(), BottomDock);
        QCOMPARE(dock.windowMargin(), 10u);
    }

    void positionMapping_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<Qt::ArrowType>("direction");
        QTest::newRow("0 top") << 0 << Qt::UpArrow;
        QTest::newRow("1 right") << 1 << Qt::RightArrow;
        QTest::newRow("2 bottom") << 2 << Qt::DownArrow;
        QTest::newRow("3 left") << 3 << Qt::LeftArrow;
        QTest::newRow("4") << 4 << Qt::NoArrow;
        QTest::newRow("-1") << -1 << Qt::NoArrow;
        QTest::newRow("large") << 1000 << Qt::NoArrow;
    }
    void positionMapping()
    {
        QFETCH(int, position);
        QFETCH(Qt::ArrowType, direction);
        m_peer->setRemoteProperty(QStringLiteral("Position"), position);
        KyxDock dock;
        QSignalSpy geometry(&dock, &KyxDock::geometryChanged);
        // The geometry signal is the one to wait for: with position 2 the arrow keeps its starting
        // value and no direction signal would come. Where the direction does change, its signal
        // comes before geometry.
        QTRY_COMPARE(geometry.count(), 1);
        QCOMPARE(dock.direction(), direction);
    }

    // Position and rectangle are read as a pair, so a notification about either emits geometry,
    // even in the row where both values stay as they were.
    void notificationsReadBothValuesAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("emitted");
        QTest::addColumn<Qt::ArrowType>("direction");
        QTest::addColumn<QRect>("geometry");
        // "Position=3" notifies; "FrontendWindowRect=top" notifies the rectangle
        // at the top; "silent:Position=0" changes the peer without a notification.
        QTest::newRow("same edge") << "Position=2" << "geometry" << Qt::DownArrow << BottomDock;
        QTest::newRow("new edge") << "Position=3" << "direction geometry" << Qt::LeftArrow << BottomDock;
        QTest::newRow("rectangle moved") << "FrontendWindowRect=top" << "geometry" << Qt::DownArrow
                                         << QRect(0, 0, 1920, 40);
        // Only the rectangle is announced here, yet the arrow must turn from Down to Up, which
        // shows that the position was read again as well.
        QTest::newRow("rectangle after a silent edge change")
            << "silent:Position=0 FrontendWindowRect=top" << "direction geometry" << Qt::UpArrow
            << QRect(0, 0, 1920, 40);
        QTest::newRow("margin") << "WindowMargin=12" << "margin" << Qt::DownArrow << BottomDock;
    }
    void notificationsReadBothValuesAgain()
    {
        QFETCH(QString, change);
        QFETCH(QString, emitted);
        QFETCH(Qt::ArrowType, direction);
        QFETCH(QRect, geometry);

        KyxDock dock;
        DockRecorder recorder(&dock);
        // The first read has to finish before both records are cleared; otherwise its signals and
        // Get calls would be counted as part of the change.
        QTRY_COMPARE(recorder.order(), QStringLiteral("geometry margin"));
        recorder.seen.clear();
        m_peer->clearCalls();

        for (const QString &step : change.split(QLatin1Char(' '))) {
            const bool silent = step.startsWith(QLatin1String("silent:"));
            const QString name = step.section(QLatin1Char('='), 0, 0).section(QLatin1Char(':'), -1);
            const QString text = step.section(QLatin1Char('='), 1);
            QVariant value;
            // The value has to carry the type init gave the property: a rectangle, an unsigned
            // margin or a signed position.
            if (name == QLatin1String("FrontendWindowRect"))
                value = QRect(0, 0, 1920, 40);
            else if (name == QLatin1String("WindowMargin"))
                value = text.toUInt();
            else
                value = text.toInt();
            // Stored before it is announced, because the client answers a notification with a
            // fresh Get and must find the new value.
            m_peer->setRemoteProperty(name, value);
            if (!silent)
                m_peer->emitPropertiesChanged({{name, value}});
        }
        QTRY_COMPARE(recorder.order(), emitted);
        QCOMPARE(dock.direction(), direction);
        QCOMPARE(dock.geometry(), geometry);
        // One Get per property shows that position and rectangle are fetched together once per
        // notification. A margin change goes its own way and is read once.
        if (emitted.contains(QLatin1String("geometry"))) {
            QCOMPARE(m_peer->getCount(QStringLiteral("Position")), 1);
            QCOMPARE(m_peer->getCount(QStringLiteral("FrontendWindowRect")), 1);
        } else {
            QCOMPARE(m_peer->getCount(QStringLiteral("WindowMargin")), 1);
            QCOMPARE(dock.windowMargin(), 12u);
        }
    }

    void noDockAtAll()
    {
        m_peer.reset();
        KyxDock dock;
        DockRecorder recorder(&dock);
        // With no service the reads fail and the client still reports: the arrow goes from Down to
        // Up, as for position 0, and margin is signalled though it stays 0.
        QTRY_COMPARE(recorder.order(), QStringLiteral("direction geometry margin"));
        QCOMPARE(dock.direction(), Qt::UpArrow);
        QCOMPARE(dock.geometry(), QRect());
        QCOMPARE(dock.windowMargin(), 0u);
        QVERIFY(!dockedAnswer(dock, QStringLiteral("/usr/share/applications/a.desktop")));
    }

    // The usual login order: the launcher first, the dock a moment later;
    // and a dock that restarts somewhere else.
    void dockThatStartsLateOrRestarts_data()
    {
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("emitted");
        // Both rows expect a direction change for different reasons: the late dock turns the Up
        // left by the failed read into Down, the restarted one goes from Down to Left.
        QTest::newRow("starts late") << true << "direction geometry margin";
        QTest::newRow("restarts on the left") << false << "direction geometry margin";
    }
    void dockThatStartsLateOrRestarts()
    {
        QFETCH(bool, late);
        QFETCH(QString, emitted);
        if (late)
            m_peer->disappear();
        KyxDock dock;
        DockRecorder recorder(&dock);
        QTRY_COMPARE(recorder.order(), late ? QStringLiteral("direction geometry margin") : QStringLiteral("geometry margin"));
        QCOMPARE(dock.windowMargin(), late ? 0u : 10u);
        recorder.seen.clear();

        if (!late)
            m_peer->disappear();
        const QRect leftDock(0, 0, 40, 1080);
        // Changed while the dock is away, so the new values can reach the client only through the
        // read made on its return; 12 differs from both earlier margins, 0 and 10.
        m_peer->setRemoteProperty(QStringLiteral("Position"), late ? 2 : 3);
        m_peer->setRemoteProperty(QStringLiteral("FrontendWindowRect"), late ? BottomDock : leftDock);
        m_peer->setRemoteProperty(QStringLiteral("WindowMargin"), 12u);
        QVERIFY(m_peer->comeBack());
        QTRY_COMPARE(recorder.order(), emitted);
        QCOMPARE(dock.direction(), late ? Qt::DownArrow : Qt::LeftArrow);
        QCOMPARE(dock.geometry(), late ? BottomDock : leftDock);
        QCOMPARE(dock.windowMargin(), 12u);
    }

    // A dock that holds every call: nothing the client does waits for it,
    // and the starting values stay until it answers.
    void hungDockFreezesNothing()
    {
        m_peer->holdAll();
        GuiPinger pinger;
        KyxDock dock;
        DockRecorder recorder(&dock);
        // Three Gets arrive although none has been answered, so the reads go out side by side and
        // not one after another.
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Get")), 3);
        Answer<bool> docked;
        dock.isDocked(QStringLiteral("/a.desktop"), docked.context(), docked.sink());
        dock.sendToDock(QStringLiteral("/a.desktop"));
        dock.removeFromDock(QStringLiteral("/a.desktop"));
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("RequestUndock")), 1);
        // Runs the event loop so that an early signal could appear. Keep it well short of Bound:
        // isDocked gives false by itself at about that time, and docked must still be empty below.
        QTest::qWait(200);
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
        QCOMPARE(recorder.order(), QString());
        QCOMPARE(dock.geometry(), QRect(-1, -1, 0, 0));
        QVERIFY(!docked.has_value());

        // Answers that come late are still taken.
        m_peer->releaseHeld();
        QTRY_COMPARE(recorder.order(), QStringLiteral("geometry margin"));
        QCOMPARE(dock.geometry(), BottomDock);
        QTRY_VERIFY(docked.has_value());
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
    }

    void isDocked_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("docked");
        QTest::newRow("true") << "true" << "/usr/share/applications/a.desktop" << true;
        QTest::newRow("false") << "false" << "/usr/share/applications/a.desktop" << false;
        // The peer says true, so a client that answered false for an empty path by itself would
        // fail this row.
        QTest::newRow("empty path still asked") << "true" << "" << true;
        QTest::newRow("error") << "error" << "/usr/share/applications/a.desktop" << false;
        QTest::newRow("wrong type") << "string" << "/usr/share/applications/a.desktop" << false;
        QTest::newRow("never answers") << "silent" << "/usr/share/applications/a.desktop" << false;
    }
    void isDocked()
    {
        QFETCH(QString, peer);
        QFETCH(QString, path);
        QFETCH(bool, docked);
        const QString method = QStringLiteral("IsDocked");
        if (peer == QLatin1String("error"))
            m_peer->setErrorReply(method, QStringLiteral("org.example.Error.NotFound"));
        else if (peer == QLatin1String("string"))
            m_peer->setReply(method, {QStringLiteral("yes")});
        else if (peer == QLatin1String("silent"))
            m_peer->hold(method);
        else
            m_peer->setReply(method, {peer == QLatin1String("true")});

        KyxDock dock;
        GuiPinger pinger;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(dockedAnswer(dock, path), docked);
        // Tighter than the limit in dockedAnswer, Bound + 1000 against Bound + 2000, so an answer
        // that is merely late fails here.
        QVERIFY(timer.elapsed() < Bound + 1000);
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
        const QList<StandInPeer::Call> calls = m_peer->calls(method);
        // A single call even after an error or a timeout: the client does not ask again. The check
        // also protects the indexing below.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].signature, QStringLiteral("s"));
        QCOMPARE(calls[0].args.value(0).toString(), path);
        m_peer->releaseHeld();
    }

    void dockAndUndockAreAllSent()
    {
        m_peer->hold(QStringLiteral("RequestDock"));
        KyxDock dock;
        dock.sendToDock(QStringLiteral("/a.desktop"), -1);
        // The same request twice, with the first one held: both must reach the peer, neither
        // merged nor delayed.
        dock.sendToDock(QStringLiteral("/a.desktop"), -1);
        dock.removeFromDock(QStringLiteral("/b.desktop"));
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("RequestDock")), 2);
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("RequestUndock")), 1);
        const StandInPeer::Call dockCall = m_peer->calls(QStringLiteral("RequestDock")).last();
        QCOMPARE(dockCall.signature, QStringLiteral("si"));
        QCOMPARE(dockCall.args, QVariantList({QStringLiteral("/a.desktop"), -1}));
        QCOMPARE(m_peer->calls(QStringLiteral("RequestUndock")).first().args,
                 QVariantList({QStringLiteral("/b.desktop")}));
        m_peer->releaseHeld();
    }

    void dockThatDisappearsAndComesBack()
    {
        m_peer->setReply(QStringLiteral("IsDocked"), {true});
        KyxDock dock;
        DockRecorder recorder(&dock);
        QTRY_COMPARE(recorder.order(), QStringLiteral("geometry margin"));
        QVERIFY(dockedAnswer(dock, QStringLiteral("/a.desktop")));

        m_peer->disappear();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!dockedAnswer(dock, QStringLiteral("/a.desktop")));
        // An absent service must be noticed at once; running into the timeout would take Bound.
        QVERIFY(timer.elapsed() < Bound);

        QVERIFY(m_peer->comeBack());
        QVERIFY(dockedAnswer(dock, QStringLiteral("/a.desktop")));
        // The returned dock is read again, and its notifications are followed.
        QTRY_COMPARE(recorder.order(), QStringLiteral("geometry margin geometry margin"));
        // Position 2 was read both times, hence no direction so far. From here one notification
        // must give one pair of signals.
        recorder.seen.clear();
        m_peer->setRemoteProperty(QStringLiteral("Position"), 1);
        m_peer->emitPropertiesChanged({{QStringLiteral("Position"), 1}});
        QTRY_COMPARE(recorder.order(), QStringLiteral("direction geometry"));
        QCOMPARE(dock.direction(), Qt::RightArrow);
    }

private:
    std::unique_ptr<StandInPeer> m_peer;
};

QTEST_GUILESS_MAIN(TestKyxDock)
#include "tst_kyxdock.moc"
