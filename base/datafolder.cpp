#include "datafolder.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace
{

#ifdef Q_OS_WIN
// A drive D: that holds files and lets the folder be made there: not a CD or
// DVD drive, not a letter with nothing behind it.
bool driveDWritable()
{
    switch (GetDriveTypeW(L"D:\\")) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_REMOTE:
    case DRIVE_RAMDISK:
        return QDir().mkpath(QStringLiteral("D:/wave_senser_data"));
    default:
        return false;
    }
}

const QString &chosenFolder()
{
    static const QString folder = windowsDataFolder(driveDWritable(), QDir::homePath());
    return folder;
}
#endif

} // namespace

QString windowsDataFolder(bool driveDWritable, const QString &profile)
{
    if (driveDWritable)
        return QStringLiteral("D:/wave_senser_data");
    return QString(profile).replace(QLatin1Char('\\'), QLatin1Char('/')) +
           QStringLiteral("/wave_senser_data");
}

QString dataFolder()
{
#ifdef Q_OS_WIN
    return chosenFolder();
#else
    return QDir::homePath() + QStringLiteral("/wave_senser_data");
#endif
}

bool dataFolderMovedFromD()
{
#ifdef Q_OS_WIN
    return !chosenFolder().startsWith(QStringLiteral("D:/"));
#else
    return false;
#endif
}
