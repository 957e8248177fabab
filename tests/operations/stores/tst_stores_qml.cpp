// Qt Quick Tests of the stores screen against the fake backend, handed to
// QML as `backend`.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_stores_qml, QuickBackendSetup)
