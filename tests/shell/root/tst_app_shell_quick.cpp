/*
 * Runs the app shell's Qt Quick tests, with QuickSessionSetup as their setup object.
 */
#include <QtQuickTest>

#include "quick_session_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_app_shell_quick, QuickSessionSetup)
