// Quick tests of the dental chart against the fake backend.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_dental_chart, QuickBackendSetup)
