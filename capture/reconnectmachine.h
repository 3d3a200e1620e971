#pragma once

// When to reopen a lost port. After a loss the machine watches the port list
// for a port of the same name; each appearance earns one reopening, so a
// device that comes back but does not answer is not opened over and over.
// The synchronisation answer ends the reconnect; the link closing before it
// (the synchronisation failed) gives up. No widgets, no timers: the page
// feeds it and carries out what it returns.

#include <QString>
#include <QStringList>

class ReconnectMachine
{
public:
    enum class Phase {
        Off,      // nothing to do
        Watching, // the port is gone: waiting for it to come back
        Syncing,  // reopened: waiting for the synchronisation answer
    };
    enum class Step {
        Nothing,
        Reopen, // open the port again and synchronise
        Resume, // synchronised: switch back on what ran before the loss
        GiveUp, // the port came back but the sensor did not answer
    };

    void setEnabled(bool on);
    bool isEnabled() const { return enabled; }

    Phase phase() const { return current; }
    bool isActive() const { return current != Phase::Off; }
    QString port() const { return name; }

    // The link to `port` was lost. Returns true when the machine now watches
    // for it (reconnecting is on).
    bool lost(const QString &port);
    // The ports present now; called once a second while watching.
    Step ports(const QStringList &present);
    // The reopening did not open the port: wait for the next appearance.
    void reopenFailed();
    // The sensor answered the synchronisation.
    Step synced();
    // The link was closed while the machine was not watching for a loss.
    Step linkClosed();
    // The operator cancelled.
    void cancel();

private:
    bool enabled = true;
    Phase current = Phase::Off;
    QString name;
    bool armed = false; // this appearance has not been tried yet
};
