/*
 * Keeps one on/off choice in an INI file of the user's; reading and writing each open the store
 * afresh.
 */
#include "fieldsettings.h"

#include <QSettings>

namespace
{

const char ReconnectKey[] = "link/reconnect";

QSettings store()
{
    // QSettings cannot be copied, so returning it by value relies on C++17 copy elision.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ondrel"),
                     QStringLiteral("wave-viewer"));
}

} // namespace

bool FieldSettings::reconnect()
{
    return store().value(QLatin1String(ReconnectKey), true).toBool();
}

void FieldSettings::setReconnect(bool on)
{
    QSettings settings = store();
    settings.setValue(QLatin1String(ReconnectKey), on);
}
