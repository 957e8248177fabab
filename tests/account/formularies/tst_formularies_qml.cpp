// Qt Quick Tests of the essential formularies screen against the fake backend,
// handed to QML as `AccountTestBackend`.
#include "account_quick_setup.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_formularies_qml, AccountQuickSetup)
