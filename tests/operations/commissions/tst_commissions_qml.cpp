// Qt Quick Tests of the commissions ledger screen and its dialogs against the
// fake backend, handed to QML as `backend`.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_commissions_qml, QuickBackendSetup)
