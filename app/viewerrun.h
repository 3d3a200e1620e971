#pragma once

// What the viewer sets up once the application object is there and its
// command line is read: the main window on the screen, the port of --port
// opened once the window is up, and SIGTERM, SIGINT and SIGHUP ending the
// program as closing the window does. The event loop is the caller's.

#include "mainwindow.h"
#include "quitsignals.h"

struct CommandLine;

class ViewerRun
{
public:
    explicit ViewerRun(const CommandLine &options);
    ViewerRun(const ViewerRun &) = delete;
    ViewerRun &operator=(const ViewerRun &) = delete;

    MainWindow &window() { return Window; }

private:
    QuitSignals Quit; // first made, last gone: caught for as long as the window lives
    MainWindow Window;
};
