#pragma once

#include <QString>

// The folder of the language configuration file and, by default, of the
// record files: "D:/wave_senser_data" on Windows, ~/wave_senser_data elsewhere.
// A Windows PC without a drive D: it can write to (none, a CD drive, a
// read-only card) keeps them in "wave_senser_data" in the user's profile
// instead. The choice is made once per run.
QString dataFolder();

// Whether dataFolder() is the profile's folder because drive D: was of no use
// (Windows only; always false elsewhere).
bool dataFolderMovedFromD();

// The choice itself: "D:/wave_senser_data" when drive D: can be written to,
// else "<profile>/wave_senser_data" (profile with forward slashes).
QString windowsDataFolder(bool driveDWritable, const QString &profile);
