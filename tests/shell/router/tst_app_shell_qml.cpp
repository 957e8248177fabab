// Qt Quick Tests of the shell page (AppShell) against the fake backend,
// handed to QML as `backend`.
#include "quick_test_main.h"

#include "quick_session_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_app_shell_qml, QuickSessionSetup)
