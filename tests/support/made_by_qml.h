// A type the root scope makes (a launcher, a router) that QML can make too,
// for a fake written in QML: the fake derives from it, so a screen that takes
// the real type takes the fake, and the fake's own functions stand in for
// the real calls. Each use is a class with Q_OBJECT of its own, registered by
// the test:
//
//   class ClinicalLaunchersBase : public MadeByQml<ClinicalLaunchers> { Q_OBJECT using MadeByQml::MadeByQml; };
//   qmlRegisterType<ClinicalLaunchersBase>("fakes", 1, 0, "ClinicalLaunchersBase");
#pragma once

#include <QObject>

#include "core/app_scope.h"

template <typename Real>
class MadeByQml : public Real
{
public:
    explicit MadeByQml(QObject *parent = nullptr) : Real(AppScope::instance()) { this->setParent(parent); }
};
