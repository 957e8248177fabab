// Qt Quick Tests of the shared controls: the sheet's drag handle, the text
// field and the line height of a text.
#include "quick_test_main.h"

#include "home_test.h"

ORVANE_QUICK_TEST_MAIN(tst_ui_qml, HomeQuickSetup)
