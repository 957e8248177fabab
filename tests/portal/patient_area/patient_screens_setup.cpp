// Quick tests of the patient's own pages against the fake backend.
#include "quick_backend_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_patient_screens, QuickBackendSetup)
