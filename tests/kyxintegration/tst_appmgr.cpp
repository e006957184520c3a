/*
 * Drives the AppMgr functions against a StandInPeer that owns the application manager's name, and
 * checks both sides: what the caller gets back and which D-Bus message reached the peer. A new
 * peer is started before each test and each data row, so recorded calls, replies and properties do
 * not carry over. A test first tells the peer how to behave, then starts the operation;
 * asynchronous ones go through answerOf(), which keeps the event loop running until the answer is
 * in. Tests with a silent peer also check GuiPinger's longest gap, to catch a call that blocks the
 * thread.
 */
#include "appmgr.h"
#include "guipinger.h"
#include "standinpeer.h"

#include <ydbusextendedabstractinterface.h>

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTest>

#include <memory>

static const QString AmService = QStringLiteral("org.desktopspec.ApplicationManager1");
static const QString AmRoot = QStringLiteral("/org/desktopspec/ApplicationManager1");
static const QString AmInterface = QStringLiteral("org.desktopspec.ApplicationManager1.Application");
static const QString ControlCenter = QStringLiteral("kyx-control-center.desktop");
// The path element for ControlCenter: ".desktop" is dropped and each hyphen (0x2d) becomes "_2d".
static const QString ControlCenterPath = QStringLiteral("/org/desktopspec/ApplicationManager1/kyx_2dcontrol_2dcenter");
// Taken from the interface class, so that the waits below follow its limit if that changes. The
// tests add one or two seconds of slack to it.
static const int Bound = Ytk::Core::YDBusExtendedAbstractInterface::PropertyTimeoutMs;

// Runs one asynchronous operation and waits, without blocking, for its answer.
template<typename T, typename Operation>
static T answerOf(Operation operation)
{
    // Supplies both the context object and the callback that the operation expects.
    Answer<T> answer;
    operation(answer.context(), answer.sink());
    // The QTRY macro leaves the enclosing function with a plain return when it fails, which a
    // function returning T cannot do. The void lambda takes that return, so a timeout is recorded
    // as a failure and execution goes on below.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), Bound + 2000); }();
    // After a timeout this gives false or 0.0, which a failed operation also gives. The failure
    // recorded above is what tells the two apart.
    return answer.has_value() ? answer.value() : T();
}

static bool autoStartOf(const QString &id)
{
    // Capturing by reference is enough, because answerOf() runs the lambda before it returns.
    return answerOf<bool>([&](QObject *c, std::function<void(bool)> done) { AppMgr::isAutoStart(id, c, done); });
}

static double scaleFactorOf(const QString &id)
{
    return answerOf<double>([&](QObject *c, std::function<void(double)> done) { AppMgr::scaleFactor(id, c, done); });
}

static bool onDesktopOf(const QString &id)
{
    return answerOf<bool>([&](QObject *c, std::function<void(bool)> done) { AppMgr::isOnDesktop(id, c, done); });
}

// Unlike the three helpers above, which end in a property read, this one reports the result of a
// remote method call.
static bool sentToDesktop(const QString &id)
{
    return answerOf<bool>([&](QObject *c, std::function<void(bool)> done) { AppMgr::sendToDesktop(id, c, done); });
}

class TestAppMgr : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_peer = std::make_unique<StandInPeer>(AmService, AmRoot, AmInterface);
        QVERIFY(m_peer->start());
    }
    // Does nothing when a test has already dropped the peer itself, as serviceAbsent() does.
    void cleanup() { m_peer.reset(); }

    // The expected elements follow from replacing one distinct character at a time, everywhere in
    // the string, in order of first appearance. In "a.b_c" the dot goes first, giving "a_2eb_c";
    // the underscore is then replaced in both places, which gives "a_5f2eb_5fc". In "a_b.c" the
    // underscore goes first, so nothing is escaped twice. The accented letter is 0xe9, which as a
    // negative signed char widens to ffffffe9.
    void objectPaths_data()
    {
        QTest::addColumn<QString>("desktopId");
        QTest::addColumn<QString>("element");
        QTest::newRow("hyphens") << "kyx-control-center.desktop" << "kyx_2dcontrol_2dcenter";
        QTest::newRow("dot and hyphen") << "a.b-c.desktop" << "a_2eb_2dc";
        QTest::newRow("letters and digits") << "Firefox2.desktop" << "Firefox2";
        QTest::newRow("space") << "a b.desktop" << "a_20b";
        QTest::newRow("repeated character") << "a.b.c.desktop" << "a_2eb_2ec";
        QTest::newRow("underscore first") << "a_b.c.desktop" << "a_5fb_2ec";
        QTest::newRow("underscore after an escape") << "a.b_c.desktop" << "a_5f2eb_5fc";
        QTest::newRow("latin-1") << QStringLiteral("caf\u00e9.desktop") << "caf_ffffffe9";
        QTest::newRow("above latin-1") << QStringLiteral("\u4e2d.desktop") << "_0";
        QTest::newRow("empty stem") << ".desktop" << "_";
    }
    void objectPaths()
    {
        QFETCH(QString, desktopId);
        QFETCH(QString, element);
        QCOMPARE(AppMgr::pathElementFromDesktopId(desktopId), element);
        QCOMPARE(AppMgr::objectPathFromDesktopId(desktopId), AmRoot + QLatin1Char('/') + element);
    }

    void launchSendsNoActionFieldsOrOptions()
    {
        // With the reply held back, a true result from launchApp() shows that it reports the
        // sending and does not wait for the answer.
        m_peer->hold(QStringLiteral("Launch"));
        QVERIFY(AppMgr::launchApp(ControlCenter));
        // An object the manager does not publish still counts as sent.
        m_peer->releaseHeld();
        // Set only after releaseHeld(), so the second launch is answered at once, with this error.
        m_peer->setErrorReply(QStringLiteral("Launch"), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
        QVERIFY(AppMgr::launchApp(QStringLiteral("nowhere.desktop")));

        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Launch")), 2);
        // The first recorded call is the one for ControlCenter, since messages from one connection
        // arrive in the order they were sent.
        const StandInPeer::Call launch = m_peer->calls(QStringLiteral("Launch")).first();
        QCOMPARE(launch.path, ControlCenterPath);
        QCOMPARE(launch.interface, AmInterface);
        QCOMPARE(launch.signature, QStringLiteral("sasa{sv}"));
        QCOMPARE(launch.args.value(0).toString(), QString());
        QCOMPARE(launch.args.value(1).toStringList(), QStringList());
        // The map starts with an entry so that the comparison proves something: reading the
        // argument has to clear it. If nothing were extracted, "stale" would still be there and
        // the test would fail.
        QVariantMap options{{QStringLiteral("stale"), 1}};
        qvariant_cast<QDBusArgument>(launch.args.value(2)) >> options;
        QCOMPARE(options, QVariantMap());
    }

    // Only an error reply is a failed launch; no answer may still be one.
    void launchOutcome_data()
    {
        // "reply" is empty for a normal answer with an instance path, "empty" for an answer
        // without arguments, and otherwise the name of the error to send.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("failed");
        QTest::newRow("instance path") << "" << false;
        QTest::newRow("answer without a path") << "empty" << false;
        QTest::newRow("unknown object") << "org.freedesktop.DBus.Error.UnknownObject" << true;
        QTest::newRow("unknown method") << "org.freedesktop.DBus.Error.UnknownMethod" << true;
        QTest::newRow("manager's own error") << "org.desktopspec.ApplicationManager1.Error.Failed" << true;
        QTest::newRow("no reply") << "org.freedesktop.DBus.Error.NoReply" << false;
        QTest::newRow("timeout") << "org.freedesktop.DBus.Error.Timeout" << false;
    }
    void launchOutcome()
    {
        QFETCH(QString, reply);
        QFETCH(bool, failed);
        if (reply.isEmpty())
            m_peer->setReply(QStringLiteral("Launch"), {QVariant::fromValue(QDBusObjectPath("/i/1"))});
        else if (reply == QLatin1String("empty"))
            m_peer->setReply(QStringLiteral("Launch"), {});
        else
            m_peer->setErrorReply(QStringLiteral("Launch"), reply);
        QObject context;
        QStringList errors;
        QVERIFY(AppMgr::launchApp(ControlCenter, &context, [&](const QDBusError &e) { errors << e.name(); }));
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Launch")), 1);
        // The peer's answer has come once a later call of ours is answered.
        QCOMPARE(autoStartOf(ControlCenter), false);
        // Lets callbacks that are already queued run before the list is compared. Without it, a
        // late error would go unnoticed in the rows that expect none.
        QTest::qWait(0);
        // Failing rows expect the error exactly once, so a callback that ran twice would show as
        // well.
        QCOMPARE(errors, failed ? QStringList{reply} : QStringList());
    }

    // Only a boolean true counts as success. The string "true" is not converted, and an error or
    // silence ends as false.
    void sendToDesktopAnswers_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<bool>("result");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("error") << "error" << false;
        QTest::newRow("wrong type") << "string" << false;
        QTest::newRow("never answers") << "silent" << false;
    }
    void sendToDesktopAnswers()
    {
        QFETCH(QString, peer);
        QFETCH(bool, result);
        const QString method = QStringLiteral("SendToDesktop");
        if (peer == QLatin1String("error"))
            m_peer->setErrorReply(method, QStringLiteral("org.example.Error.Failed"));
        else if (peer == QLatin1String("string"))
            m_peer->setReply(method, {QStringLiteral("true")});
        else if (peer == QLatin1String("silent"))
            m_peer->hold(method);
        else
            m_peer->setReply(method, {peer == QLatin1String("true")});

        GuiPinger pinger;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(sentToDesktop(ControlCenter), result);
        // Tighter than the limit inside answerOf(), which allows 2000 ms of slack. In the silent
        // row the false has to come from the operation giving up in time.
        QVERIFY(timer.elapsed() < Bound + 1000);
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
        const QList<StandInPeer::Call> calls = m_peer->calls(method);
        // One call in every row: neither an error nor silence leads to a second attempt.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].path, ControlCenterPath);
        QCOMPARE(calls[0].signature, QString());
        m_peer->releaseHeld();
    }

    // Both calls have to reach the peer while the first is still unanswered, so the second does
    // not queue behind it.
    void removeFromDesktopIsSentAndForgotten()
    {
        m_peer->hold(QStringLiteral("RemoveFromDesktop"));
        GuiPinger pinger;
        AppMgr::removeFromDesktop(ControlCenter);
        AppMgr::removeFromDesktop(ControlCenter);
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("RemoveFromDesktop")), 2);
        QCOMPARE(m_peer->calls(QStringLiteral("RemoveFromDesktop")).first().path, ControlCenterPath);
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
        m_peer->releaseHeld();
    }

    // An invalid QVariant in "served" means that the peer does not have the property at all. A
    // value of another type is not converted: the string "true" reads as false and the int 2 reads
    // as 0, just like a missing value.
    void propertyReads_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("served");
        QTest::addColumn<QString>("read");
        QTest::newRow("autostart on") << "AutoStart" << QVariant(true) << "true";
        QTest::newRow("autostart off") << "AutoStart" << QVariant(false) << "false";
        QTest::newRow("autostart as string") << "AutoStart" << QVariant(QStringLiteral("true")) << "false";
        QTest::newRow("autostart missing") << "AutoStart" << QVariant() << "false";
        QTest::newRow("scale") << "ScaleFactor" << QVariant(1.5) << "1.5";
        QTest::newRow("scale as string") << "ScaleFactor" << QVariant(QStringLiteral("2")) << "0";
        QTest::newRow("scale as int") << "ScaleFactor" << QVariant(2) << "0";
        QTest::newRow("on desktop") << "isOnDesktop" << QVariant(true) << "true";
    }
    void propertyReads()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, served);
        QFETCH(QString, read);
        if (served.isValid())
            m_peer->setRemoteProperty(property, served);
        QString value;
        if (property == QLatin1String("AutoStart"))
            value = autoStartOf(ControlCenter) ? QStringLiteral("true") : QStringLiteral("false");
        else if (property == QLatin1String("ScaleFactor"))
            value = QString::number(scaleFactorOf(ControlCenter));
        else
            value = onDesktopOf(ControlCenter) ? QStringLiteral("true") : QStringLiteral("false");
        QCOMPARE(value, read);
        // value(0) gives an empty Call if no read was recorded, so the comparisons below fail in
        // the normal way, where first() on an empty list would not be allowed.
        const StandInPeer::Call get = m_peer->calls(QStringLiteral("Get")).value(0);
        QCOMPARE(get.path, ControlCenterPath);
        QCOMPARE(get.args, QVariantList({AmInterface, property}));
    }

    // The two reads run side by side, so both have to be given up within a single bound. The peer
    // holds true and 2.0, so the false and 0.0 at the end cannot have come from it.
    void propertyReadsOfAPeerThatNeverAnswersDoNotWait()
    {
        m_peer->setRemoteProperty(QStringLiteral("AutoStart"), true);
        m_peer->setRemoteProperty(QStringLiteral("ScaleFactor"), 2.0);
        m_peer->hold(QStringLiteral("Get"));
        GuiPinger pinger;
        Answer<bool> autoStart;
        Answer<double> scale;
        AppMgr::isAutoStart(ControlCenter, autoStart.context(), autoStart.sink());
        AppMgr::scaleFactor(ControlCenter, scale.context(), scale.sink());
        // Covers just the starting of the reads; the same check after the wait covers the whole
        // run.
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
        QTRY_VERIFY_WITH_TIMEOUT(autoStart.has_value() && scale.has_value(), Bound + 2000);
        QCOMPARE(autoStart.value(), false);
        QCOMPARE(scale.value(), 0.0);
        QVERIFY2(pinger.longestGapMs() < GuiPinger::MaxGapMs, qPrintable(QString::number(pinger.longestGapMs())));
        m_peer->releaseHeld();
    }

    void answersForAGoneContextAreDropped()
    {
        m_peer->hold(QStringLiteral("Get"));
        int answers = 0;
        {
            QObject context;
            AppMgr::isAutoStart(ControlCenter, &context, [&](bool) { ++answers; });
            // The call has to be at the peer before the context goes away at the closing brace.
            // Otherwise the test would not cover an answer that is still outstanding.
            QTRY_COMPARE(m_peer->callCount(QStringLiteral("Get")), 1);
        }
        m_peer->releaseHeld();
        // A later round trip: once it is answered, the released reply has arrived too, and its
        // callback would have run. The result is false because this peer does not serve AutoStart.
        QCOMPARE(autoStartOf(ControlCenter), false);
        QCOMPARE(answers, 0);
    }

    void propertyWrites_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("written");
        QTest::newRow("autostart on") << "AutoStart" << QVariant(true);
        QTest::newRow("autostart off") << "AutoStart" << QVariant(false);
        QTest::newRow("scaling off") << "ScaleFactor" << QVariant(1.0);
        QTest::newRow("scaling on") << "ScaleFactor" << QVariant(0.0);
    }
    void propertyWrites()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, written);
        if (property == QLatin1String("AutoStart"))
            AppMgr::setAutoStart(ControlCenter, written.toBool());
        else
            AppMgr::setScaleFactor(ControlCenter, written.toDouble());
        // The setters return nothing, so the test has to wait for the message to show up at the
        // peer.
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Set")), 1);
        const StandInPeer::Call set = m_peer->calls(QStringLiteral("Set")).first();
        QCOMPARE(set.path, ControlCenterPath);
        QCOMPARE(set.signature, QStringLiteral("ssv"));
        QCOMPARE(set.args.value(0).toString(), AmInterface);
        QCOMPARE(set.args.value(1).toString(), property);
        const QVariant value = qvariant_cast<QDBusVariant>(set.args.value(2)).variant();
        // QVariant compares numbers across types, so an int 1 would equal 1.0. The type on the
        // wire therefore needs its own check.
        QCOMPARE(value.metaType(), written.metaType());
        QCOMPARE(value, written);
    }

    void serviceAbsent()
    {
        m_peer.reset();
        const QByteArray message = "D-Bus interface not exist or failed to connect to \"" + ControlCenterPath.toUtf8() + '"';
        // One message for each of the six AppMgr calls below. QTest fails the test if an expected
        // message does not appear, so the count has to change along with the calls.
        for (int i = 0; i < 6; ++i)
            QTest::ignoreMessage(QtDebugMsg, message.constData());
        QVERIFY(!AppMgr::launchApp(ControlCenter));
        QVERIFY(!sentToDesktop(ControlCenter));
        AppMgr::removeFromDesktop(ControlCenter);
        QVERIFY(!autoStartOf(ControlCenter));
        QCOMPARE(scaleFactorOf(ControlCenter), 0.0);
        AppMgr::setAutoStart(ControlCenter, true);
    }

    void managerThatDisappearsAndComesBack()
    {
        m_peer->setReply(QStringLiteral("SendToDesktop"), {true});
        QVERIFY(sentToDesktop(ControlCenter));
        m_peer->disappear();
        QVERIFY(!AppMgr::launchApp(ControlCenter));
        QVERIFY(!sentToDesktop(ControlCenter));
        QVERIFY(m_peer->comeBack());
        QVERIFY(AppMgr::launchApp(ControlCenter));
        QVERIFY(sentToDesktop(ControlCenter));
        // The launch tried while the peer was away never reached it, so just the later one is
        // counted. SendToDesktop was received once before the break and once after it.
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Launch")), 1);
        QCOMPARE(m_peer->callCount(QStringLiteral("SendToDesktop")), 2);
    }

private:
    std::unique_ptr<StandInPeer> m_peer;
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAppMgr)
#include "tst_appmgr.moc"
