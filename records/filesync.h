#pragma once

// Pushes what was written to an open file from the system's cache to the disk,
// so that a power cut does not take it.

class QFileDevice;

bool syncToDisk(QFileDevice &file);
