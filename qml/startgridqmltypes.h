#pragma once

// What the scene's module org.tavrin.startgrid declares of the launcher's C++
// side. The classes themselves stay free of QML: these wrappers name them for
// the module, so the type registrations, qmllint and the ahead-of-time
// compiler all read one declaration.
#include <QJSEngine>
#include <QtQml/qqml.h>

#include "appitem.h"
#include "appsmodel.h"
#include "categorizedsortproxymodel.h"
#include "debughelper.h"
#include "desktopintegration.h"
#include "favoritedproxymodel.h"
#include "fullscreendrophelper.h"
#include "launchercontroller.h"
#include "multipageproxymodel.h"
#include "multipagesortfilterproxymodel.h"
#include "searchfilterproxymodel.h"

// The singletons are the process's own objects, made by start-up in its order
// and living until exit; an engine gets them, it does not own them. Without a
// create() a default-constructible class would be built anew by each engine.
template<typename T>
T *processSingleton()
{
    T *object = &T::instance();
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

// Start-up makes the singletons in this order, the apps model first, before
// any engine asks for one; the scene tests do the same.
inline void makeSceneSingletons()
{
    AppsModel::instance();
    FavoritedProxyModel::instance();
    SearchFilterProxyModel::instance();
    CategorizedSortProxyModel::instance();
    MultipageProxyModel::instance();
    DesktopIntegration::instance();
    LauncherController::instance();
    DebugHelper::instance();
}

// Each use in the scene makes a model of its own.
struct MultipageSortFilterProxyModelForeign
{
    Q_GADGET
    QML_FOREIGN(MultipageSortFilterProxyModel)
    QML_NAMED_ELEMENT(MultipageSortFilterProxyModel)
};

// Only the category enumeration reaches the scene; items come from the apps model.
namespace AppItemForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(AppItem)
QML_NAMED_ELEMENT(AppItem)
QML_UNCREATABLE("AppItem should only be created from C++ side")
} // namespace AppItemForeign

// The process's singleton Type under its own name.
#define STARTGRID_SCENE_SINGLETON(Type)                                                     \
    struct Type##Foreign                                                                    \
    {                                                                                       \
        Q_GADGET                                                                            \
        QML_FOREIGN(Type)                                                                   \
        QML_NAMED_ELEMENT(Type)                                                             \
        QML_SINGLETON                                                                       \
    public:                                                                                 \
        static Type *create(QQmlEngine *, QJSEngine *) { return processSingleton<Type>(); } \
    };

STARTGRID_SCENE_SINGLETON(AppsModel)
STARTGRID_SCENE_SINGLETON(FavoritedProxyModel)
STARTGRID_SCENE_SINGLETON(SearchFilterProxyModel)
STARTGRID_SCENE_SINGLETON(CategorizedSortProxyModel)
STARTGRID_SCENE_SINGLETON(MultipageProxyModel)
STARTGRID_SCENE_SINGLETON(DesktopIntegration)
STARTGRID_SCENE_SINGLETON(LauncherController)
STARTGRID_SCENE_SINGLETON(DebugHelper)

#undef STARTGRID_SCENE_SINGLETON

// The fullscreen frame's drop and page-flip rules, kept in C++ to be testable.
struct FullscreenDropHelperForeign
{
    Q_GADGET
    QML_FOREIGN(FullscreenDropHelper)
    QML_NAMED_ELEMENT(FullscreenDropHelper)
};
