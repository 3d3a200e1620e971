// Analysis > Wave History: the observations a day's results make (spans,
// gaps, a day change), the PC's statistics of each against a sea of known
// height, period and direction, a record folder written with the program's
// own record writer read back (a file written after midnight included), the
// window filled from a folder and live, Cancel, and the CSV and NetCDF
// exports read back.

#include "testenv.h"

#include "analysismenu.h"
#include "arrivedresults.h"
#include "datafolder.h"
#include "filechooser.h"
#include "historycsv.h"
#include "historyfolder.h"
#include "languageconfig.h"
#include "livesample.h"
#include "mainwindow.h"
#include "modal.h"
#include "recordformat.h"
#include "recordwriter.h"
#include "seasynthesis.h"
#include "senserdata.h"
#include "view.h"
#include "wavehistory.h"
#include "wavehistorywindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>

#include <cmath>

namespace
{

const QDate Day(2026, 3, 10);

// A result sentence: H1/3 `third`, mean period `meanPeriod`, heading, waves.
QString sentence(double third, double meanPeriod = 6.5, int heading = 225, int waves = 150)
{
    return QStringLiteral("$UDWCR,2.60,9.10,%1,8.20,2.00,8.60,0.95,%2,%3,%4*00")
        .arg(third, 0, 'f', 2)
        .arg(meanPeriod, 0, 'f', 2)
        .arg(heading)
        .arg(waves);
}

double epoch(const QDateTime &t)
{
    return double(t.toMSecsSinceEpoch()) / 1000.0;
}

// A record file as the page writes it: header at `start`, one line per half
// second of a JONSWAP sea (Hm0 1.5 m, Tp 8 s) coming from 225 degrees; in the
// folder of its first sample's day, or (`oldLayout`, as files were written
// before) of its name's.
void writeRecord(const QString &root, const QDateTime &start, int samples, const QDateTime &written,
                 std::uint64_t seed, bool oldLayout = false)
{
    const seasynth::Sea sea = seasynth::jonswapSea(1.5, 8, samples * 0.5, 0.5);
    const std::vector<double> heave = seasynth::synthesise(sea, std::size_t(samples), 0.5, seed,
                                                           seasynth::Phases::RandomCoefficients);
    QStringList lines{RecordFormat::headerLine(start.time())};
    for (int i = 0; i < samples; ++i)
        // The record holds the height with the sensor's sign negated.
        lines << RecordFormat::dataLine(float(-heave[std::size_t(i)]), 8.0f, 225.0f, 224.0f);
    QVERIFY(writeRecordFile(root, oldLayout ? written : start, written, lines).ok);
}

void writeLog(const QString &root, const QDateTime &when, const QString &text)
{
    QList<LogEntry> entries{{when, RecordFormat::logEntry(when, text)}};
    QVERIFY(appendLogEntries(root, entries).ok);
}

// The folder of two days: a recorded hour with three results, a result
// while nothing was recorded, and a file across midnight written after it
// (into the folder of its first sample's day, or in the old layout of its
// name's), with a result on either side of midnight.
void writeTwoDays(const QString &root, bool oldLayout = false)
{
    writeRecord(root, QDateTime(Day, QTime(10, 0)), 7200, QDateTime(Day, QTime(11, 0, 1)), 1);
    writeLog(root, QDateTime(Day, QTime(10, 20)), sentence(1.41));
    writeLog(root, QDateTime(Day, QTime(10, 40)), sentence(1.42));
    writeLog(root, QDateTime(Day, QTime(11, 0)), sentence(1.43));
    writeLog(root, QDateTime(Day, QTime(12, 0)), sentence(1.44));
    writeRecord(root, QDateTime(Day, QTime(23, 40)), 4800,
                QDateTime(Day.addDays(1), QTime(0, 20, 1)), 2, oldLayout);
    writeLog(root, QDateTime(Day, QTime(23, 59)), sentence(1.45));
    writeLog(root, QDateTime(Day.addDays(1), QTime(0, 15)), sentence(1.46, 12.5, 225, 100));
}

} // namespace

class WaveHistoryTest : public QObject
{
    Q_OBJECT

    QString answer; // what the save question answers

private slots:
    void init()
    {
        answer.clear();
        FileChooser::setHook([this](const FileChooser::Request &, QString *) { return answer; });
        clearArrivedResults();
    }

    void spans_data();
    void spans();
    void bearing_data();
    void bearing();
    void folderRows_data();
    void folderRows();
    void recoveredFile();
    void csv();
    void netcdf();
    void windowFromFolder_data();
    void windowFromFolder();
    void windowCancel();
    void windowLive();
    void liveWithTodaysFolder();
};

// Where each observation's samples begin: the 1024 s before the result, its
// waves when they took longer, never before the previous result, at most
// 4096 s; one result logged twice counts once, and order does not matter.
void WaveHistoryTest::spans_data()
{
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<QStringList>("sentences");
    QTest::addColumn<QList<double>>("starts");
    QTest::newRow("apart") << QList<double>{10000, 20000} << QStringList{sentence(1), sentence(1)}
                           << QList<double>{10000 - 1024, 20000 - 1024};
    QTest::newRow("one after the other")
        << QList<double>{10000, 10600} << QStringList{sentence(1), sentence(1)}
        << QList<double>{10000 - 1024, 10000};
    QTest::newRow("100 long waves")
        << QList<double>{10000} << QStringList{sentence(1, 12.5, 0, 100)}
        << QList<double>{10000 - 1250};
    QTest::newRow("at most 4096 s") << QList<double>{10000} << QStringList{sentence(1, 20, 0, 1000)}
                                    << QList<double>{10000 - 4096};
    QTest::newRow("no numbers") << QList<double>{10000} << QStringList{"$UDWCR,,,*00"}
                                << QList<double>{10000 - 1024};
    QTest::newRow("logged twice, out of order")
        << QList<double>{20000, 10000, 20000} << QStringList{sentence(2), sentence(1), sentence(2)}
        << QList<double>{10000 - 1024, 20000 - 1024};
}

void WaveHistoryTest::spans()
{
    QFETCH(QList<double>, times);
    QFETCH(QStringList, sentences);
    QFETCH(QList<double>, starts);
    QVector<WaveHistory::Result> results;
    for (int i = 0; i < times.size(); ++i)
        results.append({times[i], sentences[i]});
    const QVector<WaveHistory::Observation> o = WaveHistory::observations(results);
    QCOMPARE(o.size(), starts.size());
    for (int i = 0; i < o.size(); ++i) {
        QCOMPARE(o[i].start, starts[i]);
        QVERIFY(i == 0 || o[i].end > o[i - 1].end);
    }
}

// The sensor counts counter-clockwise from north; a bearing counts clockwise.
void WaveHistoryTest::bearing_data()
{
    QTest::addColumn<double>("sensor");
    QTest::addColumn<double>("bearing");
    QTest::newRow("north") << 0.0 << 0.0;
    QTest::newRow("west") << 90.0 << 270.0;
    QTest::newRow("south-east as the sensor says SE") << 225.0 << 135.0;
    QTest::newRow("full turn") << 360.0 << 0.0;
    QTest::newRow("just west of north") << 359.5 << 0.5;
}

void WaveHistoryTest::bearing()
{
    QFETCH(double, sensor);
    QFETCH(double, bearing);
    QCOMPARE(WaveHistory::bearing(sensor), bearing);
}

// A record folder written with the program's record writer and read back:
// each result's row holds the samples of its span, across midnight too, and
// the PC's statistics find the sea the files hold.
void WaveHistoryTest::folderRows_data()
{
    QTest::addColumn<bool>("oldLayout");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("samples");
    // The hour's last sample is half a second before the 11:00 result.
    const QList<int> first{2048, 2048, 2047, 0, 2048};
    for (bool old : {false, true}) {
        const QByteArray layout = old ? " (old layout)" : "";
        QTest::newRow("the day" + layout) << old << Day << Day << first;
        // 00:15 follows 23:59: 960 s, though its 100 waves took 1250 s.
        QTest::newRow("two days" + layout)
            << old << Day << Day.addDays(1) << (QList<int>(first) << 1920);
        QTest::newRow("the day after" + layout)
            << old << Day.addDays(1) << Day.addDays(1) << QList<int>{1920};
    }
    QTest::newRow("a day without a folder")
        << false << Day.addDays(5) << Day.addDays(5) << QList<int>{};
}

void WaveHistoryTest::folderRows()
{
    QFETCH(bool, oldLayout);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, samples);
    QTemporaryDir root;
    writeTwoDays(root.path(), oldLayout);

    qint64 lastDone = -1, lastTotal = -1;
    const HistoryFolder::Loaded loaded =
        HistoryFolder::load(root.path(), from, to, [&](qint64 done, qint64 total) {
            lastDone = done;
            lastTotal = total;
            return true;
        });
    QVERIFY(!loaded.cancelled);
    QVERIFY(loaded.refused.isEmpty());
    QCOMPARE(lastDone, lastTotal);
    const QVector<WaveHistory::Row> rows = WaveHistory::computeRows(
        WaveHistory::observations(loaded.results, loaded.from), loaded.samples);
    QCOMPARE(rows.size(), samples.size());
    for (int i = 0; i < rows.size(); ++i) {
        const WaveHistory::Row &r = rows[i];
        QVERIFY2(int(r.samples) == samples[i],
                 qPrintable(QStringLiteral("row %1: %2 samples, %3 to %4")
                                .arg(i)
                                .arg(r.samples)
                                .arg(r.observation.start, 0, 'f', 3)
                                .arg(r.observation.end, 0, 'f', 3)));
        QCOMPARE(r.sensor.heading, QStringLiteral("225"));
        if (samples[i] == 0) {
            QCOMPARE(r.quality(), QStringLiteral("no_samples"));
            QVERIFY(std::isnan(r.hm0) && std::isnan(r.direction));
            continue;
        }
        QVERIFY2(std::fabs(r.hm0 - 1.5) < 0.25, qPrintable(QString::number(r.hm0)));
        QVERIFY2(r.tp > 6.5 && r.tp < 10, qPrintable(QString::number(r.tp)));
        QVERIFY(r.tm02 > 4 && r.tm02 < r.tp);
        QVERIFY(r.hThird > 1 && r.hThird < 2);
        QVERIFY(r.hMax >= r.hThird);
        QVERIFY2(std::fabs(r.direction - 225) < 1e-6, qPrintable(QString::number(r.direction)));
        // The span ends at the result and lies within the files' samples.
        QVERIFY(r.observation.end - r.observation.start <= 1024);
    }
    // The file written after midnight lies on the day its header belongs to.
    if (from == Day && to == Day) {
        const QDateTime start = HistoryFolder::fileStart(
            QDir(root.path())
                .filePath(oldLayout ? QStringLiteral("2026-03-11/2026-03-11_00-20-01.txt")
                                    : QStringLiteral("2026-03-10/2026-03-11_00-20-01.txt")));
        QCOMPARE(start, QDateTime(Day, QTime(23, 40)));
        QCOMPARE(rows.last().observation.end, epoch(QDateTime(Day, QTime(23, 59))));
    }
}

// A recovered journal is named for its first sample, to the second: its
// header lies within the second after its name, on the same day, and its
// samples run on past its name.
void WaveHistoryTest::recoveredFile()
{
    QTemporaryDir root;
    const QDateTime start(Day, QTime(12, 54, 34, 862));
    const seasynth::Sea sea = seasynth::jonswapSea(1.5, 8, 1200, 0.5);
    const std::vector<double> heave =
        seasynth::synthesise(sea, 2400, 0.5, 4, seasynth::Phases::RandomCoefficients);
    QStringList lines{RecordFormat::headerLine(start.time())};
    for (double h : heave)
        lines << RecordFormat::dataLine(float(-h), 8.0f, 225.0f, 224.0f);
    QVERIFY(writeRecordFile(root.path(), start, QDateTime(Day, QTime(12, 54, 34)), lines,
                            QStringLiteral("_recovered"))
                .ok);
    const QString path =
        QDir(root.path()).filePath(QStringLiteral("2026-03-10/2026-03-10_12-54-34_recovered.txt"));
    QCOMPARE(HistoryFolder::fileStart(path), start);
    // Its samples from 12:54:34.862 to the result at 13:10:00, every half second.
    writeLog(root.path(), QDateTime(Day, QTime(13, 10)), sentence(1.5));
    const HistoryFolder::Loaded loaded = HistoryFolder::load(root.path(), Day, Day);
    const QVector<WaveHistory::Row> rows = WaveHistory::computeRows(
        WaveHistory::observations(loaded.results, loaded.from), loaded.samples);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(int(rows[0].samples), 1851);
}

// The CSV file: its notes say how directions count, a header row, one row
// per observation with the sensor's and the PC's numbers.
void WaveHistoryTest::csv()
{
    QTemporaryDir root;
    writeTwoDays(root.path());
    const HistoryFolder::Loaded loaded = HistoryFolder::load(root.path(), Day, Day);
    const QVector<WaveHistory::Row> rows = WaveHistory::computeRows(
        WaveHistory::observations(loaded.results, loaded.from), loaded.samples);
    StatisticsTable::Source source;
    source.version = QStringLiteral("3.0");
    source.factory = QStringLiteral("30133001");
    const QString text = QString::fromUtf8(HistoryCsv::compose(rows, source));
    QVERIFY(text.contains(QStringLiteral("counter-clockwise from north")));
    QVERIFY(text.contains(QStringLiteral("clockwise from north (360 - ccw)")));
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &l) { return l.startsWith(QLatin1Char('#')); }),
                lines.end());
    QCOMPARE(lines.size(), 1 + rows.size());
    const QStringList header = lines[0].split(QLatin1Char(','));
    QCOMPARE(header, HistoryCsv::columns());
    const QStringList first = lines[1].split(QLatin1Char(','));
    QCOMPARE(first.size(), header.size());
    const auto at = [&header](const QStringList &row, const char *name) {
        return row.value(header.indexOf(QLatin1String(name)));
    };
    QVERIFY(at(first, "result_time").startsWith(QStringLiteral("2026-03-10T10:20:00.000")));
    QCOMPARE(at(first, "samples"), QStringLiteral("2048"));
    QCOMPARE(at(first, "sensor_h13_m"), QStringLiteral("1.41"));
    QCOMPARE(at(first, "sensor_direction_ccw_deg"), QStringLiteral("225"));
    QVERIFY(std::fabs(at(first, "pc_hm0_m").toDouble() - rows[0].hm0) < 1e-5);
    QCOMPARE(at(first, "pc_mean_direction_bearing_deg").toDouble(), 135.0);
    const QStringList gap = lines[4].split(QLatin1Char(','));
    QCOMPARE(at(gap, "samples"), QStringLiteral("0"));
    QCOMPARE(at(gap, "pc_hm0_m"), QString());
    QCOMPARE(at(gap, "quality"), QStringLiteral("no_samples"));
}

namespace
{

QString netcdfPython()
{
    for (const QString &candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (candidate.isEmpty() || !QFile::exists(candidate))
            continue;
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import netCDF4")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return candidate;
    }
    return QString();
}

// Shows the days in the window and waits until its rows are computed.
bool showAndWait(WaveHistoryWindow *window, const QString &root, const QDate &from, const QDate &to)
{
    QSignalSpy computed(window, &WaveHistoryWindow::computed);
    window->showFolder(root, from, to);
    for (int i = 0; i < 120 && computed.isEmpty(); ++i)
        computed.wait(1000);
    return !computed.isEmpty() && !window->busy();
}

} // namespace

// The NetCDF export read back by Python's netCDF4: one time per observation
// as dates, CF names, directions as bearings and the gap as missing values.
void WaveHistoryTest::netcdf()
{
    const QString python = netcdfPython();
    if (python.isEmpty())
        QSKIP("Python's netCDF4 (python3-netcdf4) is not installed");
    QTemporaryDir root;
    writeTwoDays(root.path());
    ModalAnswerer boxes;
    View view;
    WaveHistoryWindow window(&view);
    QVERIFY(showAndWait(&window, root.path(), Day, Day.addDays(1)));
    QCOMPARE(window.rows().size(), 6);
    answer = QDir(root.path()).filePath(QStringLiteral("history.nc"));
    window.saveNetcdf();
    QVERIFY(QFile::exists(answer));
    QVERIFY(!QFile::exists(answer + QStringLiteral(".part")));

    const QString script = QStringLiteral(
        "import netCDF4, sys\n"
        "d = netCDF4.Dataset(sys.argv[1])\n"
        "t = d['time']\n"
        "dates = netCDF4.num2date(t[:], t.units, t.calendar)\n"
        "w = d['wave_from_direction_mean']\n"
        "print(len(t), dates[0].strftime('%Y-%m-%dT%H:%M:%S'), d.Conventions, d.featureType,\n"
        "      w.standard_name, round(float(w[0]), 6), "
        "round(float(d['sensor_wave_from_direction'][0]), 6),\n"
        "      bool(d['Hm0'][:].mask[3]), round(float(d['Hm0'][0]), 6), int(d['samples'][5]),\n"
        "      str(d['quality'][:][3]).strip(), 'counter-clockwise' in "
        "w.long_name)\n");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(python, {QStringLiteral("-c"), script, answer});
    QVERIFY(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAll()).trimmed();
    QVERIFY2(process.exitCode() == 0, qPrintable(out));
    const QStringList f = out.split(QLatin1Char(' '));
    QCOMPARE(f.value(0), QStringLiteral("6"));
    QCOMPARE(f.value(1),
             QDateTime(Day, QTime(10, 20)).toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
    QCOMPARE(f.value(2), QStringLiteral("CF-1.8"));
    QCOMPARE(f.value(3), QStringLiteral("timeSeries"));
    QCOMPARE(f.value(4), QStringLiteral("sea_surface_wave_from_direction"));
    QCOMPARE(f.value(5).toDouble(), 135.0);
    QCOMPARE(f.value(6).toDouble(), 135.0);
    QCOMPARE(f.value(7), QStringLiteral("True"));
    QVERIFY(std::fabs(f.value(8).toDouble() - window.rows()[0].hm0) < 1e-6);
    QCOMPARE(f.value(9), QStringLiteral("1920"));
    QCOMPARE(f.value(10), QStringLiteral("no_samples"));
    QCOMPARE(f.value(11), QStringLiteral("True"));
    QVERIFY(boxes.seen().isEmpty());
}

// The window built from the menu, filled from a folder: a row per
// observation, the three plots, the texts of the language shown; the CSV
// export from its button.
void WaveHistoryTest::windowFromFolder_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hm0Header");
    QTest::newRow("English") << true << "Wave History"
                             << "Hm0 (m)";
    QTest::newRow("Chinese") << false << "波浪历史"
                             << "Hm0 (m)";
}

void WaveHistoryTest::windowFromFolder()
{
    QFETCH(bool, english);
    QFETCH(QString, title);
    QFETCH(QString, hm0Header);
    QTemporaryDir root;
    writeTwoDays(root.path());
    QDir().mkpath(dataFolder());
    QFile config(LanguageConfig::filePath());
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(english ? "English\n2" : "Chinese\n2");
    config.close();
    ModalAnswerer boxes;
    MainWindow main;
    auto *menu = main.findChild<AnalysisMenu *>();
    QVERIFY(menu->historyAction != nullptr);
    QCOMPARE(menu->historyAction->text(), english ? QStringLiteral("Wave History") : title);
    QVERIFY(menu->historyWindow == nullptr); // built on first use
    record_folder = root.path();
    menu->historyAction->trigger();
    WaveHistoryWindow *window = menu->historyWindow;
    QVERIFY(window != nullptr && window->isVisible());
    QCOMPARE(window->windowTitle(), title);
    QTRY_VERIFY_WITH_TIMEOUT(!window->busy(), 60000);

    // A day folder chosen: that day, the file across midnight included.
    window->chooseFolder = [&root](QWidget *, const QString &, const QString &) {
        return QDir(root.path()).filePath(QStringLiteral("2026-03-10"));
    };
    QSignalSpy computed(window, &WaveHistoryWindow::computed);
    window->openFolder();
    QTRY_VERIFY_WITH_TIMEOUT(!computed.isEmpty() && !window->busy(), 60000);
    QVERIFY(!window->live());
    QCOMPARE(window->table()->rowCount(), 5);
    QCOMPARE(window->table()->horizontalHeaderItem(7)->text(), hm0Header);
    QCOMPARE(window->table()->item(0, 6)->text(), QStringLiteral("2048"));
    QCOMPARE(window->table()->item(3, 6)->text(), QStringLiteral("0"));
    QVERIFY(window->table()->item(0, 12)->text().contains(QStringLiteral("225")));
    const auto points = [](QwtPlot *plot) {
        int n = 0;
        for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
            n += int(static_cast<QwtPlotCurve *>(item)->dataSize());
        return n;
    };
    // PC and sensor, except the observation without samples.
    QCOMPARE(points(window->heightPlot()), 4 + 5);
    QCOMPARE(points(window->periodPlot()), 4);
    QCOMPARE(points(window->directionPlot()), 4 + 5);

    answer = QDir(root.path()).filePath(QStringLiteral("history.csv"));
    window->findChild<QPushButton *>(QStringLiteral("historySaveCsv"))->click();
    QFile csv(answer);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll().count("\r\n2026-03-10T"), 5);
    QVERIFY(boxes.seen().isEmpty());
    language_flag = 0;
}

// Cancel stops the computation; the rows shown stay as they were.
void WaveHistoryTest::windowCancel()
{
    QTemporaryDir root;
    writeTwoDays(root.path());
    View view;
    WaveHistoryWindow window(&view);
    QVERIFY(showAndWait(&window, root.path(), Day, Day));
    QCOMPARE(window.rows().size(), 5);
    QSignalSpy computed(&window, &WaveHistoryWindow::computed);
    window.showFolder(root.path(), Day, Day.addDays(1));
    QVERIFY(window.busy());
    window.findChild<QPushButton *>(QStringLiteral("historyCancel"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!computed.isEmpty(), 60000);
    QVERIFY(!window.busy());
    QCOMPARE(window.rows().size(), 5);
}

// Live: the results of this run with the page's live samples; a row is
// added when a result arrives.
void WaveHistoryTest::windowLive()
{
    QTemporaryDir root;
    record_folder = root.path();
    View view;
    WaveHistoryWindow window(&view);
    QSignalSpy computed(&window, &WaveHistoryWindow::computed);
    window.show(); // shown at first: today live
    QTRY_VERIFY_WITH_TIMEOUT(!computed.isEmpty() && !window.busy(), 60000);
    QVERIFY(window.live());
    QCOMPARE(window.rows().size(), 0);

    // 1100 s of sea up to now, as the receive path queues it.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const int n = 2200;
    const seasynth::Sea sea = seasynth::jonswapSea(1.5, 8, n * 0.5, 0.5);
    const std::vector<double> heave =
        seasynth::synthesise(sea, std::size_t(n), 0.5, 7, seasynth::Phases::RandomCoefficients);
    for (int i = 0; i < n; ++i) {
        LiveSample s;
        s.timeMs = now - qint64(n - 1 - i) * 500;
        s.height = float(-heave[std::size_t(i)]);
        s.cycle = 8;
        s.heading = 200;
        s.rtHeading = 200;
        queueLiveSample(s);
    }
    view.takeQueuedSamples();
    computed.clear();
    noteArrivedResult(sentence(1.5), now);
    QTRY_VERIFY_WITH_TIMEOUT(!computed.isEmpty() && !window.busy(), 60000);
    QCOMPARE(window.rows().size(), 1);
    const WaveHistory::Row &r = window.rows()[0];
    QCOMPARE(int(r.samples), 2048);
    QVERIFY2(std::fabs(r.hm0 - 1.5) < 0.25, qPrintable(QString::number(r.hm0)));
    QVERIFY(std::fabs(r.direction - 200) < 1e-6);
    QCOMPARE(window.table()->rowCount(), 1);

    // Hidden, it follows the results once it is shown again.
    window.hide();
    computed.clear();
    noteArrivedResult(sentence(1.6), now + 1000);
    QTest::qWait(2000);
    QVERIFY(computed.isEmpty());
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!computed.isEmpty() && !window.busy(), 60000);
    QCOMPARE(window.rows().size(), 2);
    record_folder.clear();
}

// Live with recording on: today's folder holds an earlier run's observation
// and this run's result, logged a second after it arrived; the day shows the
// earlier one from its file and this run's once, from the live samples.
void WaveHistoryTest::liveWithTodaysFolder()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (now.addSecs(-3700).date() != now.date())
        QSKIP("the earlier run would lie in yesterday");
    QTemporaryDir root;
    record_folder = root.path();
    const QDateTime earlier = now.addSecs(-2400);
    writeRecord(root.path(), now.addSecs(-3600), 2400, earlier, 3);
    writeLog(root.path(), earlier, sentence(1.2));
    writeLog(root.path(), now.addSecs(1), sentence(1.5));

    View view;
    const int n = 2200;
    const seasynth::Sea sea = seasynth::jonswapSea(1.5, 8, n * 0.5, 0.5);
    const std::vector<double> heave =
        seasynth::synthesise(sea, std::size_t(n), 0.5, 9, seasynth::Phases::RandomCoefficients);
    for (int i = 0; i < n; ++i) {
        LiveSample s;
        s.timeMs = now.toMSecsSinceEpoch() - qint64(n - 1 - i) * 500;
        s.height = float(-heave[std::size_t(i)]);
        s.cycle = 8;
        s.heading = 200;
        queueLiveSample(s);
    }
    view.takeQueuedSamples();
    noteArrivedResult(sentence(1.5), now.toMSecsSinceEpoch());

    WaveHistoryWindow window(&view);
    QSignalSpy computed(&window, &WaveHistoryWindow::computed);
    window.showLive();
    QTRY_VERIFY_WITH_TIMEOUT(!computed.isEmpty() && !window.busy(), 60000);
    QCOMPARE(window.rows().size(), 2);
    const WaveHistory::Row &before = window.rows()[0];
    QCOMPARE(before.sensor.thirdHeight, QStringLiteral("1.20"));
    QVERIFY2(before.samples > 2000, qPrintable(QString::number(before.samples)));
    QVERIFY(std::fabs(before.direction - 225) < 1e-6); // from the file
    const WaveHistory::Row &live = window.rows()[1];
    QCOMPARE(live.observation.end, double(now.toMSecsSinceEpoch()) / 1000.0);
    QCOMPARE(int(live.samples), 2048);
    QVERIFY(std::fabs(live.direction - 200) < 1e-6); // from the live samples
    record_folder.clear();
}

ODV_TEST_MAIN(WaveHistoryTest)
#include "test_wavehistory.moc"
