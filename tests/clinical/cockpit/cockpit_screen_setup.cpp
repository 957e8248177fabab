// Quick tests of the clinical cockpit and its sheets against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_cockpit_screen, QuickBackendSetup)
