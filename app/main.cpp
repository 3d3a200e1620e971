#include "commandline.h"
#include "fontsubstitutes.h"
#include "mainwindow.h"
#include "resourceinit.h"
#include "setting.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wave-viewer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ODV_VERSION));

    const CommandLine options = parseCommandLine(QCoreApplication::arguments());
    if (options.quit) {
        std::fputs(options.output.toLocal8Bit().constData(),
                   options.exitCode == 0 ? stdout : stderr);
        return options.exitCode;
    }

    initResources();
    installFontSubstitutes();
    MainWindow window;
    window.setWindowIcon(QIcon(QStringLiteral(":/wave-icon.ico")));
    window.show();
    if (!options.port.isEmpty()) {
        // Once the window is up, as if the operator had picked the port and
        // pressed Open.
        QTimer::singleShot(0, &window,
                           [&window, &options] { window.formsetting->openPort(options.port); });
    }
    return app.exec();
}
