/*
 * Readies a QML engine to resolve the scene's module and images, before the scene is loaded.
 */
#include "sceneengine.h"

#include <QQmlEngine>

#include "blurhashimageprovider.h"
#include "launcherappiconprovider.h"
#include "launcherfoldericonprovider.h"

void prepareSceneEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("app-icon"), new LauncherAppIconProvider);
    engine.addImageProvider(QStringLiteral("folder-icon"), new LauncherFolderIconProvider);
    engine.addImageProvider(QStringLiteral("blurhash"), new BlurhashImageProvider);
}
