#pragma once

// The program's own settings for the field-proof link, kept with QSettings in
// the user's configuration folder (not in the two-line language file).
//
// A settings file is a few lines; one beyond MaxFileBytes is not read (nor
// written): the defaults hold, a change holds for the run, and the operator
// is told once.

#include <QString>

namespace FieldSettings
{

constexpr qint64 MaxFileBytes = 64 * 1024;

// Whether a lost port is reopened by itself; on unless the operator said no.
bool reconnect();
void setReconnect(bool on);

// The settings file, and whether it is refused for its size.
QString filePath();
bool refused();
// The refusal's warning text the first time it is asked for in a run, else empty.
QString takeRefusalWarning();

} // namespace FieldSettings
