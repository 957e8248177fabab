// Qt Quick Tests of the stores screen against the fake backend, handed to
// QML as `backend`.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_stores_qml, QuickBackendSetup)
