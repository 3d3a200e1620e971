#include "pixelthinning.h"

#include "curvesource.h"
#include "plotpixels.h"
#include "samplecadence.h"

#include <QtAlgorithms>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Dots: the plot library rounds mapped positions with qRound. Positions far
// outside the int range are clamped first; they lie off the canvas either way.
int pixelOf(double position)
{
    if (!(position > -1.0e9))
        position = -1.0e9;
    else if (position > 1.0e9)
        position = 1.0e9;
    return qRound(position);
}

// Whether the map's positions never decrease as values grow: the plot
// library's factor for a linear map, found the same way.
bool nonDecreasing(const QwtScaleMap &map)
{
    if (map.transformation() != nullptr)
        return false;
    const double factor =
        map.s1() != map.s2() ? (map.p2() - map.p1()) / (map.s2() - map.s1()) : 1.0;
    return factor >= 0.0;
}

// How many pixel columns ahead the samples are asked for (see
// CurveSource::prefetch).
constexpr int Ahead = 4;

// Where touchColumns() keeps what it read.
thread_local volatile float touched = 0;

// Reads ahead, in one short pass, what the columns whose points start at
// starts[0], …, starts[count - 1] read at their edges (see
// CurveSource::touch): the samples of a week's pixel columns lie far apart.
void touchColumns(const CurveSource &source, const qsizetype *starts, size_t count)
{
    float sum = 0;
    for (size_t k = 0; k < count; ++k)
        sum += source.touch(starts[k]);
    touched = sum;
}

// Blocks of points a dot cache looks at as a whole before point by point.
constexpr qsizetype DotBlocks[] = {4096, 256};

// The first point in [from, n) for which `before` is false, where `before` is
// true up to some point and false from there on (the points left of a pixel
// column's edge at position `edge`, say). Samples mostly follow the
// half-second cadence, so the search starts where that cadence puts the edge
// and goes on by steps of doubling length (forwards or back) and then
// halving: a few reads of the time column while the samples keep the cadence.
template <typename Before>
qsizetype firstNotBefore(const CurveSource &source, const QwtScaleMap &xMap, qsizetype from,
                         qsizetype n, double edge, Before before)
{
    if (from >= n || !before(from))
        return from;
    // Points at `low` are before, the point at `high` (or the end) is not.
    qsizetype low = from, high = n;
    const double ahead = (xMap.invTransform(edge) - source.x(from)) / SampleCadence::Period;
    const qsizetype guess = ahead > 0 && ahead < double(n - from) ? from + qsizetype(ahead) : from;
    if (guess > from) {
        if (before(guess)) {
            low = guess;
        } else {
            high = guess;
            for (qsizetype step = 1;; step *= 2) {
                if (high - step <= from)
                    break;
                if (before(high - step)) {
                    low = high - step;
                    break;
                }
                high -= step;
            }
        }
    }
    if (high == n) {
        for (qsizetype step = 1;; step *= 2) {
            if (n - low <= step)
                break;
            if (!before(low + step)) {
                high = low + step;
                break;
            }
            low += step;
        }
    }
    ++low;
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (before(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Where the pixel columns of the last source searched begin: the first point
// whose pixel column is `firstColumn + k` or further right, for k in [0,
// count], under the x map noted (columns rounded as a polyline's points are;
// a dot's pixel is the same for columns from 1 on). The curves of one plot,
// and those of plots with the same time axis and width, share the x of their
// points, so the search on x is made once for them all, lines and dots. Held
// for one source at a time, a word per column.
struct ColumnStarts {
    quint64 xIdentity = 0;
    qsizetype size = 0;
    PlotPixels::MapBounds xBounds;
    int firstColumn = 0;
    std::vector<qsizetype> starts;

    // Whether columns [first, first + count] of the source under the map
    // are known.
    bool covers(const CurveSource &source, const QwtScaleMap &xMap, int first, int count) const
    {
        return xIdentity != 0 && source.xIdentity() == xIdentity && source.size() == size &&
               xBounds.same(xMap) && firstColumn <= first &&
               qsizetype(first) + count <= qsizetype(firstColumn) + qsizetype(starts.size()) - 1;
    }
    // The first point of column `pixel` or further right; a column covered.
    qsizetype startOf(int pixel) const { return starts[size_t(pixel - firstColumn)]; }
};

// The starts of columns [first, first + count] of the source under the map:
// those known when they cover them, else found again.
const ColumnStarts &columnStarts(const CurveSource &source, const QwtScaleMap &xMap, int first,
                                 int count)
{
    static thread_local ColumnStarts known;
    if (known.covers(source, xMap, first, count))
        return known;
    const qsizetype n = source.size();
    auto left = [&](qsizetype i, int c) {
        return PlotPixels::linePixel(xMap.transform(source.x(i))) - first < c;
    };
    // The first point from `from` on whose column is `c` or further right.
    auto firstFrom = [&](qsizetype from, int c) {
        return firstNotBefore(source, xMap, from, n, c + first - 0.5,
                              [&](qsizetype i) { return left(i, c); });
    };
    known.xIdentity = 0; // while it is being filled
    known.starts.assign(size_t(count) + 1, n);
    qsizetype at = firstFrom(0, 0);
    known.starts[0] = at;
    for (int c = 0; c < count && at < n; ++c) {
        // Where the samples' cadence puts a column's edge a few columns
        // on, fetched while this one is searched.
        const double ahead = (xMap.invTransform(c + 1 + 4 * Ahead + first - 0.5) - source.x(at)) /
                             SampleCadence::Period;
        if (ahead > 0 && ahead < double(n - at))
            source.prefetch(at + qsizetype(ahead));
        at = firstFrom(at, c + 1);
        known.starts[size_t(c) + 1] = at;
    }
    known.xIdentity = source.xIdentity();
    known.size = n;
    known.xBounds = PlotPixels::MapBounds(xMap);
    known.firstColumn = first;
    return known;
}

// The columns whose starts the lines and dots of a canvas ask for: the same
// for both, so that whichever comes first finds them for the other. They
// reach three columns beyond the canvas, and further for a line whose pen
// reaches further.
const ColumnStarts &canvasColumnStarts(const CurveSource &source, const QwtScaleMap &xMap,
                                       const QRectF &canvasRect, int first, int last)
{
    const int from = qMin(first, int(std::floor(canvasRect.left())) - 3);
    const int to = qMax(last, int(std::ceil(canvasRect.right())) + 4);
    return columnStarts(source, xMap, from, to - from);
}

} // namespace

void LineThinning::reset(const CurveSource &source, const QwtScaleMap &xMap,
                         const QRectF &canvasRect, double margin)
{
    identity = source.identity();
    xBounds = PlotPixels::MapBounds(xMap);
    rect = canvasRect;
    reach = margin;
    // Columns a clipped segment can still reach, with one to spare each side.
    firstColumn = int(std::floor(canvasRect.left() - margin)) - 1;
    const int lastColumn = int(std::ceil(canvasRect.right() + margin)) + 1;
    columns.assign(size_t(qMax(0, lastColumn - firstColumn + 1)), Column());
    columnStart.assign(columns.size() + 1, 0);
    turns.assign(columns.size(), Unknown);
    recurs.assign(columns.size(), Unknown);
    recursNoted = false;
    before = after = -1;
    processed = 0;
    valid = true;
    changedColumn = 0;
    afterChanged = true;
}

void LineThinning::update(const CurveSource &source, const QwtScaleMap &xMap,
                          const QRectF &canvasRect, double margin, const QwtScaleMap *yMap)
{
    if (!valid || source.identity() != identity || source.size() < processed ||
        !xBounds.same(xMap) || canvasRect != rect || margin != reach) {
        reset(source, xMap, canvasRect, margin);
        if (source.indexed() && source.xNonDecreasing() && nonDecreasing(xMap))
            fill(source, xMap, yMap);
    }

    const qsizetype n = source.size();
    const int count = int(columns.size());
    // The column of the last point taken in so far ends the line no more.
    if (processed > 0 && n > processed) {
        const int c = PlotPixels::linePixel(xMap.transform(source.x(processed - 1))) - firstColumn;
        if (c >= 0 && c < count)
            changedColumn = qMin(changedColumn, c);
    }
    for (qsizetype i = processed; i < n; ++i) {
        const int c = PlotPixels::linePixel(xMap.transform(source.x(i))) - firstColumn;
        if (c < 0) {
            before = i;
            changedColumn = 0;
        } else if (c >= count) {
            if (after < 0) {
                after = i;
                afterChanged = true;
            }
        } else {
            changedColumn = qMin(changedColumn, c);
            recurs[size_t(c)] = Unknown;
            Column &column = columns[size_t(c)];
            const double x = source.x(i);
            const double y = source.y(i);
            if (column.first < 0) {
                column.first = i;
                column.firstX = x;
                column.firstY = y;
                column.low = column.high = y;
            } else {
                if (!column.split && source.startsStretch(i))
                    column.split = true;
                if (y < column.low)
                    column.low = y;
                if (y > column.high)
                    column.high = y;
            }
            column.last = i;
            column.lastX = x;
            column.lastY = y;
        }
    }
    processed = n;
}

// What the pass over every point in update() finds, found per column: the points of
// a column are consecutive, as x never decreases and neither do the columns
// it maps to.
void LineThinning::fill(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap *yMap)
{
    auto row = [&](double y) { return PlotPixels::linePixel(yMap->transform(y)); };
    if (yMap != nullptr) {
        recursY = PlotPixels::MapBounds(*yMap);
        recursNoted = true;
    }
    const qsizetype n = source.size();
    const int count = int(columns.size());
    const ColumnStarts &known =
        canvasColumnStarts(source, xMap, rect, firstColumn, firstColumn + count);
    const size_t offset = size_t(firstColumn - known.firstColumn);
    touchColumns(source, known.starts.data() + offset,
                 qMin(size_t(count) + 1, known.starts.size() - offset));
    qsizetype start = known.starts[offset];
    before = start - 1;
    for (int c = 0; c < count && start < n; ++c) {
        const qsizetype end = known.starts[offset + size_t(c) + 1];
        if (offset + size_t(c) + 1 + Ahead < known.starts.size())
            source.prefetch(known.starts[offset + size_t(c) + 1 + Ahead]);
        if (end > start) {
            Column &column = columns[size_t(c)];
            column.first = start;
            column.last = end - 1;
            column.split = source.nextStretch(start) < end;
            // Read ahead by the pass above and asked for a few columns before.
            const double y = source.y(start);
            column.firstX = source.x(start);
            column.firstY = y;
            column.lastX = source.x(end - 1);
            column.lastY = source.y(end - 1);
            // A column whose first y is NaN keeps NaN as its extremes.
            column.low = column.high = y;
            if (!std::isnan(y))
                source.yExtremes(start, end, column.low, column.high);
            // Asked only where the first point lies on the bottom row (see
            // firstOnBottom()).
            if (yMap != nullptr) {
                signed char &known = recurs[size_t(c)];
                known = NotOnBottom;
                if (!column.split && column.last - column.first >= 2) {
                    const int low = row(column.low), high = row(column.high);
                    if (low != high && row(y) == qMax(low, high))
                        known = bottomRecurs(source, *yMap, c) ? Turns : DoesNotTurn;
                }
            }
        }
        start = end;
    }
    after = start < n ? start : -1;
    processed = n;
}

// A polyline's pen caps follow its first and last segment: a piece that
// begins a stretch goes on to its second point first, and one that ends a
// stretch comes to its last point from the one before, as the whole polyline
// does.
void LineThinning::addPiece(const CurveSource &source, qsizetype first, qsizetype last, double low,
                            double high, const Column *ends)
{
    const double x = ends != nullptr ? ends->firstX : source.x(first);
    const bool opens = source.startsStretch(first);
    const bool closes = last + 1 >= source.size() || source.startsStretch(last + 1);
    // A short stretch that begins and ends in the column is drawn through all
    // its points: where it turns back on itself in the column the plot
    // library may leave a pixel of the turn unset, which the first, lowest,
    // highest and last point alone do not reproduce.
    if (opens && closes && last - first < 64) {
        for (qsizetype i = first; i <= last; ++i)
            selection.append(QPointF(source.x(i), source.y(i)), i == first);
        return;
    }
    const double y = ends != nullptr ? ends->firstY : source.y(first);
    selection.append(QPointF(x, y), opens);
    if (last == first)
        return;
    // A polyline leaves its last pixel unset: where a piece that ends its
    // stretch reaches a row only with its last point, the line through all
    // points leaves that row out, where going up (down) to the last point's
    // value first would turn there and set it. So the lowest and highest are
    // those of the points before the last, and the last segment is the
    // line's own (from the point before the last, added below).
    if (closes) {
        low = high = y;
        if (!std::isnan(y))
            source.yExtremes(first, last, low, high);
    }
    if (opens && first + 1 < last)
        selection.append(QPointF(source.x(first + 1), source.y(first + 1)), false);
    selection.append(QPointF(x, low), false);
    selection.append(QPointF(x, high), false);
    if (last - 1 > first && closes)
        selection.append(QPointF(source.x(last - 1), source.y(last - 1)), false);
    if (ends != nullptr)
        selection.append(QPointF(ends->lastX, ends->lastY), false);
    else
        selection.append(QPointF(source.x(last), source.y(last)), false);
}

void LineThinning::select(const CurveSource &source)
{
    const int count = int(columns.size());
    if (changedColumn >= count && !afterChanged)
        return;
    const int from = qMin(changedColumn, count);
    // Whether the columns from `from` on turn at the bottom is found again.
    std::fill(turns.begin() + qMin(size_t(from), turns.size()), turns.end(), Unknown);
    if (from == 0) {
        selection.clear();
        if (before >= 0)
            selection.append(QPointF(source.x(before), source.y(before)), true);
    } else {
        selection.resize(columnStart[size_t(from)]);
    }
    for (int c = from; c < count; ++c) {
        columnStart[size_t(c)] = selection.size();
        const Column &column = columns[size_t(c)];
        if (column.first < 0)
            continue;
        if (!column.split) {
            addPiece(source, column.first, column.last, column.low, column.high, &column);
            continue;
        }
        // Each stretch's part of the column on its own, its extremes found
        // as for a whole column.
        for (qsizetype a = column.first; a <= column.last;) {
            const qsizetype b = qMin(source.nextStretch(a), column.last + 1);
            const double y = source.y(a);
            double low = y, high = y;
            if (!std::isnan(y))
                source.yExtremes(a, b, low, high);
            addPiece(source, a, b - 1, low, high);
            a = b;
        }
    }
    columnStart[size_t(count)] = selection.size();
    if (after >= 0)
        selection.append(QPointF(source.x(after), source.y(after)), source.startsStretch(after));
    changedColumn = count;
    afterChanged = false;
}

const Polylines &LineThinning::points(const CurveSource &source, const QwtScaleMap &xMap,
                                      const QRectF &canvasRect, double margin,
                                      const QwtScaleMap *yMap)
{
    update(source, xMap, canvasRect, margin, yMap);
    select(source);
    return selection;
}

bool LineThinning::firstOnBottom(const QwtScaleMap &yMap, int c) const
{
    auto row = [&](double y) { return PlotPixels::linePixel(yMap.transform(y)); };
    const Column &column = columns[size_t(c)];
    if (column.first < 0 || column.split || column.last - column.first < 2)
        return false;
    // Only a column drawn through its first, lowest, highest and last
    // point, in that order.
    const int at = columnStart[size_t(c)];
    if (columnStart[size_t(c) + 1] - at != 4 || selection.opens[size_t(at)] != 0 ||
        selection.points[at + 1].y() != column.low || selection.points[at + 2].y() != column.high)
        return false;
    const int low = row(column.low), high = row(column.high);
    return low != high && row(selection.points[at].y()) == qMax(low, high);
}

bool LineThinning::turnsAtBottomNow(const CurveSource &source, const QwtScaleMap &yMap, int c) const
{
    const signed char known = recurs[size_t(c)];
    const bool noted = known != Unknown && recursNoted && recursY.same(yMap);
    if ((noted && known == NotOnBottom) || !firstOnBottom(yMap, c))
        return false;
    if (noted)
        return known == Turns;
    return bottomRecurs(source, yMap, c);
}

bool LineThinning::bottomRecurs(const CurveSource &source, const QwtScaleMap &yMap, int c) const
{
    auto row = [&](double y) { return PlotPixels::linePixel(yMap.transform(y)); };
    const Column &column = columns[size_t(c)];
    const int bottom = qMax(row(column.low), row(column.high));
    // The first point after the first one off the bottom row; read in place
    // where the source allows (a slowly moving series stays on a row for
    // hundreds of points).
    qsizetype k = column.first + 1;
    while (k < column.last) {
        const double *xs = nullptr;
        const float *ys = nullptr;
        const qsizetype length = qMin(source.runs(k, xs, ys), column.last - k);
        if (length <= 0) {
            if (row(source.y(k)) != bottom)
                break;
            ++k;
            continue;
        }
        qsizetype j = 0;
        if (bottom > 0) {
            // On the bottom row: a position that rounds to it.
            const double from = bottom - 0.5, to = bottom + 0.5;
            while (j < length) {
                const double position = yMap.transform(double(ys[j]));
                if (!(position >= from && position < to))
                    break;
                ++j;
            }
        } else {
            while (j < length && row(double(ys[j])) == bottom)
                ++j;
        }
        k += j;
        if (j < length)
            break;
    }
    double lowest = 0, highest = 0;
    if (k >= column.last || !source.yExtremes(k, column.last, lowest, highest))
        return false;
    return qMax(row(lowest), row(highest)) == bottom;
}

const Polylines &LineThinning::uncut(const CurveSource &source, const QwtScaleMap &yMap,
                                     const QRectF &canvasRect)
{
    const int count = int(columns.size());
    // Rounded like the plot library's points, which it then cuts at the
    // canvas widened by the pen's reach, keeping points on its edges.
    const double top = canvasRect.top() - reach;
    const double bottom = canvasRect.bottom() + reach;
    auto cut = [&](double y) {
        const double position = yMap.transform(y);
        if (!(position > -1.0e9 && position < 1.0e9))
            return true;
        const double pixel =
            position >= 0.0 ? std::floor(position + 0.5) : std::ceil(position - 0.5);
        return !(pixel >= top && pixel <= bottom);
    };
    auto row = [&](double y) { return PlotPixels::linePixel(yMap.transform(y)); };
    // A one-pixel line going down leaves its last pixel unset, and one going
    // up its first, unless it turns back there; so where a column's first
    // point lies on the column's bottom row, the pixel there is set by the
    // line through all points only if the line comes back down to that row
    // later in the column and turns. The first, lowest, highest and last
    // point alone do not tell, as the lowest (or highest) falls on the first;
    // then the column takes a turn at the bottom (top, bottom, top) when the
    // line through all points turns there.
    if (!turnY.same(yMap)) {
        std::fill(turns.begin(), turns.end(), Unknown);
        turnY = PlotPixels::MapBounds(yMap);
    }
    // Found for all columns at once, the samples of a column that needs its
    // points read asked for a few columns ahead.
    if (std::find(turns.cbegin(), turns.cend(), Unknown) != turns.cend()) {
        for (int c = 0; c < count; ++c) {
            const int next = c + Ahead;
            if (next < count && turns[size_t(next)] == Unknown &&
                (recurs[size_t(next)] == Unknown || !recursNoted || !recursY.same(yMap)) &&
                firstOnBottom(yMap, next)) {
                source.prefetch(columns[size_t(next)].first + 1);
                source.prefetch(columns[size_t(next)].last);
            }
            if (turns[size_t(c)] == Unknown)
                turns[size_t(c)] = turnsAtBottomNow(source, yMap, c) ? Turns : DoesNotTurn;
        }
    }
    auto turnsAtBottom = [&](const Column &column) {
        const int c = int(&column - columns.data());
        signed char &known = turns[size_t(c)];
        if (known == Unknown)
            known = turnsAtBottomNow(source, yMap, c) ? Turns : DoesNotTurn;
        return known == Turns;
    };
    int firstCut = count;
    for (int c = 0; c < count && firstCut == count; ++c) {
        const Column &column = columns[size_t(c)];
        if (column.first >= 0 && (cut(column.low) || cut(column.high) || turnsAtBottom(column)))
            firstCut = c;
    }
    if (firstCut == count)
        return selection;

    auto copy = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            whole.append(selection.points[i], selection.opens[size_t(i)] != 0);
    };
    whole.clear();
    copy(0, columnStart[size_t(firstCut)]);
    for (int c = firstCut; c < count; ++c) {
        const Column &column = columns[size_t(c)];
        if (column.first < 0)
            continue;
        if (!cut(column.low) && !cut(column.high)) {
            const int at = columnStart[size_t(c)];
            if (turnsAtBottom(column)) {
                // first, top, bottom, top, last
                const bool lowAtBottom = row(column.low) > row(column.high);
                const QPointF &top = selection.points[at + (lowAtBottom ? 2 : 1)];
                const QPointF &bottom = selection.points[at + (lowAtBottom ? 1 : 2)];
                whole.append(selection.points[at], selection.opens[size_t(at)] != 0);
                whole.append(top, false);
                whole.append(bottom, false);
                whole.append(top, false);
                whole.append(selection.points[at + 3], false);
                continue;
            }
            copy(at, columnStart[size_t(c) + 1]);
            continue;
        }
        for (qsizetype i = column.first; i <= column.last; ++i)
            whole.append(QPointF(source.x(i), source.y(i)), source.startsStretch(i));
    }
    copy(columnStart[size_t(count)], selection.size());
    return whole;
}

void DotThinning::reset(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                        const QRectF &canvasRect)
{
    identity = source.identity();
    xBounds = PlotPixels::MapBounds(xMap);
    yBounds = PlotPixels::MapBounds(yMap);
    rect = canvasRect;
    left = pixelOf(canvasRect.left());
    top = pixelOf(canvasRect.top());
    width = qMax(0, pixelOf(canvasRect.right()) - left + 1);
    height = qMax(0, pixelOf(canvasRect.bottom()) - top + 1);
    wordsPerColumn = (height + 63) / 64;
    bits.assign(size_t(width) * size_t(wordsPerColumn), 0);
    rowsTop = rowsBottom = rect.y();
    (rect.height() < 0 ? rowsTop : rowsBottom) += rect.height();
    // The rows of the blocks stay while nothing they depend on changes.
    if (maskIdentity != identity || !maskY.same(yMap) || maskT != rowsTop || maskB != rowsBottom ||
        maskTop != top || maskWords != wordsPerColumn || source.size() < maskedBlocks * MaskBlock) {
        masks.clear();
        maskedBlocks = 0;
        maskIdentity = identity;
        maskY = yBounds;
        maskT = rowsTop;
        maskB = rowsBottom;
        maskTop = top;
        maskWords = wordsPerColumn;
    }
    processed = 0;
    valid = true;
    ++resets;
    fresh.clear();
    freshLost = false;
}

void DotThinning::update(const CurveSource &source, const QwtScaleMap &xMap,
                         const QwtScaleMap &yMap, const QRectF &canvasRect)
{
    if (!valid || source.identity() != identity || source.size() < processed ||
        !xBounds.same(xMap) || !yBounds.same(yMap) || canvasRect != rect)
        reset(source, xMap, yMap, canvasRect);

    const qsizetype n = source.size();
    // QRectF::contains, with the rectangle's edges found once.
    double l = rect.x(), r = rect.x(), t = rect.y(), b = rect.y();
    (rect.width() < 0 ? l : r) += rect.width();
    (rect.height() < 0 ? t : b) += rect.height();
    if (l == r || t == b) { // an empty canvas shows nothing
        processed = n;
        return;
    }
    // Sets the pixel of column c and row `row` (relative to the canvas).
    auto mark = [&](int c, int row) {
        if (c < 0 || c >= width || row < 0 || row >= height)
            return;
        quint64 &word = bits[size_t(c) * size_t(wordsPerColumn) + size_t(row / 64)];
        const quint64 bit = quint64(1) << (row % 64);
        if ((word & bit) != 0)
            return;
        word |= bit;
        // Kept only for a caller that has seen the last reset.
        if (resetsTold == resets && !freshLost) {
            if (fresh.size() < 65536)
                fresh.append(QPoint(left + c, top + row));
            else
                freshLost = true;
        }
    };
    auto take = [&](double x, double y) {
        const double px = xMap.transform(x);
        const double py = yMap.transform(y);
        if (px < l || px > r || py < t || py > b)
            return;
        mark(pixelOf(px) - left, pixelOf(py) - top);
    };
    // A point of column c, which lies inside the canvas in x.
    auto takeIn = [&](int c, float y) {
        const double py = yMap.transform(double(y));
        if (py < t || py > b)
            return;
        mark(c, pixelOf(py) - top);
    };

    const bool skipping = source.indexed() && source.xNonDecreasing();
    // Points in order of x under a map that keeps that order: column by
    // column, each column's end found by a search, the whole blocks inside a
    // column drawn from their rows. A column inside the canvas's edge columns
    // lies wholly inside the canvas in x.
    if (skipping && nonDecreasing(xMap) && width > 2) {
        auto columnOf = [&](qsizetype i) { return pixelOf(xMap.transform(source.x(i))) - left; };
        auto takeRange = [&](qsizetype from, qsizetype to) {
            while (from < to) {
                const double *xs = nullptr;
                const float *ys = nullptr;
                qsizetype length = qMin(source.runs(from, xs, ys), to - from);
                if (length > 0) {
                    for (qsizetype k = 0; k < length; ++k)
                        take(xs[k], ys[k]);
                    from += length;
                } else {
                    take(source.x(from), source.y(from));
                    ++from;
                }
            }
        };
        // Points of an inner column: their x need not be looked at. Their
        // rows are gathered in a column of bits of its own, then set at once.
        constexpr int GatheredWords = 16;
        quint64 gathered[GatheredWords];
        const bool gathering = wordsPerColumn <= GatheredWords;
        auto takeColumn = [&](int c, qsizetype from, qsizetype to) {
            const auto rows = unsigned(height);
            while (from < to) {
                const double *xs = nullptr;
                const float *ys = nullptr;
                qsizetype length = qMin(source.runs(from, xs, ys), to - from);
                if (length > 0) {
                    if (gathering) {
                        for (qsizetype k = 0; k < length; ++k) {
                            const double py = yMap.transform(double(ys[k]));
                            const auto row = unsigned(pixelOf(py) - top);
                            if (py >= t && py <= b && row < rows)
                                gathered[row / 64] |= quint64(1) << (row % 64);
                        }
                    } else {
                        for (qsizetype k = 0; k < length; ++k)
                            takeIn(c, ys[k]);
                    }
                    from += length;
                } else {
                    take(source.x(from), source.y(from));
                    ++from;
                }
            }
        };
        // After a reset, the columns' edges are those the lines of the same
        // samples find (found here when the dots come first).
        const ColumnStarts *known = nullptr;
        if (processed == 0 && source.xIdentity() != 0)
            known = &canvasColumnStarts(source, xMap, rect, left, left + width);
        if (known != nullptr && known->firstColumn <= left + 1) {
            const size_t from = size_t(qMax(left + 1, 1) - known->firstColumn);
            if (from < known->starts.size())
                touchColumns(source, known->starts.data() + from, known->starts.size() - from);
        }
        qsizetype i = processed;
        while (i < n) {
            const int c = columnOf(i);
            if (c >= width) // and so are all after it
                break;
            // The first point right of column c (or of every column left of
            // the canvas).
            const int last = qMax(c, -1);
            // Known for the columns from 1 on, where the dots' pixels and the
            // lines' agree.
            const int next = left + last + 1;
            qsizetype end = 0;
            if (known != nullptr && next >= 1) {
                if (next + Ahead <= left + width) {
                    // The block of points cut by that column's edge, whose
                    // points are taken one by one.
                    const qsizetype edge = known->startOf(next + Ahead);
                    const double *xs = nullptr;
                    const float *ys = nullptr;
                    const qsizetype from = edge & ~(MaskBlock - 1);
                    if (from < n && source.runs(from, xs, ys) >= MaskBlock)
                        for (qsizetype k = 0; k < MaskBlock; k += 16)
                            __builtin_prefetch(ys + k);
                    source.prefetch(edge);
                }
                end = known->startOf(next);
            } else {
                if (c >= 0) {
                    const double ahead = (xMap.invTransform(left + c + Ahead + 0.5) - source.x(i)) /
                                         SampleCadence::Period;
                    if (ahead > 0 && ahead < double(n - i))
                        source.prefetch(i + qsizetype(ahead));
                }
                end = firstNotBefore(source, xMap, i, n, left + last + 0.5,
                                     [&](qsizetype k) { return columnOf(k) <= last; });
            }
            if (c < 0) {
                i = end;
                continue;
            }
            if (c == 0 || c == width - 1) {
                takeRange(i, end);
                i = end;
                continue;
            }
            const qsizetype firstBlock = (i + MaskBlock - 1) / MaskBlock;
            const qsizetype endBlock = end / MaskBlock;
            if (gathering)
                std::fill(gathered, gathered + wordsPerColumn, 0);
            if (firstBlock >= endBlock) {
                takeColumn(c, i, end);
            } else {
                takeColumn(c, i, firstBlock * MaskBlock);
                for (qsizetype b = firstBlock; b < endBlock; ++b) {
                    const quint64 *mask = blockMask(source, yMap, b);
                    if (gathering) {
                        for (int w = 0; w < wordsPerColumn; ++w)
                            gathered[w] |= mask[w];
                    } else {
                        occupy(c, mask);
                    }
                }
                takeColumn(c, endBlock * MaskBlock, end);
            }
            if (gathering)
                occupy(c, gathered);
            i = end;
        }
        processed = n;
        return;
    }

    constexpr qsizetype Step = DotBlocks[1];
    qsizetype i = processed;
    while (i < n) {
        if (skipping && i % Step == 0) {
            qsizetype skip = 0;
            for (qsizetype block : DotBlocks) {
                if (i % block == 0 && i + block <= n &&
                    nothingNew(source, xMap, yMap, i, i + block)) {
                    skip = block;
                    break;
                }
            }
            if (skip > 0) {
                i += skip;
                continue;
            }
        }
        // Up to the next block's start, in place where the source allows.
        const qsizetype end = qMin(n, (i / Step + 1) * Step);
        const double *xs = nullptr;
        const float *ys = nullptr;
        qsizetype length = source.runs(i, xs, ys);
        if (length > 0) {
            length = qMin(length, end - i);
            for (qsizetype k = 0; k < length; ++k)
                take(xs[k], ys[k]);
            i += length;
        } else {
            for (; i < end; ++i)
                take(source.x(i), source.y(i));
        }
    }
    processed = n;
}

const quint64 *DotThinning::blockMask(const CurveSource &source, const QwtScaleMap &yMap,
                                      qsizetype b)
{
    const size_t words = size_t(wordsPerColumn);
    if (b >= maskedBlocks) {
        masks.resize(size_t(b + 1) * words, 0);
        for (qsizetype k = maskedBlocks; k <= b; ++k) {
            quint64 *mask = masks.data() + size_t(k) * words;
            std::fill(mask, mask + words, 0);
            for (qsizetype j = k * MaskBlock; j < (k + 1) * MaskBlock; ++j) {
                const double py = yMap.transform(source.y(j));
                if (py < rowsTop || py > rowsBottom)
                    continue;
                const int row = pixelOf(py) - top;
                if (row >= 0 && row < height)
                    mask[row / 64] |= quint64(1) << (row % 64);
            }
        }
        maskedBlocks = b + 1;
    }
    return masks.data() + size_t(b) * words;
}

void DotThinning::occupy(int c, const quint64 *mask)
{
    quint64 *column = bits.data() + size_t(c) * size_t(wordsPerColumn);
    const bool telling = resetsTold == resets && !freshLost;
    for (int w = 0; w < wordsPerColumn; ++w) {
        quint64 added = mask[w] & ~column[w];
        column[w] |= mask[w];
        while (telling && added != 0) {
            const int bit = int(qCountTrailingZeroBits(added));
            added &= added - 1;
            if (fresh.size() < 65536) {
                fresh.append(QPoint(left + c, top + w * 64 + bit));
            } else {
                freshLost = true;
                break;
            }
        }
    }
}

bool DotThinning::nothingNew(const CurveSource &source, const QwtScaleMap &xMap,
                             const QwtScaleMap &yMap, qsizetype from, qsizetype to) const
{
    // Positions follow values monotonically, and so do their pixels: every
    // point lies in the columns of the first and last x and in the rows of the
    // lowest and highest y.
    double low = 0, high = 0;
    if (!source.yExtremes(from, to, low, high))
        return true; // no y that can be drawn
    int c0 = pixelOf(xMap.transform(source.x(from))) - left;
    int c1 = pixelOf(xMap.transform(source.x(to - 1))) - left;
    int r0 = pixelOf(yMap.transform(low)) - top;
    int r1 = pixelOf(yMap.transform(high)) - top;
    if (c0 > c1)
        std::swap(c0, c1);
    if (r0 > r1)
        std::swap(r0, r1);
    c0 = qMax(c0, 0);
    c1 = qMin(c1, width - 1);
    r0 = qMax(r0, 0);
    r1 = qMin(r1, height - 1);
    for (int c = c0; c <= c1 && r0 <= r1; ++c) {
        const quint64 *column = bits.data() + size_t(c) * size_t(wordsPerColumn);
        for (int w = r0 / 64; w <= r1 / 64; ++w) {
            const int first = w == r0 / 64 ? r0 % 64 : 0;
            const int last = w == r1 / 64 ? r1 % 64 : 63;
            const quint64 wanted = (last == 63 ? ~quint64(0) : (quint64(1) << (last + 1)) - 1) &
                                   ~((quint64(1) << first) - 1);
            if ((column[w] & wanted) != wanted)
                return false;
        }
    }
    return true;
}

bool DotThinning::newPixels(const CurveSource &source, const QwtScaleMap &xMap,
                            const QwtScaleMap &yMap, const QRectF &canvasRect,
                            QVector<QPoint> &added)
{
    update(source, xMap, yMap, canvasRect);
    added.clear();
    const bool told = resetsTold == resets && !freshLost;
    resetsTold = resets;
    freshLost = false;
    if (told)
        added.swap(fresh);
    fresh.clear();
    return told;
}

QPolygon DotThinning::pixels(const CurveSource &source, const QwtScaleMap &xMap,
                             const QwtScaleMap &yMap, const QRectF &canvasRect)
{
    update(source, xMap, yMap, canvasRect);
    QPolygon result;
    for (int c = 0; c < width; ++c) {
        const quint64 *column = bits.data() + size_t(c) * size_t(wordsPerColumn);
        for (int w = 0; w < wordsPerColumn; ++w) {
            quint64 word = column[w];
            while (word != 0) {
                const int bit = int(qCountTrailingZeroBits(word));
                word &= word - 1;
                result.append(QPoint(left + c, top + w * 64 + bit));
            }
        }
    }
    return result;
}

QVector<QRect> DotThinning::runs(const CurveSource &source, const QwtScaleMap &xMap,
                                 const QwtScaleMap &yMap, const QRectF &canvasRect)
{
    update(source, xMap, yMap, canvasRect);
    QVector<QRect> result;
    for (int c = 0; c < width; ++c) {
        const quint64 *column = bits.data() + size_t(c) * size_t(wordsPerColumn);
        // Runs found a word at a time: the first set row from r on, then the
        // first row not set after it (no row at or beyond the height is set).
        auto nextRow = [&](int r, bool set) {
            while (r < height) {
                const int w = r / 64;
                const quint64 word = (set ? column[w] : ~column[w]) >> (r % 64);
                if (word != 0)
                    return qMin(height, r + int(qCountTrailingZeroBits(word)));
                r = (w + 1) * 64;
            }
            return height;
        };
        for (int r = nextRow(0, true); r < height;) {
            const int end = nextRow(r, false);
            result.append(QRect(left + c, top + r, 1, end - r));
            r = nextRow(end, true);
        }
    }
    return result;
}
