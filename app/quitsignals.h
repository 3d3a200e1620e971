#pragma once

// The requests to end the program that come from outside its window: on
// POSIX systems the signals SIGTERM, SIGINT and SIGHUP (a kill, Ctrl-C in the
// terminal that started it, the terminal or the session going away). They
// arrive as `received` from the event loop, where ending the program as
// closing its window does is safe; the handler itself only writes the
// signal's number to a pipe.
//
// Elsewhere nothing is caught yet: a Windows console's close and Ctrl-C
// events would be turned into `received` here in the same way.

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject
{
    Q_OBJECT

public:
    // Catches the signals while it lives; only one may live at a time.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // Whether the signals are caught on this system.
    static bool supported();

signals:
    // `signal`: the signal's number (SIGTERM, SIGINT, SIGHUP).
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier *notifier = nullptr;
};
