// Quick tests of the front desk's row dialogs against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_row_dialogs_quick, QuickBackendSetup)
