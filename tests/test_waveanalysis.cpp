// The wave analysis against records with known answers: sines, JONSWAP seas
// synthesised with a chosen Hm0 and Tp, and records that hold too little.

#include "testenv.h"

#include "seasynthesis.h"
#include "chisquare.h"
#include "highpass.h"
#include "statisticstable.h"
#include "wavestatistics.h"

#include <random>

#include <cmath>
#include <limits>

using seasynth::Phases;
Q_DECLARE_METATYPE(seasynth::Phases)
Q_DECLARE_METATYPE(wave::Shortfall)

namespace
{

constexpr double Dt = 0.5;           // 2 Hz
constexpr std::size_t Record = 2048; // 1024 s
constexpr double Pi = 3.14159265358979323846;

// Standard deviation of Welch's m0, relative to m0, for a Gaussian sea with
// the density `sea` analysed in K windows of N samples overlapping by half:
//   var(one window's m0) = sum w^4 / (dt (sum w^2)^2) * integral S^2 df,
//   neighbouring windows correlate by r = sum w^2 w'^2 / sum w^4 over the overlap,
//   var(mean) = var(one) / K * (1 + 2 r (1 - 1/K)).
// Hm0 = 4 sqrt(m0) varies half as much, relatively.
double hm0RelativeSpread(const seasynth::Sea &sea, int segments, int n = 256)
{
    std::vector<double> w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        w[std::size_t(i)] = 0.5 * (1 - std::cos(2 * Pi * i / n));
    double s2 = 0, s4 = 0, overlap = 0;
    for (int i = 0; i < n; ++i) {
        s2 += w[std::size_t(i)] * w[std::size_t(i)];
        s4 += std::pow(w[std::size_t(i)], 4);
    }
    for (int i = 0; i < n / 2; ++i)
        overlap += std::pow(w[std::size_t(i)] * w[std::size_t(i + n / 2)], 2);
    double m0 = 0, squared = 0;
    for (double s : sea.density) {
        m0 += s * sea.binWidth;
        squared += s * s * sea.binWidth;
    }
    const double k = segments;
    const double one = s4 / (Dt * s2 * s2) * squared;
    const double variance = one / k * (1 + 2 * (overlap / s4) * (1 - 1 / k));
    return 0.5 * std::sqrt(variance) / m0;
}

// Frequencies around the peak where the sea's density is at least `level`
// times its peak density.
std::pair<double, double> bandAbove(const seasynth::Sea &sea, double level)
{
    double top = 0;
    for (double s : sea.density)
        top = std::max(top, s);
    double low = 0, high = 0;
    for (std::size_t k = 0; k < sea.density.size(); ++k) {
        if (sea.density[k] >= level * top) {
            if (low == 0)
                low = sea.frequency[k];
            high = sea.frequency[k];
        }
    }
    return {low, high};
}

bool allFinite(const wave::WaveStatistics &r)
{
    const wave::SpectralParameters &p = r.spectral;
    const wave::WaveCounts &c = r.counts;
    for (double v : {p.m0,
                     p.m1,
                     p.m2,
                     p.mMinus1,
                     p.hm0,
                     p.tp,
                     p.tm01,
                     p.tm02,
                     p.tmMinus10,
                     c.hMax,
                     c.tHMax,
                     c.hTenth,
                     c.tTenth,
                     c.hThird,
                     c.tThird,
                     c.hMean,
                     c.tz,
                     r.record.usedSeconds,
                     r.record.spanSeconds,
                     r.spectrum.degreesOfFreedom})
        if (!std::isfinite(v))
            return false;
    for (double v : r.spectrum.density)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

class TestWaveAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void sine_data();
    void sine();
    void jonswap_data();
    void jonswap();
    void spectrumHoldsTheVariance();
    void notEnoughData_data();
    void notEnoughData();

    void gapPatterns_data();
    void gapPatterns();
    void crestRefinement_data();
    void crestRefinement();
    void spectralShape_data();
    void spectralShape();
    void chiSquareQuantiles_data();
    void chiSquareQuantiles();
    void hm0IntervalCoversTheTruth();
    void swellAtTheBandEdge();
    void slowContentDoesNotMoveTheWaves();
    void circularStatistics_data();
    void circularStatistics();
    void directionsFromTheSensor();
    void qualityCounts();
};

void TestWaveAnalysis::sine_data()
{
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("period");
    QTest::newRow("0.5 m, 8 s (on a bin)") << 0.5 << 8.0;
    QTest::newRow("1 m, 7.3 s (between bins)") << 1.0 << 7.3;
    QTest::newRow("2 m, 12.5 s") << 2.0 << 12.5;
    QTest::newRow("0.25 m, 4.1 s") << 0.25 << 4.1;
    QTest::newRow("3 m, 18 s") << 3.0 << 18.0;
}

// A sine of amplitude a has the variance a²/2, so Hm0 = 4 sqrt(a²/2) = 2√2 a;
// its spectrum peaks at its frequency; every wave is 2a high and one period
// long.
void TestWaveAnalysis::sine()
{
    QFETCH(double, amplitude);
    QFETCH(double, period);
    const auto t = seasynth::stamps(Record, Dt, 100);
    const auto h = seasynth::sine(amplitude, period, Record, Dt);
    const wave::WaveStatistics r = wave::analyseHeave(t, h);

    QCOMPARE(r.spectralShortfall, wave::Shortfall::None);
    QCOMPARE(r.wavesShortfall, wave::Shortfall::None);
    QVERIFY(std::fabs(r.spectral.hm0 / (2 * std::sqrt(2.0) * amplitude) - 1) < 0.01);
    // The parabola through the three top bins of the Hann-windowed line puts
    // the peak within a tenth of a bin (0.0078 Hz) of the line.
    QVERIFY2(std::fabs(r.spectral.peakFrequency - 1 / period) < 0.1 * r.spectrum.binWidth,
             qPrintable(QString::number(r.spectral.tp)));
    // One line: all mean periods are its period.
    QVERIFY(std::fabs(r.spectral.tm01 / period - 1) < 0.02);
    QVERIFY(std::fabs(r.spectral.tm02 / period - 1) < 0.02);
    QVERIFY(std::fabs(r.spectral.tmMinus10 / period - 1) < 0.02);

    // Crests between samples are missed by at most 1 - cos(pi dt / T).
    const double sampling = 1 - std::cos(Pi * Dt / period);
    // The parabola through each crest's three samples brings the heights
    // within a hundredth; the high-pass's fade at the ends lets a long
    // swell's waves there come out up to 1.5 % high.
    QVERIFY2(r.counts.hMax <= 2 * amplitude * (period > 15 ? 1.015 : 1.004),
             qPrintable(QString::number(r.counts.hMax)));
    QVERIFY(r.counts.hMean >= 2 * amplitude * (1 - 2 * sampling) - 1e-9);
    QVERIFY(r.counts.hMean >= 2 * amplitude * 0.99);
    QVERIFY(std::fabs(r.counts.tz / period - 1) < 0.005);
    QVERIFY(std::fabs(r.counts.tHMax / period - 1) < 0.01);
    const int expected = int(Record * Dt / period);
    QVERIFY(std::abs(r.counts.waves - expected) <= 1);
    QVERIFY(allFinite(r));
}

void TestWaveAnalysis::jonswap_data()
{
    QTest::addColumn<double>("hm0");
    QTest::addColumn<double>("tp");
    QTest::addColumn<Phases>("phases");
    QTest::addColumn<quint64>("seed");
    const struct {
        double hm0, tp;
    } seas[] = {{1.5, 8}, {3.0, 11}, {0.8, 6}};
    for (const auto &sea : seas)
        for (quint64 seed = 1; seed <= 5; ++seed)
            for (Phases phases : {Phases::RandomPhases, Phases::RandomCoefficients})
                QTest::newRow(
                    qPrintable(QStringLiteral("Hm0 %1 Tp %2 %3 seed %4")
                                   .arg(sea.hm0)
                                   .arg(sea.tp)
                                   .arg(phases == Phases::RandomPhases ? "phases" : "coefficients")
                                   .arg(seed)))
                    << sea.hm0 << sea.tp << phases << seed;
}

// Tolerances, derived for a Gaussian sea over 1024 s (15 Hann windows):
// - Hm0 within 3 standard deviations of Welch's estimate (hm0RelativeSpread,
//   5 to 7 % for these seas); a sea with random phases only fluctuates less,
//   the same bound holds.
// - Tp: each density value has nu ≈ 28.5 degrees of freedom, so a relative
//   spread of sqrt(2 / nu) ≈ 0.26. A bin other than the true peak wins only
//   where the true density is within two spreads of the peak's, that is above
//   r = (1 - 2 * 0.26) / (1 + 2 * 0.26) ≈ 0.30 of it; the estimate lies in
//   that band, widened by half a bin for the parabola.
// - H1/3 / Hm0 between 0.9 and 1.0 for such seas (widened by the Hm0 spread
//   for the Gaussian ones).
void TestWaveAnalysis::jonswap()
{
    QFETCH(double, hm0);
    QFETCH(double, tp);
    QFETCH(Phases, phases);
    QFETCH(quint64, seed);

    const seasynth::Sea sea = seasynth::jonswapSea(hm0, tp, Record * Dt, Dt);
    const auto h = seasynth::synthesise(sea, Record, Dt, seed, phases);
    const auto t = seasynth::stamps(Record, Dt, 3600);
    const wave::WaveStatistics r = wave::analyseHeave(t, h);
    QCOMPARE(r.spectralShortfall, wave::Shortfall::None);
    QCOMPARE(r.wavesShortfall, wave::Shortfall::None);
    QCOMPARE(r.spectrum.segments, 15);

    const double spread = hm0RelativeSpread(sea, r.spectrum.segments);
    QVERIFY(spread > 0.02 && spread < 0.1);
    QVERIFY2(std::fabs(r.spectral.hm0 / hm0 - 1) < 3 * spread,
             qPrintable(QStringLiteral("Hm0 %1, spread %2").arg(r.spectral.hm0).arg(spread)));

    const double nu = r.spectrum.degreesOfFreedom;
    const double relative = std::sqrt(2 / nu);
    const auto band = bandAbove(sea, (1 - 2 * relative) / (1 + 2 * relative));
    const double half = r.spectrum.binWidth / 2;
    QVERIFY2(r.spectral.peakFrequency >= band.first - half &&
                 r.spectral.peakFrequency <= band.second + half,
             qPrintable(QStringLiteral("Tp %1, band %2..%3 s")
                            .arg(r.spectral.tp)
                            .arg(1 / (band.second + half))
                            .arg(1 / (band.first - half))));

    const double ratio = r.counts.hThird / r.spectral.hm0;
    // Hm0 comes from Welch's weighted windows, H1/3 from every wave with the
    // same weight: in a Gaussian sea the two part by up to Hm0's own spread.
    const double slack = phases == Phases::RandomPhases ? 0 : spread;
    // (Refined crests and troughs: up to 2 % above the plain samples' 1.0.)
    QVERIFY2(ratio >= 0.9 * (1 - slack) && ratio <= 1.02 * (1 + slack),
             qPrintable(QString::number(ratio)));
    // The order every wave record keeps.
    QVERIFY(r.counts.hMax >= r.counts.hTenth && r.counts.hTenth >= r.counts.hThird &&
            r.counts.hThird >= r.counts.hMean);
    QVERIFY(r.spectral.tmMinus10 > r.spectral.tm01 && r.spectral.tm01 > r.spectral.tm02);
    QVERIFY(r.spectral.tp > r.spectral.tmMinus10);
    QCOMPARE(r.record.usedSamples, Record);
    QVERIFY(allFinite(r));
}

// The density is normalised so that it integrates to the variance: one
// window's density summed over all bins is that window's weighted mean square
// (Parseval). The degrees of freedom are those of 15 Hann windows overlapping
// by half: 2K / (1 + 2 rho² (1 - 1/K)) with rho = 1/6.
void TestWaveAnalysis::spectrumHoldsTheVariance()
{
    const seasynth::Sea sea = seasynth::jonswapSea(2.0, 9, Record * Dt, Dt);
    const auto h = seasynth::synthesise(sea, Record, Dt, 7, Phases::RandomCoefficients);
    const auto t = seasynth::stamps(Record, Dt);

    const std::vector<double> window(h.begin(), h.begin() + 256);
    const wave::WaveStatistics one =
        wave::analyseHeave(std::vector<double>(t.begin(), t.begin() + 256), window);
    QCOMPARE(one.spectrum.segments, 1);
    QCOMPARE(one.spectrum.frequency.size(), std::size_t(129));
    QCOMPARE(one.spectrum.frequency.back(), 1.0);
    double integral = 0;
    for (double s : one.spectrum.density)
        integral += s * one.spectrum.binWidth;
    double weighted = 0, weights = 0;
    const std::vector<double> &x = one.record.stretches.front().heave; // detrended
    for (int i = 0; i < 256; ++i) {
        const double w = 0.5 * (1 - std::cos(2 * Pi * i / 256));
        weighted += x[std::size_t(i)] * x[std::size_t(i)] * w * w;
        weights += w * w;
    }
    QVERIFY2(std::fabs(integral / (weighted / weights) - 1) < 1e-5,
             qPrintable(QStringLiteral("%1 %2").arg(integral).arg(weighted / weights)));

    const wave::WaveStatistics all = wave::analyseHeave(t, h);
    const double k = 15, rho = 1.0 / 6;
    QCOMPARE(all.spectrum.segments, 15);
    QVERIFY(std::fabs(all.spectrum.degreesOfFreedom - 2 * k / (1 + 2 * rho * rho * (1 - 1 / k))) <
            1e-9);
    // The moments cover 0.03 Hz (rounded up to a bin) to the Nyquist frequency.
    QCOMPARE(all.spectral.fLow, 4 * all.spectrum.binWidth);
    QCOMPARE(all.spectral.fHigh, 1.0);
}

void TestWaveAnalysis::notEnoughData_data()
{
    QTest::addColumn<QVector<double>>("time");
    QTest::addColumn<QVector<double>>("height");
    QTest::addColumn<wave::Shortfall>("spectral");
    QTest::addColumn<wave::Shortfall>("waves");

    using S = wave::Shortfall;
    const auto vec = [](const std::vector<double> &v) {
        return QVector<double>(v.begin(), v.end());
    };
    const QVector<double> t = vec(seasynth::stamps(Record, Dt));
    const QVector<double> sea = vec(seasynth::sine(1.0, 8, Record, Dt));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("empty") << QVector<double>() << QVector<double>() << S::NoData << S::NoData;
    QTest::newRow("single sample")
        << QVector<double>{0} << QVector<double>{1.5} << S::TooShort << S::TooShort;
    QTest::newRow("constant") << t << QVector<double>(t.size(), 2.5) << S::NoWaves << S::NoWaves;
    QTest::newRow("all zero") << t << QVector<double>(t.size(), 0.0) << S::NoWaves << S::NoWaves;
    QTest::newRow("straight slope") << t << t << S::NoWaves << S::NoWaves;
    QTest::newRow("all NaN") << t << QVector<double>(t.size(), nan) << S::NoData << S::NoData;
    QTest::newRow("all infinite") << t << QVector<double>(t.size(), -inf) << S::NoData << S::NoData;
    QTest::newRow("stamps NaN") << QVector<double>(t.size(), nan) << sea << S::NoData << S::NoData;
    // The waves need no whole window: 15 and 31 waves of 8 s.
    QTest::newRow("two minutes") << t.mid(0, 240) << sea.mid(0, 240) << S::TooShort << S::None;
    QTest::newRow("just under a window")
        << t.mid(0, 255) << sea.mid(0, 255) << S::TooShort << S::None;

    QVector<double> jumping = t;
    for (int i = 0; i < jumping.size(); ++i)
        jumping[i] = i * 10.0; // a pause after every sample
    QTest::newRow("stamps jump") << jumping << sea << S::TooMuchMissing << S::TooMuchMissing;
    QVector<double> same(t.size(), 42.0);
    QTest::newRow("stamps stand still") << same << sea << S::TooShort << S::TooShort;
    QVector<double> backwards = t;
    std::reverse(backwards.begin(), backwards.end());
    QTest::newRow("stamps run backwards") << backwards << sea << S::TooShort << S::TooShort;
    QVector<double> everyOther = sea;
    for (int i = 0; i < everyOther.size(); i += 2)
        everyOther[i] = nan;
    // Half the record is not filled in from the other half.
    QTest::newRow("every other NaN") << t << everyOther << S::TooMuchMissing << S::TooMuchMissing;
    QVector<double> pairs = sea;
    for (int i = 0; i < pairs.size(); i += 4)
        pairs[i] = pairs[i + 1] = inf;
    QTest::newRow("pairs of inf") << t << pairs << S::TooMuchMissing << S::TooMuchMissing;

    QVector<double> huge = sea;
    for (double &v : huge)
        v *= 1e200;
    QTest::newRow("1e200 m") << t << huge << S::OutOfRange << S::OutOfRange;
    QVector<double> farStamps = t;
    for (double &v : farStamps)
        v += 1e300;
    QTest::newRow("stamps near the limit") << farStamps << sea << S::TooShort << S::TooShort;
    // One minute: 7 waves of 8 s, too few; no window either.
    QTest::newRow("seven waves") << t.mid(0, 120) << sea.mid(0, 120) << S::TooShort
                                 << S::TooFewWaves;
}

// Records that hold too little say why, and nothing they give is a NaN or an
// infinity.
void TestWaveAnalysis::notEnoughData()
{
    QFETCH(QVector<double>, time);
    QFETCH(QVector<double>, height);
    QFETCH(wave::Shortfall, spectral);
    QFETCH(wave::Shortfall, waves);
    const std::size_t n = std::size_t(std::min(time.size(), height.size()));
    const wave::WaveStatistics r = wave::analyseHeave(time.constData(), height.constData(), n);
    QCOMPARE(r.spectralShortfall, spectral);
    QCOMPARE(r.wavesShortfall, waves);
    QCOMPARE(r.spectral.valid, spectral == wave::Shortfall::None);
    QCOMPARE(r.counts.valid, waves == wave::Shortfall::None);
    if (spectral != wave::Shortfall::OutOfRange)
        QVERIFY(allFinite(r));
}

// Gap patterns: gaps of one or two missing samples are filled wherever they
// are, unless more than two of any six samples (or 16 of any 128) would be
// made up; longer gaps split; the waves are counted on every stretch
// whatever its length.
void TestWaveAnalysis::gapPatterns_data()
{
    QTest::addColumn<int>("every");   // a gap after every this many samples
    QTest::addColumn<double>("step"); // seconds the gap's step takes
    QTest::addColumn<wave::Shortfall>("spectral");
    QTest::addColumn<wave::Shortfall>("waves");
    QTest::addColumn<int>("filled");
    QTest::addColumn<double>("missingPercent");
    using S = wave::Shortfall;
    // 1 of 100 missing: 1 %, filled.
    QTest::newRow("one missing every 50 s") << 99 << 1.0 << S::None << S::None << 20 << 1.0;
    // 1 of 40: 2.5 %, filled all the same.
    QTest::newRow("one missing every 20 s") << 39 << 1.0 << S::None << S::None << 51 << 2.5;
    // Every other sample missing: two of every five samples made up, then a
    // split; nothing to analyse, and said why.
    QTest::newRow("every other sample missing")
        << 1 << 1.0 << S::TooMuchMissing << S::TooMuchMissing << 1332 << 50.0;
    // Two missing in a row every 100 s: filled.
    QTest::newRow("two missing every 100 s") << 198 << 1.5 << S::None << S::None << 20 << 1.0;
    // Three missing every 100 s split: stretches too short for a window,
    // waves fine.
    QTest::newRow("three missing every 100 s") << 198 << 2.0 << S::TooShort << S::None << 0 << 1.5;
    // A step of 1.1 s is still one missing sample, 1.15 s is not.
    QTest::newRow("1.1 s steps, rare") << 399 << 1.1 << S::None << S::None << 5 << 0.25;
    QTest::newRow("1.15 s steps, rare") << 399 << 1.15 << S::None << S::None << 0 << 0.25;
    // 0.75 s is no gap at all; 0.8 s splits without anything missing.
    QTest::newRow("0.75 s steps") << 99 << 0.75 << S::None << S::None << 0 << 0.0;
}

void TestWaveAnalysis::gapPatterns()
{
    QFETCH(int, every);
    QFETCH(double, step);
    QFETCH(wave::Shortfall, spectral);
    QFETCH(wave::Shortfall, waves);
    QFETCH(int, filled);
    QFETCH(double, missingPercent);
    // 2000 samples of an 8 s sine, taken at their true times.
    std::vector<double> t, h;
    double now = 0;
    for (int i = 0; i < 2000; ++i) {
        t.push_back(now);
        h.push_back(std::sin(2 * Pi * now / 8 + 0.3));
        now += (i + 1) % every == 0 ? step : Dt;
    }
    const wave::WaveStatistics r = wave::analyseHeave(t, h);
    QCOMPARE(r.spectralShortfall, spectral);
    QCOMPARE(r.wavesShortfall, waves);
    QCOMPARE(int(r.record.filled), filled);
    QVERIFY2(std::fabs(100 * r.record.missingShare() - missingPercent) < 0.1,
             qPrintable(QString::number(100 * r.record.missingShare())));
    using S = wave::Shortfall;
    if (waves == S::None && step >= 1) {
        // Every wave is the sine's (crests refined): the fill and the splits
        // make none.
        QVERIFY2(r.counts.hMax < 2.01 && r.counts.hMean > 1.98,
                 qPrintable(QStringLiteral("%1 %2").arg(r.counts.hMax).arg(r.counts.hMean)));
        QVERIFY(std::fabs(r.counts.tz - 8) < 0.05);
    }
    if (spectral == S::None)
        QVERIFY(std::fabs(r.spectral.hm0 / (2 * std::sqrt(2.0)) - 1) < 0.01);
    // The table says why in the row of the part that has no numbers.
    const StatisticsTable::Texts texts = StatisticsTable::texts(true);
    const QVector<StatisticsTable::Row> rows = StatisticsTable::rows(r, texts);
    QString all;
    for (const StatisticsTable::Row &row : rows)
        all += row.value + QLatin1Char('\n');
    QCOMPARE(all.contains(QStringLiteral("too much missing data")),
             spectral == S::TooMuchMissing || waves == S::TooMuchMissing);
}

// At 2 Hz a sample seldom falls on a crest: the plain samples miss up to
// 1 - cos(pi dt / T) of the height; the parabola through the crest's three
// samples keeps H1/3 within 0.4 %.
void TestWaveAnalysis::crestRefinement_data()
{
    QTest::addColumn<double>("period");
    QTest::newRow("4.1 s") << 4.1;
    QTest::newRow("5 s") << 5.0;
    QTest::newRow("6.3 s") << 6.3;
    QTest::newRow("8 s") << 8.0;
    QTest::newRow("11 s") << 11.0;
}

void TestWaveAnalysis::crestRefinement()
{
    QFETCH(double, period);
    const double a = 1.25;
    const auto t = seasynth::stamps(Record, Dt);
    const auto h = seasynth::sine(a, period, Record, Dt, 0.1);
    const wave::WaveStatistics r = wave::analyseHeave(t, h);
    QCOMPARE(r.wavesShortfall, wave::Shortfall::None);
    const double limit = period < 5 ? 0.01 : 0.004;
    QVERIFY2(std::fabs(r.counts.hThird / (2 * a) - 1) < limit,
             qPrintable(QString::number(r.counts.hThird)));
    QVERIFY(std::fabs(r.counts.hRms / (2 * a) - 1) < limit);
    // A single crest near a stretch's end may sit up to 1.5 % high, where
    // the high-pass fades in.
    QVERIFY(std::fabs(r.counts.crestMax / a - 1) < 0.015);
    QVERIFY(std::fabs(r.counts.troughMin / -a - 1) < 0.015);
    // The parabola itself: exact on a parabola, the middle value on a line.
    QCOMPARE(wave::parabolaPeak(3, 4, 4), 4.125);
    QCOMPARE(wave::parabolaPeak(3, 4, 3), 4.0);
    QCOMPARE(wave::parabolaPeak(1, 2, 3), 2.0);
}

// Spectral shape against the moments of the sea the record was made from:
// a single line, two lines, and JONSWAP seas (amplitudes from the spectrum,
// random phases) whose moments are summed over the same band.
void TestWaveAnalysis::spectralShape_data()
{
    QTest::addColumn<QVector<double>>("amplitudes");
    QTest::addColumn<QVector<double>>("periods");
    QTest::addColumn<double>("jonswapHm0"); // 0: the lines above
    QTest::addColumn<double>("jonswapTp");
    QTest::addColumn<double>("gamma");
    QTest::newRow("one line 8 s") << QVector<double>{1.0} << QVector<double>{8.0} << 0.0 << 0.0
                                  << 0.0;
    QTest::newRow("two lines 10 s + 5 s")
        << QVector<double>{1.0, 0.5} << QVector<double>{10.0, 5.0} << 0.0 << 0.0 << 0.0;
    QTest::newRow("two lines 16 s + 6.4 s")
        << QVector<double>{0.6, 0.8} << QVector<double>{16.0, 6.4} << 0.0 << 0.0 << 0.0;
    QTest::newRow("JONSWAP 2 m 9 s gamma 3.3")
        << QVector<double>() << QVector<double>() << 2.0 << 9.0 << 3.3;
    QTest::newRow("JONSWAP 1 m 6 s gamma 1 (Pierson-Moskowitz)")
        << QVector<double>() << QVector<double>() << 1.0 << 6.0 << 1.0;
    QTest::newRow("JONSWAP 3 m 12 s gamma 7")
        << QVector<double>() << QVector<double>() << 3.0 << 12.0 << 7.0;
}

void TestWaveAnalysis::spectralShape()
{
    QFETCH(QVector<double>, amplitudes);
    QFETCH(QVector<double>, periods);
    QFETCH(double, jonswapHm0);
    QFETCH(double, jonswapTp);
    QFETCH(double, gamma);
    const std::size_t n = 4 * Record; // 68 minutes: 63 windows
    const auto t = seasynth::stamps(n, Dt);
    std::vector<double> h(n, 0.0);
    double m[5] = {0, 0, 0, 0, 0}; // m0, m1, m2, m4 (index 3 unused), qp sum
    double qpSum = 0;
    double fp = 0;
    if (jonswapHm0 > 0) {
        const seasynth::Sea sea = seasynth::jonswapSea(jonswapHm0, jonswapTp, n * Dt, Dt, gamma);
        h = seasynth::synthesise(sea, n, Dt, 5, Phases::RandomPhases);
        for (std::size_t k = 0; k < sea.frequency.size(); ++k) {
            const double f = sea.frequency[k], e = sea.density[k] * sea.binWidth;
            if (f < 0.03 || f > 1.0)
                continue;
            m[0] += e;
            m[1] += e * f;
            m[2] += e * f * f;
            m[4] += e * f * f * f * f;
            qpSum += f * sea.density[k] * sea.density[k] * sea.binWidth;
        }
        fp = 1 / jonswapTp;
    } else {
        double top = 0;
        for (int i = 0; i < amplitudes.size(); ++i) {
            const auto line = seasynth::sine(amplitudes[i], periods[i], n, Dt, 0.3 + i);
            for (std::size_t j = 0; j < n; ++j)
                h[j] += line[j];
            const double e = amplitudes[i] * amplitudes[i] / 2, f = 1 / periods[i];
            m[0] += e;
            m[1] += e * f;
            m[2] += e * f * f;
            m[4] += e * f * f * f * f;
            if (e > top) {
                top = e;
                fp = f;
            }
        }
    }
    const wave::WaveStatistics r = wave::analyseHeave(t, h);
    QCOMPARE(r.spectralShortfall, wave::Shortfall::None);
    const wave::SpectralParameters &p = r.spectral;
    const double tc = std::sqrt(m[2] / m[4]);
    const double nu = std::sqrt(m[0] * m[2] / (m[1] * m[1]) - 1);
    const double eps = std::sqrt(1 - m[2] * m[2] / (m[0] * m[4]));
    const auto near = [](double got, double want, double tolerance) {
        return std::fabs(got - want) <= tolerance;
    };
    // A line's peak within a tenth of a bin; a sea's (smoothed by the
    // window and flat-topped when gamma is 1) within a bin.
    QVERIFY2(near(p.peakFrequency, fp, (jonswapHm0 > 0 ? 1.0 : 0.1) * r.spectrum.binWidth),
             qPrintable(QString::number(p.peakFrequency)));
    QVERIFY2(near(p.tc / tc, 1, 0.02), qPrintable(QStringLiteral("Tc %1 %2").arg(p.tc).arg(tc)));
    if (amplitudes.size() != 1)
        QVERIFY2(near(p.epsilon, eps, 0.03),
                 qPrintable(QStringLiteral("eps %1 %2").arg(p.epsilon).arg(eps)));
    if (amplitudes.size() == 1) {
        // One line: no width but the window's leakage.
        QVERIFY2(p.width < 0.05, qPrintable(QString::number(p.width)));
        // The window's side lobes reach up to 1 Hz, and m4 weighs them by f^4.
        QVERIFY2(p.epsilon < 0.1, qPrintable(QString::number(p.epsilon)));
    } else {
        QVERIFY2(near(p.width / nu, 1, 0.03),
                 qPrintable(QStringLiteral("nu %1 %2").arg(p.width).arg(nu)));
    }
    if (jonswapHm0 > 0) {
        // Goda's Qp: about 2 for Pierson-Moskowitz, more the peakier the sea;
        // the Hann window smooths the peak, so the estimate stays below the
        // sea's own, by less than a fifth at this resolution.
        const double qp = 2 * qpSum / (m[0] * m[0]);
        QVERIFY2(p.qp <= qp * 1.02 && p.qp >= qp * 0.8,
                 qPrintable(QStringLiteral("Qp %1 %2").arg(p.qp).arg(qp)));
        QVERIFY(p.qp > 1.5);
    }
    QVERIFY(!p.peakAtEdge);
    QVERIFY(!p.edgePiling);
}

// Quantiles against printed tables (Abramowitz and Stegun, table 26.8).
void TestWaveAnalysis::chiSquareQuantiles_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("dof");
    QTest::addColumn<double>("x");
    QTest::newRow("0.05, 2") << 0.05 << 2.0 << 0.102587;
    QTest::newRow("0.95, 2") << 0.95 << 2.0 << 5.99146;
    QTest::newRow("0.05, 10") << 0.05 << 10.0 << 3.94030;
    QTest::newRow("0.95, 10") << 0.95 << 10.0 << 18.3070;
    QTest::newRow("0.05, 30") << 0.05 << 30.0 << 18.4927;
    QTest::newRow("0.95, 30") << 0.95 << 30.0 << 43.7730;
    QTest::newRow("0.5, 1") << 0.5 << 1.0 << 0.454936;
    QTest::newRow("0.95, 100") << 0.95 << 100.0 << 124.342;
}

void TestWaveAnalysis::chiSquareQuantiles()
{
    QFETCH(double, p);
    QFETCH(double, dof);
    QFETCH(double, x);
    const double got = wave::chiSquareQuantile(p, dof);
    QVERIFY2(std::fabs(got / x - 1) < 2e-5, qPrintable(QString::number(got, 'g', 10)));
    QVERIFY(std::fabs(wave::chiSquareCdf(got, dof) - p) < 1e-9);
    QVERIFY(std::isnan(wave::chiSquareQuantile(0, dof)));
    QVERIFY(std::isnan(wave::chiSquareQuantile(p, 0)));
}

// The 90 % interval of Hm0 holds the true Hm0 in about 90 % of Gaussian
// seas (200 records: 90 % +- 2 standard deviations of a binomial share is
// 86 to 94 %; a little wider for the approximation of m0's degrees of
// freedom). The density limits are the chi-square ones of the spectrum's
// degrees of freedom.
void TestWaveAnalysis::hm0IntervalCoversTheTruth()
{
    const seasynth::Sea sea = seasynth::jonswapSea(2.0, 9, Record * Dt, Dt);
    const auto t = seasynth::stamps(Record, Dt);
    int inside = 0, below = 0;
    const int records = 200;
    for (int seed = 1; seed <= records; ++seed) {
        const auto h = seasynth::synthesise(sea, Record, Dt, std::uint64_t(seed) * 7919,
                                            Phases::RandomCoefficients);
        const wave::WaveStatistics r = wave::analyseHeave(t, h);
        const wave::SpectralParameters &p = r.spectral;
        QVERIFY(p.hm0Low < p.hm0 && p.hm0 < p.hm0High);
        QVERIFY(p.tpLow <= p.tp && p.tp <= p.tpHigh);
        if (p.hm0Low <= 2.0 && 2.0 <= p.hm0High)
            ++inside;
        else if (p.hm0High < 2.0)
            ++below;
        if (seed == 1) {
            const double nu = r.spectrum.degreesOfFreedom;
            QVERIFY(std::fabs(p.densityLow - nu / wave::chiSquareQuantile(0.95, nu)) < 1e-12);
            QVERIFY(std::fabs(p.densityHigh - nu / wave::chiSquareQuantile(0.05, nu)) < 1e-12);
            QVERIFY(p.densityLow < 1 && p.densityHigh > 1);
        }
    }
    QVERIFY2(inside >= int(0.84 * records) && inside <= int(0.97 * records),
             qPrintable(
                 QStringLiteral("%1 of %2 inside, %3 below").arg(inside).arg(records).arg(below)));
}

// A 40 s swell lies below the band's 0.03 Hz: the peak sits in the band's
// first bin (Tp = 32 s is the band edge, not a period) and the energy piles
// there. Both are flagged, in the table's Tp and its quality line.
void TestWaveAnalysis::swellAtTheBandEdge()
{
    const auto t = seasynth::stamps(Record, Dt);
    const auto h = seasynth::sine(1.0, 40, Record, Dt);
    const wave::WaveStatistics r = wave::analyseHeave(t, h);
    QCOMPARE(r.spectralShortfall, wave::Shortfall::None);
    QVERIFY(r.spectral.peakAtEdge);
    QVERIFY(r.spectral.edgePiling);
    QCOMPARE(r.spectral.peakBin, 4);
    QVERIFY(r.spectral.lowEdgeShare > 0.5);
    // A sea inside the band raises neither flag.
    const wave::WaveStatistics inside = wave::analyseHeave(t, seasynth::sine(1.0, 20, Record, Dt));
    QVERIFY(!inside.spectral.peakAtEdge && !inside.spectral.edgePiling);

    for (bool english : {true, false}) {
        const StatisticsTable::Texts texts = StatisticsTable::texts(english);
        const QVector<StatisticsTable::Row> rows = StatisticsTable::rows(r, texts);
        QString tp, quality;
        for (const StatisticsTable::Row &row : rows) {
            if (row.key == QLatin1String("Tp"))
                tp = row.value;
            if (row.key == QLatin1String("quality"))
                quality = row.value;
        }
        QVERIFY2(tp.contains(texts.flagPeakEdge), qPrintable(tp));
        QVERIFY(quality.contains(texts.flagPeakEdge));
        QVERIFY(quality.contains(texts.flagEdgePiling));
        QVERIFY(!texts.flagPeakEdge.isEmpty());
    }
}

// Slow content below the band (a 100 s and a 250 s swell of 0.4 m) leaves
// Hm0 as it was; counted on the high-passed series the waves stay as they
// were too, counted on the raw series they do not.
void TestWaveAnalysis::slowContentDoesNotMoveTheWaves()
{
    const std::size_t n = 4 * Record;
    const seasynth::Sea sea = seasynth::jonswapSea(1.5, 8, n * Dt, Dt);
    const auto clean = seasynth::synthesise(sea, n, Dt, 3, Phases::RandomPhases);
    const auto slowA = seasynth::sine(0.4, 100, n, Dt, 1.0);
    const auto slowB = seasynth::sine(0.4, 250, n, Dt, 2.0);
    std::vector<double> slow(clean);
    for (std::size_t i = 0; i < n; ++i)
        slow[i] += slowA[i] + slowB[i];
    const auto t = seasynth::stamps(n, Dt);
    const wave::WaveStatistics a = wave::analyseHeave(t, clean);
    const wave::WaveStatistics b = wave::analyseHeave(t, slow);
    QVERIFY(std::fabs(b.spectral.hm0 / a.spectral.hm0 - 1) < 0.005);
    QVERIFY(b.wavesHighPassed);
    QCOMPARE(b.highPassCutoff, 0.02);
    QVERIFY2(std::abs(b.counts.waves - a.counts.waves) <= a.counts.waves / 200 + 1,
             qPrintable(QStringLiteral("%1 %2").arg(b.counts.waves).arg(a.counts.waves)));
    QVERIFY(std::fabs(b.counts.tz / a.counts.tz - 1) < 0.005);
    QVERIFY(std::fabs(b.counts.hThird / a.counts.hThird - 1) < 0.01);

    wave::AnalysisOptions raw;
    raw.highPassWaves = false;
    const wave::WaveStatistics c = wave::analyseHeave(t.data(), slow.data(), n, raw);
    QVERIFY2(std::fabs(c.counts.tz / a.counts.tz - 1) > 0.01,
             qPrintable(QStringLiteral("%1 %2").arg(c.counts.tz).arg(a.counts.tz)));

    // The filter's gain: half at the cut-off, flat from the band's 0.03 Hz
    // (a 33 s swell) up, nothing left at 0.01 Hz.
    QVERIFY(std::fabs(wave::highPassGain(0.02, Dt, 0.02) - 0.5) < 1e-9);
    QVERIFY(wave::highPassGain(0.03, Dt, 0.02) > 0.998);
    QVERIFY(wave::highPassGain(0.04, Dt, 0.02) > 0.99998);
    QVERIFY(wave::highPassGain(0.01, Dt, 0.02) < 1e-4);
}

void TestWaveAnalysis::circularStatistics_data()
{
    QTest::addColumn<QVector<double>>("degrees");
    QTest::addColumn<QVector<double>>("weights");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("spread");
    const double s10 = std::sqrt(-2 * std::log(std::cos(10 * Pi / 180))) * 180 / Pi;
    QTest::newRow("350 and 10: north, not south")
        << QVector<double>{350, 10} << QVector<double>() << 0.0 << s10;
    QTest::newRow("one direction")
        << QVector<double>{226, 226, 226} << QVector<double>() << 226.0 << 0.0;
    QTest::newRow("weighted 3:1 between 0 and 90")
        << QVector<double>{0, 90} << QVector<double>{3, 1} << std::atan2(1.0, 3.0) * 180 / Pi
        << std::sqrt(-2 * std::log(std::sqrt(10.0) / 4)) * 180 / Pi;
    QTest::newRow("NaN left out") << QVector<double>{100, std::nan(""), 120} << QVector<double>()
                                  << 110.0 << s10;
}

void TestWaveAnalysis::circularStatistics()
{
    QFETCH(QVector<double>, degrees);
    QFETCH(QVector<double>, weights);
    QFETCH(double, mean);
    QFETCH(double, spread);
    const wave::CircularStatistics c =
        wave::circularStatistics(std::vector<double>(degrees.begin(), degrees.end()),
                                 std::vector<double>(weights.begin(), weights.end()));
    QVERIFY(c.valid);
    const double off = std::remainder(c.mean - mean, 360.0);
    QVERIFY2(std::fabs(off) < 1e-9, qPrintable(QString::number(c.mean)));
    QVERIFY2(std::fabs(c.circularDeviation - spread) < 1e-6,
             qPrintable(QString::number(c.circularDeviation)));

    // Opposite directions have no mean.
    QVERIFY(!wave::circularStatistics({0, 180}).valid);
}

// A wrapped normal spread of known width around 350°: the sensor's per-wave
// directions (one value per wave, repeated on every sample of it) give the
// mean and the spread; the real-time direction, higher for the higher waves,
// gives a height-weighted mean and the highest third's direction.
void TestWaveAnalysis::directionsFromTheSensor()
{
    const std::size_t n = 4 * Record;
    const auto t = seasynth::stamps(n, Dt);
    const seasynth::Sea sea = seasynth::jonswapSea(1.5, 8, n * Dt, Dt);
    const auto h = seasynth::synthesise(sea, n, Dt, 9, Phases::RandomPhases);
    std::mt19937_64 rng(4);
    std::normal_distribution<double> spread(0, 20);
    std::vector<double> direction(n), period(n), realtime(n);
    double current = 350, length = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 16 == 0) { // a new wave every 8 s
            current = std::fmod(350 + spread(rng) + 360, 360);
            length = 7 + double(i % 32) / 16;
        }
        direction[i] = current;
        period[i] = length;
        realtime[i] = std::fmod(10 + 30 * std::fabs(h[i]) + 360, 360); // higher, more east
    }
    wave::HeaveInput in;
    in.time = t.data();
    in.height = h.data();
    in.direction = direction.data();
    in.period = period.data();
    in.rtDirection = realtime.data();
    in.count = n;
    const wave::WaveStatistics r = wave::analyseHeave(in);
    const wave::DirectionStatistics &d = r.directions;
    QCOMPARE(d.sensorWaves, int(n / 16));
    QVERIFY(d.waveDirection.valid);
    // 512 waves: the mean within 3 standard errors (20° / sqrt(512) = 0.9°).
    QVERIFY2(std::fabs(std::remainder(d.waveDirection.mean - 350, 360.0)) < 2.7,
             qPrintable(QString::number(d.waveDirection.mean)));
    QVERIFY2(std::fabs(d.waveDirection.circularDeviation - 20) < 2,
             qPrintable(QString::number(d.waveDirection.circularDeviation)));
    QVERIFY(d.realtimeWeighted.valid && d.highestThird.valid);
    QVERIFY(d.realtimeWeighted.mean > 10 && d.realtimeWeighted.mean < 60);
    QVERIFY(d.highestThird.mean > d.realtimeWeighted.mean);

    // A sensor without a real-time direction sends zeros: no direction.
    std::fill(realtime.begin(), realtime.end(), 0.0);
    const wave::WaveStatistics z = wave::analyseHeave(in);
    QVERIFY(!z.directions.realtimeWeighted.valid);
    QVERIFY(z.directions.waveDirection.valid);
    // The table names the sector as the program does elsewhere.
    QCOMPARE(StatisticsTable::direction(226), QStringLiteral("SE (226°)"));
}

// Spikes (beyond six standard deviations) and flat runs (ten equal values)
// are counted and raise the quality line's flags.
void TestWaveAnalysis::qualityCounts()
{
    const auto t = seasynth::stamps(Record, Dt);
    const seasynth::Sea sea = seasynth::jonswapSea(1.5, 8, Record * Dt, Dt);
    auto h = seasynth::synthesise(sea, Record, Dt, 2, Phases::RandomPhases);
    const wave::WaveStatistics clean = wave::analyseHeave(t, h);
    QCOMPARE(int(clean.quality.spikes), 0);
    QCOMPARE(int(clean.quality.flatRuns), 0);
    h[500] = 9.5;
    h[1500] = -9.0;
    for (int i = 800; i < 815; ++i)
        h[std::size_t(i)] = h[800];
    const wave::WaveStatistics r = wave::analyseHeave(t, h);
    QCOMPARE(int(r.quality.spikes), 2);
    QCOMPARE(int(r.quality.flatRuns), 1);
    QCOMPARE(int(r.quality.flatSamples), 15);
    const StatisticsTable::Texts texts = StatisticsTable::texts(true);
    for (const StatisticsTable::Row &row : StatisticsTable::rows(r, texts))
        if (row.key == QLatin1String("quality")) {
            QVERIFY2(row.value.contains(QStringLiteral("2 spikes")), qPrintable(row.value));
            QVERIFY(row.value.contains(QStringLiteral("1 flat runs")));
            QVERIFY(row.note.endsWith(QStringLiteral("spikes flat_runs")));
        }
}

ODV_TEST_MAIN(TestWaveAnalysis)
#include "test_waveanalysis.moc"
