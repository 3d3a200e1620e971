#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Ondrel Wave Viewer: configures an ODV ocean-wave sensor over a serial "
                       "port and shows its results and live waves."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port(
        QStringList{QStringLiteral("p"), QStringLiteral("port")},
        QStringLiteral("Open the serial port <name> once the window is up, as if it had been "
                       "picked in the list and Open pressed (a port name, a device path or the "
                       "path of a link to one)."),
        QStringLiteral("name"));
    parser.addOption(port);

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.quit = true;
        result.exitCode = 1;
        result.output = parser.errorText() + QLatin1Char('\n');
        return result;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.quit = true;
        result.output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.quit = true;
        result.output = QCoreApplication::applicationName() + QLatin1Char(' ') +
                        QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.quit = true;
        result.exitCode = 1;
        result.output =
            QStringLiteral("Unexpected argument: %1\n").arg(parser.positionalArguments().first());
        return result;
    }
    result.port = parser.value(port);
    return result;
}
