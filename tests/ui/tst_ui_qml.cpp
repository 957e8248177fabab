// Qt Quick Tests of the shared controls: the sheet's drag handle, the text
// field and the line height of a text.
#include <QtQuickTest>

#include "home_test.h"

QUICK_TEST_MAIN_WITH_SETUP(tst_ui_qml, HomeQuickSetup)
