// Quick tests of the quick-actions panel against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_quick_actions_quick, QuickBackendSetup)
