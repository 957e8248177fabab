// Quick tests of the front desk's row dialogs against the fake backend.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_row_dialogs_quick, QuickBackendSetup)
