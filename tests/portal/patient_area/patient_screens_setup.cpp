// Quick tests of the patient's own pages against the fake backend.
#include "quick_backend_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_patient_screens, QuickBackendSetup)
