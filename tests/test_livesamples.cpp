// Every live frame the simulated sensor sent reaches the observation page's
// series and the record files exactly once, in order, at the time it was
// sent: while a box is held open, while the program is busy, across a lost
// port that comes back, and through a roll-over.

#include "testenv.h"

#include "framelog.h"
#include "simprocess.h"

#include "fieldsettings.h"
#include "mainwindow.h"
#include "modal.h"
#include "recordformat.h"
#include "sampleseries.h"
#include "samplecadence.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_setting.h"
#include "ui_view.h"
#include "view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/types.h>

namespace
{

const QString SyncDone = QStringLiteral("同步成功");

using Sent = SentFrame;

// Stops the simulator (it writes nothing more) and waits until `done`.
template <typename Done> bool holdStill(Sim &sim, Done done);

// Waits until `done` holds, up to `ms`.
template <typename Done> bool waitUntil(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

template <typename Done> bool holdStill(Sim &sim, Done done)
{
    ::kill(pid_t(sim.process.processId()), SIGSTOP);
    return waitUntil(done, 8000);
}

} // namespace

class LiveSamplesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("ODV_SIM"))
            QSKIP("the simulator was not built");
    }

    void everyFrameOnceAtItsTime()
    {
        resetSharedState();
        FieldSettings::setReconnect(true);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("frames.log"));
        const QStringList options = {"--seed",       "5",           "--delay-ms", "40",
                                     "--no-results", "--frame-log", log};
        auto sim = std::make_unique<Sim>();
        QVERIFY(sim->start("steady", options));

        ModalAnswerer boxes;
        MainWindow window;
        Setting &page = *window.formsetting;
        View &view = *window.formview;
        record_folder = dir.filePath(QStringLiteral("records"));
        senser_data.DataRecord_Times = 100;

        page.openPort(sim->link);
        QTRY_VERIFY_WITH_TIMEOUT(boxes.texts().contains(SyncDone), 8000);
        QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
        const auto received = [&]() { return view.Live_Series->Time_Series.size(); };
        QVERIFY(waitUntil([&]() { return received() >= 4; }, 8000));

        // Recording starts; its box stays open five seconds while frames come.
        boxes.holdFor(5000);
        const int before = boxes.seen().size();
        QTimer::singleShot(0, view.ui->pushButton_Start, &QPushButton::click);
        QVERIFY(boxes.waitFor(before + 1, 15000));
        boxes.holdFor(0);
        QCOMPARE(view.Record_Start_Flag, quint8(1));

        // The program is busy for three seconds.
        QTimer::singleShot(0, []() {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 3000) {
            }
        });
        QTest::qWait(4000);

        // A roll-over.
        senser_data.Record_Count = senser_data.DataRecord_Times;
        QVERIFY(waitUntil([&]() { return !readRecordFiles(record_folder).isEmpty(); }, 8000));

        // The port goes away (the sensor holds still first, so no frame is
        // written that nobody could read) and comes back under the same name.
        QVERIFY(holdStill(*sim, [&]() { return received() == readFrameLog(log).size(); }));
        ::kill(pid_t(sim->process.processId()), SIGKILL);
        sim.reset();
        QFile::remove(TestEnvironment::runtimeDir() + "/odv-sim/steady"); // unplugged
        QVERIFY(waitUntil([&]() { return page.Port_Open == 0; }, 8000));
        QTest::qWait(1500);
        boxes.clear();
        sim = std::make_unique<Sim>();
        QVERIFY(sim->start("steady", options));
        const qsizetype beforeBack = received();
        QVERIFY(waitUntil([&]() { return received() >= beforeBack + 6; }, 20000));

        // Stop once the page has every frame sent.
        QVERIFY(holdStill(*sim, [&]() { return received() == readFrameLog(log).size(); }));
        view.ui->pushButton_Start->click();
        QCOMPARE(view.Record_Start_Flag, quint8(0));

        // The series: every frame once, in order, each at its time.
        const QVector<Sent> sent = readFrameLog(log);
        const LiveSeries &live = *view.Live_Series;
        QCOMPARE(live.Time_Series.size(), qsizetype(sent.size()));
        const qint64 origin = view.timeOrigin().toMSecsSinceEpoch();
        int gaps = 0;
        for (int i = 0; i < sent.size(); ++i) {
            const qint64 at = origin + qint64(std::llround(live.Time_Series[i] * 1000));
            QVERIFY2(std::llabs(at - sent[i].ms) <= 100,
                     qPrintable(QStringLiteral("frame %1: %2 ms off").arg(i).arg(at - sent[i].ms)));
            QCOMPARE(live.Height_Series[i], double(float(sent[i].height)));
            QCOMPARE(live.Cycle_Series[i], double(float(sent[i].cycle)));
            QCOMPARE(live.MainDir_Series[i], double(float(sent[i].heading)));
            QCOMPARE(live.RtDir_Series[i], double(float(sent[i].rtHeading)));
            if (i > 0 && SampleCadence::startsStretch(live.Time_Series[i - 1], live.Time_Series[i]))
                ++gaps;
        }
        QCOMPARE(gaps, 1); // the lost port

        // The record files: one stretch each, their headers true for every
        // line, together a run of the frames sent, each once.
        const QVector<RecordFile> files = readRecordFiles(record_folder);
        QVERIFY2(files.size() >= 3, qPrintable(QString::number(files.size())));
        int next = -1;
        for (const RecordFile &file : files) {
            for (int line = 0; line < file.lines.size(); ++line) {
                const qint64 at =
                    QDateTime(QDate::currentDate(), file.start).toMSecsSinceEpoch() + 500 * line;
                if (next < 0) {
                    while (next + 1 < sent.size() && std::llabs(sent[next + 1].ms - at) > 250)
                        ++next;
                    ++next;
                }
                QVERIFY(next < sent.size());
                QVERIFY2(
                    std::llabs(at - sent[next].ms) <= 100,
                    qPrintable(
                        QStringLiteral("line %1: %2 ms off").arg(line).arg(at - sent[next].ms)));
                const Sent &s = sent[next];
                QCOMPARE(file.lines[line],
                         RecordFormat::dataLine(float(-s.height), float(s.cycle), float(s.heading),
                                                float(s.rtHeading)));
                ++next;
            }
        }
        // Recording ran on to the stop: the last frames sent are the last lines.
        QCOMPARE(next, sent.size());
    }
};

ODV_TEST_MAIN(LiveSamplesTest)
#include "test_livesamples.moc"
