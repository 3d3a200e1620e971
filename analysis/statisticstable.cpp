/*
 * Turns one analysis result into rows that serve both a table on screen and a CSV file. rows()
 * gives a row its display text and, apart from that, the raw number, the CSV unit and an English
 * note, so the file depends neither on the table's rounding nor on its language. csv() writes
 * those rows and spectrumCsv() the spectrum's bins, both after the "# " lines that metadata()
 * makes. Where the spectrum or the wave count gives no usable result, one heading row with the
 * reason takes the place of its figures.
 */
#include "statisticstable.h"

#include "csvtext.h"
#include "obsresult.h"

#include <cmath>

namespace StatisticsTable
{
namespace
{

// NaN and infinity give an empty text, so a figure that could not be computed leaves a blank cell.
QString shown(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QString();
}

QString percent(double share)
{
    // Small shares get a second decimal: 0.0345 gives 3.45, while 0.25 gives 25.0. No percent sign
    // is added here.
    return shown(100 * share, share < 0.1 ? 2 : 1);
}

} // namespace

QString reason(wave::Shortfall shortfall, const Texts &texts, double missingShare)
{
    // Without a default label a compiler can warn when Shortfall gains a value that has no case
    // here. The return after the switch serves a value outside the enumeration. missingShare
    // matters for TooMuchMissing alone.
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
    case wave::Shortfall::TooMuchMissing:
        return texts.tooMuchMissing.arg(percent(missingShare));
    }
    return QString();
}

QString flagText(qartod::Flag flag, const Texts &texts)
{
    QString word;
    switch (flag) {
    case qartod::Flag::Pass:
        word = texts.flagPass;
        break;
    case qartod::Flag::NotEvaluated:
        word = texts.flagNotEvaluated;
        break;
    case qartod::Flag::Suspect:
        word = texts.flagSuspect;
        break;
    case qartod::Flag::Fail:
        word = texts.flagFail;
        break;
    case qartod::Flag::Missing:
        word = texts.flagMissingData;
        break;
    }
    // The number in brackets is the one qc() in rows() puts into the CSV, so a cell of the table
    // can be matched with the file.
    return word + QStringLiteral(" (") + QString::number(int(flag)) + QLatin1Char(')');
}

QString direction(double degrees)
{
    if (!std::isfinite(degrees))
        return QString();
    // The sector is looked up from the rounded text, not from the raw angle, so the name and the
    // number in one cell agree.
    const QString number = QString::number(degrees, 'f', 0);
    return ObsResult::headingSector(number) + QStringLiteral(" (") + number + QStringLiteral("°)");
}

QVector<Row> rows(const wave::WaveStatistics &s, const Texts &texts)
{
    // The order of the calls below is the order of the rows: what was used, quality, spectrum,
    // surface, waves, directions, quality control. Keys are fixed identifiers and become the CSV's
    // parameter column; names come from the given texts.
    QVector<Row> out;
    // The returned reference points into out and holds until the next append, which may move the
    // rows. Callers therefore finish a row before they add another.
    const auto add = [&out](const QString &key, const QString &name, double value, int decimals,
                            const QString &unit, const QString &csvUnit = QString()) -> Row & {
        Row row;
        row.key = key;
        row.name = name;
        row.unit = unit;
        // A separate CSV unit is passed where the shown one is not ASCII, such as m^2 for m² and
        // degree for °.
        row.csvUnit = csvUnit.isEmpty() ? unit : csvUnit;
        // hasNumber tells a true zero from a missing value: NaN is stored as 0 with hasNumber
        // false, and csv() then leaves the field empty.
        row.hasNumber = std::isfinite(value);
        row.number = row.hasNumber ? value : 0;
        row.value = shown(value, decimals);
        out.append(row);
        return out.last();
    };
    // For rows that are words, not a figure. No number is set, so what the file should say has to
    // go into the note, as the quality row does.
    const auto text = [&out](const QString &key, const QString &name, const QString &value,
                             const QString &unit = QString()) -> Row & {
        Row row;
        row.key = key;
        row.name = name;
        row.value = value;
        row.unit = unit;
        row.csvUnit = unit;
        out.append(row);
        return out.last();
    };
    // The CSV's note says why in English (ASCII), whatever the table's language.
    const Texts english = StatisticsTable::texts(true);
    // Inside this lambda shown is the set of texts for the table, not the formatting function
    // above. The reason is built twice, once for the table and once in English for the note.
    const auto heading = [&out, &english, &s](const QString &key, const QString &name,
                                              wave::Shortfall why, const Texts &shown) {
        Row row;
        row.key = key;
        row.name = name;
        const double share = s.record.missingShare();
        row.value = shown.notEnoughData + QStringLiteral(": ") + reason(why, shown, share);
        row.note = english.notEnoughData + QStringLiteral(": ") + reason(why, english, share);
        row.heading = true;
        out.append(row);
    };
    // A range becomes two rows. For the key Hm0 they are Hm0_low90, whose text shows both limits,
    // and Hm0_high90, which is for the CSV. Right after a call the low row is out[out.size() - 2];
    // callers use that to add a note, so nothing may be appended in between.
    const auto interval = [&](const QString &key, const QString &name, double low, double high,
                              int decimals, const QString &unit,
                              const QString &level = QStringLiteral("90")) {
        add(key + QStringLiteral("_low") + level, name, low, decimals, unit).value =
            shown(low, decimals) + QStringLiteral(" – ") + shown(high, decimals);
        Row high90;
        high90.key = key + QStringLiteral("_high") + level;
        high90.csvUnit = unit;
        high90.hasNumber = std::isfinite(high);
        high90.number = high90.hasNumber ? high : 0;
        high90.csvOnly = true; // shown together with the low limit
        out.append(high90);
    };

    // What the record held and what each method used.
    const wave::HeaveRecord &r = s.record;
    const wave::SpectralParameters &p = s.spectral;
    const wave::WaveCounts &c = s.counts;
    const wave::SeaState &ss = s.seaState;
    // The chained assignment replaces the text by the wording that sets the used seconds against
    // the whole span. The number stays the plain seconds, so the CSV field is still a figure.
    add(QStringLiteral("spectrum_used_s"), texts.usedSpectrumName, s.spectrumSeconds, 0,
        QStringLiteral("s"))
        .value = texts.used.arg(shown(s.spectrumSeconds, 0), shown(r.spanSeconds, 0));
    add(QStringLiteral("waves_used_s"), texts.usedWavesName, s.wavesSeconds, 0, QStringLiteral("s"))
        .value = texts.used.arg(shown(s.wavesSeconds, 0), shown(r.spanSeconds, 0));
    // The two rows above already show the span in their text, so it needs a row of its own in the
    // CSV alone.
    add(QStringLiteral("record_span_s"), QString(), r.spanSeconds, 0, QStringLiteral("s")).csvOnly =
        true;
    add(QStringLiteral("stretches"), texts.stretchesName, double(r.stretches.size()), 0, QString());
    // Below 0.1 % one decimal could hide the loss: a share of 0.0004 is shown as 0.04 instead of
    // 0.0, while 0.02 gives 2.0.
    add(QStringLiteral("missing_percent"), texts.missingName, 100 * r.missingShare(),
        r.missingShare() < 0.001 ? 2 : 1, QStringLiteral("%"));
    add(QStringLiteral("filled"), texts.filledName, double(r.filled), 0, QString());
    add(QStringLiteral("spikes"), texts.spikesName, double(s.quality.spikes), 0, QString());
    add(QStringLiteral("flat_runs"), texts.flatName, double(s.quality.flatRuns), 0, QString());

    // The quality line: every flag raised, or "good".
    QStringList flags, keys;
    // flags collects the table's wording and keys the fixed words for the CSV note. Each case adds
    // to both lists; a new one must do the same, or the table and the file would disagree.
    if (r.fillRefused) {
        flags << texts.flagFillRefused.arg(r.refusedGaps);
        keys << QStringLiteral("short_gaps_unfilled");
    }
    // The limit is 1 %, and a share of exactly 0.01 does not raise the flag.
    if (r.missingShare() > 0.01) {
        flags << texts.flagMissing.arg(percent(r.missingShare()));
        keys << QStringLiteral("missing_data");
    }
    // Enough data does not make the figures valid: spectralParameters() leaves valid false when
    // the band's m0 is not above zero, for example. Both conditions must hold before the figures
    // are used below.
    const bool spectral = s.spectralShortfall == wave::Shortfall::None && p.valid;
    const bool counted = s.wavesShortfall == wave::Shortfall::None && c.valid;
    if (spectral && p.peakAtEdge) {
        flags << texts.flagPeakEdge;
        keys << QStringLiteral("peak_at_band_edge");
    }
    if (spectral && p.edgePiling) {
        flags << texts.flagEdgePiling;
        keys << QStringLiteral("energy_at_band_edge");
    }
    // The test for hThird > 0 guards the division. Hmax 4.2 m over H1/3 2.0 m is 2.1 and raises
    // the flag; 4.0 m over 2.0 m is exactly 2 and does not.
    if (counted && c.hThird > 0 && c.hMax / c.hThird > 2) {
        flags << texts.flagRatio;
        keys << QStringLiteral("hmax_over_h13_above_2");
    }
    if (s.quality.spikes > 0) {
        flags << texts.flagSpikes.arg(s.quality.spikes);
        keys << QStringLiteral("spikes");
    }
    if (s.quality.flatRuns > 0) {
        flags << texts.flagFlat.arg(s.quality.flatRuns);
        keys << QStringLiteral("flat_runs");
    }
    // The table joins the sentences with semicolons; the note joins the keys with blanks, which
    // works because no key contains one.
    text(QStringLiteral("quality"), texts.qualityName,
         flags.isEmpty() ? texts.qualityGood : flags.join(QStringLiteral("; ")))
        .note = keys.isEmpty() ? QStringLiteral("good") : keys.join(QLatin1Char(' '));

    // The spectrum.
    if (!spectral) {
        // With a shortfall of None and invalid parameters reason() would return an empty text, so
        // OutOfRange is named instead.
        heading(QStringLiteral("spectrum"), texts.hm0,
                s.spectralShortfall == wave::Shortfall::None ? wave::Shortfall::OutOfRange
                                                             : s.spectralShortfall,
                texts);
    } else {
        // Remembers where the spectrum's rows begin, before the first of them is added; the loop
        // at the end of this branch greys from here.
        const int first = out.size();
        const QString fewDegrees = s.spectrumUncertain
                                       ? texts.fewDegrees.arg(shown(s.spectrum.degreesOfFreedom, 1),
                                                              shown(s.minDegreesOfFreedom, 0))
                                       : QString();
        if (s.spectrumUncertain) {
            // This row sets its own English note with the two numbers, so the loop below, which
            // fills empty notes, leaves it alone.
            Row &why = text(QStringLiteral("spectrum_uncertain"), texts.uncertain, fewDegrees);
            why.note = english.fewDegrees.arg(shown(s.spectrum.degreesOfFreedom, 1),
                                              shown(s.minDegreesOfFreedom, 0));
        }
        // m0 sums many bins: Hm0 has degrees of freedom of its own, and is
        // uncertain only when they are too few.
        const bool hm0Sure = p.m0DegreesOfFreedom >= s.minDegreesOfFreedom;
        Row &hm0 = add(QStringLiteral("Hm0"), texts.hm0, p.hm0, 2, QStringLiteral("m"));
        // With a minimum of 20, a spectrum of 14 degrees of freedom and 60 for m0, Hm0 stays
        // unmarked while Tp is called uncertain.
        if (s.spectrumUncertain && !hm0Sure)
            hm0.value += QStringLiteral(" (") + texts.uncertain + QLatin1Char(')');
        interval(QStringLiteral("Hm0"), texts.hm0Interval, p.hm0Low, p.hm0High, 2,
                 QStringLiteral("m"));
        Row &tp = add(QStringLiteral("Tp"), texts.tp, p.tp, 2, QStringLiteral("s"));
        // A peak at the band's edge goes before few degrees of freedom, since the cell has room
        // for one remark. The note set here also keeps the loop below from writing its general
        // one.
        if (p.peakAtEdge) {
            tp.value += QStringLiteral(" (") + texts.flagPeakEdge + QLatin1Char(')');
            tp.note = QStringLiteral("peak_at_band_edge");
        } else if (s.spectrumUncertain) {
            tp.value += QStringLiteral(" (") + texts.uncertain + QLatin1Char(')');
        }
        // The level is passed empty because these limits are no 90 % interval, as the note says.
        // The keys become Tp_peak_bins_low and Tp_peak_bins_high.
        interval(QStringLiteral("Tp_peak_bins"), texts.tpInterval, p.tpLow, p.tpHigh, 2,
                 QStringLiteral("s"), QString());
        out[out.size() - 2].note =
            QStringLiteral("bins whose upper 90 % limit reaches the peak's lower "
                           "limit; covers the true peak more often than 90 %");
        add(QStringLiteral("Tpd"), texts.tpd, ss.tpd, 2, QStringLiteral("s")).note =
            QStringLiteral("Delft: density-weighted mean frequency of the bins above 0.8 of the "
                           "peak density");
        add(QStringLiteral("fp"), texts.fp, p.peakFrequency, 4, QStringLiteral("Hz"));
        add(QStringLiteral("Tm01"), texts.tm01, p.tm01, 2, QStringLiteral("s"));
        add(QStringLiteral("Tm02"), texts.tm02, p.tm02, 2, QStringLiteral("s"));
        add(QStringLiteral("Tm-10"), texts.tmMinus10, p.tmMinus10, 2, QStringLiteral("s"));
        add(QStringLiteral("Tc"), texts.tc, p.tc, 2, QStringLiteral("s"));
        add(QStringLiteral("nu"), texts.width, p.width, 3, QString());
        add(QStringLiteral("epsilon"), texts.epsilon, p.epsilon, 3, QString());
        // The figure depends on how finely the spectrum is resolved, so the bin width goes with
        // it: four decimals in the cell, the shortest exact form in the note.
        Row &qp = add(QStringLiteral("Qp"), texts.qp, p.qp, 2, QString());
        qp.value += QStringLiteral(" (") + texts.qpResolution.arg(shown(s.spectrum.binWidth, 4)) +
                    QLatin1Char(')');
        qp.note = QStringLiteral("at frequency resolution %1 Hz; low for peaks narrower than "
                                 "a few bins")
                      .arg(CsvText::number(s.spectrum.binWidth, QLocale::FloatingPointShortest));
        add(QStringLiteral("m0"), texts.m0, p.m0, 4, QStringLiteral("m²"), QStringLiteral("m^2"));
        // By the noted formula Hm0 = 2 m and Tp = 8 s give 12.57 / (9.81 x 64) = 0.0200, hence the
        // four decimals.
        add(QStringLiteral("steepness"), texts.steepness, ss.steepness, 4, QString()).note =
            QStringLiteral("2 pi Hm0 / (g Tp^2)");
        add(QStringLiteral("BFI"), texts.bfi, ss.bfi, 3, QString()).note =
            QStringLiteral("sqrt(2 pi) kp sqrt(m0) Qp, deep water");
        const QString split = shown(ss.splitFrequency, 3);
        // A part without a valid result is given the height 0 but no period: NaN leaves the Tm01
        // cell and its CSV field empty.
        add(QStringLiteral("swell_Hm0"), texts.swellHm0.arg(split),
            ss.swell.valid ? ss.swell.hm0 : 0.0, 2, QStringLiteral("m"));
        add(QStringLiteral("swell_Tm01"), texts.swellTm01.arg(split),
            ss.swell.valid ? ss.swell.tm01 : NAN, 2, QStringLiteral("s"));
        add(QStringLiteral("wind_sea_Hm0"), texts.windHm0.arg(split),
            ss.windSea.valid ? ss.windSea.hm0 : 0.0, 2, QStringLiteral("m"));
        add(QStringLiteral("wind_sea_Tm01"), texts.windTm01.arg(split),
            ss.windSea.valid ? ss.windSea.tm01 : NAN, 2, QStringLiteral("s"));
        // The table has the split in the four names above; the CSV does not write names, so it
        // needs this row.
        add(QStringLiteral("split_frequency_hz"), QString(), ss.splitFrequency, 3,
            QStringLiteral("Hz"))
            .csvOnly = true;
        // Divided by 1000 for the unit kW/m: 12500 is shown as 12.50.
        add(QStringLiteral("energy_flux_kW_per_m"), texts.energyFlux, ss.energyFlux / 1000, 2,
            QStringLiteral("kW/m"));
        // One cell for the band and two rows for the CSV, as interval() does it, but written out
        // here because the keys f_low and f_high carry no level and no common stem before "_low".
        Row &band = add(QStringLiteral("f_low"), texts.band, p.fLow, 3, QStringLiteral("Hz"));
        band.value = shown(p.fLow, 3) + QStringLiteral(" – ") + shown(p.fHigh, 3);
        Row high;
        high.key = QStringLiteral("f_high");
        high.csvUnit = QStringLiteral("Hz");
        high.hasNumber = true;
        high.number = p.fHigh;
        high.csvOnly = true;
        out.append(high);
        add(QStringLiteral("dof"), texts.dof, s.spectrum.degreesOfFreedom, 1, QString());
        // These are factors, not densities: with 0.6 and 2.0 a density of 3.0 lies between 1.8 and
        // 6.0. spectrumCsv() multiplies them into its two limit columns.
        interval(QStringLiteral("density_factor"), texts.densityInterval, p.densityLow,
                 p.densityHigh, 2, QString());
        if (s.spectrumUncertain) {
            // Goes over all rows since first, the CSV's own included. When m0 has enough degrees
            // of freedom, m0 and the keys beginning with Hm0 are spared, that is Hm0, Hm0_low90
            // and Hm0_high90. swell_Hm0 and wind_sea_Hm0 do not begin so and are greyed.
            for (int i = first; i < out.size(); ++i) {
                const QString &key = out[i].key;
                if (hm0Sure && (key.startsWith(QLatin1String("Hm0")) || key == QLatin1String("m0")))
                    continue;
                out[i].greyed = true;
                out[i].why = fewDegrees;
                // Notes already written, such as a formula, are kept; the general remark goes to
                // rows that have none.
                if (out[i].note.isEmpty())
                    out[i].note = QStringLiteral("uncertain: few degrees of freedom");
            }
        }
    }
    // The surface has a valid flag of its own, so these two rows can appear even when a heading
    // replaces the spectrum or the waves.
    if (s.surface.valid) {
        add(QStringLiteral("skewness"), texts.skewness, s.surface.skewness, 3, QString());
        add(QStringLiteral("kurtosis"), texts.kurtosis, s.surface.kurtosis, 3, QString()).note =
            QStringLiteral("not the excess: 3 for a Gaussian surface");
    }

    // The waves.
    if (!counted) {
        // As for the spectrum, invalid counts without a recorded shortfall are reported as
        // OutOfRange, because None has no text.
        heading(QStringLiteral("waves"), texts.waves,
                s.wavesShortfall == wave::Shortfall::None ? wave::Shortfall::OutOfRange
                                                          : s.wavesShortfall,
                texts);
    } else {
        Row &n = add(QStringLiteral("waves"), texts.waves, double(c.waves), 0, QString());
        // The counted heights belong to the filtered series in this case, and the note is where
        // the CSV says so.
        if (s.wavesHighPassed)
            n.note = QStringLiteral("zero-down-crossing waves of the series high-passed at %1 Hz "
                                    "(zero phase)")
                         .arg(CsvText::number(s.highPassCutoff, QLocale::FloatingPointShortest));
        // The cut-off gets a row of its own as well, so a reader of the CSV need not take the
        // number out of the note.
        if (s.wavesHighPassed)
            add(QStringLiteral("high_pass_hz"), texts.highPassed.arg(shown(s.highPassCutoff, 3)),
                s.highPassCutoff, 3, QStringLiteral("Hz"));
        add(QStringLiteral("Hmax"), texts.hMax, c.hMax, 2, QStringLiteral("m"));
        add(QStringLiteral("THmax"), texts.tHMax, c.tHMax, 2, QStringLiteral("s"));
        add(QStringLiteral("H1/10"), texts.hTenth, c.hTenth, 2, QStringLiteral("m"));
        add(QStringLiteral("T1/10"), texts.tTenth, c.tTenth, 2, QStringLiteral("s"));
        add(QStringLiteral("H1/3"), texts.hThird, c.hThird, 2, QStringLiteral("m"));
        add(QStringLiteral("T1/3"), texts.tThird, c.tThird, 2, QStringLiteral("s"));
        add(QStringLiteral("Hmean"), texts.hMean, c.hMean, 2, QStringLiteral("m"));
        add(QStringLiteral("Hrms"), texts.hRms, c.hRms, 2, QStringLiteral("m"));
        add(QStringLiteral("Tz"), texts.tz, c.tz, 2, QStringLiteral("s")).note =
            QStringLiteral("zero down-crossing");
        add(QStringLiteral("crest_max"), texts.crestMax, c.crestMax, 2, QStringLiteral("m"));
        add(QStringLiteral("trough_min"), texts.troughMin, c.troughMin, 2, QStringLiteral("m"));
        // Sets the wave count against the spectrum, so both must have results, and Hm0 above zero
        // guards the division. In a narrow-banded sea the ratio comes out near 1.
        if (spectral && p.hm0 > 0)
            add(QStringLiteral("H1/3_over_Hm0"), texts.ratioThirdHm0, c.hThird / p.hm0, 3,
                QString());
        if (c.hThird > 0) {
            Row &ratio = add(QStringLiteral("Hmax_over_H1/3"), texts.ratioMaxThird,
                             c.hMax / c.hThird, 2, QString());
            // The same limit of 2 as in the quality line. Change both together, or the row and the
            // quality line would contradict each other.
            if (c.hMax / c.hThird > 2) {
                ratio.value += QStringLiteral(" (") + texts.flagRatio + QLatin1Char(')');
                ratio.note = QStringLiteral("above 2");
            }
        }
        // By the noted formula 200 waves with H1/3 = 2 m give 1.645 x 0.5253 / 14.14 x 2 = 0.12 m,
        // shown as 1.88 – 2.12.
        if (ss.thirdInterval) {
            interval(QStringLiteral("H1/3"), texts.hThirdInterval, ss.hThirdLow, ss.hThirdHigh, 2,
                     QStringLiteral("m"));
            out[out.size() - 2].note =
                QStringLiteral("+-1.645 x 0.5253/sqrt(N) x H1/3, independent "
                               "Rayleigh heights; wave groups widen it");
        }
        if (ss.rayleigh) {
            // Marks the first of the rows that rest on the spectrum's Hm0 although they stand
            // among the waves.
            const int from = out.size();
            add(QStringLiteral("Hmax_expected"), texts.hMaxExpected, ss.hMaxExpected, 2,
                QStringLiteral("m"))
                .note = QStringLiteral("mean of the highest of N Rayleigh waves of Hm0");
            interval(QStringLiteral("Hmax_rayleigh"), texts.hMaxInterval, ss.hMaxLow, ss.hMaxHigh,
                     2, QStringLiteral("m"));
            // An uncertain spectrum makes these expected heights uncertain too. The wave rows
            // before them are counted, not derived from the spectrum, and stay as they are.
            if (s.spectrumUncertain)
                for (int i = from; i < out.size(); ++i) {
                    out[i].greyed = true;
                    out[i].why = texts.fewDegrees.arg(shown(s.spectrum.degreesOfFreedom, 1),
                                                      shown(s.minDegreesOfFreedom, 0));
                }
        }
        // The zero up-crossing count has its own valid flag and can be left out alone. The prefix
        // up_ keeps its keys apart from the down-crossing ones above, which would otherwise appear
        // twice in the CSV.
        const wave::WaveCounts &u = s.upCounts;
        if (u.valid) {
            add(QStringLiteral("up_waves"), texts.upWaves, double(u.waves), 0, QString());
            add(QStringLiteral("up_Hmax"), texts.upHMax, u.hMax, 2, QStringLiteral("m"));
            add(QStringLiteral("up_H1/3"), texts.upHThird, u.hThird, 2, QStringLiteral("m"));
            add(QStringLiteral("up_T1/3"), texts.upTThird, u.tThird, 2, QStringLiteral("s"));
            add(QStringLiteral("up_Hmean"), texts.upHMean, u.hMean, 2, QStringLiteral("m"));
            add(QStringLiteral("up_Tz"), texts.upTz, u.tz, 2, QStringLiteral("s")).note =
                QStringLiteral("zero up-crossing");
        }
    }

    // Directions, from the sensor's own values.
    const wave::DirectionStatistics &d = s.directions;
    const auto directionRow = [&](const QString &key, const QString &name,
                                  const wave::CircularStatistics &stat) {
        // NaN for an invalid mean leaves the CSV field empty, while the cell says in words that
        // there is no direction. A valid mean gets its sector name in front of the degrees.
        Row &row = add(key, name, stat.valid ? stat.mean : NAN, 0, QStringLiteral("°"),
                       QStringLiteral("degree"));
        row.value = stat.valid ? direction(stat.mean) : texts.noDirection;
        row.note = stat.valid ? QStringLiteral("from the sensor's values, degrees from north")
                              : QStringLiteral("none");
        // A mean can be computed and still say little. Angles of 10 and 20 degrees have a
        // resultant length of 0.996, while 0 and 180 degrees cancel to 0. Such a row keeps its
        // value but is greyed, and the tool tip sets the resultant against the limits.
        if (stat.valid && !stat.clearMean()) {
            row.value += QStringLiteral(" (") + texts.unclear + QLatin1Char(')');
            row.greyed = true;
            row.why = texts.unclearWhy.arg(shown(stat.resultant, 2),
                                           shown(wave::CircularStatistics::MinResultant, 1),
                                           shown(wave::CircularStatistics::MinRayleighZ, 0));
            row.note = QStringLiteral("no clear direction: mean resultant length %1")
                           .arg(CsvText::number(stat.resultant, 3));
        }
    };
    const auto spreadRow = [&](const QString &key, const QString &name,
                               const wave::CircularStatistics &stat) {
        // By the noted formula R = 0.9 gives sqrt(0.211) = 0.459 rad, about 26 degrees. The valid
        // case keeps the text add() made, since a width has no sector name.
        Row &row = add(key, name, stat.valid ? stat.circularDeviation : NAN, 0, QStringLiteral("°"),
                       QStringLiteral("degree"));
        if (!stat.valid)
            row.value = texts.noDirection;
        row.note = stat.valid ? QStringLiteral("circular standard deviation sqrt(-2 ln R); not "
                                               "the directional spread of the spectrum")
                              : QStringLiteral("none");
    };
    add(QStringLiteral("sensor_waves"), texts.sensorWaves, double(d.sensorWaves), 0, QString());
    // The mean and the spread rows take the same statistics, so they describe the same set of
    // values. The highest third gets a mean without a spread row.
    directionRow(QStringLiteral("direction_mean_deg"), texts.waveDirection, d.waveDirection);
    spreadRow(QStringLiteral("direction_circular_sd_deg"), texts.waveSpread, d.waveDirection);
    directionRow(QStringLiteral("realtime_direction_mean_deg"), texts.realtimeDirection,
                 d.realtimeWeighted);
    spreadRow(QStringLiteral("realtime_direction_circular_sd_deg"), texts.realtimeSpread,
              d.realtimeWeighted);
    directionRow(QStringLiteral("highest_third_direction_deg"), texts.highestDirection,
                 d.highestThird);

    // Quality control: each test's flag, what it found in the tool tip.
    const qartod::SeriesThresholds st;
    // st is built with its default values, and the tool tips quote limits from it. They match the
    // flags as long as the tests ran with those defaults.
    const qartod::SeriesFlags &q = s.seriesQc;
    const qartod::BulkFlags &b = s.bulkQc;
    // The flag is stored as text for the cell, as number for the CSV and as qcFlag. name and why
    // come from the table's texts; note is English.
    const auto qc = [&](const QString &key, const QString &name, qartod::Flag flag,
                        const QString &why, const QString &note) {
        Row row;
        row.key = key;
        row.name = name;
        row.value = flagText(flag, texts);
        row.hasNumber = true;
        row.number = int(flag);
        row.qcFlag = int(flag);
        row.why = why;
        row.note = note;
        out.append(row);
    };
    // Chained arg() calls fill the lowest place marker still left, so the order here must match
    // the numbering in the texts: first what was found, then the limits.
    qc(QStringLiteral("qc_gap"), texts.qcGap, q.gap,
       texts.qcGapWhy.arg(q.longestGap).arg(st.maxGapSamples),
       QStringLiteral("longest run of missing samples %1").arg(q.longestGap));
    qc(QStringLiteral("qc_spike"), texts.qcSpike, q.spike,
       texts.qcSpikeWhy.arg(q.spikes).arg(st.spikeSigmas).arg(st.spikeRepeats),
       QStringLiteral("%1 spikes").arg(q.spikes));
    qc(QStringLiteral("qc_range"), texts.qcRange, q.range, texts.qcRangeWhy.arg(q.outOfRange),
       QStringLiteral("%1 beyond the regional limits").arg(q.outOfRange));
    qc(QStringLiteral("qc_segment_shift"), texts.qcShift, q.segmentShift,
       texts.qcShiftWhy.arg(shown(q.largestShift, 3)),
       QStringLiteral("largest shift %1 m").arg(CsvText::number(q.largestShift, 4)));
    qc(QStringLiteral("qc_acceleration"), texts.qcAcceleration, q.acceleration,
       texts.qcAccelerationWhy.arg(shown(q.largestAcceleration, 2)),
       QStringLiteral("largest acceleration %1 m/s^2")
           .arg(CsvText::number(q.largestAcceleration, 4)));
    // Spells out the single tests behind one combined flag for the tool tip. arg() with four texts
    // replaces all markers in one pass, so a percent sign inside an inserted text is not taken for
    // a marker.
    const auto words = [&](qartod::Flag range, qartod::Flag meanStd, qartod::Flag flat,
                           qartod::Flag rate) {
        return texts.qcBulkWhy.arg(flagText(range, texts), flagText(meanStd, texts),
                                   flagText(flat, texts), flagText(rate, texts));
    };
    // The cell shows the combined flag of b.hm0(); the note lists the separate results as numbers,
    // which lets a reader of the file see which test decided it.
    qc(QStringLiteral("qc_Hm0"), texts.qcHm0, b.hm0(),
       words(b.hm0Range, b.hm0MeanStd, b.hm0Flat, b.hm0Rate),
       QStringLiteral("range %1 mean_std %2 flat %3 rate %4")
           .arg(int(b.hm0Range))
           .arg(int(b.hm0MeanStd))
           .arg(int(b.hm0Flat))
           .arg(int(b.hm0Rate)));
    qc(QStringLiteral("qc_Tp"), texts.qcTp, b.tp(),
       words(b.tpRange, b.tpMeanStd, b.tpFlat, b.tpRate),
       QStringLiteral("range %1 frequency_range %2 mean_std %3 flat %4 rate %5")
           .arg(int(b.tpRange))
           .arg(int(b.frequencyRange))
           .arg(int(b.tpMeanStd))
           .arg(int(b.tpFlat))
           .arg(int(b.tpRate)));
    // The shorter way round means that a turn from 350 to 10 degrees counts as 20, not 340.
    qc(QStringLiteral("qc_direction_rate"), texts.qcDirection, b.directionRate, QString(),
       QStringLiteral("rate of change, the shorter way round"));
    return out;
}

QByteArray metadata(const Source &source, const wave::WaveStatistics &s,
                    const wave::AnalysisOptions &options)
{
    // The lines collected here go before the column names in both CSV files. They end in CR LF and
    // are encoded as UTF-8.
    QByteArray out;
    const auto line = [&out](const QString &key, const QString &value) {
        QString v = value;
        // A line break inside a value, for instance in a device number, would start a line without
        // "# " that a reader would take for data. CR and LF each become a blank.
        v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += (QStringLiteral("# ") + key + QStringLiteral(": ") + v).toUtf8() + "\r\n";
    };
    // A valid date is written in UTC with milliseconds. Otherwise the fallback is used: the local
    // time of day when one is known, else "unknown".
    const auto utc = [](const QDateTime &at, const QString &otherwise) {
        return at.isValid() ? at.toUTC().toString(Qt::ISODateWithMs) : otherwise;
    };
    // Must be above zero, as the sample rate is its reciprocal: 0.25 s gives 4 Hz.
    const double dt = options.record.sampleInterval;
    line(QStringLiteral("program"), (source.program + QLatin1Char(' ') + source.version).trimmed());
    line(QStringLiteral("sensor_factory_number"), source.factory);
    line(QStringLiteral("sensor_user_number"), source.user);
    line(QStringLiteral("source"), source.kind);
    line(QStringLiteral("time_start_utc"),
         utc(source.start,
             source.startText.isEmpty()
                 ? QStringLiteral("unknown")
                 : source.startText + QStringLiteral(" (local time of day, date unknown)")));
    line(QStringLiteral("time_end_utc"),
         utc(source.end,
             source.endText.isEmpty()
                 ? QStringLiteral("unknown")
                 : source.endText + QStringLiteral(" (local time of day, date unknown)")));
    line(QStringLiteral("duration_s"),
         CsvText::number(s.record.spanSeconds, QLocale::FloatingPointShortest));
    line(QStringLiteral("samples"), QString::number(s.record.samples));
    line(QStringLiteral("sample_rate_hz"), CsvText::number(1 / dt, QLocale::FloatingPointShortest));
    line(QStringLiteral("missing_percent"), CsvText::number(100 * s.record.missingShare(), 6));
    // arg() belongs to the literal in the brackets, not to the whole sum, so the count in front is
    // added as it is. The four calls follow the markers %1 to %4.
    line(QStringLiteral("filled_samples"),
         QString::number(s.record.filled) +
             QStringLiteral(" (gaps of up to %1 missing samples, linear, at most %2 filled in "
                            "any %3 samples; %4 short gaps left unfilled)")
                 .arg(options.record.maxFillRun)
                 .arg(options.record.maxFilledInWindow)
                 .arg(options.record.fillWindow)
                 .arg(s.record.refusedGaps));
    line(QStringLiteral("stretches"), QString::number(s.record.stretches.size()));
    // This text and others below, such as the window, the overlap, the confidence and the filter
    // order, are written out and not read from the options. A change of the method has to be
    // repeated in them.
    line(QStringLiteral("detrend"), QStringLiteral("mean and linear trend removed per stretch"));
    line(QStringLiteral("spectrum"),
         QStringLiteral("Welch, Hann window, one-sided variance density"));
    line(QStringLiteral("window_samples"), QString::number(options.segmentLength));
    // 512 samples of 0.25 s make a window of 128 s, and the bin width is its reciprocal, 0.0078125
    // Hz.
    line(QStringLiteral("window_s"),
         CsvText::number(options.segmentLength * dt, QLocale::FloatingPointShortest));
    line(QStringLiteral("overlap_percent"), QStringLiteral("50"));
    line(QStringLiteral("segments"), QString::number(s.spectrum.segments));
    line(QStringLiteral("degrees_of_freedom"),
         CsvText::number(s.spectrum.degreesOfFreedom, QLocale::FloatingPointShortest));
    line(QStringLiteral("frequency_resolution_hz"),
         CsvText::number(s.spectrum.binWidth, QLocale::FloatingPointShortest));
    // The centres of the first and last bins in use, which lie inside the band asked for. At a bin
    // width of 0.0078125 Hz a requested 0.03 Hz begins at bin 4, 0.03125 Hz. The requested limits
    // follow on their own line.
    line(QStringLiteral("band_low_hz"),
         CsvText::number(s.spectral.fLow, QLocale::FloatingPointShortest));
    line(QStringLiteral("band_high_hz"),
         CsvText::number(s.spectral.fHigh, QLocale::FloatingPointShortest));
    line(QStringLiteral("band_requested_hz"),
         CsvText::number(options.fLow, QLocale::FloatingPointShortest) + QStringLiteral(" to ") +
             CsvText::number(options.fHigh, QLocale::FloatingPointShortest));
    line(QStringLiteral("confidence"), QStringLiteral("90 % (chi-square)"));
    line(QStringLiteral("min_degrees_of_freedom"),
         CsvText::number(options.minDegreesOfFreedom, QLocale::FloatingPointShortest) +
             QStringLiteral(" (fewer: the spectrum's figures are marked uncertain)"));
    line(QStringLiteral("split_frequency_hz"),
         CsvText::number(options.splitFrequency, QLocale::FloatingPointShortest));
    line(QStringLiteral("wave_filter"),
         s.wavesHighPassed
             ? QStringLiteral("zero-phase high-pass, Butterworth order 8 forward and backward, "
                              "cut-off %1 Hz")
                   .arg(CsvText::number(s.highPassCutoff, QLocale::FloatingPointShortest))
             : QStringLiteral("none"));
    line(QStringLiteral("crossing"),
         QStringLiteral("zero down-crossing (the sensor's own periods are up-crossing)"));
    line(QStringLiteral("crest_refinement"), QStringLiteral("parabola through three samples"));
    // The angles run against the compass, so a reader has to turn them: 90 here is the bearing
    // 270, and both are west.
    line(QStringLiteral("direction"),
         QStringLiteral("the sensor's angles in degrees from north counted counter-clockwise "
                        "(90 = west, 270 = east), for the direction the waves come from; a "
                        "compass bearing (clockwise from north) is 360 - angle; from the "
                        "sensor's per-wave and real-time values"));
    return out;
}

QByteArray csv(const QVector<Row> &rows, const QByteArray &metadata)
{
    QByteArray out = metadata;
    out += CsvText::row({QStringLiteral("parameter"), QStringLiteral("value"),
                         QStringLiteral("unit"), QStringLiteral("note")});
    // All rows are written, those marked csvOnly too. FloatingPointShortest asks for the fewest
    // digits that read back as the same double, so the table's rounding does not reach the file.
    // Heading rows give their reason in the note.
    for (const Row &row : rows) {
        out += CsvText::row({row.key,
                             row.hasNumber
                                 ? CsvText::number(row.number, QLocale::FloatingPointShortest)
                                 : QString(),
                             row.csvUnit, row.note});
    }
    return out;
}

QByteArray spectrumCsv(const wave::WaveStatistics &s, const QByteArray &metadata)
{
    const wave::Spectrum &spectrum = s.spectrum;
    const wave::SpectralParameters &p = s.spectral;
    QByteArray out = metadata;
    out += CsvText::row({QStringLiteral("frequency_Hz"), QStringLiteral("density_m2_per_Hz"),
                         QStringLiteral("density_low90_m2_per_Hz"),
                         QStringLiteral("density_high90_m2_per_Hz"), QStringLiteral("in_band")});
    // spectralParameters() sets the two factors when the degrees of freedom are above zero.
    // Without them the limit columns stay empty, as a product with 0 would look like a real limit.
    const bool limits = p.densityLow > 0 && p.densityHigh > 0;
    // Both lengths are tested, so the shorter vector ends the table and neither is read past its
    // end.
    for (std::size_t k = 0; k < spectrum.frequency.size() && k < spectrum.density.size(); ++k) {
        const double f = spectrum.frequency[k], d = spectrum.density[k];
        // fLow and fHigh are copied from the frequency vector, so plain comparisons take in both
        // end bins without a tolerance. With invalid parameters every bin is marked 0.
        const bool inBand = p.valid && f >= p.fLow && f <= p.fHigh;
        out += CsvText::row({CsvText::number(f, QLocale::FloatingPointShortest),
                             CsvText::number(d, 10),
                             limits ? CsvText::number(d * p.densityLow, 10) : QString(),
                             limits ? CsvText::number(d * p.densityHigh, 10) : QString(),
                             inBand ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return out;
}

} // namespace StatisticsTable
