/*
 * Serves a curve's points by index, either from a pair of live columns or from a list of points,
 * with their bounds, order and stretch starts. Each source's constructor sets the count first and
 * then calls scanBounds, which reads the points through x() and y(). The count stays as taken
 * there, so the live source caps its columns' answers to it. The base class finds stretches and
 * extremes by scanning, and the sources replace that where they hold the answer already. The
 * series adapter at the end hands out a selection of points in place of the source's when one is
 * set.
 */
#include "curvesource.h"

#include "samplecadence.h"
#include "sampleseries.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{

// The shift leaves the low eight bits zero: the first identities are 256 and 512. The counter is
// atomic, so lists built on different threads get different numbers.
quint64 freshIdentity()
{
    static std::atomic<quint64> next{1};
    return next++ << 8;
}

} // namespace

// Fills in what the caller could not give at once: an extent given as false
// is found by a pass over the points, skipping points that are not finite.
void CurveSource::scanBounds(bool xExtent, bool yExtent, double x0, double x1, double y0, double y1)
{
    // A negative width and height make the rectangle invalid, which tells "no points" from a
    // single point's valid, zero-sized one.
    if (count == 0) {
        rect = QRectF(1.0, 1.0, -2.0, -2.0);
        return;
    }
    if (!xExtent || !yExtent) {
        // An extent already known counts as found. For the other, the first finite value replaces
        // whatever was passed in: y values NaN, 3, 1 give 3 to 3, then 1 to 3.
        bool anyX = xExtent, anyY = yExtent;
        for (qsizetype i = 0; i < count; ++i) {
            if (!xExtent) {
                const double v = x(i);
                if (std::isfinite(v)) {
                    x0 = anyX ? qMin(x0, v) : v;
                    x1 = anyX ? qMax(x1, v) : v;
                    anyX = true;
                }
            }
            if (!yExtent) {
                const double v = y(i);
                if (std::isfinite(v)) {
                    y0 = anyY ? qMin(y0, v) : v;
                    y1 = anyY ? qMax(y1, v) : v;
                    anyY = true;
                }
            }
        }
        if (!anyX || !anyY) {
            rect = QRectF(1.0, 1.0, -2.0, -2.0);
            return;
        }
    }
    rect = QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

qsizetype CurveSource::nextStretch(qsizetype i) const
{
    // Point 0 starts the first stretch, so asking from -1 finds it; from any other index the
    // answer lies strictly after it.
    if (i < 0)
        return 0;
    for (qsizetype j = i + 1; j < count; ++j)
        if (SampleCadence::startsStretch(x(j - 1), x(j)))
            return j;
    return count;
}

bool CurveSource::startsStretch(qsizetype i) const
{
    return i <= 0 || SampleCadence::startsStretch(x(i - 1), x(i));
}

bool CurveSource::yExtremes(qsizetype from, qsizetype to, double &lowest, double &highest) const
{
    bool any = false;
    // NaN is skipped but infinities count, unlike in scanBounds. When nothing is found, lowest and
    // highest stay untouched.
    for (qsizetype i = qMax(from, qsizetype(0)); i < qMin(to, count); ++i) {
        const double v = y(i);
        if (std::isnan(v))
            continue;
        if (!any) {
            lowest = highest = v;
            any = true;
        } else if (v < lowest) {
            lowest = v;
        } else if (v > highest) {
            highest = v;
        }
    }
    return any;
}

LivePairSource::LivePairSource(std::shared_ptr<const LiveSeries> series, const SampleColumn &xs,
                               const SampleColumn &ys, int pairId)
    : series(std::move(series)), xs(xs), ys(ys)
{
    count = qMin(xs.size(), ys.size());
    // Only the low byte of pairId is kept, so ids differing by 256 would share an identity. Serial
    // 3 with pair 2 gives 770.
    id = (this->series->serial << 8) | quint64(pairId & 0xff);
    ordered = xs.nonDecreasing();
    if (count == 0)
        return;
    // The extremes of a whole column are kept as it grows; only a column that
    // is longer than the pair (or out of order) needs a pass.
    const bool xKnown = ordered && std::isfinite(xs[0]);
    // A longer y column's extremes may come from values past the pair's end.
    const bool yKnown = ys.size() == count;
    scanBounds(xKnown, yKnown && ys.minimum() <= ys.maximum(), xKnown ? xs[0] : 0,
               xKnown ? xs[count - 1] : 0, ys.minimum(), ys.maximum());
    if (!ordered && xs.size() > count) {
        // The column went out of order only after the pair's last point?
        ordered = true;
        for (qsizetype i = 1; i < count && ordered; ++i)
            ordered = xs[i] >= xs[i - 1];
    }
}

double LivePairSource::x(qsizetype i) const
{
    return xs[i];
}

double LivePairSource::y(qsizetype i) const
{
    return ys[i];
}

// The series' serial with the x column's place among its five columns.
quint64 LivePairSource::xIdentity() const
{
    const SampleColumn *columns[] = {&series->Time_Series, &series->Cycle_Series,
                                     &series->Height_Series, &series->RtDir_Series,
                                     &series->MainDir_Series};
    // Columns are told apart by address, not by content. Places run from 1 to 5 and fit the three
    // bits freed: serial 3 with the third column gives 27.
    for (quint64 k = 0; k < 5; ++k)
        if (columns[k] == &xs)
            return (series->serial << 3) | (k + 1);
    return 0;
}

// Both columns keep their values in chunks of the same size.
qsizetype LivePairSource::runs(qsizetype i, const double *&xs, const float *&ys) const
{
    if (i < 0 || i >= count)
        return 0;
    xs = this->xs.timesAt(i);
    ys = this->ys.valuesAt(i);
    if (xs == nullptr || ys == nullptr)
        return 0;
    // The run ends at the chunk's edge or the pair's end, whichever is nearer. The mask needs
    // ChunkSize to be a power of two: with 1024, index 1000 would leave 24.
    return qMin(count - i, SampleColumn::ChunkSize - (i & (SampleColumn::ChunkSize - 1)));
}

qsizetype LivePairSource::nextStretch(qsizetype i) const
{
    if (xs.kind() != SampleColumn::Kind::Times)
        return CurveSource::nextStretch(i);
    return qMin(xs.nextStretch(i), count);
}

void LivePairSource::prefetch(qsizetype i) const
{
    if (i < count) {
        xs.prefetch(i);
        ys.prefetch(i);
    }
}

float LivePairSource::touch(qsizetype i) const
{
    return i < count ? xs.touch(i) + ys.touch(i) : 0.0f;
}

// From the stretch starts the time column keeps, without reading times.
bool LivePairSource::startsStretch(qsizetype i) const
{
    if (xs.kind() != SampleColumn::Kind::Times)
        return CurveSource::startsStretch(i);
    // Point i starts a stretch exactly when it is the first start after i - 1.
    return i <= 0 || xs.nextStretch(i - 1) == i;
}

bool LivePairSource::yExtremes(qsizetype from, qsizetype to, double &lowest, double &highest) const
{
    return ys.extremes(from, qMin(to, count), lowest, highest);
}

PointListSource::PointListSource(const QVector<QPointF> &points) : points(points)
{
    count = points.size();
    id = freshIdentity();
    for (qsizetype i = 1; i < count && ordered; ++i)
        ordered = points[int(i)].x() >= points[int(i - 1)].x();
    // The loop above misses a lone NaN and a leading minus infinity.
    if (count > 0 && !std::isfinite(points[0].x()))
        ordered = false;
    scanBounds(false, false, 0, 0, 0, 0);
    for (qsizetype i = 1; i < count; ++i)
        if (SampleCadence::startsStretch(points[int(i - 1)].x(), points[int(i)].x()))
            stretchStarts.push_back(i);
}

qsizetype PointListSource::nextStretch(qsizetype i) const
{
    if (i < 0)
        return 0;
    // Starts were added in rising order, as the binary search needs. With starts 4 and 9, index 3
    // gives 4, index 4 gives 9 and index 9 gives the count.
    const auto next = std::upper_bound(stretchStarts.cbegin(), stretchStarts.cend(), i);
    return next == stretchStarts.cend() ? count : *next;
}

SourceSeriesData::SourceSeriesData(std::shared_ptr<const CurveSource> source)
    : src(std::move(source))
{
}

size_t SourceSeriesData::size() const
{
    return selection != nullptr ? size_t(selection->size()) : size_t(src->size());
}

QPointF SourceSeriesData::sample(size_t i) const
{
    if (selection != nullptr)
        return selection->at(int(i));
    return QPointF(src->x(qsizetype(i)), src->y(qsizetype(i)));
}

QRectF SourceSeriesData::boundingRect() const
{
    // Covers the whole source even while a selection is set.
    return src->boundingRect();
}
