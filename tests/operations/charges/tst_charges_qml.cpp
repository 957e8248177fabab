// Qt Quick Tests of the ad-hoc charge and advance deposit dialogs against the
// fake backend, handed to QML as `OpsBackend`.
#include "ops_quick_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_charges_qml, OpsQuickSetup)
