#pragma once

// Tells the settings page when the set of serial ports can have changed, so
// that the idle page lists the ports again only then: it watches the device
// folders and the simulator folder. Where nothing can be watched, every
// question says yes.

#include <QFileSystemWatcher>
#include <QObject>

class PortWatch : public QObject
{
    Q_OBJECT

public:
    explicit PortWatch(QObject *parent = nullptr);

    // Whether a listing is due; the answer after a yes is no until something
    // changes again.
    bool changed();
    void markChanged() { dirty = true; }

private:
    void watch();

    QFileSystemWatcher watcher;
    bool dirty = true;
};
