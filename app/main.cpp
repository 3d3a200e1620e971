#include "commandline.h"
#include "debuglog.h"
#include "fontsubstitutes.h"
#include "languageoverride.h"
#include "rasteronly.h"
#include "resourceinit.h"
#include "viewerrun.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace
{

// Help and version need no display: they are answered before the GUI starts.
bool asksForTextOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

int printAndQuit(const CommandLine &options)
{
    std::fputs(options.output.toLocal8Bit().constData(), options.exitCode == 0 ? stdout : stderr);
    return options.exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("wave-viewer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ODV_VERSION));
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication core(argc, argv);
        return printAndQuit(parseCommandLine(QCoreApplication::arguments()));
    }
    leaveOutUnusedOpenGl();

    // The application object takes Qt's own options (-platform and the like)
    // out of the arguments before the viewer's are read.
    QApplication app(argc, argv);
    const CommandLine options = parseCommandLine(QCoreApplication::arguments());
    if (options.quit)
        return printAndQuit(options);
    if (options.debug)
        enableDebugLines();
    if (options.language >= 0)
        LanguageOverride::set(LanguageOverride::Choice(options.language));

    initResources();
    installFontSubstitutes();
    ViewerRun run(options);
    return app.exec();
}
