#pragma once

// The program's own settings for the field-proof link, kept with QSettings in
// the user's configuration folder (not in the two-line language file).
//
// A settings file is a few lines; one beyond MaxFileBytes is not read (nor
// written): the defaults hold, a change holds for the run, and the operator
// is told once. Nor is a file that was read ever written beyond MaxFileBytes
// (a rewrite can be longer than what was read): such a change holds for the
// run, the file stays as it was, and the operator is told once.

#include <QString>

namespace FieldSettings
{

constexpr qint64 MaxFileBytes = 64 * 1024;

// Whether a lost port is reopened by itself; on unless the operator said no.
bool reconnect();
// False when the change holds for this run only.
bool setReconnect(bool on);

// The settings file, and whether it is refused for its size.
QString filePath();
bool refused();
// The warning of a refused file, or of a change kept out of the file, the
// first time it is asked for in a run, else empty.
QString takeRefusalWarning();

} // namespace FieldSettings
