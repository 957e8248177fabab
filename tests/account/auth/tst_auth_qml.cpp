// Qt Quick Tests of the registration and profile screens against the fake
// backend, handed to QML as `AccountTestBackend`.
#include "account_quick_setup.h"

ORVANE_QUICK_TEST_MAIN(tst_auth_qml, AccountQuickSetup)
