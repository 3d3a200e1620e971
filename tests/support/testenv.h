/*
 * Provides the main function of a test program and the private folders it runs in. ODV_TEST_MAIN
 * sets up the environment, the application and the resources in that order, then hands the test
 * object to QTest, whose result becomes the exit code.
 */
#pragma once

// Every test runs with HOME and XDG_RUNTIME_DIR pointing at a fresh temporary
// folder, headless, so nothing touches the user's real files.

#include "resourceinit.h"

#include <QApplication>
#include <QString>
#include <QtTest>

class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    static QString home();
    static QString runtimeDir();

private:
    // The temporary folder, deleted with all its content by the destructor.
    QString root;
};

// The environment has to come before QApplication, which reads the platform from the variables
// when it is constructed. Being made first it is also destroyed last, so the folder is still there
// while the test object and the application shut down.
#define ODV_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestEnvironment environment;                                                               \
        QApplication app(argc, argv);                                                              \
        initResources();                                                                           \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
