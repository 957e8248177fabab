// Quick tests of the quick-actions panel against the fake backend.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_quick_actions_quick, QuickBackendSetup)
