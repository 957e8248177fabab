/*
 * Runs the Qt Quick test cases under the name router_view.
 */
#include <QtQuickTest>

QUICK_TEST_MAIN(router_view)
