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

// Runs `test` as QTest::qExec does. A long test is run by ctest in parts, each a process of
// its own with LEDRA_TEST_SHARD="k/n" (k from 1): run without arguments, part k runs every
// n-th test function from the k-th. A test whose class names Q_CLASSINFO("ShardBy", "rows")
// keeps all its functions, and its data functions keep their rows for which rowInShard() holds.
int exec(QObject *test, int argc, char **argv);

// Whether the row of the given index (from 0) belongs to this process's part; every row
// does when the test is not run in parts.
bool rowInShard(int index);

}  // namespace QtTestPrograms

#define LEDRA_QTEST_MAIN(TestObject)                                                                 \
    namespace {                                                                                      \
    int run##TestObject(int argc, char *argv[])                                                      \
    {                                                                                                \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                           \
        QTEST_MAIN_SETUP()                                                                           \
        TestObject tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QtTestPrograms::exec(&tc, argc, argv);                                                \
    }                                                                                                \
    [[maybe_unused]] const bool added##TestObject = QtTestPrograms::add(__FILE__, &run##TestObject); \
    }
