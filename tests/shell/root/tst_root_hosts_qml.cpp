// Qt Quick Tests of the root window's overlay and snack-bar hosts.
#include <QtQuickTest>

#include "home_test.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_root_hosts_qml, HomeQuickSetup)
