/*
 * Runs a LauncherController and its D-Bus client in one process and checks what the client sees:
 * introspection data, the Visible property, replies and signals. initTestCase() opens two bus
 * connections, one owning the service name and one for the client, and hooks the log to the
 * client. Around each test init() and cleanup() export a new controller at the same path and take
 * it away again. Calls go out on the client connection, signals come back into m_log, and settle()
 * has to run before the log is compared. Both ends share the main thread, so waits must process
 * events rather than block.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

#include "launchercontroller.h"

namespace {
const QString kService = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString kPath = QStringLiteral("/org/tavrin/kyx/Launcher1");
const QString kInterface = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString kMarkerInterface = QStringLiteral("org.tavrin.test.Marker");
} // namespace

// What a client on its own connection sees of the service: its signals, in
// order, as "Shown VisibleChanged(true)".
class BusLog : public QObject
{
    Q_OBJECT
public:
    QStringList entries;
    QString text() const { return entries.join(QLatin1Char(' ')); }

public Q_SLOTS:
    void onShown() { entries << QStringLiteral("Shown"); }
    void onClosed() { entries << QStringLiteral("Closed"); }
    void onVisibleChanged(bool v) { entries << QStringLiteral("VisibleChanged(%1)").arg(v ? "true" : "false"); }
    // Logged although no row expects it: a PropertiesChanged from the service would turn up in
    // text() and fail the comparison.
    void onPropertiesChanged(const QDBusMessage &) { entries << QStringLiteral("PropertiesChanged"); }
    void onMarker() { entries << QStringLiteral("|"); }
};

class tst_LauncherService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void introspectionHasExactlyTheMembers();
    void visiblePropertyBeforeFirstShow();
    void callsAndSignals_data();
    void callsAndSignals();

private:
    QDBusMessage call(const QString &method, const QVariantList &args = {});
    void settle();

    // QDBusConnection has no default constructor, so this starts on an empty name, unconnected,
    // until initTestCase() assigns the real connection.
    QDBusConnection m_client { QString() };
    std::unique_ptr<LauncherController> m_controller;
    BusLog m_log;
};

void tst_LauncherService::initTestCase()
{
    QDBusConnection server = QDBusConnection::sessionBus();
    QVERIFY(server.isConnected());
    QVERIFY(server.registerService(kService));
    // A connection with its own name makes the client a separate bus peer, so calls and signals
    // pass through the bus.
    m_client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    QVERIFY(m_client.isConnected());

    QVERIFY(m_client.connect(kService, kPath, kInterface, "Shown", &m_log, SLOT(onShown())));
    QVERIFY(m_client.connect(kService, kPath, kInterface, "Closed", &m_log, SLOT(onClosed())));
    QVERIFY(m_client.connect(kService, kPath, kInterface, "VisibleChanged", &m_log, SLOT(onVisibleChanged(bool))));
    QVERIFY(m_client.connect(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                             "PropertiesChanged", &m_log, SLOT(onPropertiesChanged(QDBusMessage))));
    // Empty service and path match every sender and path: the interface and the name Mark alone
    // select the marker.
    QVERIFY(m_client.connect(QString(), QString(), kMarkerInterface, "Mark", &m_log, SLOT(onMarker())));
}

void tst_LauncherService::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
}

void tst_LauncherService::init()
{
    m_controller = std::make_unique<LauncherController>();
    // ExportAdaptors puts only the controller's adaptors on the bus, not its own slots or
    // properties.
    QVERIFY(QDBusConnection::sessionBus().registerObject(kPath, m_controller.get(), QDBusConnection::ExportAdaptors));
    m_log.entries.clear();
}

void tst_LauncherService::cleanup()
{
    // Frees the path first, since registerObject() in the next init() would fail on an occupied
    // one.
    QDBusConnection::sessionBus().unregisterObject(kPath);
    m_controller.reset();
}

// Sends asynchronously because a blocking call would stop the very thread that has to answer it.
QDBusMessage tst_LauncherService::call(const QString &method, const QVariantList &args)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    msg.setArguments(args);
    QDBusPendingCall pending = m_client.asyncCall(msg);
    // The service lives on this thread: keep its event loop turning.
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
        qWarning() << "no reply to" << method << "within 5 s";
    // After a timeout this is a message of type InvalidMessage, so the caller's check for
    // ReplyMessage fails.
    return pending.reply();
}

// Everything the service emitted before the marker has reached the client once
// the marker has, since one sender's messages keep their order.
void tst_LauncherService::settle()
{
    // Must go out on the connection the service emits on, because order is kept per sender only.
    QDBusConnection::sessionBus().send(
        QDBusMessage::createSignal(QStringLiteral("/marker"), kMarkerInterface, QStringLiteral("Mark")));
    QTRY_VERIFY(m_log.entries.endsWith(QStringLiteral("|")));
    // Takes the marker off again, so that text() holds nothing but the service's signals.
    m_log.entries.removeLast();
}

// Reduces the introspection XML to a list of interface names and one line per member of the
// launcher interface, then compares both lists whole, so an added, missing or retyped member
// fails.
void tst_LauncherService::introspectionHasExactlyTheMembers()
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath,
                                                      QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                      QStringLiteral("Introspect"));
    QDBusPendingCall pending = m_client.asyncCall(msg);
    QTRY_VERIFY(pending.isFinished());
    QDBusPendingReply<QString> reply = pending;
    QVERIFY2(reply.isValid(), qPrintable(reply.error().message()));

    QStringList interfaces;
    QStringList members;
    QXmlStreamReader xml(reply.value());
    QString current;
    QString member;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("interface")) {
            // Stays set until the next interface element, so the members that follow are counted
            // for this interface; those of other interfaces are skipped below.
            current = a.value("name").toString();
            interfaces << current;
        } else if (current != kInterface) {
            continue;
        } else if (xml.name() == QLatin1String("property")) {
            members << QStringLiteral("property %1 %2 %3").arg(a.value("name"), a.value("type"), a.value("access"));
        } else if (xml.name() == QLatin1String("method") || xml.name() == QLatin1String("signal")) {
            member = xml.name().toString() + ' ' + a.value("name").toString();
            members << member;
        } else if (xml.name() == QLatin1String("arg")) {
            // An arg element follows its method or signal, so it is appended to the last entry.
            // Absent attributes leave blanks: an unnamed input of type x gives "method ShowByMode
            // [in x ]", a signal argument without direction gives "signal VisibleChanged [ b
            // visible]".
            members.last() += QStringLiteral(" [%1 %2 %3]").arg(a.value("direction"), a.value("type"), a.value("name"));
        }
    }
    // Malformed XML also ends the loop above, so the error has to be checked before the lists mean
    // anything.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Interfaces are compared regardless of their order, while the members below must come in
    // exactly this order.
    interfaces.sort();
    QCOMPARE(interfaces, QStringList({ "org.freedesktop.DBus.Introspectable", "org.freedesktop.DBus.Peer",
                                       "org.freedesktop.DBus.Properties", kInterface }));
    QCOMPARE(members, QStringList({
                          "property Visible b read",
                          "method Exit",
                          "method Show",
                          "method Hide",
                          "method Toggle",
                          "method ShowByMode [in x ]",
                          "signal Closed",
                          "signal Shown",
                          "signal VisibleChanged [ b visible]",
                      }));
}

void tst_LauncherService::visiblePropertyBeforeFirstShow()
{
    // Reads Visible the way a client does, through Properties.Get, whose reply wraps the value in
    // a variant. A failed read yields the string "error", which then shows up in the comparison.
    auto get = [this] {
        QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        msg << kInterface << QStringLiteral("Visible");
        QDBusPendingCall pending = m_client.asyncCall(msg);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            qWarning("no reply to Get(Visible) within 5 s");
        QDBusPendingReply<QDBusVariant> reply = pending;
        return reply.isValid() ? reply.value().variant() : QVariant(QStringLiteral("error"));
    };
    QCOMPARE(get(), QVariant(false));
    // Changed on the controller directly, so the second read shows that the bus property follows
    // the controller's state and is not a fixed value.
    m_controller->setVisible(true);
    QCOMPARE(get(), QVariant(true));
}

// Calls are written "Show", "ShowByMode:-1"; "timedHide" is the scene's
// focus-loss hide, done on the controller itself.
void tst_LauncherService::callsAndSignals_data()
{
    // Steps run from left to right; "emitted" is the complete log text, so order and number of
    // signals count too.
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("emitted");
    QTest::addColumn<bool>("visible");

    QTest::newRow("show") << "Show" << "Shown VisibleChanged(true)" << true;
    QTest::newRow("show while shown") << "Show Show" << "Shown VisibleChanged(true)" << true;
    QTest::newRow("hide while hidden") << "Hide" << "" << false;
    QTest::newRow("show hide") << "Show Hide" << "Shown VisibleChanged(true) Closed VisibleChanged(false)" << false;
    QTest::newRow("toggle") << "Toggle" << "Shown VisibleChanged(true)" << true;
    QTest::newRow("toggle toggle") << "Toggle Toggle" << "Shown VisibleChanged(true) Closed VisibleChanged(false)" << false;
    // Show gives the first two signals and timedHide the other two. The Toggle after it adds none
    // and leaves the launcher hidden; in the next row a further Toggle shows it again.
    QTest::newRow("toggle after focus-loss hide")
        << "Show timedHide Toggle" << "Shown VisibleChanged(true) Closed VisibleChanged(false)" << false;
    QTest::newRow("second toggle shows")
        << "Show timedHide Toggle Toggle"
        << "Shown VisibleChanged(true) Closed VisibleChanged(false) Shown VisibleChanged(true)" << true;
    // No mode has an effect, not even the smallest 64-bit value: the call gets its empty reply,
    // and visibility stays as it was.
    QTest::newRow("show by mode") << "ShowByMode:0 ShowByMode:-1 ShowByMode:1 ShowByMode:-9223372036854775808" << "" << false;
    QTest::newRow("show by mode while shown") << "Show ShowByMode:2" << "Shown VisibleChanged(true)" << true;
}

void tst_LauncherService::callsAndSignals()
{
    QFETCH(QString, calls);
    QFETCH(QString, emitted);
    QFETCH(bool, visible);

    for (const QString &c : calls.split(QLatin1Char(' '))) {
        if (c == QLatin1String("timedHide")) {
            // Runs in place, without the bus. The calls before it have been answered by now, so
            // the steps keep their written order.
            m_controller->hideWithTimer();
            continue;
        }
        QDBusMessage reply;
        // The prefix has 11 characters, so "ShowByMode:-1" leaves "-1". It is sent as a 64-bit
        // integer to match the x in the method's signature.
        if (c.startsWith(QLatin1String("ShowByMode:")))
            reply = call(QStringLiteral("ShowByMode"), { QVariant::fromValue(c.mid(11).toLongLong()) });
        else
            reply = call(c);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QVERIFY(reply.arguments().isEmpty());
    }
    // Without this wait a row that expects no signals could pass while one is still on its way.
    settle();
    QCOMPARE(m_log.text(), emitted);
    QCOMPARE(m_controller->visible(), visible);
}

QTEST_MAIN(tst_LauncherService)
#include "tst_launcherservice.moc"
