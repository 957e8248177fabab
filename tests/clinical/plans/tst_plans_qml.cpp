// Qt Quick Tests of the treatment plans screen against the fake backend,
// handed to QML as `backend`.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_plans_qml, QuickBackendSetup)
