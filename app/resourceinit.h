#pragma once

#include <QIcon>

// Registers the compiled-in images and translation catalogues. The resources
// live in the static library, so the executable and every test call this once
// after the application object exists.
void initResources();

// The program's window icon (":/wave-icon.ico"). Its file holds several
// sizes, all decoded when the icon is read; every window shares the one icon
// read at the first call.
QIcon programIcon();
