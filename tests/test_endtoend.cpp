// The settings page against the simulated sensor, as a user would drive it:
// the simulator appears in the port list, the link opens and synchronises,
// the dynamic wave display brings live frames, a command is answered while
// frames stream, results arrive by themselves, and the simulator going away
// closes the link with one warning. The simulator's unasked results are held
// back until the test lets them out, so none arrives while a command waits.

#include "testenv.h"

#include "modal.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_setting.h"
#include "watchedpage.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSharedState(); }

    void againstSimulator_data()
    {
        QTest::addColumn<QString>("factoryId");
        QTest::addColumn<QStringList>("writes"); // how the simulator writes
        const QStringList whole;
        const QStringList pieces = {"--split-random",  "5", "--pause-ms", "8",
                                    "--garbage-every", "1"};
        QTest::newRow("27-byte frames") << "30133001" << whole;
        QTest::newRow("24-byte frames") << "30133000" << whole;
        QTest::newRow("27-byte frames, random pieces, junk") << "30133001" << pieces;
        QTest::newRow("24-byte frames, random pieces, junk") << "30133000" << pieces;
    }

    void againstSimulator()
    {
        QFETCH(QString, factoryId);
        QFETCH(QStringList, writes);
        const QString program = qEnvironmentVariable("ODV_SIM");
        if (program.isEmpty())
            QSKIP("the simulator was not built");

        QProcess sim;
        sim.start(program, QStringList{"--factory-id", factoryId, "--name", "e2e",
                                       "--result-seconds", "30", "--clock-rate", "10", "--seed",
                                       "7", "--delay-ms", "50", "--no-results"} +
                               writes);
        QVERIFY(sim.waitForStarted());
        QVERIFY(sim.waitForReadyRead(3000));
        const QString link = TestEnvironment::runtimeDir() + "/odv-sim/e2e";
        QTRY_VERIFY(QFileInfo(link).isSymLink());

        ModalAnswerer boxes;
        WatchedPage page;
        const int index = page.ui->comboBox_Baud->findData(link);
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

        // Dynamic wave display on: live frames are decoded into the shared
        // record, and the first good frame of the sensor's length answers the
        // command, whichever generation the sensor is.
        const QString unanswered = QStringLiteral("通信失败，检查传感器是否连接");
        boxes.clear();
        QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
        QCOMPARE(realtime_display_flag, 1);
        QTRY_VERIFY_WITH_TIMEOUT(frame_valid_flag == 1 && senser_data.Time_Month >= 1, 3000);
        QVERIFY(senser_data.Time_Day >= 1 && senser_data.Time_Hour < 24);
        QTRY_COMPARE(page.Host_CMD_Package, quint8(0));
        QCOMPARE(page.CMD_Answered, quint8(1));
        const quint8 second = senser_data.Time_Second;
        QTRY_VERIFY_WITH_TIMEOUT(senser_data.Time_Second != second, 3000);
        QVERIFY(!boxes.texts().contains(unanswered));
        QVERIFY(page.ui->pushButton_RealDis->styleSheet().contains("open.png"));

        // A command answered in text while frames stream: the frames do not
        // take its place.
        page.ui->comboBox_Mode->setCurrentIndex(0); // 1024 s
        QTest::mouseClick(page.ui->pushButton_ModeSel, Qt::LeftButton);
        QVERIFY(boxes.waitFor(1, 3000));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("[1024S]模式")});
        QCOMPARE(page.Host_CMD_Package, quint8(0));
        QCOMPARE(bad_frame_count, quint8(0));
        QCOMPARE(page.Port_Open, quint8(1));

        // Results let out: one arrives by itself at the end of an observation.
        ::kill(pid_t(sim.processId()), SIGUSR2);
        QTRY_VERIFY_WITH_TIMEOUT(!page.ui->textEdit_mh->toPlainText().isEmpty(), 10000);
        QVERIFY(last_result_text.startsWith("$UDWCR,"));
        QCOMPARE(obs_data_flag, quint8(1));
        QVERIFY(page.ui->textEdit_mh->toPlainText().toDouble() > 0);
        QVERIFY(!page.ui->textEdit_heading->toPlainText().isEmpty());
        QVERIFY(page.ui->textEdit_num->toPlainText().toInt() > 0);
        QTRY_VERIFY(boxes.texts().contains(QStringLiteral("[常规观测结果]提取")));

        // The simulator ends: one warning, the link closed on the next tick.
        // (A result read just before the end may still show its box.)
        sim.terminate();
        QVERIFY(sim.waitForFinished(3000));
        boxes.clear();
        const auto warnings = [&boxes] {
            int count = 0;
            for (const ModalAnswerer::Seen &box : boxes.seen())
                count += box.title == QStringLiteral("Warning") ? 1 : 0;
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(warnings(), 1, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(page.Port_Open, quint8(0), 2500);
        QCOMPARE(page.ui->comboBox_Baud->findData(link), -1);
        QTest::qWait(1200);
        QCOMPARE(warnings(), 1);
    }
};

ODV_TEST_MAIN(EndToEndTest)
#include "test_endtoend.moc"
