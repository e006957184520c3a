// Quick tests of the windowed frame's scene files. The setup links the
// launcher's QML module as start-up does, puts the toolkit modules on the
// import path and picks the controls style before any engine exists.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml>
#include <QtQuickTest>

#include "blurhashimageprovider.h"
#include "categorizedsortproxymodel.h"
#include "launcherappiconprovider.h"
#include "launchercontroller.h"
#include "launcherfoldericonprovider.h"
#include "startgridqmltypes.h"

#include <yguiapplicationhelper.h>

Q_IMPORT_QML_PLUGIN(org_tavrin_startgridPlugin)

namespace {

// A few installed applications for the menu and caption cases.
void writeFixtureEntries()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications");
    QDir().mkpath(dir);
    const QString fixtures = QStringLiteral(QUICK_TEST_SOURCE_DIR "/applications");
    const QStringList names = QDir(fixtures).entryList({ QStringLiteral("*.desktop") });
    for (const QString &name : names)
        QFile::copy(fixtures + QLatin1Char('/') + name, dir + QLatin1Char('/') + name);
}
} // namespace

// One application object of the application manager, for the menu's scaling
// and autostart entries: "scaled.desktop" under the manager's name on the
// test's private bus. The test sets its values; the launcher reads and writes
// them over the bus.
class ScaledAppStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.desktopspec.ApplicationManager1.Application")
    Q_PROPERTY(double ScaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY changed)
    Q_PROPERTY(bool AutoStart READ autoStart WRITE setAutoStart NOTIFY changed)

public:
    static inline const QString path = QStringLiteral("/org/desktopspec/ApplicationManager1/scaled");

    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double value)
    {
        m_scaleFactor = value;
        announce(QStringLiteral("ScaleFactor"), value);
    }
    bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool value)
    {
        m_autoStart = value;
        announce(QStringLiteral("AutoStart"), value);
    }

Q_SIGNALS:
    void changed();

private:
    void announce(const QString &name, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QStringLiteral("org.desktopspec.ApplicationManager1.Application")
               << QVariantMap { { name, value } } << QStringList();
        QDBusConnection::sessionBus().send(signal);
        Q_EMIT changed();
    }

    double m_scaleFactor = 0.0;
    bool m_autoStart = false;
};

class Setup : public QObject
{
    Q_OBJECT

public:
    // A locale for the translation run, set before the application exists
    // (the runner pins LC_ALL to C).
    Setup()
    {
        const QByteArray locale = qgetenv("STARTGRID_TEST_LOCALE");
        if (!locale.isEmpty()) {
            qputenv("LC_ALL", locale);
            qputenv("LANG", locale);
            qputenv("LANGUAGE", locale.left(locale.indexOf('.')));
        }
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("tavrin"));
        QCoreApplication::setApplicationName(QStringLiteral("kyx-startgrid"));
        writeFixtureEntries();
        if (qEnvironmentVariableIsSet("STARTGRID_TEST_LOCALE")) {
            // where an installed launcher finds its catalogues
            const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + QStringLiteral("/kyx-startgrid/translations");
            QDir().mkpath(dir);
            QFile::copy(QStringLiteral(STARTGRID_BUILD_DIR "/translations/kyx-startgrid_zh_CN.qm"),
                        dir + QStringLiteral("/kyx-startgrid_zh_CN.qm"));
            if (!Ytk::Gui::YGuiApplicationHelper::loadTranslator({ QLocale::system() }))
                qWarning("no translation loaded");
        }
        QQuickStyle::setStyle(QStringLiteral("Vireque"));
        makeSceneSingletons();
        CategorizedSortProxyModel::instance().setCategoryType(CategorizedSortProxyModel::Alphabetary);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(YTK_QML_BUILD_DIR));
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("app-icon"), new LauncherAppIconProvider);
        engine->addImageProvider(QStringLiteral("folder-icon"), new LauncherFolderIconProvider);
        engine->addImageProvider(QStringLiteral("blurhash"), new BlurhashImageProvider);
        // what the module's singletons must be: the process's own objects
        const auto object = [](QObject &o) { return QVariant::fromValue(&o); };
        engine->rootContext()->setContextProperty(
            QStringLiteral("processObjects"),
            QVariantMap { { QStringLiteral("AppsModel"), object(AppsModel::instance()) },
                          { QStringLiteral("FavoritedProxyModel"), object(FavoritedProxyModel::instance()) },
                          { QStringLiteral("SearchFilterProxyModel"), object(SearchFilterProxyModel::instance()) },
                          { QStringLiteral("CategorizedSortProxyModel"), object(CategorizedSortProxyModel::instance()) },
                          { QStringLiteral("MultipageProxyModel"), object(MultipageProxyModel::instance()) },
                          { QStringLiteral("DesktopIntegration"), object(DesktopIntegration::instance()) },
                          { QStringLiteral("LauncherController"), object(LauncherController::instance()) },
                          { QStringLiteral("DebugHelper"), object(DebugHelper::instance()) } });
        engine->rootContext()->setContextProperty(QStringLiteral("fixtureDir"),
                                                  QStringLiteral(QUICK_TEST_SOURCE_DIR));
        // one engine per test file, one stand-in for them all
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.objectRegisteredAt(ScaledAppStandIn::path)
            && (!bus.registerObject(ScaledAppStandIn::path, &m_scaledApp, QDBusConnection::ExportAllProperties)
                || !bus.registerService(QStringLiteral("org.desktopspec.ApplicationManager1"))))
            qWarning("no application manager stand-in");
        engine->rootContext()->setContextProperty(QStringLiteral("scaledApp"), &m_scaledApp);
    }

private:
    ScaledAppStandIn m_scaledApp;
};

QUICK_TEST_MAIN_WITH_SETUP(windowed, Setup)

#include "main.moc"
