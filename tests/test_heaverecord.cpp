// Cutting a heave record at its gaps: a pause in the data, stamps that go
// backwards or stand still, values that are not numbers. Single missing
// samples are filled in; stretches shorter than the analysis needs are left
// out and counted.

#include "testenv.h"

#include "heaverecord.h"
#include "wavestatistics.h"

#include <cmath>
#include <limits>

namespace
{

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// A record built piece by piece: `run(n)` adds n samples 0.5 s apart, `skip(s)`
// leaves s seconds out before the next sample. Heights are the sample's index,
// so the test can tell which samples landed where.
struct Builder {
    QVector<double> time, height;
    double next = 1000;
    Builder &run(int n)
    {
        for (int i = 0; i < n; ++i) {
            time.append(next);
            height.append(time.size());
            next += 0.5;
        }
        return *this;
    }
    Builder &skip(double seconds)
    {
        next += seconds;
        return *this;
    }
    Builder &bad(int n)
    {
        for (int i = 0; i < n; ++i) {
            time.append(next);
            height.append(Nan);
            next += 0.5;
        }
        return *this;
    }
    Builder &stamp(double t)
    {
        time.append(t);
        height.append(time.size());
        next = t + 0.5;
        return *this;
    }
};

} // namespace

class TestHeaveRecord : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void filledValuesLieBetweenNeighbours();
    void analysisUsesOnlyGapFreeStretches();
};

void TestHeaveRecord::split_data()
{
    QTest::addColumn<QVector<double>>("time");
    QTest::addColumn<QVector<double>>("height");
    QTest::addColumn<int>("minStretch");
    QTest::addColumn<QVector<int>>("lengths"); // of the stretches kept
    QTest::addColumn<int>("gaps");
    QTest::addColumn<int>("filled");
    QTest::addColumn<int>("badValues");
    QTest::addColumn<int>("shortStretches");

    const auto row = [](const char *name, const Builder &b, int min, QVector<int> lengths, int gaps,
                        int filled, int bad, int shortOnes) {
        QTest::newRow(name) << b.time << b.height << min << lengths << gaps << filled << bad
                            << shortOnes;
    };
    row("even", Builder().run(300), 1, {300}, 0, 0, 0, 0);
    // One missing sample in 201 (0.5 %) is filled in.
    row("one sample missing is filled", Builder().run(100).skip(0.5).run(100), 1, {201}, 0, 1, 0,
        0);
    // Each gap is judged alone: one missing in 81 (1.2 %) is filled too, and
    // so are two in a row; three split.
    row("one missing in 81 is filled", Builder().run(40).skip(0.5).run(40), 1, {81}, 0, 1, 0, 0);
    row("two missing in a row are filled", Builder().run(100).skip(1.0).run(100), 1, {202}, 0, 2, 0,
        0);
    row("three missing split", Builder().run(100).skip(1.5).run(100), 1, {100, 100}, 1, 0, 0, 0);
    row("a pause of a minute", Builder().run(100).skip(60).run(50), 1, {100, 50}, 1, 0, 0, 0);
    // A height that is not a number is a missing sample like an absent one.
    row("one NaN is filled", Builder().run(10).bad(1).run(10), 1, {21}, 0, 1, 1, 0);
    row("two NaN are filled", Builder().run(10).bad(2).run(10), 1, {22}, 0, 2, 2, 0);
    row("three NaN split", Builder().run(10).bad(3).run(10), 1, {10, 10}, 1, 0, 3, 0);
    row("NaN at both ends", Builder().bad(3).run(10).bad(3), 1, {10}, 0, 0, 6, 0);
    row("stamp repeats", Builder().run(10).stamp(1000 + 4.5).run(5), 1, {10, 6}, 1, 0, 0, 0);
    row("stamp goes back", Builder().run(10).stamp(990).run(5), 1, {10, 6}, 1, 0, 0, 0);
    // Up to 0.75 s is the next sample; 1.0 s +- 0.1 s one missing (filled
    // while rare); anything else splits.
    row("0.75 s is the next sample", Builder().run(10).stamp(1000 + 4.5 + 0.75).run(5), 1, {16}, 0,
        0, 0, 0);
    row("0.8 s splits", Builder().run(10).stamp(1000 + 4.5 + 0.8).run(5), 1, {10, 6}, 1, 0, 0, 0);
    row("1.1 s is one missing", Builder().run(150).stamp(1000 + 74.5 + 1.1).run(50), 1, {202}, 0, 1,
        0, 0);
    row("1.15 s splits", Builder().run(150).stamp(1000 + 74.5 + 1.15).run(50), 1, {150, 51}, 1, 0,
        0, 0);
    row("0.9 s is one missing", Builder().run(150).stamp(1000 + 74.5 + 0.9).run(50), 1, {202}, 0, 1,
        0, 0);
    row("short stretches left out", Builder().run(300).skip(10).run(100).skip(10).run(256), 256,
        {300, 256}, 2, 0, 0, 1);
    row("all short", Builder().run(100).skip(10).run(100), 256, {}, 1, 0, 0, 2);
    // A damaged stamp: a pause of 10^20 s splits like any other.
    row("absurd pause", Builder().run(10).stamp(1e20), 1, {10, 1}, 1, 0, 0, 0);
    row("empty", Builder(), 1, {}, 0, 0, 0, 0);
}

void TestHeaveRecord::split()
{
    QFETCH(QVector<double>, time);
    QFETCH(QVector<double>, height);
    QFETCH(int, minStretch);
    QFETCH(QVector<int>, lengths);
    QFETCH(int, gaps);
    QFETCH(int, filled);
    QFETCH(int, badValues);
    QFETCH(int, shortStretches);

    wave::RecordOptions options;
    options.minStretch = std::size_t(minStretch);
    const wave::HeaveRecord r =
        wave::splitRecord(time.constData(), height.constData(), std::size_t(time.size()), options);
    QVector<int> got;
    std::size_t used = 0;
    for (const wave::HeaveStretch &s : r.stretches) {
        got.append(int(s.heave.size()));
        used += s.heave.size();
    }
    QVERIFY2(
        got == lengths,
        qPrintable(QStringLiteral("%1 stretches, first %2").arg(got.size()).arg(got.value(0))));
    QCOMPARE(int(r.gaps), gaps);
    QCOMPARE(int(r.filled), filled);
    QCOMPARE(int(r.badValues), badValues);
    QCOMPARE(int(r.shortStretches), shortStretches);
    QCOMPARE(r.usedSamples, used);
    QCOMPARE(r.usedSeconds, double(used) * 0.5);
    QCOMPARE(r.samples, std::size_t(time.size()));
    // Every stretch starts at the stamp of its first sample.
    for (const wave::HeaveStretch &s : r.stretches)
        QVERIFY(time.contains(s.start));
}

// A gap with two samples on either side is filled by the cubic through
// them (on a straight line here, so the line's values); one without, by the
// straight line between its neighbours. The caps refuse a fill that would
// make more than two of any six samples up: that gap splits instead.
void TestHeaveRecord::filledValuesLieBetweenNeighbours()
{
    const QVector<double> time{0, 0.5, 1.5, 2.0, 2.5, 3.5};
    const QVector<double> height{1, 2, 4, 5, Nan, 9};
    wave::RecordOptions options;
    options.minStretch = 1;
    options.maxFilledInWindow = options.maxFilledInShortWindow = 100; // no cap here
    const wave::HeaveRecord r = wave::splitRecord(time.constData(), height.constData(), 6, options);
    QCOMPARE(r.stretches.size(), std::size_t(1));
    const std::vector<double> &v = r.stretches[0].heave;
    QCOMPARE(v.size(), std::size_t(8));
    const std::vector<double> expected{1, 2, 3, 4, 5, 5 + 4.0 / 3, 5 + 8.0 / 3, 9};
    for (std::size_t i = 0; i < v.size(); ++i)
        QVERIFY2(std::fabs(v[i] - expected[i]) < 1e-12, qPrintable(QString::number(v[i])));
    QCOMPARE(r.stretches[0].start, 0.0);
    // Where each sample came from: the filled ones from none.
    const std::uint32_t F = wave::HeaveStretch::Filled;
    QCOMPARE(r.stretches[0].source, (std::vector<std::uint32_t>{0, 1, F, 2, 3, F, F, 5}));
    QCOMPARE(int(r.filled), 3);
    QCOMPARE(int(r.missing), 3);
    QCOMPARE(int(r.badValues), 1);
    QCOMPARE(r.spanSeconds, 4.0);

    // With the caps: the second gap would make three of six samples up.
    options.maxFilledInWindow = wave::RecordOptions().maxFilledInWindow;
    options.maxFilledInShortWindow = wave::RecordOptions().maxFilledInShortWindow;
    const wave::HeaveRecord limited =
        wave::splitRecord(time.constData(), height.constData(), 6, options);
    QVERIFY(limited.fillRefused);
    QCOMPARE(int(limited.refusedGaps), 1);
    QCOMPARE(int(limited.filled), 1);
    QCOMPARE(limited.stretches.size(), std::size_t(2));
    QCOMPARE(int(limited.missing), 3);
    QVERIFY(std::fabs(limited.missingShare() - 3.0 / 8) < 1e-12);
}

// A record of two 10-minute stretches with a pause in between, and a
// 1-minute piece after another pause: the spectrum uses the two long
// stretches (their whole windows: 1152 s of 1200 s), the waves every
// stretch; the pauses do not show up as waves.
void TestHeaveRecord::analysisUsesOnlyGapFreeStretches()
{
    QVector<double> t, h;
    const auto add = [&](double start, int n, double offset) {
        for (int i = 0; i < n; ++i) {
            t.append(start + i * 0.5);
            h.append(offset + std::sin(2 * 3.14159265358979 * i * 0.5 / 8));
        }
    };
    add(0, 1200, 0);
    add(1200 * 0.5 + 300, 1200, 5);     // after a 5-minute pause, 5 m higher
    add(2 * 1200 * 0.5 + 900, 120, -3); // a minute after another pause
    const wave::WaveStatistics r =
        wave::analyseHeave(t.constData(), h.constData(), std::size_t(t.size()));
    QCOMPARE(r.record.stretches.size(), std::size_t(3));
    QCOMPARE(r.record.usedSamples, std::size_t(2520));
    QCOMPARE(r.record.gaps, std::size_t(2));
    QCOMPARE(r.record.shortStretches, std::size_t(0));
    QCOMPARE(r.record.spanSeconds, t.last() - t.first() + 0.5);
    QCOMPARE(r.spectralShortfall, wave::Shortfall::None);
    // 2 x 8 Welch windows of 256 samples in 1200 samples each: 1152 s used
    // of each 1200 s.
    QCOMPARE(r.spectrum.segments, 2 * ((1200 - 256) / 128 + 1));
    QCOMPARE(r.spectrumSamples, std::size_t(2 * 2304 / 2));
    QCOMPARE(r.spectrumSeconds, 1152.0);
    // The waves: from the first to the last down-crossing of each stretch,
    // 74 + 74 + 6 waves of 8 s.
    QCOMPARE(r.counts.waves, 74 + 74 + 6);
    QVERIFY(std::fabs(r.wavesSeconds - 154 * 8) < 0.5);
    // The level step between the stretches is not a wave: every wave is the
    // sine's, 2 m high and 8 s long.
    QVERIFY2(r.counts.hMax <= 2.008, qPrintable(QString::number(r.counts.hMax)));
    QVERIFY(r.counts.hMean > 1.99);
    QVERIFY(std::fabs(r.counts.tz - 8) < 0.01);
    QVERIFY(std::fabs(r.spectral.hm0 / (2 * std::sqrt(2.0)) - 1) < 0.01);
}

ODV_TEST_MAIN(TestHeaveRecord)
#include "test_heaverecord.moc"
