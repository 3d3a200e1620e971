// The wave analysis against records with known answers: sines, JONSWAP seas
// synthesised with a chosen Hm0 and Tp, and records that hold too little.

#include "testenv.h"

#include "seasynthesis.h"
#include "wavestatistics.h"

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
    QVERIFY(r.counts.hMax <= 2 * amplitude * 1.0001);
    QVERIFY(r.counts.hMean >= 2 * amplitude * (1 - 2 * sampling) - 1e-9);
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
    QVERIFY2(ratio >= 0.9 * (1 - slack) && ratio <= 1.0 * (1 + slack),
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
    QTest::newRow("one minute") << t.mid(0, 120) << sea.mid(0, 120) << S::TooShort << S::TooShort;
    QTest::newRow("just under a window")
        << t.mid(0, 255) << sea.mid(0, 255) << S::TooShort << S::TooShort;

    QVector<double> jumping = t;
    for (int i = 0; i < jumping.size(); ++i)
        jumping[i] = i * 10.0; // a pause after every sample
    QTest::newRow("stamps jump") << jumping << sea << S::TooShort << S::TooShort;
    QVector<double> same(t.size(), 42.0);
    QTest::newRow("stamps stand still") << same << sea << S::TooShort << S::TooShort;
    QVector<double> backwards = t;
    std::reverse(backwards.begin(), backwards.end());
    QTest::newRow("stamps run backwards") << backwards << sea << S::TooShort << S::TooShort;
    QVector<double> everyOther = sea;
    for (int i = 0; i < everyOther.size(); i += 2)
        everyOther[i] = nan;
    // Every other sample missing is filled in; the sine survives.
    QTest::newRow("every other NaN") << t << everyOther << S::None << S::None;
    QVector<double> pairs = sea;
    for (int i = 0; i < pairs.size(); i += 4)
        pairs[i] = pairs[i + 1] = inf;
    QTest::newRow("pairs of inf") << t << pairs << S::TooShort << S::TooShort;

    QVector<double> huge = sea;
    for (double &v : huge)
        v *= 1e200;
    QTest::newRow("1e200 m") << t << huge << S::OutOfRange << S::OutOfRange;
    QVector<double> farStamps = t;
    for (double &v : farStamps)
        v += 1e300;
    QTest::newRow("stamps near the limit") << farStamps << sea << S::TooShort << S::TooShort;
    // Short waves on a long record: the spectrum works, too few crossings.
    QTest::newRow("three waves") << t << vec(seasynth::sine(1.0, 400, Record, Dt)) << S::None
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

ODV_TEST_MAIN(TestWaveAnalysis)
#include "test_waveanalysis.moc"
