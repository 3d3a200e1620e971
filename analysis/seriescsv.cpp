#include "seriescsv.h"

namespace SeriesCsv
{

QByteArray header()
{
    return CsvText::row({QStringLiteral("time"), QStringLiteral("height_m"),
                         QStringLiteral("period_s"), QStringLiteral("direction_deg"),
                         QStringLiteral("realtime_direction_deg")});
}

QByteArray compose(const ShownSeries::Samples &samples, const CsvText::TimeBase &base)
{
    QByteArray out = header();
    const std::size_t n = samples.time.size();
    out.reserve(int(std::min<std::size_t>(n * 64, 1u << 30)));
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
