// The regression corpus in tests/captures: each capture is replayed by
// odv-sim --replay through a real pseudo-terminal into a fresh settings page,
// which is driven the way the operator drove it when the capture was made,
// and must end up showing what it showed then (the .outcome.json beside it).
//
// The captures are made again with tests/captures/make-captures.sh, which
// runs the case "make" of this program against the simulator.

#include "testenv.h"

#include "captureformat.h"
#include "modal.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_setting.h"
#include "watchedpage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextEdit>
#include <QtTest>

#include <csignal>

namespace
{

// One session of the corpus: the simulator's options and what the operator
// did. Actions: "open", "click <button>", "mode <index>" and "time <index>"
// (pick in the list, then press its button), "interval <seconds>", "results"
// (let the simulator send one result), "wait <ms>", "close", "vanish" (the
// simulator ends: a lost port).
struct Session {
    // Serves as the row name in make_data() and, in make(), as the base name of the .odvcap and
    // .outcome.json files.
    const char *name;
    // Passed to the simulator in make() and stored in the outcome; replay() starts the simulator
    // from the capture instead and does not read them.
    QStringList sim;
    QStringList actions;
};

QList<Session> sessions()
{
    // Options shared by all sessions. With --no-results in force, a session gets its result
    // through the action "results".
    const QStringList quiet = {"--delay-ms",       "40", "--no-results", "--clock-rate", "10",
                               "--result-seconds", "30"};
    return {
        {"session-long-frames",
         QStringList{"--factory-id", "30133001", "--seed", "3", "--cal-seconds", "1"} + quiet,
         {"open", "click pushButton_Syn", "click pushButton_TridSamp", "click pushButton_TridSamp",
          "click pushButton_OriData", "mode 1", "interval 900", "time 1",
          "click pushButton_CompassAdj", "wait 2000", "click pushButton_RealDis", "wait 2000",
          "results", "click pushButton_RealDis", "wait 1500", "click pushButton_Extract", "close"}},
        {"session-short-frames",
         QStringList{"--factory-id", "30133000", "--seed", "5", "--sd", "nosd"} + quiet,
         {"open", "click pushButton_OriData", "click pushButton_RealDis", "wait 2000", "results",
          "click pushButton_RealDis", "wait 1500", "click pushButton_Extract", "close"}},
        {"noisy-line",
         QStringList{"--seed", "7", "--garbage-every", "1"} + quiet,
         {"open", "click pushButton_RealDis", "wait 2000", "results", "click pushButton_RealDis",
          "wait 1500", "click pushButton_Extract", "close"}},
        {"split-sentences",
         QStringList{"--seed", "8", "--split", "3", "--pause-ms", "4"} + quiet,
         {"open", "click pushButton_Syn", "click pushButton_RealDis", "wait 2000", "results",
          "click pushButton_RealDis", "wait 1500", "click pushButton_Extract", "close"}},
        {"lost-port",
         QStringList{"--seed", "9"} + quiet,
         {"open", "click pushButton_RealDis", "wait 2000", "vanish"}},
    };
}

// Splits the action at its first blank: "mode 1" gives the word "mode" and the argument "1".
// "wait", "results" and "vanish" match no branch and do nothing here; the callers deal with them.
// A failed QVERIFY2 returns from this function only, so the caller goes on with the test already
// marked as failed.
void perform(Setting &page, const QString &action, const QString &link)
{
    const QString word = action.section(' ', 0, 0);
    const QString arg = action.section(' ', 1);
    if (word == "open") {
        page.openPort(link);
    } else if (word == "click") {
        auto *button = page.findChild<QPushButton *>(arg);
        QVERIFY2(button != nullptr, qPrintable(arg));
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (word == "mode") {
        page.ui->comboBox_Mode->setCurrentIndex(arg.toInt());
        QTest::mouseClick(page.ui->pushButton_ModeSel, Qt::LeftButton);
    } else if (word == "time") {
        page.ui->comboBox_Time->setCurrentIndex(arg.toInt());
        QTest::mouseClick(page.ui->pushButton_TimeAdj, Qt::LeftButton);
    } else if (word == "interval") {
        page.ui->textEdit_Inte->setPlainText(arg);
        QTest::mouseClick(page.ui->pushButton_Inte, Qt::LeftButton);
    } else if (word == "close") {
        // The switch is pressed only while the port is open, so "close" on a page whose port has
        // gone does nothing.
        if (page.Port_Open == 1)
            QTest::mouseClick(page.ui->pushButton_Switch, Qt::LeftButton);
    }
}

// What the page shows at the end of a session.
QJsonObject screen(Setting &page, const ModalAnswerer &boxes)
{
    // Keyed by object name, so renaming a text field in the form makes replay() miss the text
    // stored under the old name.
    QJsonObject texts;
    for (QTextEdit *edit : page.findChildren<QTextEdit *>())
        texts.insert(edit->objectName(), edit->toPlainText());
    // Sorted, so two runs compare equal when the same boxes came up in a different order. A box
    // seen twice stays in the list twice.
    QStringList seen = boxes.texts();
    seen.sort();
    const SenserData &d = senser_data;
    const QString frame = QString::asprintf(
        "%02u-%02u-%02u %02u:%02u:%02u dir %u height %d period %u status %u countdown %u "
        "wave %u roll %d pitch %d",
        d.Time_Year, d.Time_Month, d.Time_Day, d.Time_Hour, d.Time_Minute, d.Time_Second,
        d.Wave_Direction, d.Realtime_Height, d.Wave_Period, d.Status_Byte, d.Countdown,
        d.Wave_Height, d.Attitude_Roll, d.Attitude_Pitch);
    return QJsonObject{
        {"texts", texts},
        {"mode", page.ui->comboBox_Mode->currentIndex()},
        {"boxes", QJsonArray::fromStringList(seen)},
        {"lastFrame", frame},
        {"badFrames", int(bad_frame_count)},
        {"display", int(realtime_display_flag)},
        {"linkOpen", int(page.Port_Open)},
    };
}

// When ODV_MAKE_CAPTURES is set, make() writes to that folder and replay() reads from it too.
QString corpusFolder()
{
    const QString made = qEnvironmentVariable("ODV_MAKE_CAPTURES");
    return made.isEmpty() ? QFINDTESTDATA("captures") : made;
}

// True once the process runs and has written something to its standard output within 5 seconds.
// The callers use the link only after that.
bool startSim(QProcess &sim, const QStringList &options, const QString &name)
{
    sim.start(qEnvironmentVariable("ODV_SIM"), QStringList{"--name", name} + options);
    return sim.waitForStarted() && sim.waitForReadyRead(5000);
}

void settle(Setting &page)
{
    // Every box answered and every pending read handled.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCoreApplication::processEvents();
    Q_UNUSED(page);
}

} // namespace

class CaptureCorpusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("ODV_SIM"))
            QSKIP("the simulator was not built");
    }

    // The last frame and the bad frame count read by screen() are globals, so without the reset
    // one row would show up in the next row's outcome.
    void init() { resetSharedState(); }

    void make_data()
    {
        QTest::addColumn<int>("index");
        const QList<Session> all = sessions();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }

    void make()
    {
        if (qEnvironmentVariableIsEmpty("ODV_MAKE_CAPTURES"))
            QSKIP("run by tests/captures/make-captures.sh");
        QFETCH(int, index);
        const Session session = sessions().at(index);
        const QString base = corpusFolder() + "/" + session.name;

        // Declared before the page, so the page is destroyed first and the simulator outlives it.
        QProcess sim;
        QVERIFY(startSim(sim, session.sim, "corpus"));
        const QString link = TestEnvironment::runtimeDir() + "/odv-sim/corpus";
        ModalAnswerer boxes;
        WatchedPage page;
        // Armed before the loop, because the first action of every session opens the port.
        page.Field_Link->armCapture(base + ".odvcap");
        QJsonArray done;
        for (const QString &action : session.actions) {
            const QString word = action.section(' ', 0, 0);
            // Where it happened: after how many bytes from the sensor.
            done.append(
                QJsonObject{{"do", action}, {"after", double(page.Field_Link->bytesReadTotal())}});
            if (word == "wait") {
                QTest::qWait(action.section(' ', 1).toInt());
            } else if (word == "results") {
                // Only text added after this point counts, so a $UDWCR already on display cannot
                // end the wait early.
                const QString before = page.ui->textEdit_datarecieve->toPlainText();
                ::kill(pid_t(sim.processId()), SIGUSR2);
                QTRY_VERIFY_WITH_TIMEOUT(page.ui->textEdit_datarecieve->toPlainText()
                                             .mid(before.size())
                                             .contains("$UDWCR"),
                                         20000);
                ::kill(pid_t(sim.processId()), SIGUSR1);
            } else if (word == "vanish") {
                sim.terminate();
                QVERIFY(sim.waitForFinished(5000));
                // The page has to notice the loss by itself; nothing presses the switch in this
                // session.
                QTRY_COMPARE(page.Port_Open, quint8(0));
            } else {
                perform(page, action, link);
                QTest::qWait(700); // the answer, and its box
            }
            settle(page);
        }
        QTest::qWait(1500);
        settle(page);
        // The recording must have ended with the port, by "close" or "vanish". If it still runs,
        // the test stops before an outcome is written.
        QVERIFY(!page.Field_Link->capturing());

        QJsonObject outcome{{"sim", QJsonArray::fromStringList(session.sim)},
                            {"actions", done},
                            {"screen", screen(page, boxes)}};
        QFile file(base + ".outcome.json");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(outcome).toJson());
        sim.terminate();
        sim.waitForFinished(5000);
    }

    void replay_data()
    {
        QTest::addColumn<QString>("base");
        const QDir folder(corpusFolder());
        // Chopping 7 characters removes ".odvcap": "lost-port.odvcap" gives the base "lost-port",
        // to which replay() adds either ending.
        for (const QString &name : folder.entryList({"*.odvcap"}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << folder.filePath(name.chopped(7));
        // An empty folder still gets one row, whose empty base makes replay() fail with a clear
        // message.
        if (folder.entryList({"*.odvcap"}).isEmpty())
            QTest::newRow("no corpus") << QString();
    }

    void replay()
    {
        QFETCH(QString, base);
        QVERIFY2(!base.isEmpty(), "tests/captures holds no capture");
        QFile file(base + ".outcome.json");
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(base));
        const QJsonObject outcome = QJsonDocument::fromJson(file.readAll()).object();
        capture::Capture recording;
        capture::Error error;
        QVERIFY2(capture::readFile((base + ".odvcap").toStdString(), recording, error),
                 error.text().c_str());

        // Counts the sensor's bytes alone; what the page sent is left out. The total tells below
        // when the whole capture has arrived.
        quint64 fromSensor = 0;
        for (const capture::Record &record : recording.records) {
            if (record.direction == capture::Direction::FromSensor)
                fromSensor += record.bytes.size();
        }

        QProcess sim;
        QVERIFY(startSim(sim, {"--replay", base + ".odvcap"}, "corpus-replay"));
        const QString link = TestEnvironment::runtimeDir() + "/odv-sim/corpus-replay";
        ModalAnswerer boxes;
        WatchedPage page;
        for (const QJsonValue &value : outcome.value("actions").toArray()) {
            const QString action = value.toObject().value("do").toString();
            const QString word = action.section(' ', 0, 0);
            if (word == "wait" || word == "results" || word == "vanish")
                continue; // the capture holds what they brought
            // Pressed where the operator pressed it: after the same sensor bytes.
            const quint64 after = quint64(value.toObject().value("after").toDouble());
            // An action stored with "after" 500 waits until the page has read at least 500 bytes.
            // Pressing earlier would put the command at another place in the stream than in the
            // capture.
            QTRY_VERIFY_WITH_TIMEOUT(page.Field_Link->bytesReadTotal() >= after, 20000);
            settle(page);
            perform(page, action, link);
        }
        // The last action may come before the last bytes, so the rest of the stream is awaited
        // before the screen is read.
        QTRY_VERIFY_WITH_TIMEOUT(page.Field_Link->bytesReadTotal() >= fromSensor, 20000);
        QByteArray report;
        // Each try empties the process's error channel, so the pieces are collected in report; the
        // words looked for may arrive split over two reads.
        QTRY_VERIFY_WITH_TIMEOUT((report += sim.readAllStandardError()).contains("replay of"),
                                 20000);
        // A capture that ended in a lost port has no "close" action, so the port must fall to 0
        // without a click.
        if (recording.ending == capture::Ending::Lost)
            QTRY_COMPARE_WITH_TIMEOUT(page.Port_Open, quint8(0), 5000);
        QTest::qWait(1500); // the ticks that follow the end, as when it was made
        settle(page);
        // The leading blank matters: "10 mismatches" contains "0 mismatches" but not " 0
        // mismatches".
        QVERIFY2(report.contains(" 0 mismatches"), report.constData());

        const QJsonObject want = outcome.value("screen").toObject();
        const QJsonObject got = screen(page, boxes);
        // Goes by the stored keys, so a value added to screen() later is not compared until the
        // captures are made again.
        for (const QString &key : want.keys()) {
            if (key == "texts") {
                const QJsonObject wantTexts = want.value(key).toObject();
                const QJsonObject gotTexts = got.value(key).toObject();
                // Compared one by one, so a failure shows the two differing texts and not two
                // whole objects. A field missing from the page reads as an empty string.
                for (const QString &name : wantTexts.keys())
                    QCOMPARE(gotTexts.value(name).toString(), wantTexts.value(name).toString());
            } else {
                // As variants, one comparison serves the numbers, the frame string and the list of
                // boxes.
                QCOMPARE(got.value(key).toVariant(), want.value(key).toVariant());
            }
        }
        sim.terminate();
        sim.waitForFinished(5000);
    }
};

ODV_TEST_MAIN(CaptureCorpusTest)
#include "test_capturecorpus.moc"
