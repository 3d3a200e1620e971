#include "fieldsettings.h"

#include "safewrite.h"
#include "senserdata.h"
#include "texts.h"

#include <QDir>
#include <QFile>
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
bool keptOut = false; // a change was not written: the file would have grown too large
bool warnedKeptOut = false;

enum class Written { Yes, TooLarge, Failed };

// Writes `on` to the settings file unless the file would then be larger than
// MaxFileBytes: QSettings writes a copy first, which replaces the file only
// when it is small enough.
Written writeReconnect(bool on)
{
    const QString path = FieldSettings::filePath();
    const QString trial = path + QStringLiteral(".new");
    QFile::remove(trial);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path) && !QFile::copy(path, trial))
        return Written::Failed;
    bool ok;
    {
        QSettings settings(trial, QSettings::IniFormat);
        settings.setValue(QLatin1String(ReconnectKey), on);
        settings.sync();
        ok = settings.status() != QSettings::AccessError;
    }
    QFile written(trial);
    const bool tooLarge = written.size() > FieldSettings::MaxFileBytes;
    QByteArray content;
    if (ok && !tooLarge && written.open(QIODevice::ReadOnly))
        content = written.readAll();
    written.close();
    QFile::remove(trial);
    if (tooLarge)
        return Written::TooLarge;
    QString reason;
    return !content.isEmpty() && SafeWrite::replaceWhole(path, content, &reason) ? Written::Yes
                                                                                 : Written::Failed;
}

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
    const QString path = QDir::toNativeSeparators(filePath());
    if (!refused()) {
        if (!keptOut || warnedKeptOut)
            return QString();
        warnedKeptOut = true;
        return Texts::pick("设置文件 %1 写入后会大于 %2 KiB，因此保持原样；"
                           "更改只在本次运行中有效",
                           "The settings file %1 would grow larger than %2 KiB and is left as "
                           "it is; changes hold for this run only")
            .arg(path)
            .arg(MaxFileBytes / 1024);
    }
    if (warned)
        return QString();
    warned = true;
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

bool FieldSettings::setReconnect(bool on)
{
    const Written written = refused() ? Written::Failed : writeReconnect(on);
    if (written != Written::Yes) {
        heldReconnect = on;
        keptOut = keptOut || written == Written::TooLarge;
        return false;
    }
    heldReconnect.reset();
    return true;
}
