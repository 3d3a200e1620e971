#include "netcdfexport.h"

#include "qcflags.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QStringList>

#include <netcdf.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace NetcdfExport
{
namespace
{

constexpr double Fill = 9.969209968386869e36; // NetCDF's default fill for doubles

// NetCDF's C library is loaded at the first export, not with the program:
// with what it needs in turn (HDF5, curl, TLS, Kerberos and more) it is most
// of the libraries the program would load at start-up, and loading them costs
// more than the program's own start.
struct Library {
    decltype(&nc_create) create = nullptr;
    decltype(&nc_close) close = nullptr;
    decltype(&nc_put_att_text) putAttText = nullptr;
    decltype(&nc_put_att_double) putAttDouble = nullptr;
    decltype(&nc_put_att_schar) putAttByte = nullptr;
    decltype(&nc_def_dim) defDim = nullptr;
    decltype(&nc_def_var) defVar = nullptr;
    decltype(&nc_enddef) endDef = nullptr;
    decltype(&nc_put_var_double) putVarDouble = nullptr;
    decltype(&nc_put_var_text) putVarText = nullptr;
    decltype(&nc_put_var_schar) putVarByte = nullptr;
    decltype(&nc_strerror) strError = nullptr;
    QString error; // why it is not there
    bool loaded() const { return error.isEmpty(); }
};

template <typename Function> void resolve(QLibrary &library, const char *name, Function &to)
{
    to = reinterpret_cast<Function>(library.resolve(name));
}

const Library &netcdf()
{
    static const Library loaded = [] {
        Library l;
        // The run-time name the program was built against, else any.
        QLibrary library(QStringLiteral(ODV_NETCDF_LIBRARY));
        if (!library.load()) {
            library.setFileName(QStringLiteral("netcdf"));
            if (!library.load()) {
                l.error = QStringLiteral("the NetCDF library (%1) could not be loaded: %2")
                              .arg(QStringLiteral(ODV_NETCDF_LIBRARY), library.errorString());
                return l;
            }
        }
        resolve(library, "nc_create", l.create);
        resolve(library, "nc_close", l.close);
        resolve(library, "nc_put_att_text", l.putAttText);
        resolve(library, "nc_put_att_double", l.putAttDouble);
        resolve(library, "nc_put_att_schar", l.putAttByte);
        resolve(library, "nc_def_dim", l.defDim);
        resolve(library, "nc_def_var", l.defVar);
        resolve(library, "nc_enddef", l.endDef);
        resolve(library, "nc_put_var_double", l.putVarDouble);
        resolve(library, "nc_put_var_text", l.putVarText);
        resolve(library, "nc_put_var_schar", l.putVarByte);
        resolve(library, "nc_strerror", l.strError);
        const bool all = l.create && l.close && l.putAttText && l.putAttDouble && l.putAttByte &&
                         l.defDim && l.defVar && l.endDef && l.putVarDouble && l.putVarText &&
                         l.putVarByte && l.strError;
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
        QFile::remove(part);
        if (!nc.loaded()) {
            status = NC_ENOTNC; // no file is made; finish() says why
            return;
        }
        check(nc.create(QFile::encodeName(part).constData(), NC_CLOBBER | NC_64BIT_OFFSET, &id));
        open = status == NC_NOERR;
    }
    ~Writer()
    {
        if (open)
            nc.close(id);
        if (!done)
            QFile::remove(part);
    }

    bool check(int result)
    {
        if (status == NC_NOERR && result != NC_NOERR)
            status = result;
        return status == NC_NOERR;
    }
    bool ok() const { return status == NC_NOERR; }

    void text(int var, const char *name, const QString &value)
    {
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
        if (!check(nc.defVar(id, name, NC_DOUBLE, int(dims.size()), dims.data(), &var)))
            return -1;
        if (units != nullptr)
            text(var, "units", QString::fromLatin1(units));
        text(var, "long_name", longName);
        if (standardName != nullptr)
            text(var, "standard_name", QString::fromLatin1(standardName));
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
    // A scalar flag variable (byte) with the QARTOD flags' values and
    // meanings; an aggregate carries CF's standard name for one.
    int flagVariable(const QString &name, const QString &longName, bool aggregate)
    {
        int var = -1;
        if (!check(nc.defVar(id, name.toLatin1().constData(), NC_BYTE, 0, nullptr, &var)))
            return -1;
        text(var, "long_name", longName);
        if (aggregate) {
            text(var, "standard_name", QStringLiteral("aggregate_quality_flag"));
            text(var, "units", QStringLiteral("1"));
        }
        check(nc.putAttByte(id, var, "flag_values", NC_BYTE, std::size(QcFlags::FlagValues),
                            QcFlags::FlagValues));
        text(var, "flag_meanings", QString::fromLatin1(QcFlags::FlagMeanings));
        text(var, "references", QString::fromLatin1(QcFlags::References));
        return var;
    }
    void flag(int var, qartod::Flag value)
    {
        const signed char byte = static_cast<signed char>(value);
        if (var >= 0 && ok())
            check(nc.putVarByte(id, var, &byte));
    }
    void textValue(int var, const QByteArray &value)
    {
        if (var >= 0 && ok())
            check(nc.putVarText(id, var, value.constData()));
    }
    void endDefinitions() { check(nc.endDef(id)); }
    void values(int var, const std::vector<double> &data)
    {
        if (var < 0 || !ok())
            return;
        std::vector<double> out(data);
        for (double &v : out)
            if (!std::isfinite(v))
                v = Fill;
        check(nc.putVarDouble(id, var, out.data()));
    }
    void scalar(int var, double value) { values(var, {value}); }

    bool finish(QString *reason)
    {
        if (open) {
            check(nc.close(id));
            open = false;
        }
        if (!ok()) {
            *reason = nc.loaded() ? QString::fromUtf8(nc.strError(status)) : nc.error;
            return false;
        }
        QFile::remove(path);
        if (!QFile::rename(part, path)) {
            *reason = QStringLiteral("the file could not be put in place");
            return false;
        }
        done = true;
        return true;
    }

    int id = -1;

private:
    const Library &nc = netcdf();
    QString path, part;
    int status = NC_NOERR;
    bool open = false;
    bool done = false;
};

const char DirectionComment[] =
    "bearing in degrees clockwise from north of the direction the waves come from "
    "(CF's convention); converted from the sensor's angle, which counts counter-clockwise "
    "from north (90 = west, 270 = east): bearing = (360 - angle) mod 360";

const char HeaveComment[] =
    "up positive, as the program's plots show it; the record files hold the same value "
    "with the opposite sign (down positive)";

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

TimeAxis timeAxis(const CsvText::TimeBase &base)
{
    TimeAxis axis;
    axis.origin = base.origin;
    if (!axis.origin.isValid() && base.clock.isValid()) {
        axis.origin = QDateTime(QDate::currentDate(), base.clock);
        axis.dateAssumed = true;
    }
    return axis;
}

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
    p.coordinates = QStringLiteral(" lat lon");
    return p;
}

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
    const auto column = [n](const std::vector<double> &c) {
        std::vector<double> out(c);
        out.resize(n, std::numeric_limits<double>::quiet_NaN());
        return out;
    };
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
    const double dt = options.record.sampleInterval;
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
    w.text(NC_GLOBAL, "wave_filter", StatisticsTable::waveFilter(s));
    w.text(NC_GLOBAL, "crossing_convention", QStringLiteral("zero down-crossing"));
    w.text(NC_GLOBAL, "quality_control",
           QStringLiteral("flags of the IOOS QARTOD tests for in-situ surface waves, one "
                          "variable per test (*_qartod_*_test) and an aggregate per quantity "
                          "(*_qartod_aggregate), named in each data variable's "
                          "ancillary_variables"));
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

RecordTime recordTime(Writer &w, const wave::WaveStatistics &s, const CsvText::TimeBase &base,
                      double dt)
{
    RecordTime r;
    const TimeAxis axis = timeAxis(base);
    if (!axis.origin.isValid() || s.record.stretches.empty())
        return r;
    const wave::HeaveStretch &end = s.record.stretches.back();
    r.first = s.record.stretches.front().start;
    r.last = end.start + double(end.heave.empty() ? 0 : end.heave.size() - 1) * dt;
    r.time = w.variable("time", {}, nullptr, QStringLiteral("time of the analysed record"), "time",
                        true);
    timeAttributes(w, r.time, axis);
    w.text(r.time, "bounds", QStringLiteral("time_bnds"));
    const int nv = w.dimension("nv", 2);
    r.bounds =
        w.variable("time_bnds", {nv}, nullptr,
                   QStringLiteral("first and last sample of the analysed record"), nullptr, true);
    return r;
}

// A parameter of the record as a scalar variable, with the quantity whose
// quality control flags speak for it.
struct Scalar {
    const char *name, *units, *standard;
    const char *longName;
    double value;
    const char *comment = nullptr;
    QcFlags::Quantity qc = QcFlags::Quantity::Heave;
    bool split = false; // a part of the swell/wind-sea split: carries its frequency
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The spectrum's parameters; the standard names are those of the CF table's
// entries with the same definition.
std::vector<Scalar> spectralParameters(const wave::WaveStatistics &s)
{
    const wave::SpectralParameters &p = s.spectral;
    const bool valid = s.spectralShortfall == wave::Shortfall::None && p.valid;
    const auto v = [valid](double x) { return valid ? x : NaN; };
    using Q = QcFlags::Quantity;
    return {
        {"Hm0", "m", "sea_surface_wave_significant_height", "significant wave height 4 sqrt(m0)",
         v(p.hm0), nullptr, Q::Hm0},
        {"Hm0_lower_90", "m", nullptr, "lower 90 % confidence limit of Hm0", v(p.hm0Low), nullptr,
         Q::Hm0},
        {"Hm0_upper_90", "m", nullptr, "upper 90 % confidence limit of Hm0", v(p.hm0High), nullptr,
         Q::Hm0},
        {"Tp", "s", "sea_surface_wave_period_at_variance_spectral_density_maximum",
         "peak period (parabola-refined)", v(p.tp), nullptr, Q::Tp},
        {"Tp_peak_bins_low", "s", nullptr,
         "shortest period of the range of bins that may hold the peak", v(p.tpLow),
         "the bins whose upper 90 % confidence limit reaches the peak's lower limit; not a "
         "90 % interval of Tp (it holds the true peak more often)",
         Q::Tp},
        {"Tp_peak_bins_high", "s", nullptr,
         "longest period of the range of bins that may hold the peak", v(p.tpHigh),
         "the bins whose upper 90 % confidence limit reaches the peak's lower limit; not a "
         "90 % interval of Tp (it holds the true peak more often)",
         Q::Tp},
        {"fp", "Hz", "sea_surface_wave_frequency_at_variance_spectral_density_maximum",
         "peak frequency", v(p.peakFrequency), nullptr, Q::Tp},
        {"Tm01", "s",
         "sea_surface_wave_mean_period_from_variance_spectral_density_first_frequency_moment",
         "mean period m0/m1", v(p.tm01)},
        {"Tm02", "s",
         "sea_surface_wave_mean_period_from_variance_spectral_density_second_frequency_moment",
         "mean period sqrt(m0/m2)", v(p.tm02)},
        {"Tm_10", "s",
         "sea_surface_wave_mean_period_from_variance_spectral_density_inverse_frequency_moment",
         "energy period m-1/m0", v(p.tmMinus10)},
        {"Tc", "s", nullptr, "mean crest period sqrt(m2/m4)", v(p.tc)},
        {"spectral_width_nu", "1", nullptr, "sqrt(m0 m2 / m1^2 - 1)", v(p.width)},
        {"spectral_width_epsilon", "1", nullptr, "sqrt(1 - m2^2 / (m0 m4))", v(p.epsilon)},
        {"peakedness_Qp", "1", nullptr, "Goda's peakedness 2/m0^2 integral f S^2 df", v(p.qp)},
        {"m0", "m2", nullptr, "zeroth spectral moment", v(p.m0)},
    };
}

// The sea state from the spectrum: the split into swell and wind sea has CF
// names of its own (the split at a set frequency stands for "not generated
// by the local wind" and "generated by it").
std::vector<Scalar> seaStateParameters(const wave::WaveStatistics &s)
{
    const wave::SeaState &ss = s.seaState;
    const bool valid =
        s.spectralShortfall == wave::Shortfall::None && s.spectral.valid && ss.spectral;
    const auto v = [valid](double x) { return valid ? x : NaN; };
    // A part without energy has no height and no period.
    const auto height = [&v](const wave::BandPart &b) { return v(b.valid ? b.hm0 : 0.0); };
    const auto period = [&v](const wave::BandPart &b) { return b.valid ? v(b.tm01) : NaN; };
    using Q = QcFlags::Quantity;
    return {
        {"Tpd", "s", nullptr,
         "smoothed (Delft) peak period: 1 / the density-weighted mean frequency of the bins "
         "above 0.8 of the peak density",
         v(ss.tpd)},
        {"steepness", "1", nullptr, "wave steepness 2 pi Hm0 / (g Tp^2)", v(ss.steepness)},
        {"BFI", "1", nullptr, "Benjamin-Feir index sqrt(2 pi) kp sqrt(m0) Qp (deep water)",
         v(ss.bfi)},
        {"swell_Hm0", "m", "sea_surface_swell_wave_significant_height",
         "significant height 4 sqrt(m0) of the swell (the band below the split frequency)",
         height(ss.swell), nullptr, Q::Heave, true},
        {"swell_Tm01", "s",
         "sea_surface_swell_wave_mean_period_from_variance_spectral_density_first_frequency_moment",
         "mean period m0/m1 of the swell (the band below the split frequency)", period(ss.swell),
         nullptr, Q::Heave, true},
        {"wind_sea_Hm0", "m", "sea_surface_wind_wave_significant_height",
         "significant height 4 sqrt(m0) of the wind sea (the band from the split frequency)",
         height(ss.windSea), nullptr, Q::Heave, true},
        {"wind_sea_Tm01", "s",
         "sea_surface_wind_wave_mean_period_from_variance_spectral_density_first_frequency_moment",
         "mean period m0/m1 of the wind sea (the band from the split frequency)",
         period(ss.windSea), nullptr, Q::Heave, true},
        {"energy_flux", "W m-1", nullptr,
         "wave energy flux per metre of wave crest rho g^2 Hm0^2 Tm-10 / (64 pi), deep water",
         v(ss.energyFlux)},
    };
}

// The individual waves: down-crossing with their standard names, up-crossing
// without (the same names would not tell the two apart), and what follows
// from their number.
std::vector<Scalar> waveParameters(const wave::WaveStatistics &s)
{
    const wave::WaveCounts &c = s.counts;
    const bool counted = s.wavesShortfall == wave::Shortfall::None && c.valid;
    const auto v = [counted](double x) { return counted ? x : NaN; };
    const wave::SeaState &ss = s.seaState;
    const auto rayleigh = [&](double x) { return counted && ss.rayleigh ? x : NaN; };
    const auto third = [&](double x) { return counted && ss.thirdInterval ? x : NaN; };
    return {
        {"waves", "1", nullptr, "number of zero-down-crossing waves", v(double(c.waves))},
        {"Hmax", "m", "sea_surface_wave_maximum_height", "highest zero-down-crossing wave",
         v(c.hMax)},
        {"THmax", "s", "sea_surface_wave_period_of_highest_wave", "period of the highest wave",
         v(c.tHMax)},
        {"H1_10", "m", "sea_surface_wave_mean_height_of_highest_tenth",
         "mean height of the highest tenth of the waves", v(c.hTenth)},
        {"T1_10", "s", "sea_surface_wave_mean_period_of_highest_tenth",
         "mean period of the highest tenth of the waves", v(c.tTenth)},
        {"H1_3", "m", nullptr, "mean height of the highest third of the waves", v(c.hThird),
         "the wave-by-wave significant height; Hm0 carries the standard name"},
        {"H1_3_lower_90", "m", nullptr, "lower limit of the 90 % interval of H1/3",
         third(ss.hThirdLow),
         "H1/3 - 1.645 x 0.5253/sqrt(N) x H1/3 for N independent Rayleigh heights; wave groups "
         "widen it"},
        {"H1_3_upper_90", "m", nullptr, "upper limit of the 90 % interval of H1/3",
         third(ss.hThirdHigh),
         "H1/3 + 1.645 x 0.5253/sqrt(N) x H1/3 for N independent Rayleigh heights; wave groups "
         "widen it"},
        {"T1_3", "s", "sea_surface_wave_significant_period",
         "mean period of the highest third of the waves", v(c.tThird)},
        {"Hmean", "m", "sea_surface_wave_mean_height", "mean height of all waves", v(c.hMean)},
        {"Hrms", "m", nullptr, "root mean square height of the waves", v(c.hRms),
         "the CF standard name table has no name for it"},
        {"Tz", "s", "sea_surface_wave_mean_period", "mean zero-down-crossing period", v(c.tz)},
        {"crest_max", "m", "sea_surface_wave_maximum_crest_height",
         "highest crest above the mean level", v(c.crestMax)},
        {"trough_depth_max", "m", "sea_surface_wave_maximum_trough_depth",
         "deepest trough below the mean level (positive downwards)", v(-c.troughMin)},
        {"Hmax_expected", "m", nullptr,
         "expected height of the highest of N Rayleigh waves of Hm0 (N the waves counted)",
         rayleigh(ss.hMaxExpected)},
        {"Hmax_expected_lower_90", "m", nullptr,
         "5 % quantile of the highest of N Rayleigh waves of Hm0", rayleigh(ss.hMaxLow)},
        {"Hmax_expected_upper_90", "m", nullptr,
         "95 % quantile of the highest of N Rayleigh waves of Hm0", rayleigh(ss.hMaxHigh)},
    };
}

std::vector<Scalar> upCrossingParameters(const wave::WaveStatistics &s)
{
    const wave::WaveCounts &u = s.upCounts;
    const bool counted = s.wavesShortfall == wave::Shortfall::None && s.counts.valid && u.valid;
    const auto v = [counted](double x) { return counted ? x : NaN; };
    return {
        {"up_waves", "1", nullptr, "number of zero-up-crossing waves", v(double(u.waves))},
        {"up_Hmax", "m", nullptr, "highest zero-up-crossing wave", v(u.hMax)},
        {"up_H1_3", "m", nullptr, "mean height of the highest third of the zero-up-crossing waves",
         v(u.hThird)},
        {"up_T1_3", "s", nullptr, "mean period of the highest third of the zero-up-crossing waves",
         v(u.tThird)},
        {"up_Hmean", "m", nullptr, "mean height of all zero-up-crossing waves", v(u.hMean)},
        {"up_Tz", "s", nullptr, "mean zero-up-crossing period", v(u.tz)},
    };
}

std::vector<Scalar> surfaceAndDirections(const wave::WaveStatistics &s)
{
    const bool surface = s.surface.valid;
    const wave::CircularStatistics &d = s.directions.waveDirection;
    using Q = QcFlags::Quantity;
    return {
        {"surface_skewness", "1", nullptr, "skewness of the sea surface E[x^3]/sigma^3",
         surface ? s.surface.skewness : NaN, "0 for a Gaussian surface"},
        {"surface_kurtosis", "1", nullptr, "kurtosis of the sea surface E[x^4]/sigma^4",
         surface ? s.surface.kurtosis : NaN, "not the excess: 3 for a Gaussian surface"},
        {"wave_from_direction_mean", "degree", "sea_surface_wave_from_direction",
         "circular mean of the sensor's per-wave directions (waves coming from), clockwise "
         "from north",
         d.valid ? bearingFromSensorAngle(d.mean) : NaN, DirectionComment, Q::Direction},
        {"wave_direction_circular_deviation", "degree", nullptr,
         "circular deviation of the per-wave directions", d.valid ? d.circularDeviation : NaN,
         "circular standard deviation sqrt(-2 ln R) of the sensor's one direction per wave; not "
         "the directional spread of the sea (the width of a directional spectrum)",
         Q::None},
    };
}

std::vector<Scalar> parameters(const wave::WaveStatistics &s)
{
    std::vector<Scalar> out;
    for (const auto &part : {spectralParameters(s), seaStateParameters(s), waveParameters(s),
                             upCrossingParameters(s), surfaceAndDirections(s)})
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The flag variables of the record, and the names each quantity's data
// variables list as their ancillary variables: the tests on the quantity
// (with those on the heave series where they count) and its aggregate.
struct Flags {
    std::vector<std::pair<int, qartod::Flag>> values;
    QHash<int, QString> ancillary; // QcFlags::Quantity -> names
};

Flags flagVariables(Writer &w, const std::vector<QcFlags::Group> &groups)
{
    Flags f;
    QStringList series;
    for (const QcFlags::Group &g : groups) {
        QStringList names;
        for (const QcFlags::Test &t : g.tests) {
            const QString name = QString::fromLatin1(g.name) + QStringLiteral("_qartod_") +
                                 QString::fromLatin1(t.key) + QStringLiteral("_test");
            f.values.push_back(
                {w.flagVariable(name, QString::fromLatin1(t.longName), false), t.flag});
            names << name;
        }
        if (g.quantity == QcFlags::Quantity::Heave)
            series = names;
        else if (g.withSeriesTests)
            names = series + names;
        const QString aggregate = QString::fromLatin1(g.name) + QStringLiteral("_qartod_aggregate");
        const int var = w.flagVariable(aggregate, QString::fromLatin1(g.aggregateLong), true);
        w.text(var, "comment",
               QStringLiteral("the worst of the tests named in the data variables' "
                              "ancillary_variables: fail if any fails, else suspect if any is "
                              "suspect, else pass if any passes, else not evaluated; missing "
                              "when the quantity has no value"));
        f.values.push_back({var, g.aggregate});
        f.ancillary.insert(int(g.quantity), (names << aggregate).join(QLatin1Char(' ')));
    }
    return f;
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
    const RecordTime when = recordTime(w, s, base, options.record.sampleInterval);
    const Place at = place(w, station);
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
    const Flags flags = flagVariables(w, QcFlags::groups(s));
    std::vector<int> onTheRecord = {density, low, high};
    for (int var : onTheRecord)
        w.text(var, "ancillary_variables", flags.ancillary.value(int(QcFlags::Quantity::Heave)));
    for (const auto &flag : flags.values)
        onTheRecord.push_back(flag.first);
    const std::vector<Scalar> scalars = parameters(s);
    std::vector<int> ids;
    for (const Scalar &x : scalars) {
        const int var = w.variable(x.name, {}, x.units, QString::fromUtf8(x.longName), x.standard);
        if (x.comment != nullptr)
            w.text(var, "comment", QString::fromUtf8(x.comment));
        if (x.split)
            w.number(var, "split_frequency_hz", s.seaState.splitFrequency);
        if (x.qc != QcFlags::Quantity::None)
            w.text(var, "ancillary_variables", flags.ancillary.value(int(x.qc)));
        ids.push_back(var);
        onTheRecord.push_back(var);
    }
    if (!coordinates.isEmpty())
        for (int var : onTheRecord)
            w.text(var, "coordinates", coordinates);
    w.endDefinitions();

    if (when.given()) {
        w.scalar(when.time, when.first);
        w.values(when.bounds, {when.first, when.last});
    }
    placeValues(w, at, station);
    w.values(freq, spectrum.frequency);
    w.values(density, spectrum.density);
    std::vector<double> lows(spectrum.density), highs(spectrum.density);
    for (std::size_t k = 0; k < lows.size(); ++k) {
        lows[k] = p.densityLow > 0 ? lows[k] * p.densityLow : NaN;
        highs[k] = p.densityHigh > 0 ? highs[k] * p.densityHigh : NaN;
    }
    w.values(low, lows);
    w.values(high, highs);
    for (std::size_t i = 0; i < ids.size(); ++i)
        w.scalar(ids[i], scalars[i].value);
    for (const auto &flag : flags.values)
        w.flag(flag.first, flag.second);
    return w.finish(reason);
}

} // namespace NetcdfExport
