#include "reconnectmachine.h"

void ReconnectMachine::setEnabled(bool on)
{
    enabled = on;
    if (!on)
        cancel();
}

bool ReconnectMachine::lost(const QString &port)
{
    if (!enabled || port.isEmpty()) {
        cancel();
        return false;
    }
    name = port;
    current = Phase::Watching;
    // The port may still be listed (the loss was not an unplug); that counts
    // as an appearance not tried yet.
    armed = true;
    return true;
}

ReconnectMachine::Step ReconnectMachine::ports(const QStringList &present)
{
    if (current != Phase::Watching)
        return Step::Nothing;
    if (!present.contains(name)) {
        armed = true;
        return Step::Nothing;
    }
    if (!armed)
        return Step::Nothing;
    armed = false;
    current = Phase::Syncing;
    return Step::Reopen;
}

void ReconnectMachine::reopenFailed()
{
    if (current == Phase::Syncing)
        current = Phase::Watching; // armed stays false until the port goes away
}

ReconnectMachine::Step ReconnectMachine::synced()
{
    if (current != Phase::Syncing)
        return Step::Nothing;
    current = Phase::Off;
    return Step::Resume;
}

ReconnectMachine::Step ReconnectMachine::linkClosed()
{
    if (current != Phase::Syncing)
        return Step::Nothing;
    current = Phase::Off;
    return Step::GiveUp;
}

void ReconnectMachine::cancel()
{
    current = Phase::Off;
    armed = false;
}
