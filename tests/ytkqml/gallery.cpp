// Renders a QML file with the toolkit's modules and the Vireque style into a
// PNG, in the light or the dark palette:
//   ytkqml-gallery <file.qml> <out.png> [light|dark]
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        qWarning("usage: ytkqml-gallery <file.qml> <out.png> [light|dark]");
        return 2;
    }
    QQuickStyle::setStyle(QStringLiteral("Vireque"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(YTK_QML_BUILD_DIR));
    engine.rootContext()->setContextProperty(QStringLiteral("galleryDark"),
                                             args.value(3) == QLatin1String("dark"));
    engine.load(QUrl::fromLocalFile(QDir::current().absoluteFilePath(args.at(1))));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    const QString out = args.at(2);
    QTimer::singleShot(1500, &app, [&] {
        const QImage img = window->grabWindow();
        const bool ok = img.save(out);
        qInfo("%s %dx%d", qPrintable(out), img.width(), img.height());
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
