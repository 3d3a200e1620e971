#pragma once

// Pictures of the program's own windows, built offscreen from the
// application library and filled with the values a running sensor gives.

#include <QImage>
#include <QMap>
#include <QString>

// Keys: "settings", "observation", "record", each followed by "-en" or
// "-zh". Needs a QApplication; points HOME and XDG_RUNTIME_DIR at a
// temporary folder for as long as it runs.
QMap<QString, QImage> takeScreenshots();
