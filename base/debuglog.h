#pragma once

// The program's debug lines ("srt" and the sentence sent, "ReadData" and the
// sentence received, "bytes", "mode_bytes", ...) go to the logging category
// "odv.debug", which is off unless the viewer is started with --debug or
// QT_LOGGING_RULES="odv.debug=true" is set. A normal run prints nothing
// unless something is wrong.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(odvDebug)

// Turns the debug lines on for the rest of the run (--debug).
void enableDebugLines();
