#pragma once

// The program's own settings for the field-proof link, kept with QSettings in
// the user's configuration folder (not in the two-line language file).

namespace FieldSettings
{

// Whether a lost port is reopened by itself; on unless the operator said no.
bool reconnect();
void setReconnect(bool on);

} // namespace FieldSettings
