#pragma once

// The viewer's command line: --port NAME opens that port once the window is
// up; --language en|zh chooses the language of this run; --debug turns the
// debug lines on; --help and --version print and end the program.

#include <QString>
#include <QStringList>

struct CommandLine {
    QString port;      // empty: no port is opened at start
    int language = -1; // --language: -1 as configured, 0 Chinese, 1 English
    bool debug = false;
    bool quit = false; // the program ends before any window: help, version or an error
    int exitCode = 0;
    QString output; // what to print (standard output when exitCode is 0, else errors)
};

// `arguments` as QCoreApplication::arguments() gives them, the program first.
CommandLine parseCommandLine(const QStringList &arguments);
