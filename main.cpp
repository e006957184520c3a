#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>
#include <QtQml>

#include <chrono>
#include <malloc.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <yguiapplicationhelper.h>
#include <ylogmanager.h>

#include "appinfomonitor.h"
#include "launchercontroller.h"
#include "sceneengine.h"
#include "startgridqmltypes.h"

Q_IMPORT_QML_PLUGIN(org_tavrin_startgridPlugin)

using Ytk::Core::YLogManager;
using Ytk::Gui::YGuiApplicationHelper;

namespace {
const QString kStyleName = QStringLiteral("Vireque");
// How long the end of the process may wait for worker threads, and then for
// the rest of the teardown, which joins the scene's image threads.
constexpr int kWorkerGraceMs = 300;
constexpr int kTeardownBudgetMs = 600;
// How long the launcher stays hidden before the heap's free pages go back.
constexpr int kHeapTrimDelayMs = 1000;

// The toolkit's modules from the build tree while developing, else the installed ones.
QString toolkitQmlDir()
{
    const QString buildDir = QStringLiteral(YTK_QML_BUILD_DIR);
    if (QFileInfo(buildDir).isDir())
        return buildDir;
    return QStringLiteral(YTK_QML_INSTALL_DIR);
}

// The directory of a module (given as its path under an import path) in the
// first import path that has it, as the engine looks modules up; empty if none.
QString moduleDir(const QStringList &importPaths, const QString &module)
{
    for (const QString &root : importPaths) {
        const QString dir = root + QLatin1Char('/') + module;
        if (QFileInfo::exists(dir + QStringLiteral("/qmldir")))
            return dir;
    }
    return QString();
}

// The modules the scene imports, its own and through the toolkit, as their
// directories under an import path. One missing here only loads later.
const char *const kSceneModules[] = {
    "QtQuick",
    "QtQuick/Window",
    "QtQml/Models",
    "QtQml/WorkerScript",
    "QtQuick/Templates",
    "QtQuick/Controls",
    "QtQuick/Controls/impl",
    "QtQuick/Controls/Basic",
    "QtQuick/Layouts",
    "org/tavrin/ytk/style",
    "org/tavrin/ytk",
    "org/tavrin/ytk/private",
    "Vireque",
};

// Loads the plugin libraries of those modules, each from the first import
// path that has the module, as the engine looks them up: the QML loader then
// finds them loaded and linked instead of linking them with the main thread
// waiting on it.
void readAheadScenePlugins(const QStringList &importPaths)
{
    for (const char *module : kSceneModules) {
        const QString dir = moduleDir(importPaths, QLatin1String(module));
        QFile qmldir(dir + QStringLiteral("/qmldir"));
        if (dir.isEmpty() || !qmldir.open(QIODevice::ReadOnly))
            continue;
        while (!qmldir.atEnd()) {
            const QList<QByteArray> words = qmldir.readLine().simplified().split(' ');
            const int at = words.indexOf("plugin");
            if (at >= 0 && at + 1 < words.size()) {
                QLibrary library(dir + QStringLiteral("/lib") + QString::fromUtf8(words.at(at + 1)));
                library.load();
            }
        }
    }
}

bool styleAvailable(const QQmlEngine &engine)
{
    return !moduleDir(engine.importPathList(), kStyleName).isEmpty();
}

// Leaves without joining threads; everything the user keeps is written already.
[[noreturn]] void exitNow(int status)
{
    YLogManager::flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
} // namespace

int main(int argc, char *argv[])
{
    // Read by the toolkit while it initialises, so it must be set before the
    // application object exists.
    qputenv("Y_POPUP_MODE", "embed");

    // Dialogs open and close while the launcher is hidden: only Exit or a
    // signal ends it.
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setQuitLockEnabled(false);

    // Logging first, so that everything from here on reaches the console, the
    // log file and the journal.
    YLogManager::registerConsoleAppender();
    YLogManager::registerFileAppender();
    YLogManager::registerJournalAppender();

    // Before anything opens settings: the names fix the configuration
    // directory of every ini file.
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    QCoreApplication::setApplicationName(QStringLiteral("kyx-startgrid"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STARTGRID_VERSION_TEXT "-technical-preview"));

    // Before the controller, whose command-line texts are translated.
    YGuiApplicationHelper::loadTranslator({ QLocale::system() });

    // A later process hands its arguments to us through the toolkit.
    const bool isSingleInstance = YGuiApplicationHelper::instance()->setSingleInstance(
        QStringLiteral("kyx-startgrid"), YGuiApplicationHelper::UserScope);

    // Creates the bus adaptor and reads settings.ini; the command line below
    // uses its options.
    LauncherController &controller = LauncherController::instance();

    // Help, version and parse errors end the process here, in either instance.
    QCommandLineParser parser;
    parser.addOption(controller.optShow);
    parser.addOption(controller.optToggle);
    parser.addVersionOption();
    parser.addHelpOption();
    parser.process(app);

    // A later process has handed its arguments over and has nothing left to do.
    if (!isSingleInstance) {
        qDebug() << "Another instance already exists";
        return 0;
    }
    // Only the instance that stays: a later process ends on a signal at once.
    YGuiApplicationHelper::instance()->setQuitOnSignals({ SIGTERM, SIGINT, SIGHUP });

    // The catalogue is read on a worker while the scene's types load below;
    // the apps model takes it when it is made.
    QFuture<AppInfoMonitor::Entries> catalogue = AppInfoMonitor::prefetchDesktopEntries();
    // The system's font configuration takes a while to read, and the first
    // frame's texts all wait for it: the catalogue's worker reads it next,
    // while the scene's types load, and the fonts' data stays in that
    // thread's heap. The font database serialises its users itself.
    const auto readFonts = [] { QFontDatabase::families(); };
    if (catalogue.isFinished())
        (void)QtConcurrent::run(readFonts);
    else
        catalogue.then(QtFuture::Launch::Sync, [readFonts](const AppInfoMonitor::Entries &) { readFonts(); });

    // Meanwhile another worker loads the scene's QML plugins, while the bus
    // name is claimed and the engine made.
    (void)QtConcurrent::run(readAheadScenePlugins,
                            QStringList { toolkitQmlDir(), QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });

    // Without the name the launcher still works, only not over the bus.
    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!connection.registerService(LauncherController::serviceName)
        || !connection.registerObject(LauncherController::objectPath, &controller,
                                      QDBusConnection::ExportAdaptors)) {
        qWarning() << "register dbus service failed";
    }
    // Calls may come in while the catalogue is read; answered before the scene loads.
    controller.receiveCalls();

    // It starts hidden, so toggling means showing.
    if (parser.isSet(controller.optShow) || parser.isSet(controller.optToggle))
        controller.setVisible(true);

    // The toolkit's modules must be importable before the style is looked up.
    QQmlApplicationEngine engine;
    engine.addImportPath(toolkitQmlDir());

    // Without the toolkit's style the scene still loads, with Qt's default controls.
    if (styleAvailable(engine))
        QQuickStyle::setStyle(kStyleName);
    else
        qWarning() << "controls style not found, using the default:" << kStyleName;

    // The scene's module and image URLs.
    prepareSceneEngine(engine);

    // The scene's imports and types, loaded while the worker reads the
    // catalogue; nothing of the scene is made yet.
    const QUrl sceneUrl(QStringLiteral("qrc:/qt/qml/org/tavrin/startgrid/Main.qml"));
    std::unique_ptr<QQmlComponent> sceneTypes = std::make_unique<QQmlComponent>(&engine, sceneUrl);

    // The first frame's file is compiled on the loader thread while the
    // singletons and the main window are made: the frame's loader then finds
    // it ready instead of compiling it with the main thread waiting.
    const QString firstFrame = controller.currentFrame() == QLatin1String("WindowedFrame")
        ? QStringLiteral("WindowedFrame")
        : QStringLiteral("FullscreenFrame");
    std::unique_ptr<QQmlComponent> frameTypes = std::make_unique<QQmlComponent>(
        &engine, sceneUrl.resolved(QUrl(firstFrame + QStringLiteral(".qml"))), QQmlComponent::Asynchronous);

    // The scene's module declares its types itself; the singletons it hands
    // out are made here, in a fixed order.
    makeSceneSingletons();

    // The windowed list opens sorted by name until the user picks categories.
    CategorizedSortProxyModel::instance().setCategoryType(CategorizedSortProxyModel::Alphabetary);

    // A Show sent as soon as the name appeared is answered now, not after the
    // scene has loaded; the scene then starts shown.
    controller.answerEarlyCalls();

    // Last, so that every type and provider the scene binds to exists.
    engine.load(sceneUrl);
    sceneTypes.reset();
    frameTypes.reset();

    // A scene that failed to load leaves nothing to show; the engine has said why.
    if (engine.rootObjects().isEmpty())
        return -1;
    // Start-up's threads leave free pages among what their heaps keep: once
    // start-up is over, and each time the launcher has been hidden a while,
    // they go back to the system.
    QTimer heapTrim;
    heapTrim.setSingleShot(true);
    heapTrim.setInterval(kHeapTrimDelayMs);
    QObject::connect(&heapTrim, &QTimer::timeout, [] { malloc_trim(0); });
    QObject::connect(&controller, &LauncherController::visibleChanged, &heapTrim, [&heapTrim](bool visible) {
        if (visible)
            heapTrim.stop();
        else
            heapTrim.start();
    });
    if (!controller.visible())
        heapTrim.start();

    const int status = app.exec();

    // Bus name and lock go first, so a new launcher can start at once.
    if (!LauncherController::shutDown(kWorkerGraceMs)) {
        qWarning() << "worker threads still busy, exiting without them";
        exitNow(status);
    }
    // Nothing is written in teardown; logging may already be gone by then.
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTeardownBudgetMs));
        std::_Exit(status);
    }).detach();
    return status;
}
