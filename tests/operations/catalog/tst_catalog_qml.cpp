// Qt Quick Tests of the pricing catalog sheet against the fake backend, handed
// to QML as `OpsBackend`.
#include "ops_quick_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_catalog_qml, OpsQuickSetup)
