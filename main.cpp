#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>
#include <QtQml>

#include <yguiapplicationhelper.h>
#include <ylogmanager.h>

#include "appitem.h"
#include "appsmodel.h"
#include "blurhashimageprovider.h"
#include "categorizedsortproxymodel.h"
#include "debughelper.h"
#include "desktopintegration.h"
#include "favoritedproxymodel.h"
#include "fullscreendrophelper.h"
#include "launcherappiconprovider.h"
#include "launchercontroller.h"
#include "launcherfoldericonprovider.h"
#include "multipageproxymodel.h"
#include "multipagesortfilterproxymodel.h"
#include "searchfilterproxymodel.h"

using Ytk::Core::YLogManager;
using Ytk::Gui::YGuiApplicationHelper;

namespace {
const QString kServiceName = QStringLiteral("org.tavrin.kyx.Launcher1");
const QString kObjectPath = QStringLiteral("/org/tavrin/kyx/Launcher1");
const char kQmlUri[] = "org.tavrin.startgrid";
const QString kStyleName = QStringLiteral("Vireque");

// The toolkit's modules from the build tree while developing, else the installed ones.
QString toolkitQmlDir()
{
    const QString buildDir = QStringLiteral(YTK_QML_BUILD_DIR);
    if (QFileInfo(buildDir).isDir())
        return buildDir;
    return QStringLiteral(YTK_QML_INSTALL_DIR);
}

bool styleAvailable(const QQmlEngine &engine)
{
    const QStringList importPaths = engine.importPathList();
    for (const QString &path : importPaths) {
        if (QFileInfo::exists(path + QLatin1Char('/') + kStyleName + QStringLiteral("/qmldir")))
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char *argv[])
{
    // 1. Read by the toolkit while it initialises.
    qputenv("Y_POPUP_MODE", "embed");

    // 2.
    QGuiApplication app(argc, argv);
    // A resident process that is mostly hidden: closing the uninstall or
    // debug dialog, the only window then shown, must not end it.
    app.setQuitOnLastWindowClosed(false);

    // 3.
    YLogManager::registerConsoleAppender();
    YLogManager::registerFileAppender();
    YLogManager::registerJournalAppender();

    // 4. Also fixes the configuration directory of every ini file.
    QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
    QCoreApplication::setApplicationName(QStringLiteral("kyx-startgrid"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STARTGRID_VERSION_TEXT "-technical-preview"));

    // 5.
    YGuiApplicationHelper::loadTranslator({ QLocale::system() });

    // 6. A later process hands its arguments to us through the toolkit.
    const bool isSingleInstance
        = YGuiApplicationHelper::instance()->setSingleInstance(QStringLiteral("kyx-startgrid"),
                                                                YGuiApplicationHelper::UserScope);

    // 7. Creates the bus adaptor and reads settings.ini.
    LauncherController &controller = LauncherController::instance();

    // 8. Help, version and parse errors end the process here, in either instance.
    QCommandLineParser parser;
    parser.addOption(controller.optShow);
    parser.addOption(controller.optToggle);
    parser.addVersionOption();
    parser.addHelpOption();
    parser.process(app);

    // 9.
    if (!isSingleInstance) {
        qDebug() << "Another instance already exists";
        return 0;
    }

    // 10. Without the name the launcher still works, only not over the bus.
    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!connection.registerService(kServiceName)
        || !connection.registerObject(kObjectPath, &controller, QDBusConnection::ExportAdaptors)) {
        qWarning() << "register dbus service failed";
    }

    // 11. It starts hidden, so toggling means showing.
    if (parser.isSet(controller.optShow) || parser.isSet(controller.optToggle))
        controller.setVisible(true);

    // 12. Registrations in this order; the singleton accessors create the models.
    qmlRegisterType<MultipageSortFilterProxyModel>(kQmlUri, 1, 0, "MultipageSortFilterProxyModel");
    // A gadget: the scene gets its category enumeration, never an instance.
    qmlRegisterUncreatableMetaObject(AppItem::staticMetaObject, kQmlUri, 1, 0, "AppItem",
                                     QStringLiteral("AppItem should only be created from C++ side"));
    qmlRegisterSingletonInstance(kQmlUri, 1, 0, "AppsModel", &AppsModel::instance());
    qmlRegisterSingletonInstance(kQmlUri, 1, 0, "FavoritedProxyModel", &FavoritedProxyModel::instance());
    qmlRegisterSingletonInstance(kQmlUri, 1, 0, "SearchFilterProxyModel", &SearchFilterProxyModel::instance());
    qmlRegisterSingletonInstance(kQmlUri, 1, 0, "CategorizedSortProxyModel", &CategorizedSortProxyModel::instance());
    qmlRegisterSingletonInstance(kQmlUri, 1, 0, "MultipageProxyModel", &MultipageProxyModel::instance());
    qmlRegisterSingletonInstance(kQmlUri, 1, 0, "DesktopIntegration", &DesktopIntegration::instance());
    qmlRegisterSingletonInstance(kQmlUri, 1, 0, "LauncherController", &controller);
    qmlRegisterSingletonInstance(kQmlUri, 1, 0, "DebugHelper", &DebugHelper::instance());
    // The fullscreen frame's drop and page-flip rules, kept in C++ to be testable.
    qmlRegisterType<FullscreenDropHelper>(kQmlUri, 1, 0, "FullscreenDropHelper");

    // 13.
    CategorizedSortProxyModel::instance().setCategoryType(CategorizedSortProxyModel::Alphabetary);

    // 14.
    QQmlApplicationEngine engine;
    engine.addImportPath(toolkitQmlDir());

    // 15.
    if (styleAvailable(engine))
        QQuickStyle::setStyle(kStyleName);
    else
        qWarning() << "controls style not found, using the default:" << kStyleName;

    // 16. The engine takes ownership.
    engine.addImageProvider(QStringLiteral("app-icon"), new LauncherAppIconProvider);
    engine.addImageProvider(QStringLiteral("folder-icon"), new LauncherFolderIconProvider);
    engine.addImageProvider(QStringLiteral("blurhash"), new BlurhashImageProvider);

    // 17.
    engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));

    // 18.
    if (engine.rootObjects().isEmpty())
        return -1;
    return app.exec();
}
