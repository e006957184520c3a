#include "appmgr.h"
#include "standinpeer.h"

#include <ydbusextendedabstractinterface.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTest>

#include <memory>

static const QString AmService = QStringLiteral("org.desktopspec.ApplicationManager1");
static const QString AmRoot = QStringLiteral("/org/desktopspec/ApplicationManager1");
static const QString AmInterface = QStringLiteral("org.desktopspec.ApplicationManager1.Application");
static const QString ControlCenter = QStringLiteral("kyx-control-center.desktop");
static const QString ControlCenterPath = QStringLiteral("/org/desktopspec/ApplicationManager1/kyx_2dcontrol_2dcenter");
static const int Bound = Ytk::Core::YDBusExtendedAbstractInterface::BlockingCallTimeoutMs;

class TestAppMgr : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_peer = std::make_unique<StandInPeer>(AmService, AmRoot, AmInterface);
        QVERIFY(m_peer->start());
    }
    void cleanup() { m_peer.reset(); }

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
        m_peer->hold(QStringLiteral("Launch"));
        QVERIFY(AppMgr::launchApp(ControlCenter));
        // An object the manager does not publish still counts as sent.
        m_peer->releaseHeld();
        m_peer->setErrorReply(QStringLiteral("Launch"), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
        QVERIFY(AppMgr::launchApp(QStringLiteral("nowhere.desktop")));

        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Launch")), 2);
        const StandInPeer::Call launch = m_peer->calls(QStringLiteral("Launch")).first();
        QCOMPARE(launch.path, ControlCenterPath);
        QCOMPARE(launch.interface, AmInterface);
        QCOMPARE(launch.signature, QStringLiteral("sasa{sv}"));
        QCOMPARE(launch.args.value(0).toString(), QString());
        QCOMPARE(launch.args.value(1).toStringList(), QStringList());
        QVariantMap options{{QStringLiteral("stale"), 1}};
        qvariant_cast<QDBusArgument>(launch.args.value(2)) >> options;
        QCOMPARE(options, QVariantMap());
    }

    void desktopCalls_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<bool>("result");
        for (const char *method : {"SendToDesktop", "RemoveFromDesktop"}) {
            const QString m = QString::fromLatin1(method);
            QTest::newRow(qPrintable(m + QStringLiteral(" true"))) << m << "true" << true;
            QTest::newRow(qPrintable(m + QStringLiteral(" false"))) << m << "false" << false;
            QTest::newRow(qPrintable(m + QStringLiteral(" error"))) << m << "error" << false;
            QTest::newRow(qPrintable(m + QStringLiteral(" wrong type"))) << m << "string" << false;
            QTest::newRow(qPrintable(m + QStringLiteral(" never answers"))) << m << "silent" << false;
        }
    }
    void desktopCalls()
    {
        QFETCH(QString, method);
        QFETCH(QString, peer);
        QFETCH(bool, result);
        if (peer == QLatin1String("error"))
            m_peer->setErrorReply(method, QStringLiteral("org.example.Error.Failed"));
        else if (peer == QLatin1String("string"))
            m_peer->setReply(method, {QStringLiteral("true")});
        else if (peer == QLatin1String("silent"))
            m_peer->hold(method);
        else
            m_peer->setReply(method, {peer == QLatin1String("true")});

        QElapsedTimer timer;
        timer.start();
        const bool answer = method == QLatin1String("SendToDesktop") ? AppMgr::sendToDesktop(ControlCenter)
                                                                     : AppMgr::removeFromDesktop(ControlCenter);
        QCOMPARE(answer, result);
        QVERIFY(timer.elapsed() < Bound + 1000);
        const QList<StandInPeer::Call> calls = m_peer->calls(method);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].path, ControlCenterPath);
        QCOMPARE(calls[0].signature, QString());
        m_peer->releaseHeld();
    }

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
            value = AppMgr::isAutoStart(ControlCenter) ? QStringLiteral("true") : QStringLiteral("false");
        else if (property == QLatin1String("ScaleFactor"))
            value = QString::number(AppMgr::scaleFactor(ControlCenter));
        else
            value = AppMgr::isOnDesktop(ControlCenter) ? QStringLiteral("true") : QStringLiteral("false");
        QCOMPARE(value, read);
        const StandInPeer::Call get = m_peer->calls(QStringLiteral("Get")).value(0);
        QCOMPARE(get.path, ControlCenterPath);
        QCOMPARE(get.args, QVariantList({AmInterface, property}));
    }

    void propertyReadsOfAPeerThatNeverAnswersEndWithinTheBound()
    {
        m_peer->setRemoteProperty(QStringLiteral("AutoStart"), true);
        m_peer->setRemoteProperty(QStringLiteral("ScaleFactor"), 2.0);
        m_peer->hold(QStringLiteral("Get"));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(AppMgr::isAutoStart(ControlCenter), false);
        QCOMPARE(AppMgr::scaleFactor(ControlCenter), 0.0);
        QVERIFY(timer.elapsed() < 2 * Bound + 1000);
        m_peer->releaseHeld();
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
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Set")), 1);
        const StandInPeer::Call set = m_peer->calls(QStringLiteral("Set")).first();
        QCOMPARE(set.path, ControlCenterPath);
        QCOMPARE(set.signature, QStringLiteral("ssv"));
        QCOMPARE(set.args.value(0).toString(), AmInterface);
        QCOMPARE(set.args.value(1).toString(), property);
        const QVariant value = qvariant_cast<QDBusVariant>(set.args.value(2)).variant();
        QCOMPARE(value.metaType(), written.metaType());
        QCOMPARE(value, written);
    }

    void serviceAbsent()
    {
        m_peer.reset();
        const QByteArray message = "D-Bus interface not exist or failed to connect to \"" + ControlCenterPath.toUtf8() + '"';
        for (int i = 0; i < 6; ++i)
            QTest::ignoreMessage(QtDebugMsg, message.constData());
        QVERIFY(!AppMgr::launchApp(ControlCenter));
        QVERIFY(!AppMgr::sendToDesktop(ControlCenter));
        QVERIFY(!AppMgr::removeFromDesktop(ControlCenter));
        QVERIFY(!AppMgr::isAutoStart(ControlCenter));
        QCOMPARE(AppMgr::scaleFactor(ControlCenter), 0.0);
        AppMgr::setAutoStart(ControlCenter, true);
    }

    void managerThatDisappearsAndComesBack()
    {
        m_peer->setReply(QStringLiteral("SendToDesktop"), {true});
        QVERIFY(AppMgr::sendToDesktop(ControlCenter));
        m_peer->disappear();
        QVERIFY(!AppMgr::launchApp(ControlCenter));
        QVERIFY(!AppMgr::sendToDesktop(ControlCenter));
        QVERIFY(m_peer->comeBack());
        QVERIFY(AppMgr::launchApp(ControlCenter));
        QVERIFY(AppMgr::sendToDesktop(ControlCenter));
        QTRY_COMPARE(m_peer->callCount(QStringLiteral("Launch")), 1);
        QCOMPARE(m_peer->callCount(QStringLiteral("SendToDesktop")), 2);
    }

private:
    std::unique_ptr<StandInPeer> m_peer;
};

QTEST_GUILESS_MAIN(TestAppMgr)
#include "tst_appmgr.moc"
