// The main of every Qt Quick Test: Qt's runner with the suite's set-up, and
// a run that fails when QML printed a ReferenceError or a TypeError. QML only
// prints these (a binding that names a missing id, or reads a property of
// null, goes on with undefined), so a screen broken that way would pass.
//
//   #include "quick_test_main.h"
//   ORVANE_QUICK_TEST_MAIN(tst_name, SetupClass)
#pragma once

#include <QObject>
#include <QtQuickTest>

namespace quick_test {
// Runs the tst_*.qml files of `sourceDir` as quick_test_main_with_setup does,
// calling the slots of `setup` as Qt calls them; Qt's exit code, or 1 when
// that is 0 and a QML script error was printed.
int run(int argc, char **argv, const char *name, const char *sourceDir, QObject *setup);
}  // namespace quick_test

#define ORVANE_QUICK_TEST_MAIN(name, SetupClass)                                                                       \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        SetupClass setup;                                                                                              \
        return quick_test::run(argc, argv, #name, QUICK_TEST_SOURCE_DIR, &setup);                                      \
    }
