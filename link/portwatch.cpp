#include "portwatch.h"

#include "portlist.h"

#include <QDir>
#include <QFileInfo>

PortWatch::PortWatch(QObject *parent) : QObject(parent)
{
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this] { dirty = true; });
    watch();
}

void PortWatch::watch()
{
    // Serial adapters appear in /dev, pseudo-terminals in /dev/pts; the
    // simulator folder may not exist yet, so its parent is watched as well to
    // see it appear.
    const QString runtime = PortList::runtimeFolder();
    QStringList wanted{QStringLiteral("/dev"), QStringLiteral("/dev/pts"), runtime,
                       PortList::simulatorFolder()};
    if (!QFileInfo(runtime).isDir())
        wanted << QFileInfo(runtime).absolutePath();
    QStringList present;
    for (const QString &path : wanted)
        if (QFileInfo(path).isDir())
            present << path;
    const QStringList watched = watcher.directories();
    for (const QString &path : present)
        if (!watched.contains(path))
            watcher.addPath(path);
    for (const QString &path : watched)
        if (!present.contains(path))
            watcher.removePath(path);
}

bool PortWatch::changed()
{
    const bool wasWatching = watcher.directories().contains(QStringLiteral("/dev"));
    if (!dirty && wasWatching)
        return false;
    dirty = false;
    watch();
    // Without a watch on the devices a listing is due every time.
    return true;
}
