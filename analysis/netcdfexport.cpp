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
    decltype(&nc_def_dim) defDim = nullptr;
    decltype(&nc_def_var) defVar = nullptr;
    decltype(&nc_enddef) endDef = nullptr;
    decltype(&nc_put_var_double) putVarDouble = nullptr;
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
        resolve(library, "nc_def_dim", l.defDim);
        resolve(library, "nc_def_var", l.defVar);
        resolve(library, "nc_enddef", l.endDef);
        resolve(library, "nc_put_var_double", l.putVarDouble);
        resolve(library, "nc_strerror", l.strError);
        const bool all = l.create && l.close && l.putAttText && l.putAttDouble && l.defDim &&
                         l.defVar && l.endDef && l.putVarDouble && l.strError;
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
    int variable(const char *name, const std::vector<int> &dims, const char *units,
                 const QString &longName, const char *standardName = nullptr)
    {
        int var = -1;
        if (!check(nc.defVar(id, name, NC_DOUBLE, int(dims.size()), dims.data(), &var)))
            return -1;
        if (units != nullptr)
            text(var, "units", QString::fromLatin1(units));
        text(var, "long_name", longName);
        if (standardName != nullptr)
            text(var, "standard_name", QString::fromLatin1(standardName));
        number(var, "_FillValue", Fill);
        return var;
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

void globals(Writer &w, const StatisticsTable::Source &source, const QString &title)
{
    w.text(NC_GLOBAL, "Conventions", QStringLiteral("CF-1.8"));
    w.text(NC_GLOBAL, "title", title);
    const QString program = (source.program + QLatin1Char(' ') + source.version).trimmed();
    w.text(NC_GLOBAL, "source", program + QStringLiteral(", ") + source.kind);
    w.text(NC_GLOBAL, "history",
           QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QStringLiteral(" written by ") +
               program);
    w.text(NC_GLOBAL, "sensor_factory_number", source.factory);
    w.text(NC_GLOBAL, "sensor_user_number", source.user);
    if (source.start.isValid())
        w.text(NC_GLOBAL, "time_coverage_start", source.start.toUTC().toString(Qt::ISODateWithMs));
    if (source.end.isValid())
        w.text(NC_GLOBAL, "time_coverage_end", source.end.toUTC().toString(Qt::ISODateWithMs));
}

} // namespace

bool writeSeries(const QString &path, const ShownSeries::Samples &samples,
                 const CsvText::TimeBase &base, const StatisticsTable::Source &source,
                 QString *reason)
{
    Writer w(path);
    globals(w, source, QStringLiteral("Heave record of an ODV wave sensor"));
    w.text(NC_GLOBAL, "featureType", QStringLiteral("timeSeries"));
    const std::size_t n = samples.time.size();
    const int time = w.dimension("time", n);
    // The time axis: seconds since the plots' origin, in UTC. A record file
    // without a date is placed on today's date, and says so.
    QDateTime origin = base.origin;
    bool dateAssumed = false;
    if (!origin.isValid() && base.clock.isValid()) {
        origin = QDateTime(QDate::currentDate(), base.clock);
        dateAssumed = true;
    }
    const int t = w.variable("time", {time}, nullptr, QStringLiteral("time of the sample"),
                             origin.isValid() ? "time" : nullptr);
    if (origin.isValid()) {
        w.text(t, "units",
               QStringLiteral("seconds since ") +
                   origin.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
                   QStringLiteral(" UTC"));
        w.text(t, "calendar", QStringLiteral("standard"));
        w.text(t, "axis", QStringLiteral("T"));
        if (dateAssumed)
            w.text(t, "comment",
                   QStringLiteral("the record file holds no date; the date of the export is "
                                  "assumed"));
    } else {
        w.text(t, "units", QStringLiteral("s"));
        w.text(t, "comment", QStringLiteral("elapsed time; the start is not known"));
    }
    const int heave = w.variable("heave", {time}, "m",
                                 QStringLiteral("vertical displacement of the sea surface (heave), "
                                                "up positive"));
    const int period = w.variable("wave_period", {time}, "s",
                                  QStringLiteral("period of the last wave the sensor counted"));
    const int direction =
        w.variable("wave_from_direction", {time}, "degree",
                   QStringLiteral("direction of the last wave the sensor counted, from north"),
                   "sea_surface_wave_from_direction");
    const int realtime = w.variable("realtime_direction", {time}, "degree",
                                    QStringLiteral("real-time direction the sensor measured, "
                                                   "degrees from north"));
    for (int var : {heave, period, direction, realtime})
        w.text(var, "coordinates", QStringLiteral("time"));
    w.endDefinitions();
    w.values(t, samples.time);
    w.values(heave, samples.height);
    const auto column = [n](const std::vector<double> &c) {
        std::vector<double> out(c);
        out.resize(n, std::numeric_limits<double>::quiet_NaN());
        return out;
    };
    w.values(period, column(samples.period));
    w.values(direction, column(samples.direction));
    w.values(realtime, column(samples.rtDirection));
    return w.finish(reason);
}

bool writeSpectrum(const QString &path, const wave::WaveStatistics &s,
                   const StatisticsTable::Source &source, const wave::AnalysisOptions &options,
                   QString *reason)
{
    const wave::Spectrum &spectrum = s.spectrum;
    const wave::SpectralParameters &p = s.spectral;
    Writer w(path);
    globals(w, source,
            QStringLiteral("Wave spectrum and parameters of an ODV wave sensor's heave"));
    const double dt = options.record.sampleInterval;
    w.text(NC_GLOBAL, "spectral_method",
           QStringLiteral("Welch, Hann window, 50 % overlap, one-sided variance density"));
    w.number(NC_GLOBAL, "window_samples", options.segmentLength);
    w.number(NC_GLOBAL, "window_duration_s", options.segmentLength * dt);
    w.number(NC_GLOBAL, "overlap_percent", 50);
    w.number(NC_GLOBAL, "segments", spectrum.segments);
    w.number(NC_GLOBAL, "degrees_of_freedom", spectrum.degreesOfFreedom);
    w.number(NC_GLOBAL, "sample_rate_hz", 1 / dt);
    w.number(NC_GLOBAL, "band_low_hz", p.fLow);
    w.number(NC_GLOBAL, "band_high_hz", p.fHigh);
    w.number(NC_GLOBAL, "duration_s", s.record.spanSeconds);
    w.number(NC_GLOBAL, "missing_percent", 100 * s.record.missingShare());
    w.number(NC_GLOBAL, "filled_samples", double(s.record.filled));
    w.text(NC_GLOBAL, "wave_filter",
           s.wavesHighPassed
               ? QStringLiteral("zero-phase Butterworth high-pass (order 4, forward and backward) "
                                "at %1 Hz before counting waves")
                     .arg(CsvText::number(s.highPassCutoff, QLocale::FloatingPointShortest))
               : QStringLiteral("none"));
    w.text(NC_GLOBAL, "crossing_convention", QStringLiteral("zero down-crossing"));
    w.number(NC_GLOBAL, "confidence_level", wave::SpectralParameters::Confidence);

    const int f = w.dimension("frequency", spectrum.frequency.size());
    const int freq = w.variable("frequency", {f}, "Hz", QStringLiteral("frequency"),
                                "sea_surface_wave_frequency");
    w.text(freq, "axis", QStringLiteral("X"));
    const int density = w.variable("variance_spectral_density", {f}, "m2 s",
                                   QStringLiteral("variance density of the heave"),
                                   "sea_surface_wave_variance_spectral_density");
    const int low = w.variable("variance_spectral_density_lower_90", {f}, "m2 s",
                               QStringLiteral("lower 90 % confidence limit of the density"));
    const int high = w.variable("variance_spectral_density_upper_90", {f}, "m2 s",
                                QStringLiteral("upper 90 % confidence limit of the density"));
    const bool valid = s.spectralShortfall == wave::Shortfall::None && p.valid;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Scalar {
        const char *name, *units, *standard;
        const char *longName;
        double value;
    };
    const wave::WaveCounts &c = s.counts;
    const bool counted = s.wavesShortfall == wave::Shortfall::None && c.valid;
    const Scalar scalars[] = {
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
        {"fp", "Hz", nullptr, "peak frequency", valid ? p.peakFrequency : nan},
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
        {"H1_3", "m", nullptr, "mean height of the highest third of the waves",
         counted ? c.hThird : nan},
        {"Tz", "s", nullptr, "mean zero-down-crossing period", counted ? c.tz : nan},
        {"wave_from_direction_mean", "degree", "sea_surface_wave_from_direction",
         "circular mean of the sensor's per-wave directions",
         s.directions.waveDirection.valid ? s.directions.waveDirection.mean : nan},
        {"wave_directional_spread", "degree", "sea_surface_wave_directional_spread",
         "circular standard deviation of the sensor's per-wave directions",
         s.directions.waveDirection.valid ? s.directions.waveDirection.spread : nan},
    };
    std::vector<int> ids;
    for (const Scalar &x : scalars)
        ids.push_back(w.variable(x.name, {}, x.units, QString::fromUtf8(x.longName), x.standard));
    w.endDefinitions();
    w.values(freq, spectrum.frequency);
    w.values(density, spectrum.density);
    std::vector<double> lows(spectrum.density), highs(spectrum.density);
    for (std::size_t k = 0; k < lows.size(); ++k) {
        lows[k] = p.densityLow > 0 ? lows[k] * p.densityLow : nan;
        highs[k] = p.densityHigh > 0 ? highs[k] * p.densityHigh : nan;
    }
    w.values(low, lows);
    w.values(high, highs);
    for (std::size_t i = 0; i < ids.size(); ++i)
        w.scalar(ids[i], scalars[i].value);
    return w.finish(reason);
}

} // namespace NetcdfExport
