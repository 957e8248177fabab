// Qt Quick Tests of the pricing catalog sheet against the fake backend, handed
// to QML as `OpsBackend`.
#include "ops_quick_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_catalog_qml, OpsQuickSetup)
