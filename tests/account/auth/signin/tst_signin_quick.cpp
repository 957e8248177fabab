#include <QtQuickTest>

#include "quick_session_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_signin_quick, QuickSessionSetup)
