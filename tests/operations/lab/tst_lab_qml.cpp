// Qt Quick Tests of the lab pipeline screen and its two dialogs against the
// fake backend, handed to QML as `backend`.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_lab_qml, QuickBackendSetup)
