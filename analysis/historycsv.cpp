/*
 * Turns rows of wave history into the bytes of a CSV file: lines marked with # that explain the
 * numbers, the column names, then one line per row. compose builds the whole text in memory and
 * returns it, so saving it is the caller's task. Times go through isoTime and withOffset, cells
 * through CsvText. The names in columns() and the cells in compose are two separate lists and have
 * to keep the same order.
 */
#include "historycsv.h"

#include "csvtext.h"

#include <QDateTime>

#include <cmath>

namespace HistoryCsv
{
namespace
{

// Local time with its offset from UTC, so the file means one moment anywhere.
QString withOffset(const QDateTime &local, Qt::DateFormat format)
{
    // Qt writes no offset for a plain local time in ISO format. Converting to the fixed offset in
    // force at that moment keeps the clock time and adds it: 14:00 two hours ahead of UTC ends in
    // T14:00:00+02:00.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(format);
}

QString isoTime(double seconds)
{
    // Rounded to the nearest millisecond, not cut off: 12.3456 s becomes 12346 ms. The seconds
    // have to be finite, since NaN has no defined result here.
    return withOffset(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000))),
                      Qt::ISODateWithMs);
}

QByteArray comment(const QString &text)
{
    // The mark is put only at the start, so the text has to be a single line.
    return QByteArrayLiteral("# ") + text.toUtf8() + QByteArrayLiteral("\r\n");
}

} // namespace

QStringList columns()
{
    // A column added, moved or removed here needs the same change in the cell list of compose;
    // nothing checks that the 22 names and 22 cells agree.
    return {QStringLiteral("result_time"),
            QStringLiteral("span_start"),
            QStringLiteral("span_end"),
            QStringLiteral("samples"),
            QStringLiteral("sensor_hmax_m"),
            QStringLiteral("sensor_tmax_s"),
            QStringLiteral("sensor_h13_m"),
            QStringLiteral("sensor_t13_s"),
            QStringLiteral("sensor_h110_m"),
            QStringLiteral("sensor_t110_s"),
            QStringLiteral("sensor_hmean_m"),
            QStringLiteral("sensor_tmean_s"),
            QStringLiteral("sensor_direction_ccw_deg"),
            QStringLiteral("sensor_waves"),
            QStringLiteral("pc_hm0_m"),
            QStringLiteral("pc_tp_s"),
            QStringLiteral("pc_tm02_s"),
            QStringLiteral("pc_h13_m"),
            QStringLiteral("pc_hmax_m"),
            QStringLiteral("pc_mean_direction_ccw_deg"),
            QStringLiteral("pc_mean_direction_bearing_deg"),
            QStringLiteral("quality")};
}

QByteArray compose(const QVector<WaveHistory::Row> &rows, const StatisticsTable::Source &source)
{
    QByteArray out;
    // Trimming drops the joining space when the program or the version is empty.
    const QString program = (source.program + QLatin1Char(' ') + source.version).trimmed();
    out += comment(QStringLiteral("Wave history of an ODV wave sensor: one row per observation"));
    out += comment(QStringLiteral("written by ") + program + QStringLiteral(" at ") +
                   withOffset(QDateTime::currentDateTime(), Qt::ISODate));
    if (!source.factory.isEmpty() || !source.user.isEmpty())
        out += comment(QStringLiteral("sensor factory number ") + source.factory +
                       QStringLiteral(", user number ") + source.user);
    if (!source.kind.isEmpty())
        out += comment(QStringLiteral("source: ") + source.kind);
    out += comment(QStringLiteral(
        "times: ISO 8601 local time with its UTC offset; result_time is when the result arrived "
        "(or was written to the day log)"));
    out += comment(QStringLiteral(
        "span: the samples the PC used, span_start < time <= span_end: the 1024 s before the "
        "result, or its waves times their mean period when longer (at most 4096 s), never "
        "before the previous result"));
    out += comment(QStringLiteral(
        "sensor_*: the result sentence's fields as the sensor sent them; pc_*: computed on the PC "
        "from the samples (Hm0 = 4 sqrt(m0) and Tp, Tm02 from the Welch spectrum; H1/3 and Hmax "
        "of the zero down-crossing waves)"));
    out += comment(QStringLiteral(
        "directions: *_ccw_deg count counter-clockwise from north, as the sensor counts them "
        "(90 = west); *_bearing_deg is the compass bearing the waves come from, clockwise from "
        "north (360 - ccw)"));
    out += comment(QStringLiteral(
        "quality: good, or the flags raised (no_samples, no_spectrum, missing_data, spikes, ...); "
        "empty numbers: not enough data"));
    // The names come after the marked lines, so a reader has to skip the lines starting with # to
    // find the header row.
    out += CsvText::row(columns());
    for (const WaveHistory::Row &r : rows) {
        const WaveHistory::Observation &o = r.observation;
        const ObsResult::Report &s = r.sensor;
        // Six digits are the default for the computed values; the sensor's own fields do not go
        // through here.
        const auto num = [](double v, int digits = 6) { return CsvText::number(v, digits); };
        // The observation's end fills two cells, the result time and the end of the span. A start
        // that is not finite gives an empty cell, which also keeps it away from the rounding in
        // isoTime. The sensor's fields stay text and are only trimmed, so their digits are those
        // that were sent.
        out += CsvText::row({isoTime(o.end),
                             std::isfinite(o.start) ? isoTime(o.start) : QString(),
                             isoTime(o.end),
                             QString::number(r.samples),
                             s.maxHeight.trimmed(),
                             s.maxCycle.trimmed(),
                             s.thirdHeight.trimmed(),
                             s.thirdCycle.trimmed(),
                             s.tenthHeight.trimmed(),
                             s.tenthCycle.trimmed(),
                             s.meanHeight.trimmed(),
                             s.meanCycle.trimmed(),
                             s.heading.trimmed(),
                             s.waveNumber.trimmed(),
                             num(r.hm0),
                             num(r.tp),
                             num(r.tm02),
                             num(r.hThird),
                             num(r.hMax),
                             num(r.direction),
                             num(WaveHistory::bearing(r.direction)),
                             r.quality()});
    }
    return out;
}

} // namespace HistoryCsv
