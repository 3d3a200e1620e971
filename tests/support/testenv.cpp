/*
 * Makes a temporary folder, points the environment variables at its home and runtime parts, and
 * deletes it all at the end. The static getters read the variables back, so they give the test's
 * folders only once an environment has been constructed.
 */
#include "testenv.h"

#include <QDir>

#include <cstdlib>
#ifdef Q_OS_WIN
#include <QTemporaryDir>
#else
#include <unistd.h>
#endif

TestEnvironment::TestEnvironment()
{
#ifdef Q_OS_WIN
    QTemporaryDir made(QDir::tempPath() + "/odv-test-XXXXXX");
    // Otherwise the folder would vanish with `made` at the end of this constructor.
    made.setAutoRemove(false);
    if (!made.isValid())
        qFatal("cannot make a temporary folder");
    root = made.path();
#else
    // mkdtemp() replaces the X's in place, so this array holds the real path afterwards.
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/odv-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        qFatal("cannot make a temporary folder");
    root = QString::fromLocal8Bit(pattern);
#endif
    QDir().mkpath(root + "/home");
    QDir().mkpath(root + "/runtime");
    // A runtime folder has to be open to its owner alone; Qt checks this.
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", (root + "/home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit());
    // A platform already chosen is kept, so a test can be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

TestEnvironment::~TestEnvironment()
{
    QDir(root).removeRecursively();
}

QString TestEnvironment::home()
{
    return qEnvironmentVariable("HOME");
}

QString TestEnvironment::runtimeDir()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}
