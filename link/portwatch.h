#pragma once

// Tells the settings page when the set of serial ports can have changed, so
// that the idle page lists the ports again only then. Listing the system's
// ports costs thousands of system calls; reading the names in the device
// folder and in the simulator folder costs a handful, so those names are
// compared first. Where there is no device folder, every question says yes.

#include <QString>
#include <QStringList>

class PortWatch
{
public:
    // Whether a listing is due: the first time, and whenever the names of
    // the devices or of the simulator links (or whether their targets exist)
    // changed since the last question.
    bool changed();
    void markChanged() { known = false; }

    // The names compared; empty where the system has no device folder.
    static QStringList snapshot();

private:
    bool known = false;
    QStringList last;
};
