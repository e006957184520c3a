#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "launchercontroller.h"

namespace {
const QString kService = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString kPath = QStringLiteral("/org/tavrin/kyx/Launcher1");
const QString kInterface = QStringLiteral("org.tavrin.kyx.Launcher1");
} // namespace

// Calls that reach the launcher before its event loop runs, as a Show sent the
// moment the name appears does. The session bus is first used here, on the
// main thread, as in the launcher's start; no test may use it before.
class tst_EarlyCalls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answeredBeforeTheLoop();
};

void tst_EarlyCalls::answeredBeforeTheLoop()
{
    LauncherController controller;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerObject(kPath, &controller, QDBusConnection::ExportAdaptors));
    QVERIFY(bus.registerService(kService));

    // What else the start has queued by then runs in the event loop, not earlier.
    int queuedRuns = 0;
    QObject elsewhere;
    QMetaObject::invokeMethod(&elsewhere, [&] { ++queuedRuns; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ++queuedRuns; }, Qt::QueuedConnection);

    controller.receiveCalls();

    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    QVERIFY(client.isConnected());
    // Answered without an event loop: the start delivers the controller's calls only.
    const auto answered = [&](const QString &method) {
        const QDBusPendingCall pending
            = client.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, method));
        const QDeadlineTimer deadline(10000);
        while (!pending.isFinished() && !deadline.hasExpired()) {
            controller.answerEarlyCalls();
            QThread::msleep(2);
        }
        return pending.isFinished() && !pending.isError();
    };
    QVERIFY(answered(QStringLiteral("Show")));
    QVERIFY(controller.visible());
    QVERIFY(answered(QStringLiteral("Exit")));
    QCOMPARE(queuedRuns, 0);

    // The Exit answered early ends the event loop once it runs.
    QTimer::singleShot(10000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(queuedRuns, 2);

    client = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
}

QTEST_GUILESS_MAIN(tst_EarlyCalls)
#include "tst_earlycalls.moc"
