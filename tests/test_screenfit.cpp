// The main window's first size on screens of different sizes, and the whole
// window with its title bar on a 1280 x 800 and a 1366 x 768 screen under a
// real window manager (openbox on Xvfb), in both languages.

#include "languageoverride.h"
#include "mainwindow.h"
#include "screenfit.h"
#include "testenv.h"

#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QWindow>
#include <QtTest>

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fittedSize_data();
    void fittedSize();
    void fitsUnderAWindowManager_data();
    void fitsUnderAWindowManager();
    void windowOnThisScreen();
};

void TestScreenFit::fittedSize_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("expected");

    const QSize none(0, 0);
    const QSize titled(2, 30);
    QTest::newRow("large screen keeps the designed size")
        << titled << QRect(0, 0, 1920, 1050) << QSize(1210, 815);
    QTest::newRow("1280 x 800 without decorations")
        << none << QRect(0, 0, 1280, 800) << QSize(1210, 800);
    QTest::newRow("1280 x 800 with a panel and a title bar")
        << titled << QRect(0, 28, 1280, 772) << QSize(1210, 742);
    QTest::newRow("1366 x 768 with a panel")
        << titled << QRect(0, 0, 1366, 740) << QSize(1210, 710);
    QTest::newRow("never below the minimum") << titled << QRect(0, 0, 800, 600) << QSize(1135, 699);
    QTest::newRow("no screen information") << titled << QRect() << QSize(1210, 815);
}

void TestScreenFit::fittedSize()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QSize, expected);
    QCOMPARE(fittedWindowSize(QSize(1210, 815), QSize(1135, 699), frame, available), expected);
}

void TestScreenFit::fitsUnderAWindowManager_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("language");
    for (const char *screen : {"1280x800", "1366x768"})
        for (const char *language : {"en", "zh"})
            QTest::addRow("%s %s", screen, language) << screen << language;
}

// Runs windowOnThisScreen in a child of this test on a virtual screen with
// openbox managing the windows.
void TestScreenFit::fitsUnderAWindowManager()
{
    QFETCH(QString, screen);
    QFETCH(QString, language);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        QSKIP("Xvfb or openbox is not installed (scripts/install-deps.sh installs them)");

    // The server writes the display number it took on descriptor 1; it
    // listens only on Linux's abstract socket, so nothing is left in /tmp.
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), screen + QStringLiteral("x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-nolisten"), QStringLiteral("unix")});
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 30000);
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess manager;
    manager.setProcessEnvironment(environment);
    manager.setStandardOutputFile(QProcess::nullDevice());
    manager.setStandardErrorFile(QProcess::nullDevice());
    manager.start(openbox, QStringList());
    QVERIFY(manager.waitForStarted());

    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("ODV_FIT_CHILD"), language);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("windowOnThisScreen")});
    const bool ended = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());

    manager.terminate();
    manager.waitForFinished();
    server.terminate();
    server.waitForFinished();
    QVERIFY2(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestScreenFit::windowOnThisScreen()")),
             qPrintable(output));
}

void TestScreenFit::windowOnThisScreen()
{
    const QString language = qEnvironmentVariable("ODV_FIT_CHILD");
    if (language.isEmpty())
        QSKIP("run by fitsUnderAWindowManager on a virtual screen");
    LanguageOverride::set(language == QLatin1String("en") ? LanguageOverride::English
                                                          : LanguageOverride::Chinese);
    MainWindow window;
    keepWindowOnScreen(&window);
    window.show();
    const QRect available = window.screen()->availableGeometry();
    const QStatusBar *bar = window.statusBar();
    QVERIFY(bar->isVisible());
    // What the window system shows: the frame as it knows it now (the
    // widget's frameGeometry() learns of a frame only with a later move or
    // resize), and the status bar where it really is on the screen.
    const auto frame = [&] { return window.windowHandle()->frameGeometry(); };
    const auto shown = [&] { return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()); };
    // The window manager's title bar arrives, then the window is fitted.
    QTRY_VERIFY_WITH_TIMEOUT(frame().height() > window.geometry().height(), 30000);
    QTRY_VERIFY2_WITH_TIMEOUT(available.contains(frame()) && available.contains(shown()),
                              qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6, status bar "
                                                        "at %7, height %8")
                                             .arg(frame().x())
                                             .arg(frame().y())
                                             .arg(frame().width())
                                             .arg(frame().height())
                                             .arg(available.width())
                                             .arg(available.height())
                                             .arg(shown().top())
                                             .arg(shown().height())),
                              30000);
}

ODV_TEST_MAIN(TestScreenFit)
#include "test_screenfit.moc"
