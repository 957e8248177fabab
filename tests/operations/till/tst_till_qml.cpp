// Qt Quick Tests of the till tab and its close dialog against the fake backend,
// handed to QML as `OpsBackend`.
#include "ops_quick_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_till_qml, OpsQuickSetup)
