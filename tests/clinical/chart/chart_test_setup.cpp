// Quick tests of the dental chart against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_dental_chart, QuickBackendSetup)
