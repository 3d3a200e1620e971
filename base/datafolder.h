#pragma once

#include <QString>

// The folder of the language configuration file and, by default, of the
// record files: "D:/wave_senser_data" on Windows, ~/wave_senser_data elsewhere.
QString dataFolder();
