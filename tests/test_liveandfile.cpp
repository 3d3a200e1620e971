// The live data against the simulated sensor over a real pseudo-terminal,
// through the whole main window: a record file opened while the display is on
// and recording runs is shown without stopping either (the live samples go on
// into the live series and the record files, "Back to live" draws them all),
// and a synchronisation or the display switched off and on again with the
// same sensor leaves a gap in the live series, not fresh ones.

#include "testenv.h"

#include "simprocess.h"

#include "mainwindow.h"
#include "modal.h"
#include "recordfileopen.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_setting.h"
#include "ui_view.h"
#include "view.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <qwt_plot_curve.h>

namespace
{

const QStringList Sensor = {"--seed", "5", "--delay-ms", "40", "--no-results"};
const QString SyncDone = QStringLiteral("同步成功");

// Data lines (with commas) in the record files below `folder`, day logs and
// journals left out.
int recordLinesIn(const QString &folder)
{
    int lines = 0;
    const QStringList days = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &day : days) {
        const QDir dir(folder + '/' + day);
        for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            if (name.endsWith(QLatin1String("log.txt")))
                continue;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : file.readAll().split('\n'))
                lines += line.contains(',') ? 1 : 0;
        }
    }
    return lines;
}

// Whether the live series' times run in order with no sample twice.
bool inOrder(const LiveSeries &live)
{
    for (qsizetype i = 1; i < live.Time_Series.size(); ++i)
        if (!(live.Time_Series[i] > live.Time_Series[i - 1]))
            return false;
    return true;
}

} // namespace

class LiveAndFileTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Sim> sim;
    std::unique_ptr<ModalAnswerer> boxes;
    std::unique_ptr<MainWindow> window;

    View &view() { return *window->formview; }
    Setting &settings() { return *window->formsetting; }
    qsizetype liveCount() { return view().Live_Series->Time_Series.size(); }

    // Waits until `more` further live samples are on the live series.
    bool waitForSamples(int more)
    {
        const qsizetype target = liveCount() + more;
        QElapsedTimer clock;
        clock.start();
        while (liveCount() < target && clock.elapsed() < 30000)
            QTest::qWait(50);
        return liveCount() >= target;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("ODV_SIM"))
            QSKIP("the simulator was not built");
    }

    // The link open, synchronised, and the display on with samples arriving.
    void init()
    {
        resetSharedState();
        sim = std::make_unique<Sim>();
        QVERIFY(sim->start("livefile", Sensor));
        boxes = std::make_unique<ModalAnswerer>();
        window = std::make_unique<MainWindow>();
        settings().openPort(sim->link);
        QTRY_VERIFY_WITH_TIMEOUT(boxes->texts().contains(SyncDone), 10000);
        QCOMPARE(senser_data.Factory_ID, 30133001);
        QTest::mouseClick(settings().ui->pushButton_RealDis, Qt::LeftButton);
        QVERIFY(waitForSamples(3));
    }

    void cleanup()
    {
        if (window)
            view().finishRecording();
        window.reset();
        boxes.reset();
        sim.reset();
    }

    void openWhileRecording()
    {
        QTemporaryDir records;
        record_folder = records.path();
        view().takeQueuedSamples();
        const qsizetype before = liveCount();
        const double firstTime = view().Live_Series->Time_Series[0];
        QTest::mouseClick(view().ui->pushButton_Start, Qt::LeftButton);
        QCOMPARE(view().Record_Start_Flag, quint8(1));
        QVERIFY(waitForSamples(2));

        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("shown.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("14:3:27.125;\r\n-1.25,7.5,271.35,268.5;\r\n0.5,8,90,45;\r\n");
        file.close();
        boxes->clear();
        openRecordFiles(window.get(), {path});

        // The file is drawn, the bar says so, and the sensor, the recording
        // and the lamps go on as they were.
        QVERIFY(view().showingFile());
        QCOMPARE(view().Cycle_Curve->dataSize(), size_t(2));
        auto *bar = view().findChild<QFrame *>("frame_FileBar");
        QVERIFY(bar != nullptr);
        QVERIFY(bar->isVisibleTo(&view()));
        QVERIFY(view().findChild<QLabel *>("label_FileBar")->text().contains("shown.txt"));
        QCOMPARE(realtime_display_flag, 1);
        QVERIFY(settings().ui->pushButton_RealDis->styleSheet().contains("open.png"));
        QCOMPARE(view().Record_Start_Flag, quint8(1));
        QVERIFY(view().ui->pushButton_Start->styleSheet().contains("open.png"));

        // Six seconds' worth of live samples while the file is shown: on the
        // live series, in order, and the plots keep the file.
        QVERIFY(waitForSamples(12));
        QCOMPARE(view().Cycle_Curve->dataSize(), size_t(2));
        QCOMPARE(view().Live_Series->Time_Series[0], firstTime);
        QVERIFY(inOrder(*view().Live_Series));

        // Back to live: every live sample drawn again, the bar gone.
        QTest::mouseClick(view().findChild<QPushButton *>("pushButton_BackToLive"), Qt::LeftButton);
        QVERIFY(!view().showingFile());
        QVERIFY(!bar->isVisibleTo(&view()));
        QCOMPARE(view().Cycle_Curve->dataSize(), size_t(liveCount()));
        QCOMPARE(view().timeOrigin().time(), QTime(0, 0));

        // Every sample since the start is in the record files, once.
        view().takeQueuedSamples();
        const qsizetype recorded = liveCount() - before;
        QTest::mouseClick(view().ui->pushButton_Start, Qt::LeftButton);
        QCOMPARE(view().Record_Start_Flag, quint8(0));
        QCOMPARE(recordLinesIn(records.path()), int(recorded));
    }

    // The Communication lamp and the frame age say what is true: green while
    // frames arrive; with the display switched off (no frames) the lamp turns
    // red within a few seconds, it is not left green.
    void lampFollowsTheFrames()
    {
        QLabel *lamp = view().ui->label_Comm;
        auto *age = view().findChild<QLabel *>("label_FrameAge");
        QVERIFY(age != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(lamp->styleSheet().contains("LED_green"), 10000);
        QVERIFY(age->text().contains(QRegularExpression("\\d\\.\\d")));
        QTest::mouseClick(settings().ui->pushButton_RealDis, Qt::LeftButton);
        QCOMPARE(realtime_display_flag, 0);
        QTRY_VERIFY_WITH_TIMEOUT(lamp->styleSheet().contains("LED_red"), 15000);
        QVERIFY(view().frameAgeMs() > View::FrameLateMs);
    }

    // A synchronisation and the display switched off and on again: the same
    // sensor's samples go on on the same series.
    void sameSensorKeepsTheSeries_data()
    {
        QTest::addColumn<bool>("displayOffOn");
        QTest::newRow("synchronisation") << false;
        QTest::newRow("display off and on") << true;
    }

    void sameSensorKeepsTheSeries()
    {
        QFETCH(bool, displayOffOn);
        view().takeQueuedSamples();
        const qsizetype before = liveCount();
        const double firstTime = view().Live_Series->Time_Series[0];
        const std::shared_ptr<LiveSeries> series = view().Live_Series;
        boxes->clear();
        if (displayOffOn) {
            QTest::mouseClick(settings().ui->pushButton_RealDis, Qt::LeftButton);
            QCOMPARE(realtime_display_flag, 0);
            QTest::qWait(1500);
            QTest::mouseClick(settings().ui->pushButton_RealDis, Qt::LeftButton);
            QCOMPARE(realtime_display_flag, 1);
        } else {
            QTest::mouseClick(settings().ui->pushButton_Syn, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(boxes->texts().contains(SyncDone), 10000);
        }
        QCOMPARE(plot_reset_request, quint8(1));
        QVERIFY(waitForSamples(3));
        QCOMPARE(plot_reset_request, quint8(0));
        QCOMPARE(view().Live_Series, series);
        QVERIFY(liveCount() >= before + 3);
        QCOMPARE(view().Live_Series->Time_Series[0], firstTime);
        QVERIFY(inOrder(*view().Live_Series));
        QCOMPARE(view().Height_Curve->dataSize(), size_t(liveCount()));
    }
};

ODV_TEST_MAIN(LiveAndFileTest)
#include "test_liveandfile.moc"
