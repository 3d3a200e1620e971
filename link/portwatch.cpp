#include "portwatch.h"

#include "portlist.h"

#include <QDir>
#include <QFileInfo>

QStringList PortWatch::snapshot()
{
    const QDir devices(QStringLiteral("/dev"));
    if (!devices.exists())
        return QStringList();
    // Serial adapters come and go as nodes of /dev (and of /dev/serial).
    const QDir::Filters all = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    QStringList names = devices.entryList(all, QDir::Name);
    names << QDir(QStringLiteral("/dev/serial/by-id")).entryList(all, QDir::Name);
    // A simulator link counts with whether its pseudo-terminal still exists.
    const QDir simulators(PortList::simulatorFolder());
    for (const QFileInfo &link : simulators.entryInfoList(all, QDir::Name))
        names << link.absoluteFilePath() + QLatin1Char(' ') +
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
