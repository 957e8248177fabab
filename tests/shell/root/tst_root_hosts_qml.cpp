// Qt Quick Tests of the root window's overlay and snack-bar hosts.
#include "quick_test_main.h"

#include "home_test.h"

ORVANE_QUICK_TEST_MAIN(tst_root_hosts_qml, HomeQuickSetup)
