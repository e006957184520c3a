/*
 * Registers a session bus name, loads a small inline QML window and stays in the event loop.
 */
#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

// Takes a bus name at start; with --show its window is visible at once.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Registered before the QML engine exists, so the time to the name excludes loading the
    // window.
    QDBusConnection::sessionBus().registerService(QStringLiteral("org.tavrin.bench.StartupBaseline"));
    const bool show = app.arguments().contains(QStringLiteral("--show"));
    QQmlApplicationEngine engine;
    engine.loadData(QByteArray("import QtQuick\nimport QtQuick.Window\n"
                               "Window { width: 680; height: 500; visible: ") + (show ? "true" : "false")
                    + " }\n");
    // A QML load failure shows up as an empty root list.
    if (engine.rootObjects().isEmpty())
        return -1;
    return app.exec();
}
