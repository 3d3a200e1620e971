#include "fieldsettings.h"

#include "senserdata.h"
#include "texts.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace
{

const char ReconnectKey[] = "link/reconnect";

QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ondrel"),
                     QStringLiteral("wave-viewer"));
}

// This run's value while the file is refused.
std::optional<bool> heldReconnect;
bool warned = false;

} // namespace

QString FieldSettings::filePath()
{
    // Where QSettings keeps the user's INI file, found without opening it
    // (opening it reads all of it).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ondrel/wave-viewer.ini");
}

bool FieldSettings::refused()
{
    // Only the size is looked at: a huge file costs nothing.
    const QFileInfo info(filePath());
    return info.exists() && (!info.isFile() || info.size() > MaxFileBytes);
}

QString FieldSettings::takeRefusalWarning()
{
    if (warned || !refused())
        return QString();
    warned = true;
    const QString path = QDir::toNativeSeparators(filePath());
    return Texts::pick("设置文件 %1 大于 %2 KiB，不予读取；使用默认设置，"
                       "更改只在本次运行中有效",
                       "The settings file %1 is larger than %2 KiB and is not read; the "
                       "default settings hold, and changes hold for this run only")
        .arg(path)
        .arg(MaxFileBytes / 1024);
}

bool FieldSettings::reconnect()
{
    if (heldReconnect)
        return *heldReconnect;
    if (refused())
        return true;
    return store().value(QLatin1String(ReconnectKey), true).toBool();
}

void FieldSettings::setReconnect(bool on)
{
    if (refused()) {
        heldReconnect = on;
        return;
    }
    heldReconnect.reset();
    QSettings settings = store();
    settings.setValue(QLatin1String(ReconnectKey), on);
}
