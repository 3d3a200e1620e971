#include "portwatch.h"

#include "portlist.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QStringList PortWatch::snapshot()
{
    // A folder's modification time changes whenever an entry is added or
    // removed, so serial adapters coming and going show in the times of /dev
    // and /dev/serial/by-id without reading them.
    const QFileInfo devices(QStringLiteral("/dev"));
    if (!devices.isDir())
        return QStringList();
    const auto stamp = [](const QFileInfo &folder) {
        return folder.exists() ? QString::number(folder.lastModified().toMSecsSinceEpoch())
                               : QStringLiteral("-");
    };
    QStringList names{stamp(devices), stamp(QFileInfo(QStringLiteral("/dev/serial/by-id")))};
    // A simulator link counts with whether its pseudo-terminal still exists.
    const QDir simulators(PortList::simulatorFolder());
    const QDir::Filters all = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo &link : simulators.entryInfoList(all, QDir::Name))
        names << link.fileName() + QLatin1Char(' ') +
                     (QFileInfo::exists(link.symLinkTarget()) ? QLatin1Char('+')
                                                              : QLatin1Char('-'));
    return names;
}

bool PortWatch::changed()
{
    QStringList now = snapshot();
    if (now.isEmpty())
        return true;
    if (known && now == last)
        return false;
    known = true;
    last.swap(now);
    return true;
}
