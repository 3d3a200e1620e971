#pragma once

// Turns the program's debug lines on and keeps every one while it lives;
// the lines still reach the test log.
//
// Captures may overlap and end in any order (a fixture whose cleanup never
// ran leaves one behind): the handler is installed once, while at least one
// capture lives, and the handler found before the first is the one restored
// and passed on to — never the capture's own.

#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Whether a line matches the regular expression.
    static bool has(const QString &pattern);
    static const QStringList &lines() { return store(); }
    static void clear() { store().clear(); }

private:
    static QStringList &store();
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);
};
