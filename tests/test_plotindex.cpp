// The index the plots read their samples through: sources that pair columns
// by index, the extremes of a range, the times as kept, the thinning from the
// index, and the memory per sample.

#include "testenv.h"

#include "curvesource.h"
#include "pixelthinning.h"
#include "plotseries.h"
#include "sampleseries.h"

#include <QRandomGenerator>

#include <qwt_scale_map.h>

#include <cmath>
#include <cstring>
#include <memory>

// Checks the index-backed reads of the plot data against plain passes over the same values. Qt
// Test runs each private slot once per row of its _data slot, if it has one, and QFETCH finds a
// column by the name and type given there, so both must change together. The tests share no state:
// each builds its own columns, and the random ones use fixed seeds, so a failing row fails again
// with the same data. Expected results come from the simplest way to get them, such as a loop over
// all values, a copy kept beside the column or a list of points, and are then compared with what
// the index gives.
class PlotIndexTest : public QObject
{
    Q_OBJECT

private slots:
    // Columns of unequal length pair by index, and a column whose x goes back
    // is drawn through every point.
    void sourcesPairByIndex()
    {
        auto live = std::make_shared<LiveSeries>();
        for (double t : {0.0, 0.0, 0.5, 1.0})
            live->Time_Series.append(t);
        for (double v : {3.0, 4.0})
            live->Cycle_Series.append(v);
        LivePairSource pair(live, live->Time_Series, live->Cycle_Series, 1);
        // The shorter column sets the size: four times and two values make two pairs. The times
        // 0.5 and 1.0 have no partner and stay out of the bounding rectangle, which is therefore
        // zero wide.
        QCOMPARE(pair.size(), qsizetype(2));
        QCOMPARE(pair.boundingRect(), QRectF(QPointF(0, 3), QPointF(0, 4)));
        // The two paired times are both 0, so equal neighbours still count as non-decreasing.
        QVERIFY(pair.xNonDecreasing());

        live->Time_Series.append(0.5);
        live->Cycle_Series.append(1);
        live->Cycle_Series.append(9);
        live->Cycle_Series.append(2);
        // The paired times are now 0, 0, 0.5, 1, 0.5, and only the last step goes back. The
        // rectangle has to come from the extremes, 0 to 1 and 1 to 9, since the last pair (0.5, 2)
        // is at neither end.
        LivePairSource later(live, live->Time_Series, live->Cycle_Series, 1);
        QCOMPARE(later.size(), qsizetype(5));
        QVERIFY(!later.xNonDecreasing());
        QCOMPARE(later.boundingRect(), QRectF(QPointF(0, 1), QPointF(1, 9)));
    }

    void rangeExtremes_data()
    {
        // Ranges are half open, [from, to). The rows take a block as 16 values and a chunk as 256,
        // so their bounds have to move if those sizes change.
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("zeros"); // only 0, -0 and NaN: which zero is found counts
        QTest::addColumn<int>("from");   // -1: many random ranges
        QTest::addColumn<int>("to");
        QTest::newRow("inside one block") << 5000 << false << 1029 << 1034;
        QTest::newRow("one value") << 5000 << false << 700 << 701;
        QTest::newRow("one whole block") << 5000 << false << 256 + 32 << 256 + 48;
        // 259 to 280 crosses the block edge at 272 but stays within the chunk from 256 to 511.
        QTest::newRow("across a block edge") << 5000 << false << 250 + 9 << 250 + 30;
        QTest::newRow("across a chunk edge") << 5000 << false << 250 << 262;
        // This takes every kind of piece at once: the block 240 to 255, the four chunks from 256
        // to 1279, the block 1280 to 1295 and the single values 1296 to 1299.
        QTest::newRow("whole chunks and blocks") << 5000 << false << 240 << 1300;
        QTest::newRow("all") << 5000 << false << 0 << 5000;
        QTest::newRow("empty") << 5000 << false << 300 << 300;
        QTest::newRow("reversed") << 5000 << false << 301 << 300;
        QTest::newRow("past the end") << 5000 << false << 4990 << 6000;
        QTest::newRow("wholly past the end") << 5000 << false << 5003 << 6000;
        // 5000 is 19 * 256 + 136, so the last chunk starts at 4864. The range leaves out its first
        // and its last value, so that what is kept for the whole chunk cannot be the answer.
        QTest::newRow("in the last, partial chunk") << 5000 << false << 4865 << 4999;
        QTest::newRow("an empty column") << 0 << false << 0 << 10;
        QTest::newRow("random ranges") << 5000 << false << -1 << 0;
        QTest::newRow("random ranges, short column") << 37 << false << -1 << 0;
        QTest::newRow("random ranges, signed zeros") << 5000 << true << -1 << 0;
        QTest::newRow("signed zeros, whole chunks") << 5000 << true << 100 << 4000;
    }

    // The index of a column finds the same extremes as a pass over the values:
    // NaN skipped, the first of equal values (0 before -0), infinities kept.
    void rangeExtremes()
    {
        QFETCH(int, count);
        QFETCH(bool, zeros);
        QFETCH(int, from);
        QFETCH(int, to);

        QRandomGenerator random(11);
        SampleColumn column;
        QVector<double> values;
        for (int i = 0; i < count; ++i) {
            double v = 0;
            // With zeros set only the first two cases can be drawn. Otherwise one value in twelve
            // is NaN, one a zero of either sign, one an infinity, and the rest are whole numbers
            // from -20 to 19.
            switch (zeros ? random.bounded(2) : random.bounded(12)) {
            case 0:
                v = zeros && random.bounded(3) > 0 ? 0.0 : std::nan("");
                break;
            case 1:
                v = random.bounded(2) ? 0.0 : -0.0;
                break;
            case 2:
                v = random.bounded(2) ? HUGE_VAL : -HUGE_VAL;
                break;
            default: // few values, so that equal ones are common
                v = random.bounded(40) - 20;
            }
            // Runs of NaN as long as a block or a chunk.
            if (i >= 512 && i < 512 + 256 + 20)
                v = std::nan("");
            // The run of NaN covers 512 to 787: one whole chunk, the whole block from 768 and four
            // values more. Ranges inside it have no extremes, which includes the row that reads
            // index 700 alone.
            column.append(v);
            values.append(v);
        }

        // The expected result comes from a plain loop with both ends clamped to the column, so
        // empty, reversed and wholly outside ranges run no round and expect false.
        auto check = [&](int a, int b) {
            bool any = false;
            double low = 0, high = 0;
            for (int i = qMax(a, 0); i < qMin(b, count); ++i) {
                const double v = values[i];
                if (std::isnan(v))
                    continue;
                // The strict comparison keeps the first of equal values. As -0.0 < 0.0 is false,
                // whichever zero comes first stays, and the index has to return that same one.
                if (!any || v < low)
                    low = v;
                if (!any || v > high)
                    high = v;
                any = true;
            }
            // 12345 never occurs in the data, so a call that returns true without setting both
            // results is caught.
            double gotLow = 12345, gotHigh = 12345;
            const bool got = column.extremes(a, b, gotLow, gotHigh);
            const QString where = QStringLiteral("[%1, %2)").arg(a).arg(b);
            QVERIFY2(got == any, qPrintable(where));
            if (any) {
                // Compared bit for bit, so that the sign of a zero counts.
                QVERIFY2(std::memcmp(&gotLow, &low, sizeof low) == 0,
                         qPrintable(where + QStringLiteral(" low %1, %2").arg(gotLow).arg(low)));
                QVERIFY2(std::memcmp(&gotHigh, &high, sizeof high) == 0,
                         qPrintable(where + QStringLiteral(" high %1, %2").arg(gotHigh).arg(high)));
            }
        };
        if (from >= 0) {
            check(from, to);
            return;
        }
        for (int round = 0; round < 3000; ++round) {
            const int a = random.bounded(count + 10);
            // Every third round takes at most 19 values, so that ranges within a block or over a
            // single edge come up often. The others may be as long as the column and run past its
            // end. A length of 0 tests the empty range.
            const int length = round % 3 == 0 ? random.bounded(20) : random.bounded(count + 10);
            check(a, a + length);
            // A failed QVERIFY2 returns from the lambda only, so without this check the loop would
            // go on and report failures for later rounds too.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void timesReadAsKept_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::newRow("live clock, milliseconds from a fraction") << 0;
        QTest::newRow("crossing powers of two") << 1;
        QTest::newRow("jitter now and then") << 2;
        QTest::newRow("NaN, -0 and infinities, at chunk starts too") << 3;
        QTest::newRow("back in time within a chunk") << 4;
        QTest::newRow("gaps and other steps") << 5;
    }

    // A column of times reads back every time bit for bit as appended, the
    // times that follow the half-second cadence (computed, not read) and the
    // others alike.
    void timesReadAsKept()
    {
        QFETCH(int, pattern);
        QRandomGenerator random(quint32(7 + pattern));
        auto live = std::make_shared<LiveSeries>();
        QVector<double> times;
        // Pattern 1 starts at 65236.137 s and passes 65536 at sample 600, where the spacing of
        // doubles doubles and the rounding of each time changes. The other patterns start at
        // 43200.137 s.
        const qint64 originMs = pattern == 1 ? (65536 - 300) * qint64(1000) + 137 : 43200137;
        qint64 ms = originMs;
        for (int i = 0; i < 3000; ++i) {
            // Each time is divided anew from whole milliseconds, not summed up in seconds, so
            // rounding errors do not build up and each is the double nearest to its millisecond.
            double t = double(ms) / 1000.0;
            switch (pattern) {
            case 2:
                // Only t is shifted, by up to 39 ms. ms stays on the cadence, so the next sample
                // is back on it.
                if (random.bounded(7) == 0)
                    t += random.bounded(40) / 1000.0;
                break;
            case 3:
                if (i % 256 == 0 || random.bounded(50) == 0) {
                    const double odd[] = {std::nan(""), -0.0, 0.0, HUGE_VAL, -HUGE_VAL};
                    t = odd[random.bounded(5)];
                }
                break;
            case 4:
                // The step applies from the next sample on: sample 151 lies 19.5 s before sample
                // 150.
                if (i % 300 == 150)
                    ms -= 20000;
                break;
            case 5:
                // The gap is a multiple of half a second plus 0 to 2 ms, so some gaps keep the
                // phase of the cadence and others shift it.
                if (random.bounded(30) == 0)
                    ms += 500 * random.bounded(1, 4000) + random.bounded(3);
                break;
            }
            live->Time_Series.append(t);
            // A source is only as long as its shorter column, so each time needs a value for
            // pair.x(i) to reach it.
            live->Cycle_Series.append(1.0);
            times.append(t);
            ms += 500;
        }
        const LivePairSource pair(live, live->Time_Series, live->Cycle_Series, 1);
        for (int i = 0; i < times.size(); ++i) {
            // Both ways of reading are checked, through the column and through the source. The
            // bytes are compared because NaN is unequal to itself and -0 equals 0.
            const double kept = live->Time_Series[i];
            const double read = pair.x(i);
            QVERIFY2(std::memcmp(&kept, &times[i], sizeof kept) == 0 &&
                         std::memcmp(&read, &times[i], sizeof read) == 0,
                     qPrintable(QStringLiteral("time %1: %2 kept as %3")
                                    .arg(i)
                                    .arg(times[i], 0, 'g', 17)
                                    .arg(kept, 0, 'g', 17)));
        }
    }

    void indexedThinningLikeAPass_data()
    {
        QTest::addColumn<int>("column"); // 0 height, 1 direction, 2 period
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("x1");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("gaps");
        QTest::newRow("height, whole range") << 0 << 0.0 << 50000.0 << 1500 << 0;
        // Seven pixel columns over 50000 s take about 7100 s each, many chunks of samples per
        // column. The zoomed row below is the opposite: 40.4 s over 1500 columns, fewer samples
        // than columns.
        QTest::newRow("height, narrow canvas") << 0 << 0.0 << 50000.0 << 7 << 0;
        QTest::newRow("height, zoomed") << 0 << 20000.3 << 20040.7 << 1500 << 0;
        QTest::newRow("height, partly past the end") << 0 << 45000.0 << 52000.0 << 1500 << 0;
        QTest::newRow("height, wholly past the end") << 0 << 60000.0 << 61000.0 << 1500 << 0;
        QTest::newRow("height, before the start") << 0 << -900.0 << -100.0 << 1500 << 0;
        QTest::newRow("direction, whole range") << 1 << 0.0 << 50000.0 << 1500 << 0;
        QTest::newRow("direction, zoomed") << 1 << 12000.0 << 12900.0 << 1500 << 0;
        QTest::newRow("period, whole range") << 2 << 0.0 << 50000.0 << 1500 << 0;
        QTest::newRow("height, gaps inside columns")
            << 0 << 0.0 << 50000.0 << 1500 << int(ColumnGaps);
        QTest::newRow("height, gaps inside columns, zoomed")
            << 0 << 20000.3 << 20040.7 << 1500 << int(ColumnGaps);
        QTest::newRow("height, single-sample stretches")
            << 0 << 0.0 << 50000.0 << 1500 << int(SingleGaps);
        QTest::newRow("height, many gaps") << 0 << 0.0 << 400000.0 << 1500 << int(ManyGaps);
        QTest::newRow("height, many gaps, narrow canvas")
            << 0 << 0.0 << 400000.0 << 7 << int(ManyGaps);
        QTest::newRow("height, gaps at the edges")
            << 0 << 20000.0 << 20600.0 << 1500 << int(EdgeGaps);
        QTest::newRow("direction, many gaps") << 1 << 0.0 << 400000.0 << 1500 << int(ManyGaps);
    }

    // The thinning of a live source, which takes each column's points from the
    // index, selects exactly the points and pixels that a pass over every point
    // of the same data selects.
    void indexedThinningLikeAPass()
    {
        QFETCH(int, column);
        QFETCH(double, x0);
        QFETCH(double, x1);
        QFETCH(int, width);
        QFETCH(int, gaps);

        const auto live = makeSeries(Samples, Gaps(gaps));
        const SampleColumn &ys = column == 0   ? live->Height_Series
                                 : column == 1 ? live->RtDir_Series
                                               : live->Cycle_Series;
        QVector<QPointF> points;
        // The points are read back from the series, so any rounding done when a value was stored
        // is in both sources and cannot show up as a difference.
        for (int i = 0; i < Samples; ++i)
            points.append(QPointF(live->Time_Series[i], ys[i]));
        const LivePairSource indexed(live, live->Time_Series, ys, 1);
        const PointListSource passed(points);
        // Makes sure that the two sources really take different ways; otherwise the comparisons
        // below could pass by comparing one way with itself.
        QVERIFY(indexed.indexed());
        QVERIFY(!passed.indexed());

        QwtScaleMap xMap, yMap;
        xMap.setScaleInterval(x0, x1);
        // The paint interval and the canvas both start at 10, and must agree for the pixel columns
        // to fall on the canvas. The y interval runs from 400 to 0 because pixel rows count
        // downwards.
        xMap.setPaintInterval(10, 10 + width);
        yMap.setScaleInterval(column == 1 ? 0 : -2, column == 1 ? 360 : 8);
        yMap.setPaintInterval(400, 0);
        const QRectF canvas(10, 0, width, 400);

        // Both results are held by reference while they are compared, so each comes from a
        // thinning object of its own.
        LineThinning a, b;
        const Polylines &fromIndex = a.points(indexed, xMap, canvas, 1.0);
        const Polylines &fromPass = b.points(passed, xMap, canvas, 1.0);
        QCOMPARE(fromIndex.points, fromPass.points);
        QVERIFY(fromIndex.opens == fromPass.opens);
        DotThinning c, d;
        QCOMPARE(c.pixels(indexed, xMap, yMap, canvas), d.pixels(passed, xMap, yMap, canvas));
    }

    // What the page holds per sample stays within a double for the time, four
    // single-precision values and a
    // little of index: no copies, no doubling of capacity.
    void memoryPerSample()
    {
        const auto live = makeSeries(Samples);
        // 8 bytes of time and 4 * 4 bytes of values make 24, which leaves 2 bytes per sample for
        // the index and everything else. One more single-precision column would already break the
        // limit.
        QVERIFY2(double(live->bytes()) / Samples <= 26.0,
                 qPrintable(QString::number(double(live->bytes()) / Samples)));
    }
};

// The class declares Q_OBJECT in a .cpp file, so the moc output has to be included here, after the
// class, for its meta-object to be defined.
ODV_TEST_MAIN(PlotIndexTest)
#include "test_plotindex.moc"
