// File > Export: the shown series as CSV, read back by QtCore and by Python's
// csv module (as a spreadsheet would), for a record file and for live data,
// whole and for the range the plots show, with "." decimals whatever the
// locale; and the ISO 8601 time stamps on their own.

#include "testenv.h"

#include "analysismenu.h"
#include "analysiswindow.h"
#include "seasynthesis.h"
#include "csvtext.h"
#include "datafolder.h"
#include "filechooser.h"
#include "languageconfig.h"
#include "mainwindow.h"
#include "livefeed.h"
#include "modal.h"
#include "recordfileopen.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "seriesexport.h"
#include "ui_view.h"
#include "view.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qwt_plot.h>

#include <cmath>

namespace
{

// Each case gives a fresh MainWindow some samples, triggers an export and reads the written file
// back. The samples are appended straight to view->File_Series, come from a record file opened
// from disk, or are queued as live frames. The save dialog is answered by a hook that returns the
// member answer, so a case must set answer before it triggers the export. init() restores the
// shared state and the configuration before every row, and cleanup() takes the hook and the locale
// away again. timeText() needs no window and calls CsvText::time() directly. Where python3, ncdump
// or netCDF4 is absent, the checks that need it are skipped.
void writeConfig(const QByteArray &content)
{
    // init() has just removed the data folder, and QFile does not create folders when it opens a
    // file for writing.
    QDir().mkpath(dataFolder());
    QFile file(LanguageConfig::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Rows of the file as Python's csv module reads them, as JSON.
QJsonArray pythonRows(const QString &path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // An empty array means that there is no Python at all, which the caller turns into a skip.
    if (python.isEmpty())
        return QJsonArray();
    QProcess process;
    // newline='' hands the line ends to the csv module untouched, so it sees the CR LF as written.
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f))))\n"),
                           path});
    // A failed run must not look like a missing Python. It returns one string instead of an empty
    // array, so the caller goes on and its row count fails: 1 against 601.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QJsonArray{QStringLiteral("python failed: ") +
                          QString::fromUtf8(process.readAllStandardError())};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

} // namespace

class SeriesExportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void timeText_data();
    void timeText();
    void recordFile_data();
    void recordFile();
    void recordFileAcrossMidnight_data();
    void recordFileAcrossMidnight();
    void liveSeries();
    void netcdf_data();
    void netcdf();

private:
    // The path the save dialog gives back. The hook reads it at the moment of the call, so setting
    // it after init() is enough.
    QString answer;
};

void SeriesExportTest::init()
{
    restartLiveFeed();
    resetSharedState();
    // Has to come before writeConfig(), which creates the folder again; the other way round the
    // new configuration could go with it.
    QDir(dataFolder()).removeRecursively();
    writeConfig("English\n2");
    // Captures this, not a copy of answer, so each test can choose its own path later.
    FileChooser::setHook([this](const FileChooser::Request &, QString *) { return answer; });
}

void SeriesExportTest::cleanup()
{
    // The hook points at this test object, so it is not left installed between rows.
    FileChooser::setHook(nullptr);
    // recordFile() changes the default locale. QtTest calls cleanup() after a failed row too, so a
    // German locale cannot leak into the next one.
    QLocale::setDefault(QLocale::c());
}

// The rows cover three kinds of base: a full date and time, a time of day alone, and neither. The
// form of the text follows from which of them is valid.
void SeriesExportTest::timeText_data()
{
    QTest::addColumn<QDateTime>("origin");
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // Fixed offsets from UTC keep the expected texts independent of the time zone of the machine.
    const QDateTime utc(QDate(2026, 12, 17), QTime(23, 59, 30), Qt::OffsetFromUTC, 0);
    const QDateTime east(QDate(2026, 12, 17), QTime(8, 0, 0), Qt::OffsetFromUTC, 8 * 3600);
    QTest::newRow("date and time") << utc << QTime() << 12.5 << "2026-12-17T23:59:42.500Z";
    // 23:59:30 plus 45 s is 15 s past midnight, so the date has to move on as well.
    QTest::newRow("past midnight") << utc << QTime() << 45.0 << "2026-12-18T00:00:15.000Z";
    // The text stays in the offset of the origin: 08:00:00 plus 0.5 s is written with +08:00, not
    // converted to 00:00:00.500Z.
    QTest::newRow("with offset") << east << QTime() << 0.5 << "2026-12-17T08:00:00.500+08:00";
    QTest::newRow("time of day") << QDateTime() << QTime(14, 3, 27) << 0.5 << "14:03:27.500";
    // 23:59:59 plus 1.5 s passes midnight. With no date to carry into, the clock starts again at
    // zero.
    QTest::newRow("time of day wraps") << QDateTime() << QTime(23, 59, 59) << 1.5 << "00:00:00.500";
    // With neither origin nor clock the seconds are written as an ISO 8601 duration.
    QTest::newRow("no origin") << QDateTime() << QTime() << 12.5 << "PT12.500S";
    // NaN gives an empty cell even though the origin is valid.
    QTest::newRow("not a number") << utc << QTime() << std::nan("") << "";
}

void SeriesExportTest::timeText()
{
    QFETCH(QDateTime, origin);
    QFETCH(QTime, clock);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    CsvText::TimeBase base;
    base.origin = origin;
    base.clock = clock;
    QCOMPARE(CsvText::time(base, seconds), text);
}

void SeriesExportTest::recordFile_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstTime");
    // 600 samples at 0.5 s span 299.5 s, so the last is at 23:59:59.500 and the times never wrap
    // in this test.
    QTest::newRow("whole") << true << "C" << 600 << "23:55:00.000";
    // German writes a decimal comma. A number formatted by the locale would split into two cells
    // and break the count of five per row.
    QTest::newRow("whole, German locale") << true << "de_DE" << 600 << "23:55:00.000";
    // The axis is set to 100 to 110 s. With both ends included that is 10 / 0.5 + 1 = 21 samples,
    // the first 100 s after 23:55:00.
    QTest::newRow("shown range") << false << "C" << 21 << "23:56:40.000";
}

// A record file that starts at 23:55:00: its rows carry the time of day (the
// file has no date), the height with its true sign, the period and both
// directions on their own columns.
void SeriesExportTest::recordFile()
{
    QFETCH(bool, whole);
    QFETCH(QString, locale);
    QFETCH(int, rows);
    QFETCH(QString, firstTime);
    // Set before the window is built, so that both the window and the export run under this
    // locale.
    QLocale::setDefault(QLocale(locale));

    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    View *view = window.formview;
    view->FilePlot_Start(QDateTime(QDate::currentDate(), QTime(23, 55, 0)), false);
    // The five series are parallel: index i in each belongs to the same sample, so every pass
    // appends to all of them.
    for (int i = 0; i < 600; ++i) {
        const double x = i * 0.5;
        view->File_Series->Time_Series.append(x);
        view->File_Series->Cycle_Series.append(7.25);              // period
        // Runs from -1.5 to -0.901, so a lost sign shows in every row.
        view->File_Series->Height_Series.append(-1.5 + i * 0.001); // height
        // Different in each row, so a row that is shifted, dropped or doubled is noticed. It
        // climbs to 699, and the export is expected to write it as it stands.
        view->File_Series->RtDir_Series.append(100 + i);           // real-time direction
        view->File_Series->MainDir_Series.append(225.5);           // last wave's direction
    }
    view->FilePlot_Show();
    view->ui->qwtPlot->setAxisScale(QwtPlot::xBottom, 100, 110);
    // Qwt works out the new scale when it replots; setAxisScale() alone only stores the request.
    view->ui->qwtPlot->replot();

    QTemporaryDir folder;
    // Must be set before the trigger, because the hook is asked for the path while the action
    // runs.
    answer = folder.filePath(QStringLiteral("series.csv"));
    (whole ? menu->exportWholeAction : menu->exportShownAction)->trigger();
    QVERIFY(boxes.seen().isEmpty());

    QFile file(answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting at LF leaves a CR at the end of each line and one empty piece after the last line
    // end. With 600 rows that makes 602 pieces once the notes are gone.
    QList<QByteArray> lines = file.readAll().split('\n');
    // Notes on what the columns hold, then the header.
    while (!lines.isEmpty() && lines.first().startsWith("# "))
        lines.removeFirst();
    QCOMPARE(lines.first(),
             QByteArray("time,height_m,period_s,direction_deg,realtime_direction_deg\r"));
    QCOMPARE(lines.size(), rows + 2); // header, rows, nothing after the last CR LF
    QVERIFY(lines.last().isEmpty());
    // The first shown sample is at 100 s, and 100 / 0.5 = 200 samples come before it.
    const int offset = whole ? 0 : 200;
    for (int r = 0; r < rows; ++r) {
        // trimmed() takes off the CR, which would otherwise stay on the fifth cell.
        const QList<QByteArray> f = lines.at(r + 1).trimmed().split(',');
        QCOMPARE(f.size(), 5);
        const int i = r + offset;
        // For the shown range, r = 0 gives i = 200, thus 100000 ms after 23:55:00, which is
        // 23:56:40.000.
        const QTime expected = QTime(23, 55, 0).addMSecs(i * 500);
        QCOMPARE(QTime::fromString(QString::fromLatin1(f[0]), QStringLiteral("HH:mm:ss.zzz")),
                 expected);
        bool ok = false;
        // ok is read after the conversion has set it, since && evaluates its left side first. A
        // cell that is not a number gives 0 and clears ok.
        QVERIFY(std::fabs(f[1].toDouble(&ok) - (-1.5 + i * 0.001)) < 1e-9 && ok);
        // Compared as text, which also pins the form: a decimal point and no padding zeros.
        QCOMPARE(f[2], QByteArray("7.25"));
        QCOMPARE(f[3], QByteArray("225.5"));
        QCOMPARE(f[4].toDouble(), 100.0 + i);
    }
    // Checks the first row against the literal in the table, apart from the offset arithmetic used
    // above.
    QCOMPARE(QString::fromLatin1(lines.at(1).split(',').first()), firstTime);

    QJsonArray parsed = pythonRows(answer);
    if (parsed.isEmpty())
        QSKIP("python3 is not installed");
    // To the csv module the notes are ordinary rows, known by the text of their first cell.
    while (!parsed.isEmpty() && parsed.at(0).toArray().at(0).toString().startsWith("# "))
        parsed.removeFirst();
    QCOMPARE(parsed.size(), rows + 1);
    QCOMPARE(parsed.at(0).toArray().at(4).toString(), QStringLiteral("realtime_direction_deg"));
    // Row 0 is the header, so index rows is the last sample.
    const QJsonArray last = parsed.at(rows).toArray();
    QCOMPARE(last.size(), 5);
    QCOMPARE(last.at(2).toString(), QStringLiteral("7.25"));
    // The last sample has index 599 for the whole file, giving -0.901, and 20 + 200 = 220 for the
    // shown range, giving -1.28.
    QCOMPARE(last.at(1).toString().toDouble(), -1.5 + (rows - 1 + offset) * 0.001);
}

// Both rows use the same file name and expect the same day, 2026-12-18, so the name of the folder
// must not decide the date by itself.
void SeriesExportTest::recordFileAcrossMidnight_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("in the folder of its first sample")
        << QStringLiteral("2026-12-18/2026-12-19_00-03-29.txt");
    QTest::newRow("in the folder of the day it was written")
        << QStringLiteral("2026-12-19/2026-12-19_00-03-29.txt");
}

// A record file written after midnight whose header is before it: opened and
// exported, its rows carry the day before.
void SeriesExportTest::recordFileAcrossMidnight()
{
    QFETCH(QString, file);
    QTemporaryDir root;
    QDir().mkpath(QFileInfo(root.filePath(file)).absolutePath());
    {
        // The inner block closes the file, and so flushes it, before openRecordFiles() reads it.
        QFile out(root.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The first line is the start time, 23:58:29.332, while the file name says 00-03-29 on the
        // 19th. A start later in the day than the name can only belong to the day before. Two
        // samples follow.
        out.write("23:58:29.332;\n-1.25,7.5,271.35,268.5;\n-1.5,7.5,271.35,268.5;");
    }
    ModalAnswerer boxes;
    MainWindow window;
    openRecordFiles(&window, {root.filePath(file)});
    QVERIFY(boxes.seen().isEmpty());

    QTemporaryDir folder;
    answer = folder.filePath(QStringLiteral("series.csv"));
    window.findChild<AnalysisMenu *>()->exportWholeAction->trigger();
    QFile csv(answer);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = csv.readAll().trimmed().split('\n');
    while (!lines.isEmpty() && lines.first().startsWith("# "))
        lines.removeFirst(); // the notes on the columns
    // The header and two samples; trimmed() has removed the last line end, so no empty piece is
    // counted here.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(1).startsWith("2026-12-18T23:58:29.332"), lines.at(1));
    // The second sample is one step of 0.5 s after the first, so .332 becomes .832.
    QVERIFY2(lines.at(2).startsWith("2026-12-18T23:58:29.832"), lines.at(2));
}

// Live data from the shared state, sampled by the page's tick: the export
// carries full ISO 8601 date-times ending about now, 0.5 s apart per tick.
void SeriesExportTest::liveSeries()
{
    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    View *view = window.formview;

    senser_data.Factory_ID = 30133001;
    // The shared state holds scaled integers. The period is in thousandths, so 8250 is exported as
    // 8.25; the directions are in hundredths, so 22550 becomes 225.5 and 20000 becomes 200.
    senser_data.Wave_Period = 8250;
    senser_data.Wave_Direction = 22550;
    senser_data.Realtime_Direction = 20000;
    realtime_display_flag = 1;
    frame_valid_flag = 1;
    plot_reset_request = 1;
    QList<qint16> heights{-1500, 250, 1250, 0, -750, 2000};
    // There is one shared height, so each frame must be taken before the next value overwrites it.
    // The wait for frame_data_flowing to fall back to 0 keeps the two in step, for up to 3 s a
    // frame.
    for (qint16 h : heights) {
        senser_data.Realtime_Height = h;
        queueLiveFrame();
        QTRY_COMPARE_WITH_TIMEOUT(frame_data_flowing, quint8(0), 3000);
    }
    // Taken before the export, so that the time spent writing the file does not count in the
    // comparison at the end.
    const QDateTime after = QDateTime::currentDateTime();

    QTemporaryDir folder;
    answer = folder.filePath(QStringLiteral("live.csv"));
    menu->exportWholeAction->trigger();
    QFile file(answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    while (!lines.isEmpty() && lines.first().startsWith("# "))
        lines.removeFirst();
    lines.removeFirst(); // the header
    // Every sample is there, in order.
    QCOMPARE(lines.size(), heights.size());
    QDateTime previous;
    for (int r = 0; r < lines.size(); ++r) {
        const QList<QByteArray> f = lines.at(r).trimmed().split(',');
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODateWithMs);
        QVERIFY2(at.isValid(), f[0].constData());
        QVERIFY(f[0].contains('T'));
        if (previous.isValid()) {
            // Ticks may pass between two frames, so steps of 500, 1000 or 1500 ms are all
            // accepted. Zero, a step back or a part of a tick is not.
            const qint64 step = previous.msecsTo(at);
            QVERIFY2(step > 0 && step % 500 == 0, qPrintable(QString::number(step)));
        }
        previous = at;
        // Heights are in thousandths as well: -1500 is exported as -1.5.
        QCOMPARE(f[1].toDouble(), heights.at(r) / 1000.0);
        QCOMPARE(f[2], QByteArray("8.25"));
        QCOMPARE(f[3], QByteArray("225.5"));
        QCOMPARE(f[4], QByteArray("200"));
    }
    // The last sample was taken within the last few seconds (labels are whole
    // seconds from the restart, so allow one second either way).
    QVERIFY2(std::llabs(previous.msecsTo(after)) < 5000,
             qPrintable(previous.toString(Qt::ISODateWithMs)));
    realtime_display_flag = 0;
}

namespace
{

// Debian's Python with its netCDF4 module (python3-netcdf4); another Python
// first on the PATH may lack it.
QString netcdfPython()
{
    for (const QString &candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        // findExecutable() returns an empty string when the PATH holds no python3.
        if (candidate.isEmpty() || !QFile::exists(candidate))
            continue;
        QProcess probe;
        // Importing the module is the real test: Python exits with a code other than 0 when the
        // import fails.
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import netCDF4")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return candidate;
    }
    return QString();
}

// Returns the standard output followed by the error output, so that a failed check can print the
// tool's own message. The exit code is -1 for a crash, a timeout or a program that did not start.
QString run(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        *exitCode = -1;
        // A process still running here is killed when the QProcess goes out of scope.
        return QString();
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

} // namespace

// NetCDF exports, read back by the standard tools: ncdump (netcdf-bin) sees
// CF variables with units and standard names, and Python's netCDF4 reads the
// values and the time axis as dates.
void SeriesExportTest::netcdf_data()
{
    // Chooses the export to run and also names the file.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("inHeader"); // ncdump -h
    // The text after "seconds since" is left open, because the series starts on the current day.
    QTest::newRow("series") << "series"
                            << QStringList{"double time(time)",
                                           "time:units = \"seconds since ",
                                           "time:standard_name = \"time\"",
                                           "heave:units = \"m\"",
                                           "wave_from_direction:standard_name = "
                                           "\"sea_surface_wave_from_direction\"",
                                           ":Conventions = \"CF-1.8\"",
                                           ":sensor_factory_number = \"30133001\""};
    QTest::newRow("spectrum")
        << "spectrum"
        << QStringList{"double frequency(frequency)",
                       "frequency:standard_name = \"wave_frequency\"",
                       "variance_spectral_density:standard_name = "
                       "\"sea_surface_wave_variance_spectral_density\"",
                       "variance_spectral_density:units = \"m2 s\"",
                       "Hm0:standard_name = \"sea_surface_wave_significant_height\"",
                       "Tp:standard_name = "
                       "\"sea_surface_wave_period_at_variance_spectral_density_maximum\"",
                       "variance_spectral_density_upper_90",
                       ":band_low_hz = 0.03125",
                       ":crossing_convention = \"zero down-crossing\""};
}

void SeriesExportTest::netcdf()
{
    QFETCH(QString, what);
    QFETCH(QStringList, inHeader);
    const QString ncdump = QStandardPaths::findExecutable(QStringLiteral("ncdump"));
    const QString python = netcdfPython();
    if (ncdump.isEmpty() || python.isEmpty())
        QSKIP("ncdump (netcdf-bin) or Python's netCDF4 (python3-netcdf4) is not installed");

    ModalAnswerer boxes;
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    // The number typed here is the one expected in the file as sensor_factory_number.
    window.findChild<QObject *>(QStringLiteral("textEdit_FID"))
        ->setProperty("plainText", QStringLiteral("30133001"));
    View *view = window.formview;
    // 20 minutes of an 8 s, 1 m sine from a record file started at 10:00.
    const std::size_t n = 2400;
    const auto h = seasynth::sine(1.0, 8, n, 0.5);
    view->FilePlot_Start(QDateTime(QDate::currentDate(), QTime(0, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        // Here the plot starts at midnight and the seconds carry the time of day: 36000 s is
        // 10:00.
        const double x = 36000 + double(i) * 0.5;
        view->File_Series->Time_Series.append(x);
        view->File_Series->Cycle_Series.append(8);
        view->File_Series->Height_Series.append(h[i]);
        view->File_Series->RtDir_Series.append(100);
        view->File_Series->MainDir_Series.append(226);
    }
    view->FilePlot_Show();

    QTemporaryDir folder;
    answer = folder.filePath(what + QStringLiteral(".nc"));
    if (what == QLatin1String("series")) {
        menu->exportWholeAction->trigger();
    } else {
        // The statistics are brought up to date with the series just shown before the spectrum is
        // saved from them.
        menu->statisticsWindow->refresh();
        menu->statisticsWindow->saveSpectrum();
    }
    // The message is built even when the check passes. value(0) gives a default entry for an empty
    // list, where at(0) would fail.
    QVERIFY2(boxes.seen().isEmpty(), qPrintable(boxes.seen().value(0).text));
    QVERIFY(QFile::exists(answer));
    // No .part file may remain beside the finished export.
    QVERIFY(!QFile::exists(answer + QStringLiteral(".part")));

    int code = 0;
    // With -h ncdump prints the dimensions, variables and attributes without the data.
    const QString header = run(ncdump, {QStringLiteral("-h"), answer}, &code);
    QCOMPARE(code, 0);
    for (const QString &expected : inHeader)
        QVERIFY2(header.contains(expected), qPrintable(expected + QStringLiteral("\n") + header));

    // Both scripts print six values with no space inside any of them, so that splitting at spaces
    // gives fixed positions 0 to 5.
    const QString script =
        what == QLatin1String("series")
            ? QStringLiteral("import netCDF4, sys\n"
                             "d = netCDF4.Dataset(sys.argv[1])\n"
                             "t = d['time']\n"
                             "dates = netCDF4.num2date(t[:], t.units, t.calendar)\n"
                             "print(len(t), d['heave'].units, float(d['heave'][0]), "
                             "float(d['heave'][:].max()),\n"
                             "      dates[1] - dates[0], float(d['wave_from_direction'][5]))\n")
            : QStringLiteral("import netCDF4, sys\n"
                             "d = netCDF4.Dataset(sys.argv[1])\n"
                             "print(float(d['Hm0'][...]), d['Hm0'].units, float(d['Tp'][...]),\n"
                             "      len(d['frequency']), float(d['frequency'][1]),\n"
                             "      bool((d['variance_spectral_density_lower_90'][:] <= "
                             "d['variance_spectral_density'][:]).all()))\n");
    const QString out = run(python, {QStringLiteral("-c"), script, answer}, &code).trimmed();
    QVERIFY2(code == 0, qPrintable(out));
    // value() returns an empty string for a position that is not there, so short output fails a
    // comparison instead of stopping the program.
    const QStringList f = out.split(QLatin1Char(' '));
    if (what == QLatin1String("series")) {
        QCOMPARE(f.value(0), QStringLiteral("2400"));
        QCOMPARE(f.value(1), QStringLiteral("m"));
        // The series hold measured values in single precision.
        QVERIFY(std::fabs(f.value(2).toDouble() - double(float(h[0]))) < 1e-9);
        QVERIFY(std::fabs(f.value(3).toDouble() - 1.0) < 0.01);
        QCOMPARE(f.value(4), QStringLiteral("0:00:00.500000"));
        // 360 - 226 = 134. The CSV export keeps the sensor's number, as 225.5 in the tests above,
        // while NetCDF holds the bearing.
        QCOMPARE(f.value(5).toDouble(), 134.0); // the sensor's 226 as a bearing
    } else {
        // A sine of amplitude 1 m has a variance of 0.5 m2, and Hm0 is four times its root: 4 *
        // 0.7071 = 2.828, which is 2 * sqrt(2).
        QVERIFY2(std::fabs(f.value(0).toDouble() - 2 * std::sqrt(2.0)) < 0.03, qPrintable(out));
        QCOMPARE(f.value(1), QStringLiteral("m"));
        QVERIFY(std::fabs(f.value(2).toDouble() - 8) < 0.05);
        QCOMPARE(f.value(3), QStringLiteral("129"));
        QCOMPARE(f.value(4).toDouble(), 1.0 / 128);
        QCOMPARE(f.value(5), QStringLiteral("True"));
    }
}

// The class is declared in a .cpp file, so the code moc makes for it has to be included here,
// after the declaration.
ODV_TEST_MAIN(SeriesExportTest)
#include "test_seriesexport.moc"
