// Placeholder: the answer handlers are written next.
#include "setting.h"

// dispatch() picks the handler by Host_CMD_Package, 2 for this one.
void Setting::handleTimeAnswer(const QString &) {}
void Setting::handleIntervalAnswer(const QString &) {}
// Also reached without a command: dispatch() switches to 4 itself when a $UDWCR or $UDWRS sentence
// comes.
void Setting::handleResultAnswer(const QString &) {}
void Setting::handleLoggerAnswer(const QString &) {}
void Setting::handleModeAnswer(const QString &) {}
void Setting::handleAnalysisAnswer(const QString &) {}
void Setting::handleSyncAnswer(const QString &) {}
void Setting::showResults(const QString &) {}
void Setting::showMessage(const QString &) {}
void Setting::showResultBox(const QString &) {}
