// Qt Quick Tests of the shell page (AppShell) against the fake backend,
// handed to QML as `backend`.
#include <QtQuickTest>

#include "quick_session_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_app_shell_qml, QuickSessionSetup)
