// Quick tests of the fullscreen frame. The setup does what start-up does for
// the scene (types, singletons, style, image providers) over the fixture
// applications in data/, on the test's private bus and configuration.
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml>
#include <QtQuickTest>

#include "blurhashimageprovider.h"
#include "categorizedsortproxymodel.h"
#include "launcherappiconprovider.h"
#include "launchercontroller.h"
#include "launcherfoldericonprovider.h"
#include "startgridqmltypes.h"

Q_IMPORT_QML_PLUGIN(org_tavrin_startgridPlugin)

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
        makeSceneSingletons();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(YTK_QML_BUILD_DIR));
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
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
