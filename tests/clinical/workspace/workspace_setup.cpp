// Quick tests of the clinical workspace against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_workspace_quick, QuickBackendSetup)
