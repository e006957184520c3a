#pragma once

#include <QJSEngine>

// For the toolkit's singletons: the process's one object stays C++'s, so no
// QML engine that hands it out deletes it.
template<typename T>
T *cppOwned(T *object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
