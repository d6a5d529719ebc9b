#pragma once

#include <QtTest/qtest.h>

// The screen tests of a folder share one program. Each test file ends with
// LEDRA_QTEST_MAIN(TestObject) instead of QTEST_MAIN: it registers the test object under the
// file's name, and the program runs the one named by its first argument with the rest of the
// arguments, in an application object of its own, as QTEST_MAIN would:
//   pages_tasks_screen_tests task_edit_sheet_test -v2
namespace QtTestPrograms {

using Runner = int (*)(int argc, char **argv);

// Registers the test of the source file `sourceFile` (its name without folder and extension).
bool add(const char *sourceFile, Runner run);

}  // namespace QtTestPrograms

#define LEDRA_QTEST_MAIN(TestObject)                                                                 \
    namespace {                                                                                      \
    int run##TestObject(int argc, char *argv[])                                                      \
    {                                                                                                \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                           \
        QTEST_MAIN_SETUP()                                                                           \
        TestObject tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                        \
    }                                                                                                \
    [[maybe_unused]] const bool added##TestObject = QtTestPrograms::add(__FILE__, &run##TestObject); \
    }
