/*
 * Runs the simulator as a child process and takes its first output as the sign to look for the
 * published link.
 */
#include "simprocess.h"

#include "testenv.h"

#include <QFileInfo>

#include <csignal>
#include <sys/types.h>

bool Sim::start(const QString &name, const QStringList &options)
{
    link = TestEnvironment::runtimeDir() + "/odv-sim/" + name;
    process.start(qEnvironmentVariable("ODV_SIM"), QStringList{"--name", name} + options);
    return process.waitForStarted() && process.waitForReadyRead(30000) &&
           QFileInfo(link).isSymLink();
}

void Sim::stop()
{
    // Without a process the id is 0, and kill() with 0 would signal the test's own process group.
    // The SIGCONT is needed because a stopped process does not act on the request to terminate
    // until it runs again.
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGCONT);
    process.terminate();
    process.waitForFinished(30000);
}
