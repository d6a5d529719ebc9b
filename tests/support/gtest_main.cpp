// Test entry for the GoogleTest suites: a GUI application object (images need one), and a
// guard that keeps every test away from the user's real data folder.
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("LEDRA_HOME")) {
        if (!home.isValid()) {
            std::fprintf(stderr, "No temporary folder for LEDRA_HOME; refusing to run.\n");
            return 2;
        }
        qputenv("LEDRA_HOME", home.path().toUtf8());
    }
    qputenv("LEDRA_RUNNING_IN_TEST", "1");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
