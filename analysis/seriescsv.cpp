/*
 * Composes the shown series as CSV text in memory: explanatory lines marked with #, the column
 * names, then one row per time stamp. Number, time and row formatting are left to CsvText.
 */
#include "seriescsv.h"

namespace SeriesCsv
{

QByteArray notes()
{
    const char *const lines[] = {
        "time: ISO 8601 with milliseconds, date, time and offset from UTC; the time of day "
        "only where the date is not known (a record file whose folder and name give no date)",
        "height_m: the real-time heave in metres, up positive as the plots show it; the record "
        "files hold it with the opposite sign (down positive)",
        "period_s: the period of the last wave the sensor counted, in seconds",
        "direction_deg, realtime_direction_deg: the sensor's angles in degrees from north "
        "counted counter-clockwise (90 = west, 180 = south, 270 = east), for the direction the "
        "waves come from, as the record files hold them; a compass bearing (clockwise from "
        "north) is 360 - angle",
    };
    QByteArray out;
    for (const char *line : lines)
        out += QByteArray("# ") + line + "\r\n";
    return out;
}

QByteArray header()
{
    // The order of these names must match the order of the cells in compose.
    return CsvText::row({QStringLiteral("time"), QStringLiteral("height_m"),
                         QStringLiteral("period_s"), QStringLiteral("direction_deg"),
                         QStringLiteral("realtime_direction_deg")});
}

QByteArray compose(const ShownSeries::Samples &samples, const CsvText::TimeBase &base)
{
    QByteArray out = notes() + header();
    const std::size_t n = samples.time.size();
    // Only a guess of 64 bytes a row to save reallocations; the cap of 2^30 keeps the conversion
    // to int in range.
    out.reserve(int(std::min<std::size_t>(n * 64, 1u << 30)));
    // The time column sets the number of rows; a shorter column gives empty cells, so the later
    // ones do not shift.
    const auto at = [](const std::vector<double> &column, std::size_t i) {
        return i < column.size() ? CsvText::number(column[i]) : QString();
    };
    for (std::size_t i = 0; i < n; ++i)
        out += CsvText::row({CsvText::time(base, samples.time[i]), at(samples.height, i),
                             at(samples.period, i), at(samples.direction, i),
                             at(samples.rtDirection, i)});
    return out;
}

} // namespace SeriesCsv
