// The program's shell: its command line, and closing the main window while
// the other windows are open.

#include "testenv.h"

#include "about.h"
#include "commandline.h"
#include "magcali.h"
#include "mainwindow.h"
#include "record.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_mainwindow.h"

#include <QtTest>

class ShellTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void commandLine_data()
    {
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
        QTest::newRow("version") << QStringList{"--version"} << QString() << true << 0
                                 << "test_shell 3.0";
        QTest::newRow("port without a name")
            << QStringList{"--port"} << QString() << true << 1 << "port";
        QTest::newRow("unknown option")
            << QStringList{"--baud", "9600"} << QString() << true << 1 << "baud";
        QTest::newRow("stray argument") << QStringList{"COM3"} << QString() << true << 1 << "COM3";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, port);
        QFETCH(bool, quit);
        QFETCH(int, exitCode);
        QFETCH(QString, output);

        QCoreApplication::setApplicationVersion(QStringLiteral("3.0"));
        const CommandLine parsed =
            parseCommandLine(QStringList{QCoreApplication::applicationFilePath()} + arguments);
        QCOMPARE(parsed.port, port);
        QCOMPARE(parsed.quit, quit);
        QCOMPARE(parsed.exitCode, exitCode);
        QVERIFY2(parsed.output.contains(output), qPrintable(parsed.output));
    }

    void closingTheMainWindowEndsTheProgram_data()
    {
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
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        const int code = QApplication::exec();
        QCOMPARE(code, 0);
        window.formabout->hide();
        window.formrecord->hide();
        window.formsetting->magcali->hide();
    }
};

ODV_TEST_MAIN(ShellTest)
#include "test_shell.moc"
