// Quick tests of the fullscreen frame. The setup does what start-up does for
// the scene (types, singletons, style, image providers) over the fixture
// applications in data/, on the test's private bus and configuration.
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml>
#include <QtQuickTest>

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

// Lets a test set what the frame reads from the environment when it is created.
class Environment : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void set(const QString &name, const QString &value)
    {
        if (value.isEmpty())
            qunsetenv(name.toUtf8().constData());
        else
            qputenv(name.toUtf8().constData(), value.toUtf8());
    }
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        // read by GIO on its first scan, which the singletons below start
        qputenv("XDG_DATA_DIRS", QByteArray(FULLSCREEN_FIXTURE_DIR));
        QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
        QCoreApplication::setApplicationName(QStringLiteral("kyx-startgrid"));
        QQuickStyle::setStyle(QStringLiteral("Vireque"));

        const char *uri = "org.tavrin.startgrid";
        qmlRegisterType<MultipageSortFilterProxyModel>(uri, 1, 0, "MultipageSortFilterProxyModel");
        qmlRegisterSingletonInstance(uri, 1, 0, "AppsModel", &AppsModel::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "FavoritedProxyModel", &FavoritedProxyModel::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "SearchFilterProxyModel", &SearchFilterProxyModel::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "CategorizedSortProxyModel", &CategorizedSortProxyModel::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "MultipageProxyModel", &MultipageProxyModel::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "DesktopIntegration", &DesktopIntegration::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "LauncherController", &LauncherController::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "DebugHelper", &DebugHelper::instance());
        qmlRegisterType<FullscreenDropHelper>(uri, 1, 0, "FullscreenDropHelper");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(YTK_QML_BUILD_DIR));
        engine->addImageProvider(QStringLiteral("app-icon"), new LauncherAppIconProvider);
        engine->addImageProvider(QStringLiteral("folder-icon"), new LauncherFolderIconProvider);
        engine->addImageProvider(QStringLiteral("blurhash"), new BlurhashImageProvider);
        engine->rootContext()->setContextProperty(QStringLiteral("environment"), &m_environment);
    }

private:
    Environment m_environment;
};

QUICK_TEST_MAIN_WITH_SETUP(fullscreenframe, Setup)

#include "tst_fullscreenframe.moc"
