#include "debuglog.h"

// Warnings and errors pass; debug and info lines only when asked for.
Q_LOGGING_CATEGORY(odvDebug, "odv.debug", QtWarningMsg)

void enableDebugLines()
{
    // Rules given by QT_LOGGING_RULES still have the last word.
    QLoggingCategory::setFilterRules(QStringLiteral("odv.debug.debug=true"));
}
