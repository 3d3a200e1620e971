// The NetCDF exports against the CF conventions: the project's CF check
// (tests/cfcheck, with an excerpt of the CF standard name table as test
// data) first shown to catch each fault it looks for, then run on the series
// and the spectrum files with and without a station; directions written as
// CF bearings (the sensor counts counter-clockwise), the CSV saying what its
// columns hold, the station dialog and its stored setting; and, where
// Debian's xarray is installed, the files opened and decoded by it.

#include "testenv.h"

#include "analysismenu.h"
#include "analysiswindow.h"
#include "cfcheck.h"
#include "datafolder.h"
#include "filechooser.h"
#include "languageconfig.h"
#include "livefeed.h"
#include "mainwindow.h"
#include "modal.h"
#include "netcdfexport.h"
#include "sampleseries.h"
#include "seasynthesis.h"
#include "senserdata.h"
#include "stationdialog.h"
#include "stationsettings.h"
#include "view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <netcdf.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace
{

// Runs while the test object is being built, for its member `cf`, when no test function is active
// that a QVERIFY could fail. An unreadable table therefore ends the program.
CfCheck::Table table()
{
    CfCheck::Table t;
    QString error;
    if (!CfCheck::readTable(QStringLiteral(ODV_CF_TABLE), &t, &error))
        qFatal("the CF table excerpt cannot be read: %s", qPrintable(error));
    return t;
}

// The folder is created first because init() has just removed it. A failing QVERIFY leaves this
// helper, not its caller, but still marks the running test as failed.
void writeConfig(const QByteArray &content)
{
    QDir().mkpath(dataFolder());
    QFile file(LanguageConfig::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Faults the hand-made file of the checker's test carries, one at a time.
enum class Fault {
    None,
    FillOnCoordinate,
    FillOnScalarCoordinate,
    Alias,
    UnknownName,
    WrongUnits,
    NoConventions,
    FeatureWithoutRole,
    RoleWithoutFeature,
    MissingAncillary,
    AncillaryWithoutFlags,
    MissingCoordinate,
    MissingBounds,
    SameAxisTwice,
};

// A small CF file written with NetCDF's C library: a time series of heave
// with its quality flags and a frequency axis, carrying `fault`.
bool writeSample(const QString &path, Fault fault)
{
    int f = -1, time = -1, freq = -1, nv = -1;
    // NC_CLOBBER replaces the file of the previous row, so one name can serve all the faults. Each
    // fault changes or adds one thing below and leaves the rest of the file sound.
    if (nc_create(QFile::encodeName(path).constData(), NC_CLOBBER, &f) != NC_NOERR)
        return false;
    // The length leaves out the closing zero, as NetCDF text attributes are stored with their
    // length. The lambda copies the file id, so it has to stand after nc_create has set it.
    const auto text = [f](int var, const char *name, const char *value) {
        nc_put_att_text(f, var, name, std::strlen(value), value);
    };
    nc_def_dim(f, "time", 3, &time);
    nc_def_dim(f, "frequency", 2, &freq);
    nc_def_dim(f, "nv", 2, &nv);
    if (fault != Fault::NoConventions)
        text(NC_GLOBAL, "Conventions", "CF-1.8");
    // featureType and cf_role belong together: a file of this feature type needs a variable marked
    // timeseries_id. This fault writes the first without the second, RoleWithoutFeature further
    // down the second without the first; a sound sample has neither.
    if (fault == Fault::FeatureWithoutRole)
        text(NC_GLOBAL, "featureType", "timeSeries");
    int t = -1, heave = -1, flags = -1, fr = -1, ref = -1, bounds = -1;
    nc_def_var(f, "time", NC_DOUBLE, 1, &time, &t);
    text(t, "standard_name", "time");
    text(t, "units", "seconds since 2026-12-18 00:00:00 UTC");
    text(t, "axis", "T");
    // NetCDF's own default fill value for doubles. CF allows no missing values in coordinates, so
    // the attribute is a fault on the two times, while heave carries it in each sample and must
    // not be reported for it.
    const double fill = 9.969209968386869e36;
    if (fault == Fault::FillOnCoordinate)
        nc_put_att_double(f, t, "_FillValue", NC_DOUBLE, 1, &fill);
    // With no dimensions this is a scalar. Nothing in its own definition makes it a coordinate; it
    // becomes one because heave's `coordinates` attribute names it, and the checker has to follow
    // that link to find a fill value on it.
    nc_def_var(f, "reference_time", NC_DOUBLE, 0, nullptr, &ref);
    text(ref, "units", "seconds since 2026-12-18 00:00:00 UTC");
    // `time` already has axis T and heave refers to both variables, so a second T gives one
    // quantity two time axes.
    if (fault == Fault::SameAxisTwice)
        text(ref, "axis", "T");
    text(ref, "bounds", fault == Fault::MissingBounds ? "ref_bounds" : "reference_time_bnds");
    if (fault == Fault::FillOnScalarCoordinate)
        nc_put_att_double(f, ref, "_FillValue", NC_DOUBLE, 1, &fill);
    // Bounds have the dimensions of their parent plus one of size 2. The parent is a scalar, so
    // `nv` alone remains.
    nc_def_var(f, "reference_time_bnds", NC_DOUBLE, 1, &nv, &bounds);
    nc_def_var(f, "heave", NC_DOUBLE, 1, &time, &heave);
    text(heave, "standard_name",
         fault == Fault::UnknownName ? "sea_surface_heave" : "platform_heave_up");
    // Seconds cannot be converted to metres, the canonical unit of platform_heave_up, so this is a
    // wrong quantity and not merely another scale.
    text(heave, "units", fault == Fault::WrongUnits ? "s" : "m");
    nc_put_att_double(f, heave, "_FillValue", NC_DOUBLE, 1, &fill);
    // No variable `lat` is defined in this file, and neither is the `heave_flags` named in the
    // next attribute's faulty form. Both faults are references that lead nowhere.
    text(heave, "coordinates",
         fault == Fault::MissingCoordinate ? "time reference_time lat" : "time reference_time");
    text(heave, "ancillary_variables",
         fault == Fault::MissingAncillary ? "heave_qc heave_flags" : "heave_qc");
    if (fault == Fault::RoleWithoutFeature)
        text(heave, "cf_role", "timeseries_id");
    nc_def_var(f, "heave_qc", NC_BYTE, 1, &time, &flags);
    text(flags, "standard_name", "aggregate_quality_flag");
    text(flags, "units", "1");
    if (fault != Fault::AncillaryWithoutFlags) {
        // The values have the type of the variable they describe, NC_BYTE, and pair with the words
        // of flag_meanings by position: 1 is pass, 3 is suspect, 9 is missing. Five values need
        // five words.
        const signed char values[] = {1, 2, 3, 4, 9};
        nc_put_att_schar(f, flags, "flag_values", NC_BYTE, 5, values);
        text(flags, "flag_meanings", "pass not_evaluated suspect fail missing");
    }
    nc_def_var(f, "frequency", NC_DOUBLE, 1, &freq, &fr);
    // Both names mean the same quantity, but the first is an alias in the name table, which the
    // checker reports together with the name to use.
    text(fr, "standard_name",
         fault == Fault::Alias ? "sea_surface_wave_frequency" : "wave_frequency");
    text(fr, "units", "Hz");
    // Dimensions, variables and attributes can be defined only before this call, and data in this
    // file format can be written only after it.
    nc_enddef(f);
    const double times[] = {0, 0.5, 1}, heights[] = {0.1, -0.2, 0.3}, freqs[] = {0.1, 0.2};
    const double reference = 0, limits[] = {0, 1};
    const signed char qc[] = {1, 1, 3};
    nc_put_var_double(f, t, times);
    nc_put_var_double(f, ref, &reference);
    nc_put_var_double(f, bounds, limits);
    nc_put_var_double(f, heave, heights);
    nc_put_var_schar(f, flags, qc);
    nc_put_var_double(f, fr, freqs);
    // Closing writes out what the library still buffers, so a failure to store the file can show
    // up as late as here.
    return nc_close(f) == NC_NOERR;
}

// Reads a variable of whatever shape as one flat list, with the library converting numeric types
// to double. A file that does not open, an unknown name and a failed read all give an empty list,
// which is how exports() checks that `lat` is absent.
std::vector<double> readVariable(const QString &path, const char *name)
{
    int f = -1, var = -1, dims = 0, dim[NC_MAX_VAR_DIMS] = {};
    std::vector<double> out;
    if (nc_open(QFile::encodeName(path).constData(), NC_NOWRITE, &f) != NC_NOERR)
        return out;
    if (nc_inq_varid(f, name, &var) == NC_NOERR && nc_inq_varndims(f, var, &dims) == NC_NOERR) {
        nc_inq_vardimid(f, var, dim);
        // Starting at 1 makes a scalar come out right: with no dimensions to multiply, one value
        // is read. For a series of 2400 samples the product is 2400.
        std::size_t n = 1;
        for (int d = 0; d < dims; ++d) {
            std::size_t length = 0;
            nc_inq_dimlen(f, dim[d], &length);
            n *= length;
        }
        out.resize(n);
        if (nc_get_var_double(f, var, out.data()) != NC_NOERR)
            out.clear();
    }
    nc_close(f);
    return out;
}

// An attribute that is not there gives an empty string, which exports() compares with for a series
// without a station.
QString globalText(const QString &path, const char *name)
{
    int f = -1;
    std::size_t length = 0;
    QByteArray value;
    if (nc_open(QFile::encodeName(path).constData(), NC_NOWRITE, &f) != NC_NOERR)
        return QString();
    if (nc_inq_attlen(f, NC_GLOBAL, name, &length) == NC_NOERR) {
        // The stored length does not count a closing zero and the library adds none, so the buffer
        // is sized to exactly the text.
        value.resize(int(length));
        nc_get_att_text(f, NC_GLOBAL, name, value.data());
    }
    nc_close(f);
    return QString::fromUtf8(value);
}

// Debian's Python with xarray (python3-xarray), if installed.
QString xarrayPython()
{
    // The system's Python comes first because a python3 found earlier on the PATH may be another
    // installation without the distribution's packages. An empty result makes the xarray test
    // skip.
    for (const QString &candidate : {QStringLiteral("/usr/bin/python3"),
                                     QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (candidate.isEmpty() || !QFile::exists(candidate))
            continue;
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import xarray, netCDF4")});
        // Importing both modules is the real test, since an interpreter alone proves nothing. A
        // start that fails, a crash, a timeout or an import error each moves on to the next
        // candidate.
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return candidate;
    }
    return QString();
}

} // namespace

// Lets QTest carry Fault in a data column and QFETCH take it out again. It has to stand outside
// the namespace and before the first use of the type in addColumn.
Q_DECLARE_METATYPE(Fault)

class CfComplianceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bearing_data();
    void bearing();
    void stationText_data();
    void stationText();
    void checker_data();
    void checker();
    void exports_data();
    void exports();
    void directions();
    void stationDialog();
    void xarray();

private:
    // A main window showing a 20-minute record file of an 8 s, 1 m sine
    // whose waves come from `direction` (the sensor's angle).
    void showFile(MainWindow &window, double direction);
    QString exportSeries(MainWindow &window, const QString &name);
    QString exportSpectrum(MainWindow &window, const QString &name);

    // The path the file chooser hook hands back in place of a dialog. It must be set before an
    // export is triggered; the hook reads it at the moment it is called.
    QString answer;
    // One folder for all the tests and rows, so file names come round again. The export helpers
    // delete their target first for that reason.
    QTemporaryDir folder;
    const CfCheck::Table cf = table();
};

// Puts each row on the same ground. The data folder is removed before the configuration is
// written, since the other way round would delete it again, and an empty station is saved so that
// one stored by an earlier row cannot turn up in the next export.
void CfComplianceTest::init()
{
    restartLiveFeed();
    resetSharedState();
    QDir(dataFolder()).removeRecursively();
    writeConfig("English\n2");
    StationSettings::save(StationSettings::Station());
    FileChooser::setHook([this](const FileChooser::Request &, QString *) { return answer; });
}

// The hook captured this object, so it is taken out again rather than left behind after the test.
void CfComplianceTest::cleanup()
{
    FileChooser::setHook(nullptr);
}

// The bearing is 360 minus the sensor's angle, brought into 0 up to but not including 360. So 225
// gives 135, -90 gives 450 and then 90, and 720.5 gives -360.5 and then 359.5. A full turn has to
// come out as 0, not 360.
void CfComplianceTest::bearing_data()
{
    QTest::addColumn<double>("sensor");
    QTest::addColumn<double>("bearing");
    QTest::newRow("north") << 0.0 << 0.0;
    QTest::newRow("west") << 90.0 << 270.0;
    QTest::newRow("south") << 180.0 << 180.0;
    QTest::newRow("south-east") << 225.0 << 135.0;
    QTest::newRow("east") << 270.0 << 90.0;
    QTest::newRow("full turn") << 360.0 << 0.0;
    QTest::newRow("just west of north") << 0.5 << 359.5;
    QTest::newRow("negative") << -90.0 << 90.0;
    QTest::newRow("beyond a turn") << 720.5 << 359.5;
}

void CfComplianceTest::bearing()
{
    QFETCH(double, sensor);
    QFETCH(double, bearing);
    QCOMPARE(NetcdfExport::bearingFromSensorAngle(sensor), bearing);
    // A missing direction must stay missing and not become some valid bearing.
    QVERIFY(std::isnan(NetcdfExport::bearingFromSensorAngle(std::nan(""))));
}

// `ok` says whether the text is accepted, `given` whether it names a station. Three blank fields
// are accepted without a station, while a partly filled form is refused. The limits of 90 and 180
// degrees themselves are allowed.
void CfComplianceTest::stationText_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("given");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("none") << ""
                          << " "
                          << "" << true << false << 0.0 << 0.0;
    QTest::newRow("station") << " QD-01 "
                             << "36.0671"
                             << "120.3826" << true << true << 36.0671 << 120.3826;
    QTest::newRow("comma decimal") << "S"
                                   << "-33,5"
                                   << "-70,25" << true << true << -33.5 << -70.25;
    QTest::newRow("poles and date line") << "S"
                                         << "90"
                                         << "-180" << true << true << 90.0 << -180.0;
    QTest::newRow("latitude too far") << "S"
                                      << "90.5"
                                      << "0" << false << false << 0.0 << 0.0;
    QTest::newRow("longitude too far") << "S"
                                       << "0"
                                       << "181" << false << false << 0.0 << 0.0;
    QTest::newRow("no id") << ""
                           << "1"
                           << "2" << false << false << 0.0 << 0.0;
    QTest::newRow("no longitude") << "S"
                                  << "1"
                                  << "" << false << false << 0.0 << 0.0;
    QTest::newRow("not a number") << "S"
                                  << "north"
                                  << "2" << false << false << 0.0 << 0.0;
    QTest::newRow("control character") << "S\t1"
                                       << "1"
                                       << "2" << false << false << 0.0 << 0.0;
    QTest::newRow("id too long") << QString(StationSettings::MaxIdLength + 1, QLatin1Char('x'))
                                 << "1"
                                 << "2" << false << false << 0.0 << 0.0;
}

void CfComplianceTest::stationText()
{
    QFETCH(QString, id);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(bool, ok);
    QFETCH(bool, given);
    StationSettings::Station s;
    QString reason;
    QCOMPARE(StationSettings::parse(id, latitude, longitude, &s, &reason), ok);
    // A reason is expected exactly when the text is refused, so the caller can show it without a
    // further test.
    QCOMPARE(reason.isEmpty(), ok);
    if (!ok)
        return;
    QCOMPARE(s.given, given);
    if (given) {
        QFETCH(double, lat);
        QFETCH(double, lon);
        // Blanks around the id are dropped, so " QD-01 " is stored as "QD-01".
        QCOMPARE(s.id, id.trimmed());
        QCOMPARE(s.latitude, lat);
        QCOMPARE(s.longitude, lon);
    }
}

// The check finds each fault it looks for, and nothing in a sound file.
void CfComplianceTest::checker_data()
{
    // `found` is a piece of the expected message, taken long enough to name the variable or the
    // rule at fault, so that an unrelated complaint does not pass for the right one. An empty text
    // stands for a file without faults.
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("found");
    QTest::newRow("sound") << Fault::None << "";
    QTest::newRow("fill value on time") << Fault::FillOnCoordinate << "time: a coordinate";
    QTest::newRow("fill value on a scalar time")
        << Fault::FillOnScalarCoordinate << "reference_time: a coordinate";
    QTest::newRow("alias") << Fault::Alias << "is an alias of wave_frequency";
    QTest::newRow("unknown name") << Fault::UnknownName << "is not in the table";
    QTest::newRow("wrong units") << Fault::WrongUnits << "canonical units \"m\"";
    QTest::newRow("no Conventions") << Fault::NoConventions << "Conventions";
    QTest::newRow("featureType alone") << Fault::FeatureWithoutRole << "cf_role timeseries_id";
    QTest::newRow("cf_role alone") << Fault::RoleWithoutFeature << "without featureType";
    QTest::newRow("ancillary not there") << Fault::MissingAncillary << "heave_flags is no";
    QTest::newRow("ancillary without flags")
        << Fault::AncillaryWithoutFlags << "without flag_values";
    QTest::newRow("coordinate not there") << Fault::MissingCoordinate << "names lat";
    QTest::newRow("bounds not there") << Fault::MissingBounds << "bounds names ref_bounds";
    QTest::newRow("two time axes") << Fault::SameAxisTwice << "are both axis T";
}

void CfComplianceTest::checker()
{
    QFETCH(Fault, fault);
    QFETCH(QString, found);
    const QString path = folder.filePath(QStringLiteral("sample.nc"));
    QVERIFY(writeSample(path, fault));
    const QStringList faults = CfCheck::check(path, cf);
    if (found.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        return;
    }
    // One defect may lead to more than one message, so the test looks for the expected piece in
    // all of them joined together.
    QVERIFY2(faults.size() >= 1 && faults.join(QLatin1Char('\n')).contains(found),
             qPrintable(faults.join(QLatin1Char('\n'))));
    // Units are compared by meaning: a hertz is one per second, and the order of factors does not
    // matter. The sign of an exponent does, so m2 s and m2 s-1 stay apart.
    QVERIFY(CfCheck::sameUnits(QStringLiteral("Hz"), QStringLiteral("s-1")));
    QVERIFY(CfCheck::sameUnits(QStringLiteral("m2 s"), QStringLiteral("s m2")));
    QVERIFY(!CfCheck::sameUnits(QStringLiteral("m2 s"), QStringLiteral("m2 s-1")));
}

// The series are filled between FilePlot_Start, which is given the file's day, and FilePlot_Show.
// Each pass appends to all five of them, so that one index means the same sample everywhere.
void CfComplianceTest::showFile(MainWindow &window, double direction)
{
    window.findChild<QObject *>(QStringLiteral("textEdit_FID"))
        ->setProperty("plainText", QStringLiteral("30133001"));
    View *view = window.formview;
    const std::size_t n = 2400;
    const auto h = seasynth::sine(1.0, 8, n, 0.5);
    view->FilePlot_Start(QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        // Seconds since midnight: 36000 is 10:00:00, and sample 2399 falls at 37199.5, or
        // 10:19:59.5. The exports are checked against these times.
        view->File_Series->Time_Series.append(36000 + double(i) * 0.5);
        view->File_Series->Cycle_Series.append(8);
        view->File_Series->Height_Series.append(h[i]);
        // Fixed at 90 and thus different from the 225 the tests pass as `direction`, so a mix-up
        // of the two columns would show.
        view->File_Series->RtDir_Series.append(90);
        view->File_Series->MainDir_Series.append(direction);
    }
    view->FilePlot_Show();
}

// An older file of the same name is removed first, so its existence afterwards proves that this
// call wrote it. An empty result means nothing was written.
QString CfComplianceTest::exportSeries(MainWindow &window, const QString &name)
{
    answer = folder.filePath(name);
    QFile::remove(answer);
    window.findChild<AnalysisMenu *>()->exportWholeAction->trigger();
    return QFile::exists(answer) ? answer : QString();
}

// The statistics window is opened first because the next two lines use its pointer. The spectrum
// is then refreshed from the file shown and saved under the name in `answer`, with the same proof
// by existence as in exportSeries().
QString CfComplianceTest::exportSpectrum(MainWindow &window, const QString &name)
{
    answer = folder.filePath(name);
    QFile::remove(answer);
    auto *menu = window.findChild<AnalysisMenu *>();
    menu->showStatistics();
    menu->statisticsWindow->refresh();
    menu->statisticsWindow->saveSpectrum();
    return QFile::exists(answer) ? answer : QString();
}

void CfComplianceTest::exports_data()
{
    QTest::addColumn<bool>("series");
    QTest::addColumn<bool>("station");
    QTest::newRow("series") << true << false;
    QTest::newRow("series at a station") << true << true;
    QTest::newRow("spectrum") << false << false;
    QTest::newRow("spectrum at a station") << false << true;
}

// Both files pass the CF check; the series is a CF time series only with a
// station, and the spectrum carries its time with bounds and the wave
// parameters that have standard names.
void CfComplianceTest::exports()
{
    QFETCH(bool, series);
    QFETCH(bool, station);
    if (station) {
        StationSettings::Station s;
        QString reason;
        QVERIFY(StationSettings::parse(QStringLiteral("QD-01"), QStringLiteral("36.0671"),
                                       QStringLiteral("120.3826"), &s, &reason));
        // Stored before the main window is built and the export runs, so the station is in place
        // whenever it is looked up.
        StationSettings::save(s);
    }
    ModalAnswerer boxes;
    MainWindow window;
    showFile(window, 225);
    const QString path = series ? exportSeries(window, QStringLiteral("series.nc"))
                                : exportSpectrum(window, QStringLiteral("spectrum.nc"));
    // A message box during the export is a failure, and its text becomes the report. value(0)
    // gives an empty entry when there was no box, as the text may be put together even if the
    // check passes.
    QVERIFY2(boxes.seen().isEmpty(), qPrintable(boxes.seen().value(0).text));
    QVERIFY(!path.isEmpty());
    const QStringList faults = CfCheck::check(path, cf);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    if (series) {
        QCOMPARE(globalText(path, "featureType"),
                 station ? QStringLiteral("timeSeries") : QString());
    } else {
        // The window analyses the last 1024 s of the file, which ends at
        // 10:19:59.5 on its day (seconds since the day's midnight).
        const std::vector<double> t = readVariable(path, "time");
        const std::vector<double> bounds = readVariable(path, "time_bnds");
        QCOMPARE(t.size(), std::size_t(1));
        QCOMPARE(bounds.size(), std::size_t(2));
        QCOMPARE(bounds[0], t[0]);
        QCOMPARE(bounds[1], 36000 + 2399 * 0.5);
        // 1024 s at two samples a second are 2048 samples, and from the first to the last of them
        // is 2047 steps or 1023.5 s. The window thus starts near 36176 s; half a second allows for
        // one sample more or less.
        QVERIFY2(std::fabs(bounds[1] - bounds[0] - 1023.5) <= 0.5,
                 qPrintable(QString::number(bounds[1] - bounds[0])));
        // For a regular sine all of these must be single, finite and positive values. A parameter
        // that is missing from the file gives an empty list and fails under its own name.
        for (const char *name :
             {"H1_10", "THmax", "crest_max", "trough_depth_max", "T1_3", "Hmean", "Hrms", "fp"}) {
            const std::vector<double> v = readVariable(path, name);
            QVERIFY2(v.size() == 1 && std::isfinite(v[0]) && v[0] > 0, name);
        }
        // A sine of 1 m amplitude: crest and trough 1 m from the mean.
        QVERIFY(std::fabs(readVariable(path, "trough_depth_max")[0] - 1) < 0.05);
        QVERIFY(std::fabs(readVariable(path, "THmax")[0] - 8) < 0.1);
    }
    if (station) {
        // Compared without tolerance: the coordinates are expected to be stored as doubles,
        // without loss on the way from the typed text.
        QCOMPARE(readVariable(path, "lat"), std::vector<double>{36.0671});
        QCOMPARE(readVariable(path, "lon"), std::vector<double>{120.3826});
    } else {
        QVERIFY(readVariable(path, "lat").empty());
    }
}

// The sensor's 225° (its "SE") is a bearing of 135° in both NetCDF files,
// while the CSV keeps the sensor's angle and says how it counts.
void CfComplianceTest::directions()
{
    ModalAnswerer boxes;
    MainWindow window;
    showFile(window, 225);
    const QString series = exportSeries(window, QStringLiteral("series.nc"));
    QVERIFY(!series.isEmpty());
    const std::vector<double> from = readVariable(series, "wave_from_direction");
    // One direction for each of the 2400 samples, so nothing was dropped or thinned out on export.
    QCOMPARE(from.size(), std::size_t(2400));
    QCOMPARE(from.front(), 135.0);
    QCOMPARE(readVariable(series, "realtime_direction").front(), 270.0); // the sensor's west

    const QString spectrum = exportSpectrum(window, QStringLiteral("spectrum.nc"));
    QVERIFY(!spectrum.isEmpty());
    const std::vector<double> mean = readVariable(spectrum, "wave_from_direction_mean");
    QCOMPARE(mean.size(), std::size_t(1));
    // The spectrum holds one direction for its whole window, and a small rounding error is allowed
    // in it; the series value above is a plain conversion and is compared directly.
    QVERIFY2(std::fabs(mean[0] - 135) < 1e-6, qPrintable(QString::number(mean[0])));

    // The same menu action as for the NetCDF series, this time answered with a .csv name.
    answer = folder.filePath(QStringLiteral("series.csv"));
    window.findChild<AnalysisMenu *>()->exportWholeAction->trigger();
    QFile csv(answer);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    const int header = text.indexOf("time,height_m,period_s,direction_deg,realtime_direction_deg");
    // Greater than 0, not just found: the explaining notes have to stand before the column names.
    QVERIFY(header > 0);
    const QByteArray notes = text.left(header);
    // The text before the column names ends with a line feed, so the last piece of the split is
    // empty and is let through. Any other line must be marked as a comment, or a program reading
    // the CSV would take it for data.
    for (const QByteArray &line : notes.split('\n'))
        QVERIFY2(line.isEmpty() || line.startsWith("# "), line.constData());
    QVERIFY(notes.contains("height_m: the real-time heave in metres, up positive"));
    QVERIFY(notes.contains("opposite sign (down positive)"));
    QVERIFY(notes.contains("counted counter-clockwise (90 = west"));
    // Piece 0 is the line of column names and piece 1 the first sample. Its directions are still
    // 225 and 90, where the NetCDF file has 135 and 270.
    QVERIFY(text.mid(header).split('\n').value(1).contains(",225,90"));
    QVERIFY(boxes.seen().isEmpty());
}

// File > Export > Station…: a bad latitude is named and the dialog stays;
// a good station is stored and comes back; empty fields clear it.
void CfComplianceTest::stationDialog()
{
    MainWindow window;
    auto *menu = window.findChild<AnalysisMenu *>();
    QCOMPARE(menu->stationAction->text(), QStringLiteral("Station…"));

    QStringList problems;
    // trigger() does not return while the modal dialog is open, so the answers are typed by a
    // timer set up beforehand. For the first call below, tick one enters latitude 95 and is
    // refused; tick two notes the message, enters 36.5 and the dialog closes.
    const auto answerWith = [&problems](const QStringList &attempts) {
        auto *timer = new QTimer;
        int step = 0;
        // `step` is copied into the lambda, which is mutable so that the count lives on from tick
        // to tick; the local variable is gone by then. `problems` belongs to the test function and
        // outlives the dialog.
        QObject::connect(timer, &QTimer::timeout, [timer, attempts, &problems, step]() mutable {
            auto *dialog = qobject_cast<StationDialog *>(QApplication::activeModalWidget());
            // A tick that comes before the dialog is up does nothing and uses up no attempt.
            if (dialog == nullptr)
                return;
            // A message seen now was caused by the previous attempt, so the first tick has none to
            // collect.
            if (step > 0 && dialog->problem->isVisible())
                problems << dialog->problem->text();
            // All attempts are used and the dialog is still open: it is closed here, as trigger()
            // would otherwise wait for ever and hang the test.
            if (step >= attempts.size()) {
                dialog->reject();
                timer->deleteLater();
                return;
            }
            const QStringList fields = attempts.at(step++).split(QLatin1Char('|'));
            dialog->idEdit->setText(fields.value(0));
            dialog->latitudeEdit->setText(fields.value(1));
            dialog->longitudeEdit->setText(fields.value(2));
            dialog->accept();
            // An accepted entry has closed the dialog, so the timer is finished. It is running its
            // own signal at this point, hence deleteLater() and not delete.
            if (!dialog->isVisible())
                timer->deleteLater();
        });
        timer->start(20);
    };

    answerWith({QStringLiteral("QD-01|95|120"), QStringLiteral("QD-01|36.5|120.25")});
    menu->stationAction->trigger();
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QLatin1String("latitude")), qPrintable(problems.first()));
    // Loaded afresh from the stored setting, which shows that the refused 95 was not kept and the
    // second entry was.
    StationSettings::Station s = StationSettings::load();
    QVERIFY(s.given);
    QCOMPARE(s.id, QStringLiteral("QD-01"));
    QCOMPARE(s.latitude, 36.5);
    QCOMPARE(s.longitude, 120.25);

    problems.clear();
    // Splitting "||" gives three empty fields, the case that parses as valid without a station.
    answerWith({QStringLiteral("||")});
    menu->stationAction->trigger();
    QVERIFY(problems.isEmpty());
    QVERIFY(!StationSettings::load().given);
}

// xarray opens both files, decodes their times as dates and reads the
// direction as the compass sector the sensor showed (its "SE").
void CfComplianceTest::xarray()
{
    const QString python = xarrayPython();
    if (python.isEmpty())
        QSKIP("Debian's xarray (python3-xarray) is not installed");
    StationSettings::Station s;
    QString reason;
    QVERIFY(StationSettings::parse(QStringLiteral("QD-01"), QStringLiteral("36.0671"),
                                   QStringLiteral("120.3826"), &s, &reason));
    // The station makes the series a CF time series, so the script can ask for featureType,
    // station_id and lat, which would be missing without it.
    StationSettings::save(s);
    ModalAnswerer boxes;
    MainWindow window;
    showFile(window, 225);
    const QString series = exportSeries(window, QStringLiteral("series.nc"));
    const QString spectrum = exportSpectrum(window, QStringLiteral("spectrum.nc"));
    QVERIFY(!series.isEmpty() && !spectrum.isEmpty());
    // Each sector is 22.5° wide and centred on its direction, hence the shift by half of that. For
    // 135: 146.25 // 22.5 is 6, and names[6] is SE. The last % 16 brings angles just below 360
    // back to N. The station id may arrive as bytes or as text, so it is turned into text either
    // way.
    const QString script = QStringLiteral(
        "import sys, numpy, xarray\n"
        "names = 'N NNE NE ENE E ESE SE SSE S SSW SW WSW W WNW NW NNW'.split()\n"
        "def sector(d):\n"
        "    return names[int(((float(d) % 360) + 11.25) // 22.5) % 16]\n"
        "s = xarray.open_dataset(sys.argv[1])\n"
        "p = xarray.open_dataset(sys.argv[2])\n"
        "sid = s['station_id'].values\n"
        "sid = sid.item() if hasattr(sid, 'item') else sid\n"
        "sid = sid.decode() if isinstance(sid, bytes) else str(sid)\n"
        "print(numpy.issubdtype(s['time'].dtype, numpy.datetime64),\n"
        "      str(s['time'].values[0])[:19],\n"
        "      sector(s['wave_from_direction'][0]),\n"
        "      s['heave'].attrs['standard_name'], s.attrs['featureType'], sid,\n"
        "      float(s['lat']), numpy.issubdtype(p['time'].dtype, numpy.datetime64),\n"
        "      sector(p['wave_from_direction_mean']), p['frequency'].attrs['standard_name'])\n");
    QProcess process;
    // With -c, argv[0] is the option itself, so the two files are argv[1] and argv[2].
    process.start(python, {QStringLiteral("-c"), script, series, spectrum});
    QVERIFY(process.waitForFinished(120000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    QVERIFY2(process.exitCode() == 0, qPrintable(process.readAllStandardError()));
    // The first sample: 10:00 local time on the file's day, in UTC.
    const QString first = QDateTime(QDate(2026, 12, 18), QTime(10, 0))
                              .toUTC()
                              .toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    // print() puts one blank between its values, so a single comparison covers them all in the
    // order of the script. The two "True" say that xarray decoded both time variables to dates and
    // did not leave them as numbers.
    QCOMPARE(out, QStringLiteral("True ") + first +
                      QStringLiteral(" SE platform_heave_up timeSeries QD-01 36.0671 True SE "
                                     "wave_frequency"));
}

ODV_TEST_MAIN(CfComplianceTest)
#include "test_cfcompliance.moc"
