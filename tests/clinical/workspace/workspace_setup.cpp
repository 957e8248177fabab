// Quick tests of the clinical workspace against the fake backend.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_workspace_quick, QuickBackendSetup)
