/*
 * Runs the sign-in screen's Quick Tests on QuickSessionSetup's fake plugins and backend.
 */
#include "quick_test_main.h"

#include "quick_session_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_signin_quick, QuickSessionSetup)
