#pragma once

// The serial ports the settings page offers: the system's ports, then the
// links that simulated sensors publish in the runtime folder.

#include <QStringList>

namespace PortList
{

// "<runtime folder>/odv-sim"; a simulated sensor puts a link to its port here.
QString simulatorFolder();

// System port names in the system's order, then the simulator links (full
// paths, sorted), links whose target is gone left out.
QStringList availablePorts();

} // namespace PortList
