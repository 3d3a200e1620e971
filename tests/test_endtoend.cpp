// The settings page against the simulated sensor, as a user would drive it:
// the simulator appears in the port list, the link opens and synchronises,
// the dynamic wave display brings live frames, results arrive by themselves,
// and the simulator going away closes the link with one warning.

#include "testenv.h"

#include "modal.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_setting.h"

#include <QProcess>
#include <QtTest>

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void againstSimulator_data()
    {
        QTest::addColumn<QString>("factoryId");
        QTest::addColumn<bool>("longFrames");
        QTest::newRow("27-byte frames") << "30133001" << true;
        QTest::newRow("24-byte frames") << "30133000" << false;
    }

    void againstSimulator()
    {
        QFETCH(QString, factoryId);
        QFETCH(bool, longFrames);
        const QString program = qEnvironmentVariable("ODV_SIM");
        if (program.isEmpty())
            QSKIP("the simulator was not built");

        QProcess sim;
        sim.start(program, {"--factory-id", factoryId, "--name", "e2e", "--result-seconds", "30",
                            "--clock-rate", "10", "--seed", "7", "--delay-ms", "50"});
        QVERIFY(sim.waitForStarted());
        QVERIFY(sim.waitForReadyRead(3000));
        const QString link = TestEnvironment::runtimeDir() + "/odv-sim/e2e";
        QTRY_VERIFY(QFileInfo(link).isSymLink());

        ModalAnswerer boxes;
        Setting page;
        const int index = page.ui->comboBox_Baud->findText(link);
        QVERIFY2(index >= 0, "the simulator is not in the port list");
        page.ui->comboBox_Baud->setCurrentIndex(index);
        QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
        QCOMPARE(page.Port_Open, quint8(1));

        // The answer to the request sent on opening fills the sensor's faces.
        QTRY_COMPARE(page.ui->textEdit_FID->toPlainText(), factoryId);
        QCOMPARE(page.ui->textEdit_UID->toPlainText(), QStringLiteral("ODV-0001"));
        QCOMPARE(senser_data.Factory_ID, factoryId.toInt());
        QVERIFY(boxes.waitFor(1));
        QCOMPARE(boxes.seen().first().text, QStringLiteral("同步成功"));
        QVERIFY(page.ui->textEdit_datarecieve->toPlainText().startsWith("$UDGSC,"));

        // Dynamic wave display on: live frames are decoded into the shared record.
        // Results may arrive at any time from here on and open their own box.
        const QString unanswered = QStringLiteral("通信失败，检查传感器是否连接");
        boxes.clear();
        QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
        QCOMPARE(realtime_display_flag, 1);
        QTRY_VERIFY_WITH_TIMEOUT(frame_valid_flag == 1 && senser_data.Time_Month >= 1, 3000);
        QVERIFY(senser_data.Time_Day >= 1 && senser_data.Time_Hour < 24);
        if (longFrames) {
            // A good long frame is the display command's answer.
            QTRY_COMPARE(page.Host_CMD_Package == 0 || page.Host_CMD_Package == 4, true);
            QCOMPARE(page.CMD_Answered, quint8(1));
            QTest::qWait(2500);
            QVERIFY(!boxes.texts().contains(unanswered));
            QVERIFY(page.ui->pushButton_RealDis->styleSheet().contains("open.png"));
        } else {
            // Short frames answer nothing: the command is reported unanswered
            // and the switch face goes back to off, while the frames still flow.
            QTRY_VERIFY_WITH_TIMEOUT(boxes.texts().contains(unanswered), 4000);
            QVERIFY(page.ui->pushButton_RealDis->styleSheet().contains("close.png"));
            QCOMPARE(page.Port_Open, quint8(1));
        }
        const quint8 second = senser_data.Time_Second;
        QTRY_VERIFY_WITH_TIMEOUT(senser_data.Time_Second != second, 3000);
        QCOMPARE(bad_frame_count, quint8(0));

        // A result arrives by itself at the end of an observation.
        QTRY_VERIFY_WITH_TIMEOUT(!page.ui->textEdit_mh->toPlainText().isEmpty(), 10000);
        QVERIFY(last_result_text.startsWith("$UDWCR,"));
        QCOMPARE(obs_data_flag, quint8(1));
        QVERIFY(page.ui->textEdit_mh->toPlainText().toDouble() > 0);
        QVERIFY(!page.ui->textEdit_heading->toPlainText().isEmpty());
        QVERIFY(page.ui->textEdit_num->toPlainText().toInt() > 0);
        QTRY_VERIFY(boxes.texts().contains(QStringLiteral("[常规观测结果]提取")));

        // The simulator ends: one warning, the link closed on the next tick.
        sim.terminate();
        QVERIFY(sim.waitForFinished(3000));
        boxes.clear();
        QVERIFY(boxes.waitFor(1, 3000));
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Warning"));
        QTRY_COMPARE_WITH_TIMEOUT(page.Port_Open, quint8(0), 2500);
        QCOMPARE(page.ui->comboBox_Baud->findText(link), -1);
        QTest::qWait(1200);
        QCOMPARE(boxes.seen().size(), 1);
    }
};

ODV_TEST_MAIN(EndToEndTest)
#include "test_endtoend.moc"
