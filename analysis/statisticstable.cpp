#include "statisticstable.h"

#include "csvtext.h"

#include <cmath>

namespace StatisticsTable
{
namespace
{

QString shown(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QString();
}

} // namespace

QString reason(wave::Shortfall shortfall, const Texts &texts)
{
    switch (shortfall) {
    case wave::Shortfall::None:
        return QString();
    case wave::Shortfall::NoData:
        return texts.noData;
    case wave::Shortfall::TooShort:
        return texts.tooShort;
    case wave::Shortfall::NoWaves:
        return texts.noWaves;
    case wave::Shortfall::TooFewWaves:
        return texts.tooFewWaves;
    case wave::Shortfall::OutOfRange:
        return texts.outOfRange;
    }
    return QString();
}

QVector<Row> rows(const wave::WaveStatistics &s, const Texts &texts)
{
    QVector<Row> out;
    const auto add = [&out](const QString &key, const QString &name, double value, int decimals,
                            const QString &unit) {
        Row row;
        row.key = key;
        row.name = name;
        row.unit = unit;
        row.hasNumber = std::isfinite(value);
        row.number = row.hasNumber ? value : 0;
        row.value = shown(value, decimals);
        out.append(row);
    };
    const auto missing = [&out, &texts](const QString &key, const QString &name,
                                        wave::Shortfall why) {
        Row row;
        row.key = key;
        row.name = name;
        row.value = texts.notEnoughData + QStringLiteral(": ") + reason(why, texts);
        row.heading = true;
        out.append(row);
    };

    const wave::HeaveRecord &r = s.record;
    Row used;
    used.key = QStringLiteral("used_s");
    used.name = texts.usedName;
    used.value = texts.used.arg(shown(r.usedSeconds, 0), shown(r.spanSeconds, 0));
    used.unit = QStringLiteral("s");
    used.number = r.usedSeconds;
    used.hasNumber = std::isfinite(r.usedSeconds);
    out.append(used);
    add(QStringLiteral("stretches"), texts.stretchesName, double(r.stretches.size()), 0, QString());
    add(QStringLiteral("filled"), texts.filledName, double(r.filled), 0, QString());

    if (s.spectralShortfall != wave::Shortfall::None || !s.spectral.valid) {
        missing(QStringLiteral("spectrum"), texts.hm0,
                s.spectralShortfall == wave::Shortfall::None ? wave::Shortfall::OutOfRange
                                                             : s.spectralShortfall);
    } else {
        const wave::SpectralParameters &p = s.spectral;
        add(QStringLiteral("Hm0"), texts.hm0, p.hm0, 2, QStringLiteral("m"));
        add(QStringLiteral("Tp"), texts.tp, p.tp, 2, QStringLiteral("s"));
        add(QStringLiteral("Tm01"), texts.tm01, p.tm01, 2, QStringLiteral("s"));
        add(QStringLiteral("Tm02"), texts.tm02, p.tm02, 2, QStringLiteral("s"));
        add(QStringLiteral("Tm-10"), texts.tmMinus10, p.tmMinus10, 2, QStringLiteral("s"));
        add(QStringLiteral("m0"), texts.m0, p.m0, 4, QStringLiteral("m²"));
        Row band;
        band.key = QStringLiteral("band_hz");
        band.name = texts.band;
        band.value = shown(p.fLow, 3) + QStringLiteral(" – ") + shown(p.fHigh, 3);
        band.unit = QStringLiteral("Hz");
        out.append(band);
        add(QStringLiteral("dof"), texts.dof, s.spectrum.degreesOfFreedom, 1, QString());
    }

    if (s.wavesShortfall != wave::Shortfall::None || !s.counts.valid) {
        missing(QStringLiteral("waves"), texts.waves,
                s.wavesShortfall == wave::Shortfall::None ? wave::Shortfall::OutOfRange
                                                          : s.wavesShortfall);
    } else {
        const wave::WaveCounts &c = s.counts;
        add(QStringLiteral("waves"), texts.waves, double(c.waves), 0, QString());
        add(QStringLiteral("Hmax"), texts.hMax, c.hMax, 2, QStringLiteral("m"));
        add(QStringLiteral("THmax"), texts.tHMax, c.tHMax, 2, QStringLiteral("s"));
        add(QStringLiteral("H1/10"), texts.hTenth, c.hTenth, 2, QStringLiteral("m"));
        add(QStringLiteral("T1/10"), texts.tTenth, c.tTenth, 2, QStringLiteral("s"));
        add(QStringLiteral("H1/3"), texts.hThird, c.hThird, 2, QStringLiteral("m"));
        add(QStringLiteral("T1/3"), texts.tThird, c.tThird, 2, QStringLiteral("s"));
        add(QStringLiteral("Hmean"), texts.hMean, c.hMean, 2, QStringLiteral("m"));
        add(QStringLiteral("Tz"), texts.tz, c.tz, 2, QStringLiteral("s"));
    }
    return out;
}

QByteArray csv(const QVector<Row> &rows)
{
    QByteArray out = CsvText::row({QStringLiteral("parameter"), QStringLiteral("value"),
                                   QStringLiteral("unit"), QStringLiteral("note")});
    for (const Row &row : rows) {
        if (row.key == QLatin1String("band_hz")) {
            const QStringList ends = row.value.split(QStringLiteral(" – "));
            out += CsvText::row({QStringLiteral("f_low"), ends.value(0), row.unit, QString()});
            out += CsvText::row({QStringLiteral("f_high"), ends.value(1), row.unit, QString()});
            continue;
        }
        out += CsvText::row({row.key, row.hasNumber ? CsvText::number(row.number) : QString(),
                             row.unit, row.hasNumber ? QString() : row.value});
    }
    return out;
}

QByteArray spectrumCsv(const wave::Spectrum &spectrum)
{
    QByteArray out =
        CsvText::row({QStringLiteral("frequency_hz"), QStringLiteral("density_m2_per_hz")});
    for (std::size_t k = 0; k < spectrum.frequency.size() && k < spectrum.density.size(); ++k)
        out += CsvText::row(
            {CsvText::number(spectrum.frequency[k], 8), CsvText::number(spectrum.density[k], 8)});
    return out;
}

} // namespace StatisticsTable
