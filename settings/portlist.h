#pragma once

// The serial ports the settings page offers: the system's ports, then the
// links that simulated sensors publish in the runtime folder.

#include <QList>
#include <QString>

namespace PortList
{

struct Entry {
    QString name; // as the list shows it
    QString path; // what opening opens

    bool operator==(const Entry &other) const { return name == other.name && path == other.path; }
};

// The runtime folder: $XDG_RUNTIME_DIR, or the folder a simulated sensor
// falls back to when it is unset.
QString runtimeFolder();

// "<runtime folder>/odv-sim"; a simulated sensor puts a link to its port here.
QString simulatorFolder();

// System ports in the system's order (shown and opened by their names), then
// the simulator links sorted by name (shown by their file names, opened by
// their full paths), links whose target is gone left out.
QList<Entry> availablePorts();

} // namespace PortList
