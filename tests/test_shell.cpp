// The program's shell: its command line (--port, --language for one run,
// --debug), Qt's own catalogue following the language, a quiet normal run,
// and closing the main window while the other windows are open.

#include "testenv.h"

#include "about.h"
#include "commandline.h"
#include "languageconfig.h"
#include "languageoverride.h"
#include "magcali.h"
#include "mainwindow.h"
#include "record.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_mainwindow.h"

#include <QDialogButtonBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

// The option tables are run through parseCommandLine(), which returns its findings as a value
// instead of leaving the program, so that each row can be compared. The language cases build
// MainWindow in this process after deleting the file at LanguageConfig::filePath(), which puts
// them at a first start. normalRunIsQuiet() runs the built program as a child process and reads
// what it prints. The last case enters the real event loop and checks how it ends. The cases share
// language_flag and the configuration file, so init() resets the shared state before each row.
class ShellTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void commandLine_data()
    {
        // quit and exitCode go together: --help and --version end the run with 0, a command line
        // that cannot be used ends it with 1, and otherwise the program goes on.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("quit");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // a part of what is printed

        QTest::newRow("nothing") << QStringList{} << QString() << false << 0 << QString();
        QTest::newRow("port") << QStringList{"--port", "/dev/ttyUSB0"} << "/dev/ttyUSB0" << false
                              << 0 << QString();
        QTest::newRow("port with equals sign")
            << QStringList{"--port=odv-sim-12"} << "odv-sim-12" << false << 0 << QString();
        QTest::newRow("short option")
            << QStringList{"-p", "COM3"} << "COM3" << false << 0 << QString();
        QTest::newRow("help") << QStringList{"--help"} << QString() << true << 0 << "--port <name>";
        // The name is that of this test program, and 3.0 is the version commandLine() sets before
        // it parses.
        QTest::newRow("version") << QStringList{"--version"} << QString() << true << 0
                                 << "test_shell 3.0";
        QTest::newRow("port without a name")
            << QStringList{"--port"} << QString() << true << 1 << "port";
        QTest::newRow("unknown option")
            << QStringList{"--baud", "9600"} << QString() << true << 1 << "baud";
        // A bare word is refused; it is not taken as the name of a port.
        QTest::newRow("stray argument") << QStringList{"COM3"} << QString() << true << 1 << "COM3";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, port);
        QFETCH(bool, quit);
        QFETCH(int, exitCode);
        QFETCH(QString, output);

        // Has to be set before parsing, because --version reports it.
        QCoreApplication::setApplicationVersion(QStringLiteral("3.0"));
        // The list begins with the program's own path, as argv does, and the options follow it.
        const CommandLine parsed =
            parseCommandLine(QStringList{QCoreApplication::applicationFilePath()} + arguments);
        QCOMPARE(parsed.port, port);
        QCOMPARE(parsed.quit, quit);
        QCOMPARE(parsed.exitCode, exitCode);
        QVERIFY2(parsed.output.contains(output), qPrintable(parsed.output));
    }

    void languageAndDebugOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<int>("exitCode");
        // -1 means that no language was asked for. 1 is English and 0 is Chinese, the same numbers
        // as in language_flag.
        QTest::newRow("neither") << QStringList{} << -1 << false << 0;
        QTest::newRow("English") << QStringList{"--language", "en"} << 1 << false << 0;
        QTest::newRow("Chinese, short") << QStringList{"-l", "zh"} << 0 << false << 0;
        QTest::newRow("debug with a port")
            << QStringList{"--debug", "--port", "COM3"} << -1 << true << 0;
        // A language the program does not have leaves the choice at -1 and ends the run with 1; it
        // does not fall back to another one.
        QTest::newRow("unknown language") << QStringList{"--language", "fr"} << -1 << false << 1;
    }

    void languageAndDebugOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, language);
        QFETCH(bool, debug);
        QFETCH(int, exitCode);
        const CommandLine parsed =
            parseCommandLine(QStringList{QCoreApplication::applicationFilePath()} + arguments);
        QCOMPARE(parsed.language, language);
        QCOMPARE(parsed.debug, debug);
        QCOMPARE(parsed.exitCode, exitCode);
        // No row here asks for help or the version, so quitting and an error code must come
        // together.
        QCOMPARE(parsed.quit, exitCode != 0);
    }

    // --language decides the run, not the file: a first start still writes
    // Chinese, and a later start without the option reads it.
    void languageOfOneRun_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::newRow("en") << int(LanguageOverride::English);
        QTest::newRow("zh") << int(LanguageOverride::Chinese);
    }

    void languageOfOneRun()
    {
        QFETCH(int, chosen);
        // Without the file the next window counts as a first start.
        QFile::remove(LanguageConfig::filePath());
        // Must come before the window is built, since the override has already taken effect when
        // the constructor returns.
        LanguageOverride::set(LanguageOverride::Choice(chosen));
        {
            // The block destroys this window before the second start is played through below.
            MainWindow window;
            QCOMPARE(int(language_flag), chosen);
            QCOMPARE(window.ui->tabWidget->tabText(1),
                     chosen == 1 ? QStringLiteral("Dynamic Waveform") : QStringLiteral("动态波形"));
        }
        // Without this the override would decide the later start as well, and the file would not
        // be put to the test.
        LanguageOverride::set(LanguageOverride::None);
        // Chinese is expected in both rows, also after the run in English. line1 keeps its line
        // end.
        QCOMPARE(LanguageConfig::read(LanguageConfig::filePath()).line1, QByteArray("Chinese\n"));
        MainWindow later;
        QCOMPARE(int(language_flag), 0);
    }

    // Qt's standard buttons follow the interface: Chinese with the Chinese
    // one, English again after a switch (qttranslations5-l10n).
    void qtCatalogueFollowsTheLanguage()
    {
        if (!QFile::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
                           "/qtbase_zh_CN.qm"))
            QSKIP("qttranslations5-l10n is not installed");
        // Makes a new box at each call, so the button texts come from the catalogue installed at
        // that moment.
        const auto okText = [] {
            QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            return box.button(QDialogButtonBox::Ok)->text() + '/' +
                   box.button(QDialogButtonBox::Cancel)->text();
        };
        // With no file the window starts in Chinese, which the first comparison relies on.
        QFile::remove(LanguageConfig::filePath());
        MainWindow window;
        QCOMPARE(okText(), QStringLiteral("确定/取消"));
        window.ui->actionEnglish->trigger();
        QCOMPARE(okText(), QStringLiteral("OK/Cancel"));
        window.ui->actionzhongwen->trigger();
        QCOMPARE(okText(), QStringLiteral("确定/取消"));
        window.ui->actionEnglish->trigger();
    }

    // The program as started by an operator: the debug lines only with
    // --debug, and nothing on the terminal otherwise.
    void normalRunIsQuiet()
    {
        // The build folder comes from the environment; if there is no program to run in it, the
        // case is skipped.
        const QString program = qEnvironmentVariable("ODV_BUILD_DIR") + "/wave-viewer";
        if (!QFileInfo(program).isExecutable())
            QSKIP("the program is not built here");
        const auto start = [&](QProcess &viewer, const QStringList &arguments) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Logging rules inherited from the caller's environment could switch debug lines on or
            // off and so change what both runs print.
            environment.remove(QStringLiteral("QT_LOGGING_RULES"));
            viewer.setProcessEnvironment(environment);
            viewer.start(program, arguments);
            return viewer.waitForStarted();
        };
        QFile::remove(LanguageConfig::filePath());
        QProcess talkative;
        QVERIFY(start(talkative, {QStringLiteral("--debug")}));
        QByteArray said;
        // Each read returns only what is new, so the pieces are collected in said. The word may
        // arrive split between two reads, and a single read would then miss it.
        QTRY_VERIFY_WITH_TIMEOUT((said += talkative.readAllStandardError()).contains("bytes"),
                                 60000);
        talkative.terminate();
        QVERIFY(talkative.waitForFinished());

        QProcess quiet;
        QVERIFY(start(quiet, {}));
        // The start-up lines ("800", "600", "bytes" ...) come before the
        // window is up and the record folder is looked at.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(LanguageConfig::filePath()), 60000);
        // Leaves two more seconds for lines that come late, once the configuration file is there.
        QTest::qWait(2000);
        quiet.terminate();
        QVERIFY(quiet.waitForFinished());
        // Both channels are joined and empty lines dropped, so one line of text on either is
        // enough to fail.
        QStringList lines =
            QString::fromLocal8Bit(quiet.readAllStandardError() + quiet.readAllStandardOutput())
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The offscreen platform's own note; a real display has none.
        lines.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
        QCOMPARE(lines, QStringList());
    }

    void closingTheMainWindowEndsTheProgram_data()
    {
        // Holds the names of the windows to open, looked up with contains(), so one row can name
        // several.
        QTest::addColumn<QString>("open"); // windows left open
        QTest::newRow("main window only") << "";
        QTest::newRow("about open") << "about";
        QTest::newRow("record open") << "record";
        QTest::newRow("calibration open") << "calibration";
        QTest::newRow("all open") << "about record calibration";
    }

    void closingTheMainWindowEndsTheProgram()
    {
        QFETCH(QString, open);
        // The case rests on this setting: with it off, closing windows would not end the event
        // loop.
        QVERIFY(QApplication::quitOnLastWindowClosed());
        MainWindow window;
        window.show();
        if (open.contains("about"))
            window.ui->actionguanyu->trigger();
        if (open.contains("record"))
            window.ui->actionDatarecord->trigger();
        if (open.contains("calibration"))
            window.formsetting->magcali->show();

        // The program's own event loop: it has to end by itself once the
        // main window is closed.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer guard;
        guard.setSingleShot(true);
        // If the loop has not ended after 10 s it is left with code 1, so a window that keeps the
        // program alive gives a failed comparison instead of a hang.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        const int code = QApplication::exec();
        QCOMPARE(code, 0);
        // Hiding a window that is already hidden does nothing, so all three calls can stand for
        // every row.
        window.formabout->hide();
        window.formrecord->hide();
        window.formsetting->magcali->hide();
    }
};

ODV_TEST_MAIN(ShellTest)
#include "test_shell.moc"
