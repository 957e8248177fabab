// Quick tests of the chair-side dialogs against the fake backend.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_chairside_quick, QuickBackendSetup)
