// The Windows program against the simulated sensor through a real serial
// port of the system: scripts/test-windows.sh runs the Linux simulator on a
// pseudo-terminal, maps it to a COM port of the Wine prefix and runs this
// test there. The link synchronises, live frames stream and are recorded for
// a while into a folder with a Chinese name; then every frame the simulator
// wrote is in the page's series and in the record files, once, in order, at
// the time it was sent (within 0.1 s).
//
//   ODV_E2E_PORT       the port ("COM5"); without it the test is skipped
//   ODV_E2E_FRAME_LOG  the simulator's --frame-log file
//   ODV_E2E_SECONDS    how long to record (default 120)

#include "testenv.h"

#include "framelog.h"

#include "mainwindow.h"
#include "modal.h"
#include "recordformat.h"
#include "senserdata.h"
#include "setting.h"
#include "ui_setting.h"
#include "ui_view.h"
#include "view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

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

} // namespace

class SerialRecordingTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFrameRecordedOnce()
    {
        const QString port = qEnvironmentVariable("ODV_E2E_PORT");
        if (port.isEmpty())
            QSKIP("no port given (ODV_E2E_PORT): scripts/test-windows.sh runs this test");
        const QString log = qEnvironmentVariable("ODV_E2E_FRAME_LOG");
        const int seconds = qEnvironmentVariableIsSet("ODV_E2E_SECONDS")
                                ? qEnvironmentVariableIntValue("ODV_E2E_SECONDS")
                                : 120;
        resetSharedState();
        QTemporaryDir dir;
        ModalAnswerer boxes;
        MainWindow window;
        Setting &page = *window.formsetting;
        View &view = *window.formview;
        record_folder = dir.filePath(QStringLiteral("波浪记录"));
        senser_data.DataRecord_Times = 100;

        page.openPort(port);
        QVERIFY2(
            waitUntil([&] { return boxes.texts().contains(QStringLiteral("同步成功")); }, 15000),
            qPrintable(boxes.texts().join(" | ")));
        QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
        const auto received = [&]() { return int(view.Live_Series->Time_Series.size()); };
        QVERIFY(waitUntil([&]() { return received() >= 4; }, 15000));

        const int before = boxes.seen().size();
        QTimer::singleShot(0, view.ui->pushButton_Start, &QPushButton::click);
        QVERIFY(boxes.waitFor(before + 1, 15000));
        QCOMPARE(view.Record_Start_Flag, quint8(1));
        QTest::qWait(seconds * 1000);

        // The display goes off, the sensor stops sending; recording stops
        // once the page has every frame the sensor wrote.
        QTest::mouseClick(page.ui->pushButton_RealDis, Qt::LeftButton);
        int last = -1;
        QVERIFY(waitUntil(
            [&]() {
                const int sent = readFrameLog(log).size();
                const bool still = sent == last && received() == sent;
                last = sent;
                QTest::qWait(500);
                return still;
            },
            20000));
        view.ui->pushButton_Start->click();
        QCOMPARE(view.Record_Start_Flag, quint8(0));

        const QVector<SentFrame> sent = readFrameLog(log);
        QVERIFY(sent.size() >= seconds);
        const LiveSeries &live = *view.Live_Series;
        QCOMPARE(int(live.Time_Series.size()), sent.size());
        const qint64 origin = view.timeOrigin().toMSecsSinceEpoch();
        for (int i = 0; i < sent.size(); ++i) {
            const qint64 at = origin + qint64(std::llround(live.Time_Series[i] * 1000));
            QVERIFY2(std::llabs(at - sent[i].ms) <= 100,
                     qPrintable(QStringLiteral("frame %1: %2 ms off").arg(i).arg(at - sent[i].ms)));
            QCOMPARE(live.Height_Series[i], double(float(sent[i].height)));
        }

        // The record files: together a run of the frames sent, each once, in
        // order, ending with the last one.
        const QVector<RecordFile> files = readRecordFiles(record_folder);
        QVERIFY2(files.size() >= 2, qPrintable(QString::number(files.size())));
        int next = -1;
        int lines = 0;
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
                const SentFrame &s = sent[next];
                QCOMPARE(file.lines[line],
                         RecordFormat::dataLine(float(-s.height), float(s.cycle), float(s.heading),
                                                float(s.rtHeading)));
                ++next;
                ++lines;
            }
        }
        QCOMPARE(next, sent.size());
        QVERIFY2(lines >= 2 * seconds - 4, qPrintable(QString::number(lines)));
        qInfo("%d frames sent, %d recorded in %d files", sent.size(), lines, int(files.size()));
    }
};

ODV_TEST_MAIN(SerialRecordingTest)
#include "test_serialrecording.moc"
