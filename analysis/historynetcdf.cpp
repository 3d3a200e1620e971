/*
 * Turns a list of wave history rows into one NetCDF file with a time dimension as long as the
 * list. The work has two phases: write() first declares attributes, dimensions and variables, then
 * ends the definitions and hands over the data in the order the rows came. A table of columns
 * couples a variable's description with the function that takes its value from a row, so the same
 * table drives both phases. Sensor results arrive as text and pass through number(), while the
 * PC's statistics are numbers already. No single call is tested; write() returns what the writer's
 * finish() reports.
 */
#include "historynetcdf.h"

#include "netcdfwriter.h"

#include <QDateTime>

#include <cmath>
#include <functional>
#include <vector>

namespace HistoryNetcdf
{
namespace
{

double number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : qQNaN();
}

// The times are stored as the rows hold them, in seconds since the epoch and without conversion,
// so another origin here would shift them all.
const char *Since = "seconds since 1970-01-01 00:00:00 UTC";
// This describes what WaveHistory::bearing does to the values, so text and conversion must change
// together. A sensor angle of 90 is written as 270.
const char *Bearing =
    "The sensor counts directions counter-clockwise from north; written here as the compass "
    "bearing the waves come from, clockwise from north (360 minus the sensor's angle).";

} // namespace

// The rows must be in time order, because the coverage attributes are taken from the first and
// last row without a search. `reason` is not touched here but passed on to finish().
bool write(const QString &path, const QVector<WaveHistory::Row> &rows,
           const StatisticsTable::Source &source, QString *reason)
{
    using NetcdfWriter::Global;
    NetcdfWriter::Writer w(path);
    // With an empty version the joining blank is trimmed away. The kind is optional too, and its
    // comma is only added with it.
    const QString program = (source.program + QLatin1Char(' ') + source.version).trimmed();
    w.text(Global, "Conventions", QStringLiteral("CF-1.8"));
    w.text(Global, "title",
           QStringLiteral("Wave history of an ODV wave sensor, one time per "
                          "observation"));
    w.text(Global, "featureType", QStringLiteral("timeSeries"));
    w.text(Global, "source",
           program + (source.kind.isEmpty() ? QString() : QStringLiteral(", ") + source.kind));
    w.text(Global, "history",
           QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QStringLiteral(" written by ") +
               program);
    w.text(Global, "sensor_factory_number", source.factory);
    w.text(Global, "sensor_user_number", source.user);
    // The span rule is fixed text here and nothing in this function computes it, so it has to be
    // kept in step with the code that chooses the spans.
    w.text(Global, "comment",
           QStringLiteral("sensor_*: the result sentence the sensor sent at the end of the "
                          "observation; the others: computed on the PC from the samples of the "
                          "observation's span (the 1024 s before the result, or its waves times "
                          "their mean period when longer, at most 4096 s, never before the "
                          "previous result). ") +
               QString::fromLatin1(Bearing));
    // first() and last() need at least one row, so an empty history gets no coverage attributes.
    if (!rows.isEmpty()) {
        // Rounds to the nearest millisecond instead of cutting, as a double may lie just below the
        // intended value: 12.3456 s becomes 12346 ms.
        const auto utc = [](double s) {
            return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(s * 1000)), Qt::UTC)
                .toString(Qt::ISODateWithMs);
        };
        // The coverage follows the time variable, which holds result times; the samples of the
        // first span therefore lie before this start.
        w.text(Global, "time_coverage_start", utc(rows.first().observation.end));
        w.text(Global, "time_coverage_end", utc(rows.last().observation.end));
    }

    const int dim = w.dimension("time", std::size_t(rows.size()));
    // The quality text has a fixed width per row. The same 96 is passed to strings() below, and
    // the two must agree.
    const int flagWidth = w.dimension("quality_length", 96);
    const int time = w.variable("time", {dim}, Since,
                                QStringLiteral("time of the observation's result"), "time");
    w.text(time, "calendar", QStringLiteral("standard"));
    w.text(time, "axis", QStringLiteral("T"));
    const int start = w.variable("span_start", {dim}, Since,
                                 QStringLiteral("time after which the samples used begin"));
    const int end = w.variable("span_end", {dim}, Since,
                               QStringLiteral("time of the last sample the span may hold"));
    const int samples =
        w.variable("samples", {dim}, "1", QStringLiteral("samples of the span used on the PC"));

    // How one variable is declared and how its value is read from a row. `standard` is null where
    // no CF name is given. `bearing` only adds the explaining comment; the conversion itself is
    // done in `value`.
    struct Column {
        const char *name, *units, *standard;
        QString longName;
        std::function<double(const WaveHistory::Row &)> value;
        bool bearing = false;
    };
    // The sensor_ prefix keeps the sensor's figure apart from the PC's figure for the same
    // quantity, such as sensor_Hmax and Hmax, since variable names must be unique in a file. A
    // further variable needs only a further entry here.
    const std::vector<Column> columns = {
        {"sensor_Hmax", "m", "sea_surface_wave_maximum_height",
         QStringLiteral("highest wave, as the sensor reported it"),
         [](const WaveHistory::Row &r) { return number(r.sensor.maxHeight); }},
        {"sensor_Tmax", "s", nullptr, QStringLiteral("period of the highest wave (sensor)"),
         [](const WaveHistory::Row &r) { return number(r.sensor.maxCycle); }},
        {"sensor_H1_3", "m", nullptr,
         QStringLiteral("mean height of the highest third of the waves (sensor)"),
         [](const WaveHistory::Row &r) { return number(r.sensor.thirdHeight); }},
        {"sensor_T1_3", "s", nullptr, QStringLiteral("mean period of the highest third (sensor)"),
         [](const WaveHistory::Row &r) { return number(r.sensor.thirdCycle); }},
        {"sensor_H1_10", "m", nullptr,
         QStringLiteral("mean height of the highest tenth of the waves (sensor)"),
         [](const WaveHistory::Row &r) { return number(r.sensor.tenthHeight); }},
        {"sensor_T1_10", "s", nullptr, QStringLiteral("mean period of the highest tenth (sensor)"),
         [](const WaveHistory::Row &r) { return number(r.sensor.tenthCycle); }},
        {"sensor_Hmean", "m", nullptr, QStringLiteral("mean wave height (sensor)"),
         [](const WaveHistory::Row &r) { return number(r.sensor.meanHeight); }},
        {"sensor_Tmean", "s", nullptr, QStringLiteral("mean wave period (sensor)"),
         [](const WaveHistory::Row &r) { return number(r.sensor.meanCycle); }},
        {"sensor_wave_from_direction", "degree", "sea_surface_wave_from_direction",
         QStringLiteral("main wave direction the sensor reported, as a compass bearing "
                        "(clockwise from north; 360 minus the sensor's counter-clockwise angle)"),
         [](const WaveHistory::Row &r) { return WaveHistory::bearing(number(r.sensor.heading)); },
         true},
        {"sensor_waves", "1", nullptr, QStringLiteral("number of waves (sensor)"),
         [](const WaveHistory::Row &r) { return number(r.sensor.waveNumber); }},
        {"Hm0", "m", "sea_surface_wave_significant_height",
         QStringLiteral("significant wave height 4 sqrt(m0), PC"),
         [](const WaveHistory::Row &r) { return r.hm0; }},
        {"Tp", "s", "sea_surface_wave_period_at_variance_spectral_density_maximum",
         QStringLiteral("peak period, PC"), [](const WaveHistory::Row &r) { return r.tp; }},
        {"Tm02", "s",
         "sea_surface_wave_mean_period_from_variance_spectral_density_second_frequency_moment",
         QStringLiteral("mean period sqrt(m0/m2), PC"),
         [](const WaveHistory::Row &r) { return r.tm02; }},
        {"H1_3", "m", nullptr,
         QStringLiteral("mean height of the highest third of the zero down-crossing waves, PC"),
         [](const WaveHistory::Row &r) { return r.hThird; }},
        {"Hmax", "m", "sea_surface_wave_maximum_height",
         QStringLiteral("highest zero down-crossing wave, PC"),
         [](const WaveHistory::Row &r) { return r.hMax; }},
        {"wave_from_direction_mean", "degree", "sea_surface_wave_from_direction",
         QStringLiteral("circular mean of the sensor's per-wave directions, PC, as a compass "
                        "bearing (clockwise from north; 360 minus the sensor's counter-clockwise "
                        "angle)"),
         [](const WaveHistory::Row &r) { return WaveHistory::bearing(r.direction); }, true},
    };
    // ids[i] belongs to columns[i]; the loop that stores the values relies on this order.
    std::vector<int> ids;
    for (const Column &c : columns) {
        const int var = w.variable(c.name, {dim}, c.units, c.longName, c.standard);
        w.text(var, "coordinates", QStringLiteral("time"));
        if (c.bearing)
            w.text(var, "comment", QString::fromLatin1(Bearing));
        ids.push_back(var);
    }
    const int quality = w.textVariable("quality", {dim, flagWidth},
                                       QStringLiteral("quality of the PC's statistics: good, or "
                                                      "the flags raised, separated by blanks"));
    // Read as text, not bytes, by netCDF4 and xarray.
    w.text(quality, "_Encoding", QStringLiteral("utf-8"));
    // Everything above declares and everything below stores values, so new attributes or variables
    // belong before this call.
    w.endDefinitions();

    // Takes one value per row in row order, so that the same index means the same observation in
    // every variable.
    const auto column = [&rows](const std::function<double(const WaveHistory::Row &)> &f) {
        std::vector<double> out;
        out.reserve(std::size_t(rows.size()));
        for (const WaveHistory::Row &r : rows)
            out.push_back(f(r));
        return out;
    };
    w.values(time, column([](const WaveHistory::Row &r) { return r.observation.end; }));
    w.values(start, column([](const WaveHistory::Row &r) { return r.observation.start; }));
    // The span ends at the result, so span_end repeats the values of time.
    w.values(end, column([](const WaveHistory::Row &r) { return r.observation.end; }));
    w.values(samples, column([](const WaveHistory::Row &r) { return double(r.samples); }));
    for (std::size_t i = 0; i < columns.size(); ++i)
        w.values(ids[i], column(columns[i].value));
    std::vector<QString> flags;
    for (const WaveHistory::Row &r : rows)
        flags.push_back(r.quality());
    w.strings(quality, flags, 96);
    return w.finish(reason);
}

} // namespace HistoryNetcdf
