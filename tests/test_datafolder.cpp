// Where records and the language file go: "D:/wave_senser_data" on Windows,
// the profile's folder on a Windows PC whose drive D: is of no use (with a
// sentence in the status bar saying where), ~/wave_senser_data elsewhere.

#include "testenv.h"

#include "datafolder.h"
#include "mainwindow.h"
#include "senserdata.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

class DataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void windowsChoice_data()
    {
        QTest::addColumn<bool>("driveD");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("folder");

        QTest::newRow("drive D:") << true << "C:\\Users\\wang"
                                  << "D:/wave_senser_data";
        QTest::newRow("no drive D:") << false << "C:\\Users\\wang"
                                     << "C:/Users/wang/wave_senser_data";
        QTest::newRow("no drive D:, Chinese profile") << false << "C:\\Users\\王工"
                                                      << "C:/Users/王工/wave_senser_data";
        QTest::newRow("no drive D:, forward slashes") << false << "C:/Users/wang"
                                                      << "C:/Users/wang/wave_senser_data";
    }

    void windowsChoice()
    {
        QFETCH(bool, driveD);
        QFETCH(QString, profile);
        QFETCH(QString, folder);
        QCOMPARE(windowsDataFolder(driveD, profile), folder);
    }

    // The folder of this run, and the status bar's sentence where it is not
    // the usual one. (Under Wine the prefix has no drive D: unless a test
    // run maps one: both are seen.)
    void thisRun()
    {
#ifdef Q_OS_WIN
        const bool moved = !QFileInfo(QStringLiteral("D:/")).exists();
        QCOMPARE(dataFolderMovedFromD(), moved);
        QCOMPARE(dataFolder(), moved ? QDir::homePath() + QStringLiteral("/wave_senser_data")
                                     : QStringLiteral("D:/wave_senser_data"));
#else
        QVERIFY(!dataFolderMovedFromD());
        QCOMPARE(dataFolder(), QDir::homePath() + QStringLiteral("/wave_senser_data"));
#endif
        MainWindow window;
        auto *note = window.ui->statusBar->findChild<QLabel *>(QStringLiteral("dataFolderNote"));
        if (!dataFolderMovedFromD()) {
            QVERIFY(note == nullptr);
            return;
        }
        QVERIFY(note != nullptr);
        QVERIFY2(note->text().contains(QDir::toNativeSeparators(dataFolder())),
                 qPrintable(note->text()));
        // The language file went to the folder it names.
        QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/Language_Cfg.cfg")));
    }
};

ODV_TEST_MAIN(DataFolderTest)
#include "test_datafolder.moc"
