#include "datafolder.h"

#include <QDir>

QString dataFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("D:/wave_senser_data");
#else
    return QDir::homePath() + QStringLiteral("/wave_senser_data");
#endif
}
