// Quick tests of the clinical cockpit and its sheets against the fake backend.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_cockpit_screen, QuickBackendSetup)
