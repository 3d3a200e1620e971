/*
 * Turns the argument list into a plain result without printing or exiting. Errors, help and
 * version set the quit flag together with the text and exit code, and the caller acts on them. The
 * checks run in a fixed order and return at once, so the first that applies decides: --help with
 * an unknown language still prints the help with code 0.
 */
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
    const QCommandLineOption language(
        QStringList{QStringLiteral("l"), QStringLiteral("language")},
        QStringLiteral("Start in English (en) or Chinese (zh) for this run only; the "
                       "configuration file keeps the language chosen in Option > Language."),
        QStringLiteral("en|zh"));
    parser.addOption(language);
    const QCommandLineOption debug(
        QStringLiteral("debug"),
        QStringLiteral("Print the program's debug lines (sentences sent and received, file "
                       "and language steps) on standard error."));
    parser.addOption(debug);

    CommandLine result;
    // parse() only reports failure, whereas process() would print the message and end the program
    // itself.
    if (!parser.parse(arguments)) {
        result.quit = true;
        result.exitCode = 1;
        result.output = parser.errorText() + QLatin1Char('\n');
        return result;
    }
    // --help-all is an option separate from the one addHelpOption() returns, so it is asked for by
    // name.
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
    // Values come only through options: a bare COM3 is refused with code 1, not taken as the port.
    if (!parser.positionalArguments().isEmpty()) {
        result.quit = true;
        result.exitCode = 1;
        result.output =
            QStringLiteral("Unexpected argument: %1\n").arg(parser.positionalArguments().first());
        return result;
    }
    if (parser.isSet(language)) {
        // Compared in lower case, so EN works too; the error below quotes the value as it was
        // typed.
        const QString value = parser.value(language).toLower();
        if (value == QLatin1String("en") || value == QLatin1String("english")) {
            result.language = 1;
        } else if (value == QLatin1String("zh") || value == QLatin1String("chinese")) {
            result.language = 0;
        } else {
            result.quit = true;
            result.exitCode = 1;
            result.output =
                QStringLiteral("Unknown language: %1 (use en or zh)\n").arg(parser.value(language));
            return result;
        }
    }
    result.debug = parser.isSet(debug);
    // Without --port this is empty, which means no port; when the option is repeated, the last
    // value counts.
    result.port = parser.value(port);
    return result;
}
