// Quick tests of the advanced suite and the stability dialog against the fake
// backend. The suite's launchers are a fake of their own type (module `fakes`).
#include "clinical/launchers/clinical_launchers.h"
#include "made_by_qml.h"
#include "quick_backend_setup.h"

class ClinicalLaunchersBase : public MadeByQml<ClinicalLaunchers>
{
    Q_OBJECT using MadeByQml::MadeByQml;
};

class SuiteScreenSetup : public QuickBackendSetup
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QuickBackendSetup::applicationAvailable();
        qmlRegisterType<ClinicalLaunchersBase>("fakes", 1, 0, "ClinicalLaunchersBase");
    }
};

ORVANE_QUICK_TEST_MAIN(tst_suite_screen, SuiteScreenSetup)

#include "suite_screen_setup.moc"
