// The baselines of the frame and memory benchmark: a Qt Quick program that
// takes a bus name and answers Show, built up step by step by its options so
// that each step's cost can be read off against the one below it.
//   --no-qml     no QML engine at all
//   --engine     a QML engine with an empty object, no window
//   (default)    an empty 680x500 window
//   --controls   the launcher's controls style: a button and a label
//   --basic-controls  the same button and label in Qt's own Basic style
//   --text       English and Chinese text
//   --list       a ListView of every application the desktop-entry database
//                shows, name and theme icon per row
//   --show       the window visible at once
#include <gio/gio.h>

#include <QDBusConnection>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QStringListModel>

namespace {

class ThemeIconProvider : public QQuickImageProvider
{
public:
    ThemeIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requested) override
    {
        const int side = requested.width() > 0 ? requested.width() : 32;
        QIcon icon = QIcon::fromTheme(id);
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
        const QPixmap pixmap = icon.pixmap(side, side);
        if (size)
            *size = pixmap.size();
        return pixmap;
    }
};

// Each row "name\nicon", as a model of two roles would give them.
QStringList catalogue()
{
    QStringList rows;
    GList *all = g_app_info_get_all();
    for (GList *l = all; l; l = l->next) {
        auto *info = static_cast<GAppInfo *>(l->data);
        if (!g_app_info_should_show(info))
            continue;
        QString icon;
        if (GIcon *gicon = g_app_info_get_icon(info)) {
            gchar *s = g_icon_to_string(gicon);
            icon = QString::fromUtf8(s);
            g_free(s);
        }
        rows << QString::fromUtf8(g_app_info_get_display_name(info)) + QLatin1Char('\n') + icon;
    }
    g_list_free_full(all, g_object_unref);
    return rows;
}

class Shower : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tavrin.bench.FramesBaseline")
public:
    QQmlApplicationEngine *engine = nullptr;
public Q_SLOTS:
    void Show()
    {
        if (engine && !engine->rootObjects().isEmpty()) {
            if (auto *w = qobject_cast<QQuickWindow *>(engine->rootObjects().first()))
                w->setVisible(true);
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto has = [&](const char *o) { return args.contains(QLatin1String(o)); };

    Shower shower;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject(QStringLiteral("/"), &shower, QDBusConnection::ExportAllSlots);
    bus.registerService(QStringLiteral("org.tavrin.bench.FramesBaseline"));
    if (has("--no-qml"))
        return app.exec();

    QQmlApplicationEngine engine;
    shower.engine = &engine;
    if (has("--engine")) {
        engine.loadData("import QtQml\nQtObject {}\n");
        return engine.rootObjects().isEmpty() ? -1 : app.exec();
    }

    QStringListModel rows;
    QByteArray imports = "import QtQuick\nimport QtQuick.Window\n";
    QByteArray body;
    if (has("--controls") || has("--basic-controls")) {
        engine.addImportPath(QStringLiteral(YTK_QML_BUILD_DIR));
        QQuickStyle::setStyle(has("--controls") ? QStringLiteral("Vireque") : QStringLiteral("Basic"));
        imports += "import QtQuick.Controls\n";
        body += "Column { Button { text: \"Button\" } Label { text: \"Label\" } }\n";
    }
    if (has("--text"))
        body += "Text { y: 80; text: \"Visual Studio Code 音乐播放器 网易云音乐 计算器 终端\" }\n";
    if (has("--list")) {
        // What the launcher's icon lookup does on a system without a platform theme.
        QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                             QStringLiteral("icons"), QStandardPaths::LocateDirectory));
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        engine.addImageProvider(QStringLiteral("theme"), new ThemeIconProvider);
        rows.setStringList(catalogue());
        engine.rootContext()->setContextProperty(QStringLiteral("rows"), &rows);
        body += "ListView { anchors.fill: parent; model: rows\n"
                "  delegate: Row { required property string display; height: 40; spacing: 8\n"
                "    Image { width: 32; height: 32; sourceSize: Qt.size(32, 32)\n"
                "            source: \"image://theme/\" + display.split(\"\\n\")[1] }\n"
                "    Text { text: display.split(\"\\n\")[0]; anchors.verticalCenter: parent.verticalCenter } } }\n";
    }
    engine.loadData(imports + "Window { width: 680; height: 500; visible: " + (has("--show") ? "true" : "false")
                    + "\n" + body + "}\n");
    if (engine.rootObjects().isEmpty())
        return -1;
    return app.exec();
}

#include "baseline.moc"
