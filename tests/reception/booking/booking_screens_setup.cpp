// Quick tests of the booking pages against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_booking_screens, QuickBackendSetup)
