// Quick tests of the toolkit's QML modules. The setup puts the modules on the
// import path, picks the Vireque style, installs a fixture icon theme and
// serves a notification daemon on the test's private session bus.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QIcon>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QVariantMap>
#include <QtQuickTest>

// Stands in for the desktop's notification daemon: a D-Bus call to Notify overwrites the stored
// fields, and QML reads them back through properties that share one change signal. Only the latest
// notification is kept, while the count tells how many have come.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(int count MEMBER m_count NOTIFY received)
    Q_PROPERTY(QString appName MEMBER m_appName NOTIFY received)
    Q_PROPERTY(QString icon MEMBER m_icon NOTIFY received)
    Q_PROPERTY(QString summary MEMBER m_summary NOTIFY received)
    Q_PROPERTY(QString body MEMBER m_body NOTIFY received)
    Q_PROPERTY(int timeout MEMBER m_timeout NOTIFY received)

public Q_SLOTS:
    // The second argument, the id to replace, is ignored: a replacing call counts as a new
    // notification and gets a new id.
    uint Notify(const QString &appName, uint, const QString &icon, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &, int timeout)
    {
        m_appName = appName;
        m_icon = icon;
        m_summary = summary;
        m_body = body;
        m_timeout = timeout;
        ++m_count;
        // Emitted after every field is stored, so bindings never see a mix of two notifications.
        Q_EMIT received();
        // The raised count doubles as the id: 1 for the first call, 2 for the next, and so not 0,
        // which the protocol rules out.
        return uint(m_count);
    }

Q_SIGNALS:
    void received();

private:
    int m_count = 0;
    QString m_appName;
    QString m_icon;
    QString m_summary;
    QString m_body;
    int m_timeout = 0;
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ytkqml-test"));
        QIcon::setThemeSearchPaths({ QStringLiteral(QT_TESTCASE_SOURCEDIR "/icons") });
        QIcon::setThemeName(QStringLiteral("ytktest"));
        QQuickStyle::setStyle(QStringLiteral("Vireque"));
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object goes first, so a client that sees the name finds it answering. A failure only
        // warns, and the tests still run.
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_server,
                                QDBusConnection::ExportAllSlots)
            || !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
            qWarning("cannot serve the notification fixture");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(YTK_QML_BUILD_DIR));
        // Every engine gets the same server, so count carries over between them.
        engine->rootContext()->setContextProperty(QStringLiteral("notifications"), &m_server);
        engine->rootContext()->setContextProperty(
            QStringLiteral("fixtureDir"), QStringLiteral(QT_TESTCASE_SOURCEDIR));
    }

private:
    NotificationServer m_server;
};

QUICK_TEST_MAIN_WITH_SETUP(ytkqml, Setup)

#include "tst_ytkqml.moc"
