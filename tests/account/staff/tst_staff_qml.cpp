// Qt Quick Tests of the staff dialogs against the fake backend, handed to QML
// as `AccountTestBackend`.
#include "account_quick_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_staff_qml, AccountQuickSetup)
