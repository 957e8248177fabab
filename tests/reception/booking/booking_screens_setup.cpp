// Quick tests of the booking pages against the fake backend.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_booking_screens, QuickBackendSetup)
