// The quality control tests, each with series that sit exactly at its
// threshold and just beyond it: the flag changes there and nowhere else.

#include "testenv.h"

#include "qartod.h"
#include "statisticstable.h"
#include "wavestatistics.h"

#include <cmath>
#include <functional>

Q_DECLARE_METATYPE(qartod::Flag)

namespace
{

using qartod::Flag;

// A calm, regular surface of n samples 0.5 s apart: +-0.2 m alternating
// every 4 samples (a 4 s square wave; accelerations 1.6 m/s² at its steps).
struct Series {
    QVector<double> time, height;
    explicit Series(int n = 512)
    {
        for (int i = 0; i < n; ++i) {
            time.append(0.5 * i);
            height.append((i / 4) % 2 == 0 ? 0.2 : -0.2);
        }
    }
};

// The height v that stands exactly `sigmas` standard deviations from the
// mean of the series with it in place of sample `at` (bisection).
double spikeAt(Series s, int at, double sigmas)
{
    const auto excess = [&](double v) {
        s.height[at] = v;
        double sum = 0, squares = 0;
        for (double h : s.height) {
            sum += h;
            squares += h * h;
        }
        const double n = s.height.size(), mean = sum / n;
        return std::fabs(v - mean) - sigmas * std::sqrt(squares / n - mean * mean);
    };
    double low = 0.2, high = 100;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        (excess(mid) > 0 ? high : low) = mid;
    }
    return low;
}

} // namespace

class TestQartod : public QObject
{
    Q_OBJECT

private slots:
    void seriesAtThreshold_data();
    void seriesAtThreshold();
    void bulkAtThreshold_data();
    void bulkAtThreshold();
    void historyTakesSuccessiveRecords();
    void tableShowsTheFlags();
};

void TestQartod::seriesAtThreshold_data()
{
    QTest::addColumn<QString>("test");
    QTest::addColumn<QVector<double>>("time");
    QTest::addColumn<QVector<double>>("height");
    QTest::addColumn<qartod::Flag>("flag");
    const qartod::SeriesThresholds t;
    const auto row = [](const char *name, const char *test, const Series &s, Flag flag) {
        QTest::newRow(name) << QString::fromLatin1(test) << s.time << s.height << flag;
    };
    row("clean: gap", "gap", Series(), Flag::Pass);
    row("clean: spike", "spike", Series(), Flag::Pass);
    row("clean: range", "range", Series(), Flag::Pass);
    row("clean: segment shift", "shift", Series(), Flag::Pass);
    row("clean: acceleration", "acceleration", Series(), Flag::Pass);

    // Gap: four missing in a row pass, five fail; NaN heights count alike.
    for (int missing : {4, 5}) {
        Series s;
        for (int i = 100; i < s.time.size(); ++i)
            s.time[i] += 0.5 * missing;
        row(missing == 4 ? "gap: 4 missing" : "gap: 5 missing", "gap", s,
            missing == 4 ? Flag::Pass : Flag::Fail);
        Series n;
        for (int i = 100; i < 100 + missing; ++i)
            n.height[i] = NAN;
        row(missing == 4 ? "gap: 4 NaN" : "gap: 5 NaN", "gap", n,
            missing == 4 ? Flag::Pass : Flag::Fail);
    }

    // Spike: a value exactly 4 standard deviations out passes, a hair more
    // is suspect; more than 10 spikes fail.
    {
        const double v = spikeAt(Series(), 300, t.spikeSigmas);
        Series at, beyond;
        at.height[300] = v * (1 - 1e-9);
        beyond.height[300] = v * (1 + 1e-9);
        row("spike: at 4 sigma", "spike", at, Flag::Pass);
        row("spike: beyond 4 sigma", "spike", beyond, Flag::Suspect);
        Series ten, eleven;
        for (int k = 0; k < 11; ++k) {
            if (k < 10)
                ten.height[20 + 40 * k] = 50;
            eleven.height[20 + 40 * k] = 50;
        }
        row("spike: 10 spikes", "spike", ten, Flag::Suspect);
        row("spike: 11 spikes", "spike", eleven, Flag::Fail);
    }

    // Range: 10 m is within the region, beyond it suspect; beyond the
    // instrument's 20 m, fail.
    for (const auto &c : {std::make_tuple("range: 10 m", 10.0, Flag::Pass),
                          std::make_tuple("range: 10.001 m", 10.001, Flag::Suspect),
                          std::make_tuple("range: -20 m", -20.0, Flag::Suspect),
                          std::make_tuple("range: -20.001 m", -20.001, Flag::Fail)}) {
        Series s;
        s.height[200] = std::get<1>(c);
        row(std::get<0>(c), "range", s, std::get<2>(c));
    }

    // Segment shift: the means of two 128-sample segments 0.5 m apart pass,
    // further apart fail.
    for (double shift : {0.5, 0.5001}) {
        Series s;
        for (int i = 128; i < s.height.size(); ++i)
            s.height[i] += shift;
        row(shift == 0.5 ? "shift: 0.5 m" : "shift: 0.5001 m", "shift", s,
            shift == 0.5 ? Flag::Pass : Flag::Fail);
    }

    // Acceleration: a single sample raised by d on a level stretch has the
    // second difference 2d / dt² = 8d; g/2 is reached at d = 0.612915625 m.
    for (double scale : {1 - 1e-9, 1 + 1e-9}) {
        Series s;
        for (int i = 0; i < s.height.size(); ++i)
            s.height[i] = 0;
        s.height[250] = 9.80665 / 16 * scale;
        row(scale < 1 ? "acceleration: at g/2" : "acceleration: beyond g/2", "acceleration", s,
            scale < 1 ? Flag::Pass : Flag::Fail);
    }
    row("nothing: gap", "gap", Series(0), Flag::Missing);
}

void TestQartod::seriesAtThreshold()
{
    QFETCH(QString, test);
    QFETCH(QVector<double>, time);
    QFETCH(QVector<double>, height);
    QFETCH(qartod::Flag, flag);
    const qartod::SeriesFlags f =
        qartod::testSeries(time.constData(), height.constData(), std::size_t(time.size()));
    const Flag got = test == QLatin1String("gap")            ? f.gap
                     : test == QLatin1String("spike")        ? f.spike
                     : test == QLatin1String("range")        ? f.range
                     : test == QLatin1String("shift")        ? f.segmentShift
                     : test == QLatin1String("acceleration") ? f.acceleration
                                                             : Flag::NotEvaluated;
    QCOMPARE(int(got), int(flag));
}

void TestQartod::bulkAtThreshold_data()
{
    QTest::addColumn<QString>("test");
    QTest::addColumn<QVector<double>>("earlier"); // the field's earlier values, an hour apart
    QTest::addColumn<double>("value");
    QTest::addColumn<qartod::Flag>("flag");
    const auto row = [](const char *name, const char *test, QVector<double> earlier, double value,
                        Flag flag) {
        QTest::newRow(name) << QString::fromLatin1(test) << earlier << value << flag;
    };
    row("Hm0 range: 0.05 m", "hm0Range", {}, 0.05, Flag::Pass);
    row("Hm0 range: 0.0499 m", "hm0Range", {}, 0.0499, Flag::Fail);
    row("Hm0 range: 8 m", "hm0Range", {}, 8.0, Flag::Pass);
    row("Hm0 range: 8.001 m", "hm0Range", {}, 8.001, Flag::Fail);
    row("Hm0 range: none", "hm0Range", {}, NAN, Flag::Missing);
    row("Tp range: 2 s", "tpRange", {}, 2.0, Flag::Pass);
    row("Tp range: 1.999 s", "tpRange", {}, 1.999, Flag::Fail);
    row("Tp range: 25 s", "tpRange", {}, 25.0, Flag::Pass);
    row("Tp range: 25.001 s", "tpRange", {}, 25.001, Flag::Fail);
    // The sensor's band, 0.03 to 1 Hz: Tp of 1/0.03 s is its edge.
    row("frequency range: 1/0.03 s", "frequency", {}, 1 / 0.03 * (1 - 1e-12), Flag::Pass);
    row("frequency range: 33.34 s", "frequency", {}, 33.34, Flag::Fail);
    row("frequency range: 1 s", "frequency", {}, 1.0, Flag::Pass);
    row("frequency range: 0.999 s", "frequency", {}, 0.999, Flag::Fail);
    // Flat line: the same value three records running is suspect, five fail.
    row("flat: twice", "hm0Flat", {1.0, 1.2, 1.5}, 1.5, Flag::Pass);
    row("flat: three times", "hm0Flat", {1.0, 1.5, 1.5}, 1.5, Flag::Suspect);
    row("flat: four times", "hm0Flat", {1.5, 1.5, 1.5}, 1.5, Flag::Suspect);
    row("flat: five times", "hm0Flat", {1.5, 1.5, 1.5, 1.5}, 1.5, Flag::Fail);
    row("flat: too few records", "hm0Flat", {1.5}, 1.5, Flag::NotEvaluated);
    // Rate of change: 2 m between records passes, more is suspect; the
    // direction the shorter way round, up to 120°.
    row("rate: 2 m", "hm0Rate", {1.0}, 3.0, Flag::Pass);
    row("rate: 2.001 m", "hm0Rate", {1.0}, 3.001, Flag::Suspect);
    row("rate: first record", "hm0Rate", {}, 3.0, Flag::NotEvaluated);
    row("direction: 350 to 110", "directionRate", {350.0}, 110.0, Flag::Pass);
    row("direction: 350 to 110.5", "directionRate", {350.0}, 110.5, Flag::Suspect);
    row("direction: 350 to 10", "directionRate", {350.0}, 10.0, Flag::Pass);
    // Mean +- 3 standard deviations of the day's records: 1, 2, 3 have the
    // mean 2 and sigma sqrt(2/3), so the limit is 2 + sqrt(6) = 4.449490.
    row("mean-std: at the limit", "hm0MeanStd", {1.0, 2.0, 3.0}, 2 + std::sqrt(6.0) - 1e-9,
        Flag::Pass);
    row("mean-std: beyond", "hm0MeanStd", {1.0, 2.0, 3.0}, 2 + std::sqrt(6.0) + 1e-9,
        Flag::Suspect);
    row("mean-std: two records", "hm0MeanStd", {1.0, 3.0}, 9.0, Flag::NotEvaluated);
    // Records older than a day do not count: 1 is 25 h back.
    row("mean-std: one too old", "hm0MeanStd", {1.0, 2.0, 3.0, 2.0}, 9.0, Flag::Suspect);
}

void TestQartod::bulkAtThreshold()
{
    QFETCH(QString, test);
    QFETCH(QVector<double>, earlier);
    QFETCH(double, value);
    QFETCH(qartod::Flag, flag);
    const bool direction = test == QLatin1String("directionRate");
    const bool tp = test.startsWith(QLatin1String("tp")) || test == QLatin1String("frequency");
    const auto bulk = [&](double v, double hoursBack) {
        qartod::Bulk b;
        b.time = 100 * 3600.0 - hoursBack * 3600;
        b.hm0 = direction || tp ? 1.0 : v;
        b.tp = tp ? v : 8.0;
        b.direction = direction ? v : 90.0;
        return b;
    };
    std::vector<qartod::Bulk> before;
    for (int i = 0; i < earlier.size(); ++i) {
        // An hour apart, the last an hour before; the fourth of "one too
        // old" is 25 h back.
        const double back = test == QLatin1String("hm0MeanStd") && earlier.size() == 4 && i == 0
                                ? 25
                                : double(earlier.size() - i);
        before.push_back(bulk(earlier[i], back));
    }
    const qartod::BulkFlags f = qartod::testBulk(before, bulk(value, 0));
    const std::map<QString, Flag> got{{QStringLiteral("hm0Range"), f.hm0Range},
                                      {QStringLiteral("tpRange"), f.tpRange},
                                      {QStringLiteral("frequency"), f.frequencyRange},
                                      {QStringLiteral("hm0Flat"), f.hm0Flat},
                                      {QStringLiteral("hm0Rate"), f.hm0Rate},
                                      {QStringLiteral("directionRate"), f.directionRate},
                                      {QStringLiteral("hm0MeanStd"), f.hm0MeanStd}};
    QVERIFY(got.count(test) == 1);
    QCOMPARE(int(got.at(test)), int(flag));
}

// A window that follows live data once a second makes one record of each
// window length: a record is taken only when it starts after the last ends.
void TestQartod::historyTakesSuccessiveRecords()
{
    qartod::History h;
    qartod::Bulk b;
    b.time = 1024;
    QVERIFY(h.add(0, b));
    b.time = 1025;
    QVERIFY(!h.add(1, b));
    b.time = 2048;
    QVERIFY(h.add(1024, b));
    QCOMPARE(int(h.records().size()), 2);
}

// The statistics table gives each test's flag with its word and number, and
// what the test found for the tool tip.
void TestQartod::tableShowsTheFlags()
{
    Series s(2048);
    s.height[1000] = 9.5; // a spike
    const wave::WaveStatistics r =
        wave::analyseHeave(s.time.constData(), s.height.constData(), std::size_t(s.time.size()));
    QCOMPARE(int(r.seriesQc.spike), int(Flag::Suspect));
    // The record's bulk parameters pass their range tests; without earlier
    // records the others are not evaluated.
    QVERIFY(std::fabs(r.bulk.hm0 - r.spectral.hm0) < 1e-12);
    QCOMPARE(int(r.bulkQc.hm0Range), int(Flag::Pass));
    QCOMPARE(int(r.bulkQc.tpRange), int(Flag::Pass));
    QCOMPARE(int(r.bulkQc.hm0MeanStd), int(Flag::NotEvaluated));
    QCOMPARE(int(r.bulkQc.hm0()), int(Flag::Pass));
    for (bool english : {true, false}) {
        const StatisticsTable::Texts texts = StatisticsTable::texts(english);
        bool found = false;
        for (const StatisticsTable::Row &row : StatisticsTable::rows(r, texts)) {
            if (row.key != QLatin1String("qc_spike"))
                continue;
            found = true;
            QCOMPARE(row.qcFlag, 3);
            QCOMPARE(row.value, texts.flagSuspect + QStringLiteral(" (3)"));
            QVERIFY(row.why.contains(QLatin1Char('1')));
        }
        QVERIFY(found);
    }
}

ODV_TEST_MAIN(TestQartod)
#include "test_qartod.moc"
