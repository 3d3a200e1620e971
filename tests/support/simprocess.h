#pragma once

// An odv-sim process (the simulator built beside the tests, $ODV_SIM) that
// publishes its port under a name in the test's runtime folder.

#include <QProcess>
#include <QString>
#include <QStringList>

struct Sim {
    QProcess process;
    QString link; // the published link to its pseudo-terminal

    // Starts it with `options` and waits until its link is there.
    bool start(const QString &name, const QStringList &options);
    // Ends it (also when it was stopped with SIGSTOP) and waits for it.
    void stop();
    ~Sim() { stop(); }
};
