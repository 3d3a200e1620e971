#pragma once

// File > Open without its file dialog: draws the record files `paths` on the
// observation page of `window`, or says in a box why they are not drawn.

#include <QStringList>

class MainWindow;

void openRecordFiles(MainWindow *window, const QStringList &paths);
