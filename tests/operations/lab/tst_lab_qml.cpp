// Qt Quick Tests of the lab pipeline screen and its two dialogs against the
// fake backend, handed to QML as `backend`.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_lab_qml, QuickBackendSetup)
