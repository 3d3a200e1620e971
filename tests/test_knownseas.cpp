// The wave analysis against seas whose answer is known: sines, two sines,
// JONSWAP seas of several shapes and peak periods, long swell, records with
// single samples missing or sent as not-a-number, and the sensor's
// placeholder samples before its first wave; then the sea-state parameters
// against answers worked out by hand.

#include "testenv.h"

#include "seasynthesis.h"
#include "seastate.h"
#include "statisticstable.h"
#include "wavestatistics.h"

#include <cmath>
#include <limits>
#include <map>
#include <random>

using seasynth::Phases;

namespace
{

constexpr double Dt = 0.5;
constexpr std::size_t Hour = 7200; // samples in one hour at 2 Hz
constexpr double Pi = 3.14159265358979323846;
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// One hour of a JONSWAP sea, made once per shape and seed.
const std::vector<double> &hourOfSea(double hm0, double tp, double gamma, std::uint64_t seed)
{
    static std::map<std::tuple<double, double, double, std::uint64_t>, std::vector<double>> made;
    const auto key = std::make_tuple(hm0, tp, gamma, seed);
    auto it = made.find(key);
    if (it == made.end()) {
        const seasynth::Sea sea = seasynth::jonswapSea(hm0, tp, Hour * Dt, Dt, gamma);
        it = made.emplace(key, seasynth::synthesise(sea, Hour, Dt, seed, Phases::RandomPhases))
                 .first;
    }
    return it->second;
}

// Hm0 of that hour, complete (nothing to fill, so no fill option matters).
double wholeHm0(double hm0, double tp, std::uint64_t seed)
{
    static std::map<std::tuple<double, double, std::uint64_t>, double> done;
    const auto key = std::make_tuple(hm0, tp, seed);
    auto it = done.find(key);
    if (it == done.end())
        it = done.emplace(key, wave::analyseHeave(seasynth::stamps(Hour, Dt),
                                                  hourOfSea(hm0, tp, 3.3, seed))
                                   .spectral.hm0)
                 .first;
    return it->second;
}

// `count` places where runs of `run` samples go missing, apart from each
// other by at least two samples and from the ends.
std::vector<std::size_t> gapStarts(std::size_t n, std::size_t count, std::size_t run,
                                   std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<std::size_t> where(2, n - run - 3);
    std::vector<char> taken(n, 0);
    std::vector<std::size_t> starts;
    while (starts.size() < count) {
        const std::size_t i = where(rng);
        bool free = true;
        for (std::size_t j = i - 2; j < i + run + 2; ++j)
            free = free && !taken[j];
        if (!free)
            continue;
        for (std::size_t j = i; j < i + run; ++j)
            taken[j] = 1;
        starts.push_back(i);
    }
    return starts;
}

// The record with those runs left out (absent lines) or sent as NaN.
wave::WaveStatistics withGaps(const std::vector<double> &h, const std::vector<std::size_t> &starts,
                              std::size_t run, bool asNan,
                              const wave::AnalysisOptions &options = wave::AnalysisOptions())
{
    std::vector<char> gone(h.size(), 0);
    for (std::size_t s : starts)
        for (std::size_t j = s; j < s + run; ++j)
            gone[j] = 1;
    std::vector<double> t, v;
    for (std::size_t i = 0; i < h.size(); ++i) {
        if (gone[i] && !asNan)
            continue;
        t.push_back(double(i) * Dt);
        v.push_back(gone[i] ? Nan : h[i]);
    }
    return wave::analyseHeave(t.data(), v.data(), t.size(), options);
}

const StatisticsTable::Row *findRow(const QVector<StatisticsTable::Row> &rows, const QString &key)
{
    for (const StatisticsTable::Row &row : rows)
        if (row.key == key)
            return &row;
    return nullptr;
}

} // namespace

class TestKnownSeas : public QObject
{
    Q_OBJECT

private slots:
    void knownSeas_data();
    void knownSeas();
    void missingSamples_data();
    void missingSamples();
    void fillRunError_data();
    void fillRunError();
    void fewDegreesOfFreedomAreGreyed();
    void placeholderSamples();
    void unclearMeanDirection();
    void tpRangeCoverage();
    void seaStateKnownAnswers();
    void rayleighHighestWave();
    void hThirdIntervalCoverage();
    void surfaceAndUpCrossings();
};

// Each sea with its truth; -1 leaves a value unchecked. Tolerances are
// relative. A sine of amplitude a: Hm0 = 2 sqrt(2) a, every wave 2a high and
// one period long. JONSWAP seas: the Hm0 they were made with (random phases,
// so only Welch's window weighting moves it) and their Tp; H1/3/Hm0 between
// 0.9 and 1.02 (checked for all seas with waves). Swell: a 2.00 m sine of
// long period, whose every wave is 2.00 m high; H1/3/Hm0 = 1/sqrt(2).
void TestKnownSeas::knownSeas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("a");     // amplitude (sines), Hm0 (JONSWAP)
    QTest::addColumn<double>("t");     // period or Tp, s
    QTest::addColumn<double>("other"); // second sine's amplitude, or JONSWAP's gamma
    QTest::addColumn<double>("otherT");
    QTest::addColumn<double>("hm0");
    QTest::addColumn<double>("hm0Tol");
    QTest::addColumn<double>("tp");
    QTest::addColumn<double>("tpTol");
    QTest::addColumn<double>("h13");
    QTest::addColumn<double>("h13Tol");

    const double r2 = std::sqrt(2.0);
    QTest::newRow("sine 1 m 8 s") << "sine" << 1.0 << 8.0 << 0.0 << 0.0 << 2 * r2 << 0.01 << 8.0
                                  << 0.01 << 2.0 << 0.005;
    QTest::newRow("sine 0.25 m 4.1 s")
        << "sine" << 0.25 << 4.1 << 0.0 << 0.0 << 0.5 * r2 << 0.01 << 4.1 << 0.01 << 0.5 << 0.01;
    QTest::newRow("sine 3 m 12.5 s")
        << "sine" << 3.0 << 12.5 << 0.0 << 0.0 << 6 * r2 << 0.01 << 12.5 << 0.01 << 6.0 << 0.005;
    // Two sines: Hm0 from the sum of their variances, the peak the higher.
    QTest::newRow("two sines 1 m 12 s + 0.5 m 5 s")
        << "two" << 1.0 << 12.0 << 0.5 << 5.0 << 4 * std::sqrt(0.625) << 0.01 << 12.0 << 0.01
        << -1.0 << 0.0;
    for (double gamma : {1.0, 3.3, 7.0})
        for (double tp : {4.0, 8.0, 12.0, 16.0}) {
            // A broad peak (gamma 1) leaves Tp less sharp.
            const double tpTol = gamma < 2 ? 0.08 : 0.04;
            QTest::newRow(qPrintable(QStringLiteral("JONSWAP gamma %1 Tp %2 s").arg(gamma).arg(tp)))
                << "jonswap" << 2.0 << tp << gamma << 0.0 << 2.0 << 0.02 << tp << tpTol << -1.0
                << 0.0;
        }
    // Swell: every wave 2.00 m. From 28 s on the line lies within two bins
    // of the band's first (0.03125 Hz), and the Hann window's main lobe
    // spills up to 4 % of its variance below the band: Hm0 then reads low;
    // at 30 s the peak is in that first bin, and Tp its 32 s (flagged).
    for (double period : {16.0, 18.0, 20.0, 22.0, 25.0, 28.0, 30.0})
        QTest::newRow(qPrintable(QStringLiteral("swell 2.00 m %1 s").arg(period)))
            << "sine" << 1.0 << period << 0.0 << 0.0 << 2 * r2 << (period < 27 ? 0.01 : 0.04)
            << period << (period < 29 ? 0.01 : 0.07) << 2.0 << 0.01;
}

void TestKnownSeas::knownSeas()
{
    QFETCH(QString, kind);
    QFETCH(double, a);
    QFETCH(double, t);
    QFETCH(double, other);
    QFETCH(double, otherT);
    QFETCH(double, hm0);
    QFETCH(double, hm0Tol);
    QFETCH(double, tp);
    QFETCH(double, tpTol);
    QFETCH(double, h13);
    QFETCH(double, h13Tol);

    std::vector<double> h;
    if (kind == QLatin1String("jonswap")) {
        h = hourOfSea(a, t, other, 5);
    } else {
        h = seasynth::sine(a, t, Hour, Dt);
        if (kind == QLatin1String("two")) {
            const std::vector<double> second = seasynth::sine(other, otherT, Hour, Dt, 1.1);
            for (std::size_t i = 0; i < Hour; ++i)
                h[i] += second[i];
        }
    }
    const wave::WaveStatistics r = wave::analyseHeave(seasynth::stamps(Hour, Dt), h);
    QCOMPARE(r.spectralShortfall, wave::Shortfall::None);
    QCOMPARE(r.wavesShortfall, wave::Shortfall::None);
    QVERIFY(!r.spectrumUncertain);
    const wave::SpectralParameters &p = r.spectral;
    QVERIFY2(std::fabs(p.hm0 / hm0 - 1) <= hm0Tol,
             qPrintable(QStringLiteral("Hm0 %1, truth %2").arg(p.hm0).arg(hm0)));
    QVERIFY2(std::fabs(p.tp / tp - 1) <= tpTol,
             qPrintable(QStringLiteral("Tp %1, truth %2").arg(p.tp).arg(tp)));
    if (h13 > 0)
        QVERIFY2(std::fabs(r.counts.hThird / h13 - 1) <= h13Tol,
                 qPrintable(QStringLiteral("H1/3 %1, truth %2").arg(r.counts.hThird).arg(h13)));
    const double ratio = r.counts.hThird / p.hm0;
    if (kind == QLatin1String("sine"))
        QVERIFY2(std::fabs(ratio * std::sqrt(2.0) - 1) < 0.015 + hm0Tol,
                 qPrintable(QString::number(ratio)));
    if (kind == QLatin1String("jonswap"))
        QVERIFY2(ratio >= 0.9 && ratio <= 1.02, qPrintable(QString::number(ratio)));
    // The up-crossing waves of a regular sea are the down-crossing ones.
    if (kind == QLatin1String("sine")) {
        QVERIFY(std::fabs(r.upCounts.hThird / r.counts.hThird - 1) < 0.005);
        QVERIFY(std::fabs(r.upCounts.tz / t - 1) < 0.005);
        // Tpd averages the bins near the peak: within half a bin of the line.
        QVERIFY(std::fabs(1 / r.seaState.tpd - 1 / t) <= 0.5 * r.spectrum.binWidth);
    }
    // Two sines apart at 0.1 Hz: each is one part of the split.
    if (kind == QLatin1String("two")) {
        const wave::SeaState &ss = r.seaState;
        QVERIFY(std::fabs(ss.swell.hm0 / (2 * std::sqrt(2.0) * a) - 1) < 0.015);
        QVERIFY(std::fabs(ss.windSea.hm0 / (2 * std::sqrt(2.0) * other) - 1) < 0.015);
        QVERIFY(std::fabs(ss.swell.tm01 / t - 1) < 0.02);
        QVERIFY(std::fabs(ss.windSea.tm01 / otherT - 1) < 0.02);
    }
}

// One hour of a 1.5 m, 8 s sea with 0.5 to 3 % of its samples missing,
// each alone, as absent lines or as heights that are not numbers: every
// short gap is filled, the record stays whole, and Hm0 stays within 0.25 %
// of the complete record's over five seeds (the cubic fill at 3 % missing:
// under 0.1 % each, by fillRunError). The spectrum keeps its windows and
// its degrees of freedom.
void TestKnownSeas::missingSamples_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("asNan");
    for (double share : {0.005, 0.01, 0.0101, 0.02, 0.03})
        for (bool asNan : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1 % %2")
                                         .arg(100 * share)
                                         .arg(asNan ? "NaN heights" : "absent lines")))
                << share << asNan;
}

void TestKnownSeas::missingSamples()
{
    QFETCH(double, share);
    QFETCH(bool, asNan);
    const std::vector<double> t = seasynth::stamps(Hour, Dt);
    double squares = 0;
    const int seeds = 5;
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::vector<double> &h = hourOfSea(1.5, 8, 3.3, std::uint64_t(seed));
        const std::size_t count = std::size_t(std::lround(share * Hour));
        const wave::WaveStatistics r = withGaps(h, gapStarts(Hour, count, 1, seed), 1, asNan);
        QCOMPARE(r.spectralShortfall, wave::Shortfall::None);
        QCOMPARE(int(r.record.stretches.size()), 1);
        QCOMPARE(int(r.record.filled), int(count));
        QVERIFY(std::fabs(r.record.missingShare() - double(count) / Hour) < 1e-9);
        QCOMPARE(r.spectrum.segments, int((Hour - 256) / 128 + 1));
        QVERIFY(!r.spectrumUncertain);
        const double e = r.spectral.hm0 / wholeHm0(1.5, 8, std::uint64_t(seed)) - 1;
        QVERIFY2(std::fabs(e) < 0.0025,
                 qPrintable(QStringLiteral("seed %1: Hm0 %2 %").arg(seed).arg(100 * e)));
        squares += e * e;
        QVERIFY(std::fabs(r.spectral.tp / 8 - 1) < 0.04);
    }
    QVERIFY(std::sqrt(squares / seeds) < 0.0015);
}

// How many missing samples in a row are filled: runs of k missing samples
// make up 3 % of an hour of JONSWAP sea (gamma 3.3), all filled by the cubic
// through the two samples on either side. Hm0's worst error over three seeds
// grows with k and with shorter waves: runs of one and two stay within the
// bounds below (0.7 % for 4 s waves, 0.3 % from 8 s); runs of six, half a
// 6 s wave, go past them. So gaps of up to two samples are filled and longer
// ones split the record.
void TestKnownSeas::fillRunError_data()
{
    QTest::addColumn<double>("tp");
    QTest::addColumn<int>("run");
    QTest::addColumn<double>("bound"); // worst |Hm0 error|, or its floor when negative
    QTest::newRow("Tp 4 s, single") << 4.0 << 1 << 0.005;
    QTest::newRow("Tp 4 s, two in a row") << 4.0 << 2 << 0.0075;
    QTest::newRow("Tp 6 s, single") << 6.0 << 1 << 0.002;
    QTest::newRow("Tp 6 s, two in a row") << 6.0 << 2 << 0.005;
    QTest::newRow("Tp 8 s, single") << 8.0 << 1 << 0.0012;
    QTest::newRow("Tp 8 s, two in a row") << 8.0 << 2 << 0.003;
    QTest::newRow("Tp 8 s, six in a row: worse") << 8.0 << 6 << -0.004;
}

void TestKnownSeas::fillRunError()
{
    QFETCH(double, tp);
    QFETCH(int, run);
    QFETCH(double, bound);
    wave::AnalysisOptions options;
    options.record.maxFillRun = std::size_t(run);
    options.record.maxFilledInWindow = 64; // no cap here
    options.record.maxFilledInShortWindow = 64;
    double worst = 0;
    for (int seed = 1; seed <= 3; ++seed) {
        const std::vector<double> &h = hourOfSea(1.5, tp, 3.3, std::uint64_t(seed));
        const std::size_t count = std::size_t(0.03 * Hour / double(run));
        const wave::WaveStatistics r =
            withGaps(h, gapStarts(Hour, count, std::size_t(run), 100 + seed), std::size_t(run),
                     false, options);
        QCOMPARE(int(r.record.stretches.size()), 1);
        worst =
            std::max(worst, std::fabs(r.spectral.hm0 / wholeHm0(1.5, tp, std::uint64_t(seed)) - 1));
    }
    if (bound > 0)
        QVERIFY2(worst <= bound, qPrintable(QStringLiteral("%1 %").arg(100 * worst)));
    else
        QVERIFY2(worst >= -bound, qPrintable(QStringLiteral("%1 %").arg(100 * worst)));
    // With the defaults a run of three splits the record.
    const std::vector<double> &h = hourOfSea(1.5, tp, 3.3, 1);
    const wave::WaveStatistics three = withGaps(h, {3000}, 3, false);
    QCOMPARE(int(three.record.stretches.size()), 2);
    QCOMPARE(int(three.record.filled), 0);
}

// Five minutes of sea make three Hann windows, fewer than ten degrees of
// freedom: the numbers are there but greyed, each row saying why, Tp marked
// "uncertain"; Hm0, a sum over many bins, has enough of its own and stays
// plain. One window alone leaves Hm0 uncertain too.
void TestKnownSeas::fewDegreesOfFreedomAreGreyed()
{
    const std::vector<double> &sea = hourOfSea(1.5, 8, 3.3, 2);
    const std::vector<double> h(sea.begin(), sea.begin() + 600);
    const wave::WaveStatistics r = wave::analyseHeave(seasynth::stamps(600, Dt), h);
    QCOMPARE(r.spectralShortfall, wave::Shortfall::None);
    QVERIFY(r.spectrum.degreesOfFreedom < 10);
    QVERIFY(r.spectrumUncertain);
    for (bool english : {true, false}) {
        const StatisticsTable::Texts texts = StatisticsTable::texts(english);
        const QVector<StatisticsTable::Row> rows = StatisticsTable::rows(r, texts);
        for (const char *key : {"Tp", "Tm01", "Qp", "BFI", "spectrum_uncertain"}) {
            const StatisticsTable::Row *row = findRow(rows, QLatin1String(key));
            QVERIFY2(row != nullptr, key);
            QVERIFY2(row->greyed, key);
            QVERIFY2(row->why.contains(QStringLiteral("10")), qPrintable(row->why));
        }
        QVERIFY(r.spectral.m0DegreesOfFreedom >= 10);
        QVERIFY(!findRow(rows, QStringLiteral("Hm0"))->greyed);
        QVERIFY(findRow(rows, QStringLiteral("Tp"))->value.contains(texts.uncertain));
        QVERIFY(!findRow(rows, QStringLiteral("waves"))->greyed);
    }
    // One window of a 16 s sea: Hm0 uncertain as well.
    const std::vector<double> &swell = hourOfSea(1.5, 16, 7, 2);
    const wave::WaveStatistics one = wave::analyseHeave(
        seasynth::stamps(256, Dt), std::vector<double>(swell.begin(), swell.begin() + 256));
    QVERIFY(one.spectrumUncertain);
    QVERIFY2(one.spectral.m0DegreesOfFreedom < 10,
             qPrintable(QString::number(one.spectral.m0DegreesOfFreedom)));
    const QVector<StatisticsTable::Row> oneRows =
        StatisticsTable::rows(one, StatisticsTable::texts(true));
    QVERIFY(findRow(oneRows, QStringLiteral("Hm0"))->greyed);
    QVERIFY(findRow(oneRows, QStringLiteral("Hm0"))->value.contains(QStringLiteral("uncertain")));
    // 2048 samples, 15 windows, are certain.
    const std::vector<double> longer(sea.begin(), sea.begin() + 2048);
    const wave::WaveStatistics sure = wave::analyseHeave(seasynth::stamps(2048, Dt), longer);
    QVERIFY(!sure.spectrumUncertain);
    for (const StatisticsTable::Row &row :
         StatisticsTable::rows(sure, StatisticsTable::texts(true)))
        QVERIFY2(!row.greyed, qPrintable(row.key));
}

// Until its first wave the sensor sends period 0 and direction 0: those
// samples are no wave. A 180° sea whose waves scatter by 15° with 30 such
// samples in front gives exactly the circular deviation and the count of its
// own waves.
void TestKnownSeas::placeholderSamples()
{
    const std::size_t n = 2048;
    const std::vector<double> &sea = hourOfSea(1.5, 8, 3.3, 3);
    const std::vector<double> h(sea.begin(), sea.begin() + n);
    std::mt19937_64 rng(8);
    std::normal_distribution<double> scatter(180, 15);
    std::vector<double> direction(n), period(n), realtime(n), own;
    for (std::size_t i = 0; i < n; ++i) {
        if (i < 30) {
            direction[i] = period[i] = 0;
            realtime[i] = 0;
            continue;
        }
        if ((i - 30) % 16 == 0)
            own.push_back(scatter(rng));
        direction[i] = own.back();
        period[i] = 8;
        realtime[i] = 180 + 10 * h[i];
    }
    const std::vector<double> t = seasynth::stamps(n, Dt);
    wave::HeaveInput in;
    in.time = t.data();
    in.height = h.data();
    in.direction = direction.data();
    in.period = period.data();
    in.rtDirection = realtime.data();
    in.count = n;
    const wave::WaveStatistics r = wave::analyseHeave(in);
    const wave::CircularStatistics truth = wave::circularStatistics(own);
    QCOMPARE(r.directions.sensorWaves, int(own.size()));
    QVERIFY2(std::fabs(r.directions.waveDirection.circularDeviation - truth.circularDeviation) <
                 1e-9,
             qPrintable(QString::number(r.directions.waveDirection.circularDeviation)));
    QVERIFY(std::fabs(truth.circularDeviation - 15) < 2);
    QVERIFY(std::fabs(std::remainder(r.directions.waveDirection.mean - truth.mean, 360.0)) < 1e-9);
    // The real-time direction of those samples (0) does not pull the mean.
    QVERIFY(std::fabs(std::remainder(r.directions.realtimeWeighted.mean - 180, 360.0)) < 2);
}

// Directions from everywhere have no mean worth the name: R below 0.3 (or
// n R² below 3) shows the mean greyed, "no clear direction", with R in the
// tool tip; a sea from one side shows it plainly. The per-wave scatter is
// named a circular deviation, not a directional spread.
void TestKnownSeas::unclearMeanDirection()
{
    const std::size_t n = 2048;
    const std::vector<double> &sea = hourOfSea(1.5, 8, 3.3, 4);
    const std::vector<double> h(sea.begin(), sea.begin() + n);
    const std::vector<double> t = seasynth::stamps(n, Dt);
    for (double width : {360.0, 40.0}) {
        std::mt19937_64 rng(12);
        std::uniform_real_distribution<double> pick(-width / 2, width / 2);
        std::vector<double> direction(n), period(n, 8.0);
        for (std::size_t i = 0; i < n; ++i)
            direction[i] = i % 16 == 0 ? std::fmod(90 + pick(rng) + 360, 360) : direction[i - 1];
        wave::HeaveInput in;
        in.time = t.data();
        in.height = h.data();
        in.direction = direction.data();
        in.period = period.data();
        in.count = n;
        const wave::WaveStatistics r = wave::analyseHeave(in);
        const bool clear = width < 180;
        QCOMPARE(r.directions.waveDirection.clearMean(), clear);
        const StatisticsTable::Texts texts = StatisticsTable::texts(true);
        const QVector<StatisticsTable::Row> rows = StatisticsTable::rows(r, texts);
        const StatisticsTable::Row *mean = findRow(rows, QStringLiteral("direction_mean_deg"));
        QVERIFY(mean != nullptr);
        QCOMPARE(mean->greyed, !clear);
        QCOMPARE(mean->value.contains(QStringLiteral("no clear direction")), !clear);
        if (!clear)
            QVERIFY(mean->why.contains(QStringLiteral("R = ")));
        const StatisticsTable::Row *sd = findRow(rows, QStringLiteral("direction_circular_sd_deg"));
        QVERIFY(sd != nullptr);
        QVERIFY(sd->name.contains(QStringLiteral("Circular deviation")));
        QVERIFY(!sd->name.contains(QStringLiteral("spread")));
    }
}

// The Tp range (the bins whose upper 90 % limit reaches the peak's lower
// limit) is no 90 % interval: over 100 Gaussian JONSWAP seas of 1024 s it
// holds the true Tp far more often. The table calls it what it is.
void TestKnownSeas::tpRangeCoverage()
{
    const std::size_t n = 2048;
    const seasynth::Sea sea = seasynth::jonswapSea(2.0, 10, n * Dt, Dt, 3.3);
    const std::vector<double> t = seasynth::stamps(n, Dt);
    int inside = 0;
    const int records = 100;
    for (int seed = 1; seed <= records; ++seed) {
        const auto h = seasynth::synthesise(sea, n, Dt, std::uint64_t(seed) * 104729,
                                            Phases::RandomCoefficients);
        const wave::SpectralParameters p = wave::analyseHeave(t, h).spectral;
        if (p.tpLow <= 10 && 10 <= p.tpHigh)
            ++inside;
    }
    QVERIFY2(inside >= 95, qPrintable(QString::number(inside)));
    const StatisticsTable::Texts texts = StatisticsTable::texts(true);
    QVERIFY(!texts.tpInterval.contains(QStringLiteral("90")));
}

// A spectrum of three bins, 0.01 Hz apart, with densities 0.5, 1.0 and 0.85
// m²/Hz at 0.09, 0.10 and 0.11 Hz; worked out by hand:
//   m0 = 0.0235 m², Hm0 = 0.61319 m, Qp = 2 sum f S² df / m0² = 7.31462,
//   fp by the parabola through the log densities = 0.1031005 Hz (Tp 9.69926 s),
//   steepness 2 pi Hm0 / (g Tp²) = 0.0041762,
//   kp = (2 pi fp)² / g = 0.0427919 rad/m, BFI = sqrt(2 pi) kp sqrt(m0) Qp = 0.120276,
//   Tpd: bins at or above 0.8 of the peak, 0.10 and 0.11 Hz: 1.85 / 0.1935 = 9.56072 s,
//   Tm-10 = 9.90759 s, energy flux = 1025 g² Hm0² Tm-10 / (64 pi) = 1826.38 W/m,
//   split at 0.105 Hz: swell Hm0 0.489898 m, Tm01 10.3448 s; wind sea Hm0 0.368782 m,
//   Tm01 9.09091 s.
void TestKnownSeas::seaStateKnownAnswers()
{
    wave::Spectrum spectrum;
    spectrum.segmentLength = 200;
    spectrum.segments = 1;
    spectrum.binWidth = 0.01;
    spectrum.degreesOfFreedom = 2;
    for (int k = 0; k <= 100; ++k) {
        spectrum.frequency.push_back(0.01 * k);
        spectrum.density.push_back(k == 9 ? 0.5 : k == 10 ? 1.0 : k == 11 ? 0.85 : 0.0);
    }
    const wave::SpectralParameters p = wave::spectralParameters(spectrum, 0.03, 1.0);
    QVERIFY(p.valid);
    wave::WaveCounts counts;
    const wave::SeaState s = wave::seaState(spectrum, p, counts, 0.105);
    const auto near = [](double got, double want, double tol) {
        return std::fabs(got / want - 1) < tol;
    };
    QVERIFY(near(p.qp, 7.314622, 1e-6));
    QVERIFY(near(p.tp, 9.699258, 1e-6));
    QVERIFY2(near(s.steepness, 0.00417615, 1e-5), qPrintable(QString::number(s.steepness)));
    QVERIFY(near(s.peakWavenumber, 0.04279195, 1e-6));
    QVERIFY2(near(s.bfi, 0.1202757, 1e-5), qPrintable(QString::number(s.bfi, 'g', 8)));
    QVERIFY2(near(s.tpd, 9.560724, 1e-6), qPrintable(QString::number(s.tpd, 'g', 8)));
    QVERIFY2(near(s.energyFlux, 1826.380, 1e-5), qPrintable(QString::number(s.energyFlux)));
    QVERIFY(s.swell.valid && s.windSea.valid);
    QVERIFY(near(s.swell.hm0, 0.4898979, 1e-6));
    QVERIFY(near(s.swell.tm01, 10.344828, 1e-6));
    QVERIFY(near(s.windSea.hm0, 0.3687818, 1e-6));
    QVERIFY(near(s.windSea.tm01, 9.0909091, 1e-6));
    // Without counted waves there is no Rayleigh expectation.
    QVERIFY(!s.rayleigh);
    // A sine of 1 m and 8 s: the flux 1025 g² 8 m² 8 s / (64 pi) = 31.377 kW/m.
    const wave::WaveStatistics sine =
        wave::analyseHeave(seasynth::stamps(Hour, Dt), seasynth::sine(1.0, 8, Hour, Dt));
    QVERIFY2(near(sine.seaState.energyFlux, 31377.28, 0.02),
             qPrintable(QString::number(sine.seaState.energyFlux)));
}

// The highest of N = 1000 Rayleigh waves of Hm0 = 1 m: its 5 % and 95 %
// points Hm0 sqrt(-ln(1 - p^(1/N)) / 2) = 1.70471 and 2.22238 m, its mean
// the integral of 1 - (1 - exp(-2 h²))^N dh = 1.927952 m (by a 200000-step
// midpoint sum; the Gumbel approximation Hm0 sqrt(ln N / 2) (1 + 0.5772 /
// (2 ln N)) = 1.93611 m is 0.4 % high); over 2000 drawn sets the interval
// holds the highest about 90 % of the time and the mean agrees.
void TestKnownSeas::rayleighHighestWave()
{
    QVERIFY(std::fabs(wave::rayleighMaxQuantile(1, 1000, 0.05) - 1.7047088) < 1e-6);
    QVERIFY(std::fabs(wave::rayleighMaxQuantile(1, 1000, 0.95) - 2.2223834) < 1e-6);
    const double mean = wave::rayleighMaxMean(1, 1000);
    QVERIFY2(std::fabs(mean / 1.9279516 - 1) < 1e-6, qPrintable(QString::number(mean, 'g', 8)));
    QVERIFY(std::fabs(mean / 1.93611 - 1) < 0.005);
    std::mt19937_64 rng(21);
    std::exponential_distribution<double> e(1);
    double sum = 0;
    int inside = 0;
    const int sets = 2000;
    for (int k = 0; k < sets; ++k) {
        double top = 0;
        for (int i = 0; i < 1000; ++i)
            top = std::max(top, e(rng));
        const double hMax = std::sqrt(top / 2); // P(H > h) = exp(-2 h²) for Hm0 = 1
        sum += hMax;
        if (hMax >= 1.7047088 && hMax <= 2.2223834)
            ++inside;
    }
    QVERIFY2(std::fabs(sum / sets / mean - 1) < 0.01, qPrintable(QString::number(sum / sets)));
    QVERIFY2(inside >= int(0.87 * sets) && inside <= int(0.93 * sets),
             qPrintable(QString::number(inside)));
}

// H1/3 of N independent Rayleigh heights varies by 0.5253/sqrt(N) of itself:
// over 1000 sets of 300 waves the interval H1/3 (1 +- 1.645 x that) holds
// the population's H1/3 (1.41573 Hrms) about 90 % of the time.
void TestKnownSeas::hThirdIntervalCoverage()
{
    std::mt19937_64 rng(33);
    std::exponential_distribution<double> e(1);
    const int sets = 1000, n = 300;
    int inside = 0;
    std::vector<double> heights(n);
    for (int k = 0; k < sets; ++k) {
        std::vector<wave::Wave> waves(n);
        for (wave::Wave &w : waves) {
            w.height = std::sqrt(e(rng)); // Hrms = 1
            w.period = 8;
            w.crest = w.height / 2;
            w.trough = -w.height / 2;
        }
        const wave::WaveCounts c = wave::waveCounts(waves);
        wave::SpectralParameters none;
        const wave::SeaState s = wave::seaState(wave::Spectrum(), none, c, 0.1);
        QVERIFY(s.thirdInterval);
        if (s.hThirdLow <= 1.4157349 && 1.4157349 <= s.hThirdHigh)
            ++inside;
    }
    QVERIFY2(inside >= 870 && inside <= 930, qPrintable(QString::number(inside)));
    QVERIFY(std::fabs(wave::hThirdRelativeDeviation(100) - 0.05253449) < 1e-8);
}

// Skewness and kurtosis: a sine has 0 and 1.5; a Gaussian sea about 0 and 3;
// a surface with the second harmonic b cos 2θ of a cos θ (crests sharper
// than troughs) has the skewness (3 a² b / 4) / ((a² + b²) / 2)^1.5, 0.208989
// for a = 1, b = 0.1. Its up-crossing and down-crossing waves have the same
// heights and periods.
void TestKnownSeas::surfaceAndUpCrossings()
{
    const std::size_t n = 2048;
    const std::vector<double> t = seasynth::stamps(n, Dt);
    const wave::WaveStatistics sine = wave::analyseHeave(t, seasynth::sine(1, 8, n, Dt, 0));
    QVERIFY(sine.surface.valid);
    QVERIFY(std::fabs(sine.surface.skewness) < 1e-3);
    QVERIFY(std::fabs(sine.surface.kurtosis - 1.5) < 1e-3);

    const std::vector<double> &sea = hourOfSea(1.5, 8, 3.3, 6);
    const wave::WaveStatistics gauss = wave::analyseHeave(seasynth::stamps(Hour, Dt), sea);
    QVERIFY(std::fabs(gauss.surface.skewness) < 0.1);
    QVERIFY2(std::fabs(gauss.surface.kurtosis - 3) < 0.2,
             qPrintable(QString::number(gauss.surface.kurtosis)));
    QVERIFY(std::fabs(gauss.upCounts.hThird / gauss.counts.hThird - 1) < 0.03);
    QVERIFY(std::abs(gauss.upCounts.waves - gauss.counts.waves) <= 1);

    std::vector<double> stokes(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double theta = 2 * Pi * double(i) * Dt / 8;
        stokes[i] = std::cos(theta) + 0.1 * std::cos(2 * theta);
    }
    const wave::WaveStatistics s = wave::analyseHeave(t, stokes);
    QVERIFY2(std::fabs(s.surface.skewness - 0.2089894) < 1e-3,
             qPrintable(QString::number(s.surface.skewness)));
    QVERIFY(std::fabs(s.upCounts.hThird / s.counts.hThird - 1) < 0.005);
    QVERIFY(std::fabs(s.upCounts.tz - 8) < 0.01);
    // The crests stand higher above the mean level than the troughs go below.
    QVERIFY(s.upCounts.crestMax > -s.upCounts.troughMin);
}

ODV_TEST_MAIN(TestKnownSeas)
#include "test_knownseas.moc"
