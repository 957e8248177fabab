// Quick tests of the chair-side dialogs against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_chairside_quick, QuickBackendSetup)
