/*
 * Builds the list of ports by joining Qt's own enumeration with the symbolic links found in the
 * simulator folder; nothing is cached, so each call reads both again.
 */
#include "portlist.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStandardPaths>

QString PortList::simulatorFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/odv-sim";
}

QStringList PortList::availablePorts()
{
    QStringList ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports << info.portName();
    const QDir folder(simulatorFolder());
    // QDir::System matters here: a link to a pseudo-terminal is no regular file, so QDir::Files
    // alone would leave it out.
    const QFileInfoList links =
        folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        if (link.isSymLink() && QFileInfo::exists(link.symLinkTarget()))
            ports << link.absoluteFilePath();
    }
    return ports;
}
