// Qt Quick Tests of the till tab and its close dialog against the fake backend,
// handed to QML as `OpsBackend`.
#include "ops_quick_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_till_qml, OpsQuickSetup)
