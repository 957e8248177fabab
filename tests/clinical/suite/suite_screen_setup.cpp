// Quick tests of the advanced suite and the stability dialog against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_suite_screen, QuickBackendSetup)
