/*
 * Holds the function that yields the application's router and gives QML that instance, so
 * setInstance has to run before QML first asks for it.
 */
#include "navigation.h"

#include <QJSEngine>
#include <QtGlobal>

namespace {
Navigation::Instance installed = nullptr;
}

void Navigation::setInstance(Instance instance)
{
    installed = instance;
}

Navigation *Navigation::create(QQmlEngine *, QJSEngine *)
{
    if (!installed) {
        qWarning("Navigation: no router installed");
        return nullptr;
    }
    Navigation *navigation = &installed();
    QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
    return navigation;
}
