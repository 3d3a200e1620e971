// The windows of their own (about, record count) open on the screen, centred
// on the main window; Confirm in the record-count window says it took; a save
// dialog proposes the folder of the last file saved in this run.

#include "testenv.h"

#include "about.h"
#include "filechooser.h"
#include "mainwindow.h"
#include "modal.h"
#include "record.h"
#include "senserdata.h"
#include "ui_record.h"
#include "windowplace.h"

#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// Checks the placing rule first as plain arithmetic on rectangles, then on real windows opened
// from a MainWindow, whose expected corner is worked out with the same free function. The other
// two cases drive the record-count window through its widgets and the save dialog through a hook,
// so that no real dialog opens. The remembered folder and the record count outlive a single
// window, so the cases start from a reset state.
class SideWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void centredTopLeft_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("corner");
        const QRect screen(0, 0, 1366, 740);
        // (1366 - 400) / 2 = 483 and (740 - 300) / 2 = 220.
        QTest::newRow("centred") << QRect(0, 0, 1366, 740) << QSize(400, 300) << screen
                                 << QPoint(483, 220);
        // Centring gives y = 500 + (400 - 300) / 2 = 550, and the frame would end at 850. It is
        // moved up to 740 - 300 = 440.
        QTest::newRow("owner low: kept above the bottom")
            << QRect(100, 500, 600, 400) << QSize(400, 300) << screen << QPoint(200, 440);
        // Centring gives x = -500 + 100 = -400, which is held at the left edge, 0.
        QTest::newRow("owner off the left")
            << QRect(-500, 100, 600, 400) << QSize(400, 300) << screen << QPoint(0, 150);
        // Centring gives y = -80. The frame cannot fit, so the top edge wins and the bottom runs
        // off the screen.
        QTest::newRow("taller than the screen: top kept")
            << QRect(0, 0, 1366, 740) << QSize(400, 900) << screen << QPoint(483, 0);
        // The limits are those of the given screen, which starts at x = 1366, not at 0.
        QTest::newRow("second screen") << QRect(1500, 100, 800, 600) << QSize(200, 100)
                                       << QRect(1366, 0, 1920, 1050) << QPoint(1800, 350);
    }

    void centredTopLeft()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, corner);
        // The :: is needed because the test slot of the same name hides the free function.
        QCOMPARE(::centredTopLeft(owner, frame, available), corner);
    }

    // Opened from the menus: wholly on the screen and centred on the window.
    void openedOnTheScreen()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Moves the window away from the corner, so that centring on it differs from centring on
        // the screen.
        window.move(window.screen()->availableGeometry().topLeft() + QPoint(40, 200));
        window.on_actionguanyu_triggered();
        window.on_actionDatarecord_triggered();
        const QRect available = window.screen()->availableGeometry();
        for (QWidget *side : {static_cast<QWidget *>(window.formabout),
                              static_cast<QWidget *>(window.formrecord)}) {
            QVERIFY(side->isWindow());
            QTRY_VERIFY(side->isVisible());
            QVERIFY2(available.contains(side->frameGeometry()), qPrintable(side->objectName()));
            // Worked out from the frame the window really has, title bar included.
            const QPoint wanted =
                ::centredTopLeft(window.frameGeometry(), side->frameGeometry().size(), available);
            QVERIFY(std::abs(side->frameGeometry().x() - wanted.x()) <= 2);
            QVERIFY(std::abs(side->frameGeometry().y() - wanted.y()) <= 40);
        }
    }

    void recordCountConfirmSaysSo()
    {
        ModalAnswerer boxes;
        MainWindow window;
        window.on_actionDatarecord_triggered();
        auto *status = window.formrecord->findChild<QLabel *>("label_Status");
        QVERIFY(status != nullptr);
        QVERIFY(status->text().isEmpty());
        // Set after the window is built and before the clicks, so the status text comes out in
        // English.
        language_flag = 1;
        window.formrecord->ui->textEdit->setPlainText(QStringLiteral("12"));
        window.formrecord->ui->pushButton->click();
        QCOMPARE(senser_data.DataRecord_Times, quint8(12));
        QCOMPARE(status->text(), QStringLiteral("Set: 12 observations a record file"));
        // 0 is refused: a message box appears, the earlier status is cleared and the count stays
        // at 12.
        window.formrecord->ui->textEdit->setPlainText(QStringLiteral("0"));
        window.formrecord->ui->pushButton->click();
        QVERIFY(boxes.waitFor(1));
        QVERIFY(status->text().isEmpty());
        QCOMPARE(senser_data.DataRecord_Times, quint8(12));
    }

    // The folder chosen last is proposed again; cancelling forgets nothing.
    void saveDialogRemembersTheFolder()
    {
        QTemporaryDir elsewhere;
        QStringList proposed;
        QString answer;
        FileChooser::forgetFolder();
        // answer is captured by reference, so changing it below changes what the next dialog
        // returns.
        FileChooser::setHook([&](const FileChooser::Request &request, QString *) {
            proposed << request.suggestedPath;
            return answer;
        });
        const QString defaultPath = QDir::home().filePath("wave_senser_data/picture.png");
        answer = elsewhere.filePath("mine.png");
        FileChooser::saveFileName({nullptr, "Save", defaultPath, "PNG (*.png)"});
        // An empty path stands for a cancelled dialog.
        answer.clear();
        FileChooser::saveFileName({nullptr, "Save", defaultPath, "PNG (*.png)"});
        // Asked once more after a cancelled dialog, to see that the folder is still proposed.
        FileChooser::saveFileName({nullptr, "Save", defaultPath, "PNG (*.png)"});
        // The hook refers to local variables, so it must be gone before they are.
        FileChooser::setHook(nullptr);
        FileChooser::forgetFolder();
        // Only the folder is carried over. The file name is again the caller's picture.png, not
        // the mine.png saved before.
        QCOMPARE(proposed, (QStringList{defaultPath, elsewhere.filePath("picture.png"),
                                        elsewhere.filePath("picture.png")}));
    }
};

ODV_TEST_MAIN(SideWindowsTest)
#include "test_sidewindows.moc"
