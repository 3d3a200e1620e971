#include "viewerrun.h"

#include "commandline.h"
#include "debuglog.h"
#include "screenfit.h"
#include "setting.h"

#include <QDebug>
#include <QTimer>

ViewerRun::ViewerRun(const CommandLine &options) : Window(MainWindow::SideWindows::AfterFirstFrame)
{
    QObject::connect(&Quit, &QuitSignals::received, &Window, [this](int signal) {
        qCDebug(odvDebug) << "signal" << signal << "ending";
        Window.closeUnattended();
    });
    // On a screen smaller than the designed size, the window with its frame
    // takes the free area instead of reaching past its bottom edge, also
    // once a window manager has added its title bar.
    keepWindowOnScreen(&Window);
    Window.show();
    if (!options.port.isEmpty()) {
        // Once the window is up, as if the operator had picked the port and
        // pressed Open.
        const QString port = options.port;
        QTimer::singleShot(0, &Window, [this, port] { Window.formsetting->openPort(port); });
    }
}
