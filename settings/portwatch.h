#pragma once

// Tells the settings page when the set of serial ports can have changed, so
// that the idle page lists the ports again only then. Listing the system's
// ports costs thousands of system calls; the modification times of the
// device folders and the links of the simulator folder cost a handful, so
// those are compared first. Where there is no device folder, every question
// says yes.

#include <QString>
#include <QStringList>

class PortWatch
{
public:
    // Whether a listing is due: the first time, and whenever a device folder
    // was changed or the simulator links (or whether their targets exist)
    // differ since the last question.
    bool changed();
    void markChanged() { known = false; }

    // What is compared; empty where the system has no device folder.
    static QStringList snapshot();

private:
    bool known = false;
    QStringList last;
};
