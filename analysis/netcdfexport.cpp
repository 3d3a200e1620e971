/*
 * Writes two kinds of NetCDF file: a heave record with values per sample, and a wave spectrum with
 * the wave parameters as scalars. The library's functions are reached through a table of pointers
 * that is filled once and shared by the writers. Both exports take the same path: create a Writer,
 * set global attributes, declare dimensions and variables, end the definitions, store the values,
 * and let finish() move the temporary file to its final name. The Writer keeps the first error, so
 * the exports read the outcome from finish() instead of testing each call. Sensor angles become
 * compass bearings on the way out, and missing values become the fill value.
 */
#include "netcdfexport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <netcdf.h>

#include <cmath>
#include <limits>
#include <vector>

namespace NetcdfExport
{
namespace
{

// variable() declares this number as _FillValue and values() stores it for gaps; both must use the
// same one, or readers would take the gaps for data.
constexpr double Fill = 9.969209968386869e36; // NetCDF's default fill for doubles

// NetCDF's C library is loaded at the first export, not with the program:
// with what it needs in turn (HDF5, curl, TLS, Kerberos and more) it is most
// of the libraries the program would load at start-up, and loading them costs
// more than the program's own start.
struct Library {
    // The pointer types come from the declarations in netcdf.h, so calls are checked against the
    // real signatures. decltype does not evaluate its operand, so naming the functions here
    // creates no link to the library.
    decltype(&nc_create) create = nullptr;
    decltype(&nc_close) close = nullptr;
    decltype(&nc_put_att_text) putAttText = nullptr;
    decltype(&nc_put_att_double) putAttDouble = nullptr;
    decltype(&nc_def_dim) defDim = nullptr;
    decltype(&nc_def_var) defVar = nullptr;
    decltype(&nc_enddef) endDef = nullptr;
    decltype(&nc_put_var_double) putVarDouble = nullptr;
    decltype(&nc_put_var_text) putVarText = nullptr;
    decltype(&nc_strerror) strError = nullptr;
    QString error; // why it is not there
    // The error text doubles as the state, so a failure path in netcdf() must leave a text in it.
    bool loaded() const { return error.isEmpty(); }
};

// The function type is deduced from the pointer passed in, so the cast matches the member it is
// stored in. A name the library lacks gives null, which netcdf() tests for all pointers together.
template <typename Function> void resolve(QLibrary &library, const char *name, Function &to)
{
    to = reinterpret_cast<Function>(library.resolve(name));
}

// The static is initialised on the first call, and threads arriving together wait for that one
// initialisation. A failure is kept as well: a library installed later is not found until the
// program starts again.
const Library &netcdf()
{
    static const Library loaded = [] {
        Library l;
        // The run-time name the program was built against, else any.
        QLibrary library(QStringLiteral(ODV_NETCDF_LIBRARY));
        // The second attempt uses the bare name, to which QLibrary adds the platform's prefix and
        // suffix, for example libnetcdf.so on Linux. If both fail, the message names the first
        // library but gives the error of the last attempt.
        if (!library.load()) {
            library.setFileName(QStringLiteral("netcdf"));
            if (!library.load()) {
                l.error = QStringLiteral("the NetCDF library (%1) could not be loaded: %2")
                              .arg(QStringLiteral(ODV_NETCDF_LIBRARY), library.errorString());
                return l;
            }
        }
        // The pointers may outlive the local QLibrary object, because its destructor does not
        // unload the library.
        resolve(library, "nc_create", l.create);
        resolve(library, "nc_close", l.close);
        resolve(library, "nc_put_att_text", l.putAttText);
        resolve(library, "nc_put_att_double", l.putAttDouble);
        resolve(library, "nc_def_dim", l.defDim);
        resolve(library, "nc_def_var", l.defVar);
        resolve(library, "nc_enddef", l.endDef);
        resolve(library, "nc_put_var_double", l.putVarDouble);
        resolve(library, "nc_put_var_text", l.putVarText);
        resolve(library, "nc_strerror", l.strError);
        const bool all = l.create && l.close && l.putAttText && l.putAttDouble && l.defDim &&
                         l.defVar && l.endDef && l.putVarDouble && l.putVarText && l.strError;
        // One missing function is enough for the whole library to count as not loaded.
        if (!all)
            l.error = QStringLiteral("the NetCDF library %1 lacks functions the export uses")
                          .arg(library.fileName());
        // The library stays loaded for the rest of the run.
        return l;
    }();
    return loaded;
}

// Writes into "<path>.part" and puts it in place at the end, so that a file
// of the name is either whole or not there; every call's status is kept.
class Writer
{
public:
    explicit Writer(const QString &path) : path(path), part(path + QStringLiteral(".part"))
    {
        // A part file left behind by an interrupted export is cleared before the new one is begun.
        QFile::remove(part);
        if (!nc.loaded()) {
            status = NC_ENOTNC; // no file is made; finish() says why
            return;
        }
        // NC_64BIT_OFFSET selects the classic format with 64-bit offsets, which allows files
        // beyond 2 GiB. That format keeps a strict order of definitions first and values
        // afterwards, which endDefinitions() marks.
        check(nc.create(QFile::encodeName(part).constData(), NC_CLOBBER | NC_64BIT_OFFSET, &id));
        // Set only when the file was created, so that neither finish() nor the destructor closes
        // an id that was never opened.
        open = status == NC_NOERR;
    }
    // Cleans up when finish() was not reached or failed. The file is closed before it is removed,
    // because Windows does not delete a file that is still open.
    ~Writer()
    {
        if (open)
            nc.close(id);
        if (!done)
            QFile::remove(part);
    }

    // Keeps the first error, since later calls often fail only as a consequence of it. The return
    // value speaks for all calls so far, not just this one: a good result after an earlier error
    // still gives false.
    bool check(int result)
    {
        if (status == NC_NOERR && result != NC_NOERR)
            status = result;
        return status == NC_NOERR;
    }
    bool ok() const { return status == NC_NOERR; }

    void text(int var, const char *name, const QString &value)
    {
        // The length passed on counts UTF-8 bytes, not characters: five characters with one umlaut
        // among them are six bytes. No terminating zero is stored.
        const QByteArray bytes = value.toUtf8();
        check(nc.putAttText(id, var, name, std::size_t(bytes.size()), bytes.constData()));
    }
    void number(int var, const char *name, double value)
    {
        check(nc.putAttDouble(id, var, name, NC_DOUBLE, 1, &value));
    }
    int dimension(const char *name, std::size_t length)
    {
        int dim = -1;
        check(nc.defDim(id, name, length, &dim));
        return dim;
    }
    // A double variable over `dims` (none: a scalar) with its attributes.
    // Coordinates have no fill value: every value of one is a value.
    int variable(const char *name, const std::vector<int> &dims, const char *units,
                 const QString &longName, const char *standardName = nullptr,
                 bool coordinate = false)
    {
        int var = -1;
        // The -1 is what values() and textValue() look for in order to skip a variable. As check()
        // also remembers earlier errors, a variable defined after a failure gives -1 even if its
        // own definition worked.
        if (!check(nc.defVar(id, name, NC_DOUBLE, int(dims.size()), dims.data(), &var)))
            return -1;
        // Null leaves the units to the caller, as for the time axes, whose units contain the
        // origin and are built at run time.
        if (units != nullptr)
            text(var, "units", QString::fromLatin1(units));
        text(var, "long_name", longName);
        if (standardName != nullptr)
            text(var, "standard_name", QString::fromLatin1(standardName));
        // NetCDF wants _FillValue in the variable's own type, which is double here and in
        // number().
        if (!coordinate)
            number(var, "_FillValue", Fill);
        return var;
    }
    // A character variable over `dims` (a string: its length the last).
    int textVariable(const char *name, const std::vector<int> &dims, const QString &longName)
    {
        int var = -1;
        if (!check(nc.defVar(id, name, NC_CHAR, int(dims.size()), dims.data(), &var)))
            return -1;
        text(var, "long_name", longName);
        return var;
    }
    void textValue(int var, const QByteArray &value)
    {
        // The library reads as many characters as the variable's dimension says and does not stop
        // at a zero, so the dimension must have been made from this value's byte count. Without a
        // station `var` is -1 and nothing is stored.
        if (var >= 0 && ok())
            check(nc.putVarText(id, var, value.constData()));
    }
    // The classic format refuses values before this call and new variables or dimensions after it.
    void endDefinitions() { check(nc.endDef(id)); }
    void values(int var, const std::vector<double> &data)
    {
        // `data` must hold one value for each element of the variable, because the library takes
        // the count from the dimensions and not from the vector.
        if (var < 0 || !ok())
            return;
        // The replacement is done on a copy, so the caller's samples keep their NaN. Infinity is
        // treated as a gap as well.
        std::vector<double> out(data);
        for (double &v : out)
            if (!std::isfinite(v))
                v = Fill;
        check(nc.putVarDouble(id, var, out.data()));
    }
    // A variable without dimensions has exactly one element, so a list of one value fits it.
    void scalar(int var, double value) { values(var, {value}); }

    // To be called once, after the last value. `reason` is written only on failure and must not be
    // null then.
    bool finish(QString *reason)
    {
        if (open) {
            // Closing writes out what is still buffered and can fail itself, for example on a full
            // disk, so it comes before the status is judged.
            check(nc.close(id));
            open = false;
        }
        if (!ok()) {
            *reason = nc.loaded() ? QString::fromUtf8(nc.strError(status)) : nc.error;
            return false;
        }
        // QFile::rename does not replace an existing file, so the old one has to go first. This
        // happens only after the new file was closed without an error.
        QFile::remove(path);
        if (!QFile::rename(part, path)) {
            *reason = QStringLiteral("the file could not be put in place");
            return false;
        }
        // Until this is set the destructor deletes the part file, which also covers a failed
        // rename.
        done = true;
        return true;
    }

    int id = -1;

private:
    // Taking this reference is what triggers the loading. It is initialised before the
    // constructor's body runs, which already uses it.
    const Library &nc = netcdf();
    QString path, part;
    int status = NC_NOERR;
    bool open = false;
    bool done = false;
};

// Spells out the formula of bearingFromSensorAngle(), so the two must change together.
const char DirectionComment[] =
    "bearing in degrees clockwise from north of the direction the waves come from "
    "(CF's convention); converted from the sensor's angle, which counts counter-clockwise "
    "from north (90 = west, 270 = east): bearing = (360 - angle) mod 360";

// Only a description: writeSeries() stores the heights with the sign they have, so they must
// arrive up positive.
const char HeaveComment[] =
    "up positive, as the program's plots show it; the record files hold the same value "
    "with the opposite sign (down positive)";

// Sets attributes only, so it must run before endDefinitions(). The start and end of the coverage
// are tested separately, and an invalid one is left out without affecting the other.
void globals(Writer &w, const StatisticsTable::Source &source, const QString &title)
{
    w.text(NC_GLOBAL, "Conventions", QStringLiteral("CF-1.8"));
    w.text(NC_GLOBAL, "title", title);
    const QString program = (source.program + QLatin1Char(' ') + source.version).trimmed();
    w.text(NC_GLOBAL, "source", program + QStringLiteral(", ") + source.kind);
    w.text(NC_GLOBAL, "history",
           QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QStringLiteral(" written by ") +
               program);
    w.text(NC_GLOBAL, "comment",
           QStringLiteral("Directions are CF bearings: ") + QLatin1String(DirectionComment) +
               QStringLiteral(". Heave is ") + QLatin1String(HeaveComment) + QStringLiteral("."));
    w.text(NC_GLOBAL, "sensor_factory_number", source.factory);
    w.text(NC_GLOBAL, "sensor_user_number", source.user);
    if (source.start.isValid())
        w.text(NC_GLOBAL, "time_coverage_start", source.start.toUTC().toString(Qt::ISODateWithMs));
    if (source.end.isValid())
        w.text(NC_GLOBAL, "time_coverage_end", source.end.toUTC().toString(Qt::ISODateWithMs));
}

// Where the time stamps (seconds since the plots' origin) count from. A record
// file without a date is placed on today's date, and the file says so.
struct TimeAxis {
    QDateTime origin;
    bool dateAssumed = false;
};

// Has three outcomes: a known origin is taken as it is, a clock time alone is placed on today's
// date and flagged, and with neither the origin stays invalid. Callers must test the origin before
// they use it.
TimeAxis timeAxis(const CsvText::TimeBase &base)
{
    TimeAxis axis;
    axis.origin = base.origin;
    if (!axis.origin.isValid() && base.clock.isValid()) {
        // The clock is read as local time and converted to UTC later: 08:00 in a zone two hours
        // ahead of UTC appears as 06:00 in the units.
        axis.origin = QDateTime(QDate::currentDate(), base.clock);
        axis.dateAssumed = true;
    }
    return axis;
}

// Needs a valid origin. The origin goes into the units with its milliseconds, so the stored values
// can remain plain offsets from it and need no shift.
void timeAttributes(Writer &w, int t, const TimeAxis &axis)
{
    w.text(t, "units",
           QStringLiteral("seconds since ") +
               axis.origin.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
               QStringLiteral(" UTC"));
    w.text(t, "calendar", QStringLiteral("standard"));
    w.text(t, "axis", QStringLiteral("T"));
    if (axis.dateAssumed)
        w.text(t, "comment",
               QStringLiteral("the record file holds no date; the date of the export is assumed"));
}

// The station's latitude and longitude as scalar coordinates; the names to
// add to the data variables' coordinates.
struct Place {
    // Both stay -1 without a station, which tells placeValues() that there is nothing to store.
    int latitude = -1, longitude = -1;
    QString coordinates;
};

Place place(Writer &w, const StationSettings::Station &station)
{
    Place p;
    if (!station.given)
        return p;
    p.latitude = w.variable("lat", {}, "degree_north", QStringLiteral("latitude of the station"),
                            "latitude", true);
    w.text(p.latitude, "axis", QStringLiteral("Y"));
    p.longitude = w.variable("lon", {}, "degree_east", QStringLiteral("longitude of the station"),
                             "longitude", true);
    w.text(p.longitude, "axis", QStringLiteral("X"));
    // The leading blank lets the names be appended straight after "time"; writeSpectrum() trims it
    // when there is no time before them.
    p.coordinates = QStringLiteral(" lat lon");
    return p;
}

// The second half of place(): declaring must happen before endDefinitions() and storing after it,
// so the ids are carried over in Place. It must get the same station as place() did.
void placeValues(Writer &w, const Place &p, const StationSettings::Station &station)
{
    if (p.latitude < 0)
        return;
    w.scalar(p.latitude, station.latitude);
    w.scalar(p.longitude, station.longitude);
}

// A CF time series needs its place and an id: with a station the file is
// one, with the id's variable (returned; -1 without a station), else it names
// no feature type.
int timeSeriesId(Writer &w, const StationSettings::Station &station, const QByteArray &id)
{
    if (!station.given)
        return -1;
    w.text(NC_GLOBAL, "featureType", QStringLiteral("timeSeries"));
    // The dimension is the byte length of `id`, so the same byte array has to be stored later, as
    // writeSeries() does.
    const int length = w.dimension("name_strlen", std::size_t(id.size()));
    const int var = w.textVariable("station_id", {length}, QStringLiteral("station id"));
    w.text(var, "cf_role", QStringLiteral("timeseries_id"));
    w.text(var, "standard_name", QStringLiteral("platform_id"));
    return var;
}

// The samples' time axis: seconds since the plots' origin, in UTC; elapsed
// seconds when the start is not known.
int sampleTimes(Writer &w, int dimension, const CsvText::TimeBase &base)
{
    const TimeAxis axis = timeAxis(base);
    // The standard name "time" is given only with a known origin, because CF expects such a
    // variable to have units with a reference time. Otherwise it is a plain count of seconds.
    const int t = w.variable("time", {dimension}, nullptr, QStringLiteral("time of the sample"),
                             axis.origin.isValid() ? "time" : nullptr, true);
    if (axis.origin.isValid()) {
        timeAttributes(w, t, axis);
    } else {
        w.text(t, "units", QStringLiteral("s"));
        w.text(t, "comment", QStringLiteral("elapsed time; the start is not known"));
    }
    return t;
}

} // namespace

// Mirrors the direction of counting and brings the result into the range from 0 up to, but not
// including, 360. An angle of 90 gives 270; 0 gives 360, which the outer fmod turns into 0; -90
// gives 450 and then 90; 450 is first reduced to 90 and gives 270. NaN and infinity are returned
// unchanged, so that values() still sees a gap.
double bearingFromSensorAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    double bearing = std::fmod(360.0 - std::fmod(degrees, 360.0), 360.0);
    if (bearing < 0)
        bearing += 360;
    return bearing >= 360 ? 0 : bearing;
}

bool writeSeries(const QString &path, const ShownSeries::Samples &samples,
                 const CsvText::TimeBase &base, const StatisticsTable::Source &source,
                 const StationSettings::Station &station, QString *reason)
{
    Writer w(path);
    globals(w, source, QStringLiteral("Heave record of an ODV wave sensor"));
    // The number of times sets the length of every per-sample variable. Times and heights are
    // stored as they are, so there must be one height per time; the other lists are brought to
    // this length by column().
    const std::size_t n = samples.time.size();
    const int time = w.dimension("time", n);
    const QByteArray id = station.id.toUtf8();
    const int stationId = timeSeriesId(w, station, id);
    const Place at = place(w, station);
    const int t = sampleTimes(w, time, base);
    const int heave = w.variable("heave", {time}, "m",
                                 QStringLiteral("vertical displacement of the sea surface (heave), "
                                                "up positive"),
                                 "platform_heave_up");
    w.text(heave, "comment", QString::fromLatin1(HeaveComment));
    const int period = w.variable("wave_period", {time}, "s",
                                  QStringLiteral("period of the last wave the sensor counted"));
    const int direction = w.variable(
        "wave_from_direction", {time}, "degree",
        QStringLiteral("direction the last wave the sensor counted came from, clockwise from "
                       "north"),
        "sea_surface_wave_from_direction");
    const int realtime =
        w.variable("realtime_direction", {time}, "degree",
                   QStringLiteral("real-time direction the sensor measured (waves coming from), "
                                  "clockwise from north"));
    // Gives "time lat lon station_id" with a station and "time" without one. The names must match
    // those of the variables declared above.
    const QString coordinates = QStringLiteral("time") + at.coordinates +
                                (station.given ? QStringLiteral(" station_id") : QString());
    for (int var : {heave, period, direction, realtime})
        w.text(var, "coordinates", coordinates);
    for (int var : {direction, realtime})
        w.text(var, "comment", QString::fromLatin1(DirectionComment));
    w.endDefinitions();
    w.textValue(stationId, id);
    placeValues(w, at, station);
    w.values(t, samples.time);
    w.values(heave, samples.height);
    // Brings a list to exactly n values: a short or empty one is filled up with NaN, which
    // values() then stores as the fill value, and a longer one is cut.
    const auto column = [n](const std::vector<double> &c) {
        std::vector<double> out(c);
        out.resize(n, std::numeric_limits<double>::quiet_NaN());
        return out;
    };
    // The padding comes first and its NaN passes through the conversion unchanged, so missing
    // directions stay missing.
    const auto bearings = [&column](const std::vector<double> &c) {
        std::vector<double> out = column(c);
        for (double &v : out)
            v = bearingFromSensorAngle(v);
        return out;
    };
    w.values(period, column(samples.period));
    w.values(direction, bearings(samples.direction));
    w.values(realtime, bearings(samples.rtDirection));
    return w.finish(reason);
}

namespace
{

// How the spectrum was made, as global attributes.
void spectrumGlobals(Writer &w, const wave::WaveStatistics &s, const wave::AnalysisOptions &options)
{
    // The interval must not be zero, as the sample rate is its reciprocal. With 0.5 s and a window
    // of 1024 samples the file says 512 s and 2 Hz.
    const double dt = options.record.sampleInterval;
    // The method and the overlap of 50 are fixed here and not read from the options, so they must
    // follow any change in the analysis.
    w.text(NC_GLOBAL, "spectral_method",
           QStringLiteral("Welch, Hann window, 50 % overlap, one-sided variance density"));
    w.number(NC_GLOBAL, "window_samples", options.segmentLength);
    w.number(NC_GLOBAL, "window_duration_s", options.segmentLength * dt);
    w.number(NC_GLOBAL, "overlap_percent", 50);
    w.number(NC_GLOBAL, "segments", s.spectrum.segments);
    w.number(NC_GLOBAL, "degrees_of_freedom", s.spectrum.degreesOfFreedom);
    w.number(NC_GLOBAL, "sample_rate_hz", 1 / dt);
    w.number(NC_GLOBAL, "band_low_hz", s.spectral.fLow);
    w.number(NC_GLOBAL, "band_high_hz", s.spectral.fHigh);
    w.number(NC_GLOBAL, "duration_s", s.record.spanSeconds);
    w.number(NC_GLOBAL, "missing_percent", 100 * s.record.missingShare());
    w.number(NC_GLOBAL, "filled_samples", double(s.record.filled));
    // The cutoff is quoted only when the waves were counted on the filtered heave; otherwise the
    // attribute says "none".
    w.text(NC_GLOBAL, "wave_filter",
           s.wavesHighPassed
               ? QStringLiteral("zero-phase Butterworth high-pass (order 4, forward and backward) "
                                "at %1 Hz before counting waves")
                     .arg(CsvText::number(s.highPassCutoff, QLocale::FloatingPointShortest))
               : QStringLiteral("none"));
    w.text(NC_GLOBAL, "crossing_convention", QStringLiteral("zero down-crossing"));
    w.number(NC_GLOBAL, "confidence_level", wave::SpectralParameters::Confidence);
}

// One time for the whole file: the analysed record's first sample, with its
// first and last sample as bounds. None when the record or its start is not
// known.
struct RecordTime {
    int time = -1, bounds = -1;
    double first = 0, last = 0;
    bool given() const { return time >= 0; }
};

// Declares the variables and works out their values, which the caller stores after
// endDefinitions(). The stretches are taken to be in time order, since only the first and the last
// are looked at.
RecordTime recordTime(Writer &w, const wave::WaveStatistics &s, const CsvText::TimeBase &base,
                      double dt)
{
    RecordTime r;
    const TimeAxis axis = timeAxis(base);
    // This test also protects front() and back() below, which need at least one stretch.
    if (!axis.origin.isValid() || s.record.stretches.empty())
        return r;
    const wave::HeaveStretch &end = s.record.stretches.back();
    r.first = s.record.stretches.front().start;
    // The last sample lies one interval less than the count after the stretch's start: 100 samples
    // at 0.5 s from 20 s end at 20 + 99 * 0.5 = 69.5 s. An empty stretch counts as its start
    // alone; without that case the unsigned size minus one would wrap to a huge number.
    r.last = end.start + double(end.heave.empty() ? 0 : end.heave.size() - 1) * dt;
    r.time = w.variable("time", {}, nullptr, QStringLiteral("time of the analysed record"), "time",
                        true);
    timeAttributes(w, r.time, axis);
    w.text(r.time, "bounds", QStringLiteral("time_bnds"));
    const int nv = w.dimension("nv", 2);
    // The bounds carry no units of their own, because under CF they take those of the time
    // variable that names them.
    r.bounds =
        w.variable("time_bnds", {nv}, nullptr,
                   QStringLiteral("first and last sample of the analysed record"), nullptr, true);
    return r;
}

// A parameter of the record as a scalar variable.
struct Scalar {
    // The texts are held as pointers, so they must be literals or static arrays, which outlive the
    // table. `comment` comes last with a default so that entries can leave it out.
    const char *name, *units, *standard;
    const char *longName;
    double value;
    const char *comment = nullptr;
};

// The parameters, NaN where the analysis has none; the standard names are
// those of the CF table's entries with the same definition.
std::vector<Scalar> parameters(const wave::WaveStatistics &s)
{
    const wave::SpectralParameters &p = s.spectral;
    // Spectral values, wave counts and directions each have their own test, so one group can be
    // written while another is missing.
    const bool valid = s.spectralShortfall == wave::Shortfall::None && p.valid;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const wave::WaveCounts &c = s.counts;
    const bool counted = s.wavesShortfall == wave::Shortfall::None && c.valid;
    const wave::CircularStatistics &d = s.directions.waveDirection;
    // Every entry is present even when its value is NaN, so the set of variables does not depend
    // on how well the analysis went. The lowest trough is a level below the mean and is written
    // with its sign turned: -0.8 m becomes a depth of 0.8 m.
    return {
        {"Hm0", "m", "sea_surface_wave_significant_height", "significant wave height 4 sqrt(m0)",
         valid ? p.hm0 : nan},
        {"Hm0_lower_90", "m", nullptr, "lower 90 % confidence limit of Hm0",
         valid ? p.hm0Low : nan},
        {"Hm0_upper_90", "m", nullptr, "upper 90 % confidence limit of Hm0",
         valid ? p.hm0High : nan},
        {"Tp", "s", "sea_surface_wave_period_at_variance_spectral_density_maximum",
         "peak period (parabola-refined)", valid ? p.tp : nan},
        {"Tp_lower_90", "s", nullptr, "lower 90 % limit of Tp", valid ? p.tpLow : nan},
        {"Tp_upper_90", "s", nullptr, "upper 90 % limit of Tp", valid ? p.tpHigh : nan},
        {"fp", "Hz", "sea_surface_wave_frequency_at_variance_spectral_density_maximum",
         "peak frequency", valid ? p.peakFrequency : nan},
        {"Tm01", "s",
         "sea_surface_wave_mean_period_from_variance_spectral_density_first_frequency_moment",
         "mean period m0/m1", valid ? p.tm01 : nan},
        {"Tm02", "s",
         "sea_surface_wave_mean_period_from_variance_spectral_density_second_frequency_moment",
         "mean period sqrt(m0/m2)", valid ? p.tm02 : nan},
        {"Tm_10", "s",
         "sea_surface_wave_mean_period_from_variance_spectral_density_inverse_frequency_moment",
         "energy period m-1/m0", valid ? p.tmMinus10 : nan},
        {"Tc", "s", nullptr, "mean crest period sqrt(m2/m4)", valid ? p.tc : nan},
        {"spectral_width_nu", "1", nullptr, "sqrt(m0 m2 / m1^2 - 1)", valid ? p.width : nan},
        {"spectral_width_epsilon", "1", nullptr, "sqrt(1 - m2^2 / (m0 m4))",
         valid ? p.epsilon : nan},
        {"peakedness_Qp", "1", nullptr, "Goda's peakedness 2/m0^2 integral f S^2 df",
         valid ? p.qp : nan},
        {"m0", "m2", nullptr, "zeroth spectral moment", valid ? p.m0 : nan},
        {"Hmax", "m", "sea_surface_wave_maximum_height", "highest zero-down-crossing wave",
         counted ? c.hMax : nan},
        {"THmax", "s", "sea_surface_wave_period_of_highest_wave", "period of the highest wave",
         counted ? c.tHMax : nan},
        {"H1_10", "m", "sea_surface_wave_mean_height_of_highest_tenth",
         "mean height of the highest tenth of the waves", counted ? c.hTenth : nan},
        {"T1_10", "s", "sea_surface_wave_mean_period_of_highest_tenth",
         "mean period of the highest tenth of the waves", counted ? c.tTenth : nan},
        {"H1_3", "m", nullptr, "mean height of the highest third of the waves",
         counted ? c.hThird : nan,
         "the wave-by-wave significant height; Hm0 carries the standard name"},
        {"T1_3", "s", "sea_surface_wave_significant_period",
         "mean period of the highest third of the waves", counted ? c.tThird : nan},
        {"Hmean", "m", "sea_surface_wave_mean_height", "mean height of all waves",
         counted ? c.hMean : nan},
        {"Hrms", "m", nullptr, "root mean square height of the waves", counted ? c.hRms : nan,
         "the CF standard name table has no name for it"},
        {"Tz", "s", "sea_surface_wave_mean_period", "mean zero-down-crossing period",
         counted ? c.tz : nan},
        {"crest_max", "m", "sea_surface_wave_maximum_crest_height",
         "highest crest above the mean level", counted ? c.crestMax : nan},
        {"trough_depth_max", "m", "sea_surface_wave_maximum_trough_depth",
         "deepest trough below the mean level (positive downwards)", counted ? -c.troughMin : nan},
        {"wave_from_direction_mean", "degree", "sea_surface_wave_from_direction",
         "circular mean of the sensor's per-wave directions (waves coming from), clockwise "
         "from north",
         d.valid ? bearingFromSensorAngle(d.mean) : nan, DirectionComment},
        {"wave_directional_spread", "degree", nullptr,
         "circular standard deviation of the sensor's per-wave directions",
         d.valid ? d.spread : nan,
         "the spread of the sensor's one direction per wave, not the width of a directional "
         "spectrum"},
    };
}

} // namespace

bool writeSpectrum(const QString &path, const wave::WaveStatistics &s,
                   const StatisticsTable::Source &source, const wave::AnalysisOptions &options,
                   const CsvText::TimeBase &base, const StationSettings::Station &station,
                   QString *reason)
{
    const wave::Spectrum &spectrum = s.spectrum;
    const wave::SpectralParameters &p = s.spectral;
    Writer w(path);
    globals(w, source,
            QStringLiteral("Wave spectrum and parameters of an ODV wave sensor's heave"));
    spectrumGlobals(w, s, options);
    if (station.given)
        w.text(NC_GLOBAL, "station_id", station.id);
    // Both this and place() only declare; `when` and `at` keep the ids until the values can be
    // stored.
    const RecordTime when = recordTime(w, s, base, options.record.sampleInterval);
    const Place at = place(w, station);
    // Without a known time but with a station this is "lat lon"; with neither it is empty, and the
    // attribute is then left out below.
    const QString coordinates =
        ((when.given() ? QStringLiteral("time") : QString()) + at.coordinates).trimmed();

    const int f = w.dimension("frequency", spectrum.frequency.size());
    // No axis attribute: frequency is none of CF's four axes (and X is the
    // station's longitude).
    const int freq =
        w.variable("frequency", {f}, "Hz", QStringLiteral("frequency"), "wave_frequency", true);
    const int density = w.variable("variance_spectral_density", {f}, "m2 s",
                                   QStringLiteral("variance density of the heave"),
                                   "sea_surface_wave_variance_spectral_density");
    const int low = w.variable("variance_spectral_density_lower_90", {f}, "m2 s",
                               QStringLiteral("lower 90 % confidence limit of the density"));
    const int high = w.variable("variance_spectral_density_upper_90", {f}, "m2 s",
                                QStringLiteral("upper 90 % confidence limit of the density"));
    // Collects the variables that describe the record and so need its time and place. Frequency is
    // not among them, being a coordinate itself. `ids` holds just the scalars, in the order of
    // `scalars`.
    std::vector<int> onTheRecord = {density, low, high};
    const std::vector<Scalar> scalars = parameters(s);
    std::vector<int> ids;
    for (const Scalar &x : scalars) {
        const int var = w.variable(x.name, {}, x.units, QString::fromUtf8(x.longName), x.standard);
        if (x.comment != nullptr)
            w.text(var, "comment", QString::fromUtf8(x.comment));
        ids.push_back(var);
        onTheRecord.push_back(var);
    }
    if (!coordinates.isEmpty())
        for (int var : onTheRecord)
            w.text(var, "coordinates", coordinates);
    w.endDefinitions();

    if (when.given()) {
        w.scalar(when.time, when.first);
        // Two values, matching the dimension of length 2 that recordTime() made for the bounds.
        w.values(when.bounds, {when.first, when.last});
    }
    placeValues(w, at, station);
    w.values(freq, spectrum.frequency);
    w.values(density, spectrum.density);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both start as copies of the density and are then scaled by one factor for all frequencies: a
    // density of 2.0 with factors 0.7 and 1.6 gets the limits 1.4 and 3.2. A factor that is not
    // above zero means there is no limit, and the whole curve becomes fill values.
    std::vector<double> lows(spectrum.density), highs(spectrum.density);
    for (std::size_t k = 0; k < lows.size(); ++k) {
        lows[k] = p.densityLow > 0 ? lows[k] * p.densityLow : nan;
        highs[k] = p.densityHigh > 0 ? highs[k] * p.densityHigh : nan;
    }
    w.values(low, lows);
    w.values(high, highs);
    // Relies on ids[i] having been pushed for scalars[i] in the loop above.
    for (std::size_t i = 0; i < ids.size(); ++i)
        w.scalar(ids[i], scalars[i].value);
    return w.finish(reason);
}

} // namespace NetcdfExport
