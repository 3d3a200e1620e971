#include "portlist.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString PortList::runtimeFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Qt's own fallback warns on every call when the variable is unset; the
    // folder is looked up once a second, so the fallback is made here, the
    // same one the simulator makes.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    static const QString user = [] {
        // The name of the user this process runs as: the owner of a file it makes.
        QTemporaryFile probe;
        if (probe.open())
            return QFileInfo(probe.fileName()).owner();
        return qEnvironmentVariable("USER");
    }();
    return QDir::tempPath() + QStringLiteral("/runtime-") + user;
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

QString PortList::simulatorFolder()
{
    return runtimeFolder() + QStringLiteral("/odv-sim");
}

QList<PortList::Entry> PortList::availablePorts()
{
    QList<Entry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.portName()});
    const QDir folder(simulatorFolder());
    const QFileInfoList links =
        folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        if (link.isSymLink() && QFileInfo::exists(link.symLinkTarget()))
            ports.append({link.fileName(), link.absoluteFilePath()});
    }
    return ports;
}
