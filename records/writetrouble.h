#pragma once

// Tells when the operator must hear about write failures of the recording:
// once when writing starts failing, once when everything written works again,
// and not at every failed attempt in between.

#include <QSet>

class WriteTrouble
{
public:
    enum class Target { Record, Log, Journal };
    enum class Change { None, Began, Ended };

    // Notes the result of one attempt to write to `target`.
    Change note(Target target, bool ok);
    bool failing() const { return !failingTargets.isEmpty(); }

private:
    QSet<int> failingTargets;
};
