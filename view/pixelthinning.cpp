/*
 * Reduces a curve to what can show at the canvas resolution, so that a long series costs little to
 * redraw. LineThinning keeps at most four points per pixel column for a polyline; DotThinning
 * keeps one bit per canvas pixel for dots. Both read the samples incrementally: an update starts
 * at the processed count and takes in only what the source has gained, and a changed source, scale
 * or canvas starts it afresh. The methods that return results run that update first, so they need
 * no call beforehand.
 */
#include "pixelthinning.h"

#include "curvesource.h"

#include <QtAlgorithms>

#include <cmath>

namespace
{

// Dots: the plot library rounds mapped positions with qRound. Positions far
// outside the int range are clamped first; they lie off the canvas either way.
int pixelOf(double position)
{
    // The negated comparison also catches NaN, which would otherwise reach the conversion to int.
    if (!(position > -1.0e9))
        position = -1.0e9;
    else if (position > 1.0e9)
        position = 1.0e9;
    return qRound(position);
}

// Lines: the plot library rounds half away from zero (in doubles) before it
// draws a polyline.
int columnOf(double position)
{
    if (!(position > -1.0e9))
        position = -1.0e9;
    else if (position > 1.0e9)
        position = 1.0e9;
    // Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(position >= 0.0 ? std::floor(position + 0.5) : std::ceil(position - 0.5));
}

bool sameMap(const QwtScaleMap &map, double s1, double s2, double p1, double p2)
{
    return map.s1() == s1 && map.s2() == s2 && map.p1() == p1 && map.p2() == p2;
}

} // namespace

void LineThinning::reset(const CurveSource &source, const QwtScaleMap &xMap,
                         const QRectF &canvasRect, double margin)
{
    identity = source.identity();
    s1 = xMap.s1();
    s2 = xMap.s2();
    p1 = xMap.p1();
    p2 = xMap.p2();
    rect = canvasRect;
    reach = margin;
    // Columns a clipped segment can still reach, with one to spare each side.
    firstColumn = int(std::floor(canvasRect.left() - margin)) - 1;
    // With left 0, right 99.5 and margin 1 the columns run from -2 to 102, 105 in all.
    const int lastColumn = int(std::ceil(canvasRect.right() + margin)) + 1;
    columns.assign(size_t(qMax(0, lastColumn - firstColumn + 1)), Column());
    // The extra entry marks where the columns' points end, which is where the point right of them
    // goes.
    columnStart.assign(columns.size() + 1, 0);
    before = after = -1;
    processed = 0;
    valid = true;
    changedColumn = 0;
    // Needed even with no columns: changedColumn 0 would then equal the count, and select would
    // return early with the old selection.
    afterChanged = true;
}

void LineThinning::update(const CurveSource &source, const QwtScaleMap &xMap,
                          const QRectF &canvasRect, double margin)
{
    // A source shorter than the processed count has lost samples, and these can't be taken out of
    // a column's extremes again.
    if (!valid || source.identity() != identity || source.size() < processed ||
        !sameMap(xMap, s1, s2, p1, p2) || canvasRect != rect || margin != reach)
        reset(source, xMap, canvasRect, margin);

    const qsizetype n = source.size();
    const int count = int(columns.size());
    for (qsizetype i = processed; i < n; ++i) {
        const int c = columnOf(xMap.transform(source.x(i))) - firstColumn;
        // Of the samples left of the columns the last one counts, as the line enters from there.
        // It is the first point of the selection, so everything after it is rebuilt.
        if (c < 0) {
            before = i;
            changedColumn = 0;
        } else if (c >= count) {
            // The first sample to the right ends the line; in x order, later ones add nothing
            // within reach.
            if (after < 0) {
                after = i;
                afterChanged = true;
            }
        } else {
            changedColumn = qMin(changedColumn, c);
            Column &column = columns[size_t(c)];
            const double y = source.y(i);
            if (column.first < 0) {
                column.first = i;
                column.low = column.high = y;
            } else {
                if (y < column.low)
                    column.low = y;
                if (y > column.high)
                    column.high = y;
            }
            column.last = i;
        }
    }
    processed = n;
}

// Rebuilds the selection from the lowest changed column on. Points of earlier columns stay, so
// samples appended at the right end touch only the tail.
void LineThinning::select(const CurveSource &source)
{
    const int count = int(columns.size());
    if (changedColumn >= count && !afterChanged)
        return;
    const int from = qMin(changedColumn, count);
    if (from == 0) {
        selection.clear();
        if (before >= 0)
            selection.append(QPointF(source.x(before), source.y(before)));
    } else {
        // Cuts at the start of the first changed column. If only the right-hand point is new, from
        // equals the count, and the cut falls just behind the last column's points.
        selection.resize(columnStart[size_t(from)]);
    }
    for (int c = from; c < count; ++c) {
        columnStart[size_t(c)] = selection.size();
        const Column &column = columns[size_t(c)];
        if (column.first < 0)
            continue;
        const double x = source.x(column.first);
        selection.append(QPointF(x, source.y(column.first)));
        // Heights 3, 9, 1, 5 in one column give 3, 1, 9, 5: the low and high draw the full
        // vertical stroke, while first and last keep the joins to neighbouring columns.
        if (column.last != column.first) {
            selection.append(QPointF(x, column.low));
            selection.append(QPointF(x, column.high));
            selection.append(QPointF(source.x(column.last), source.y(column.last)));
        }
    }
    columnStart[size_t(count)] = selection.size();
    if (after >= 0)
        selection.append(QPointF(source.x(after), source.y(after)));
    changedColumn = count;
    afterChanged = false;
}

// The reference is to the member selection, which the next call may change.
const QVector<QPointF> &LineThinning::points(const CurveSource &source, const QwtScaleMap &xMap,
                                             const QRectF &canvasRect, double margin)
{
    update(source, xMap, canvasRect, margin);
    select(source);
    return selection;
}

void DotThinning::reset(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                        const QRectF &canvasRect)
{
    identity = source.identity();
    xs1 = xMap.s1();
    xs2 = xMap.s2();
    xp1 = xMap.p1();
    xp2 = xMap.p2();
    ys1 = yMap.s1();
    ys2 = yMap.s2();
    yp1 = yMap.p1();
    yp2 = yMap.p2();
    rect = canvasRect;
    left = pixelOf(canvasRect.left());
    top = pixelOf(canvasRect.top());
    // Both edge pixels count: 10 to 109 makes 100.
    width = qMax(0, pixelOf(canvasRect.right()) - left + 1);
    height = qMax(0, pixelOf(canvasRect.bottom()) - top + 1);
    // Rounded up to whole words: a height of 100 takes 2.
    wordsPerColumn = (height + 63) / 64;
    bits.assign(size_t(width) * size_t(wordsPerColumn), 0);
    processed = 0;
    valid = true;
    // Lets newPixels notice that pixels it handed out earlier belong to another mapping.
    ++resets;
    fresh.clear();
    freshLost = false;
}

void DotThinning::update(const CurveSource &source, const QwtScaleMap &xMap,
                         const QwtScaleMap &yMap, const QRectF &canvasRect)
{
    if (!valid || source.identity() != identity || source.size() < processed ||
        !sameMap(xMap, xs1, xs2, xp1, xp2) || !sameMap(yMap, ys1, ys2, yp1, yp2) ||
        canvasRect != rect)
        reset(source, xMap, yMap, canvasRect);

    const qsizetype n = source.size();
    for (qsizetype i = processed; i < n; ++i) {
        const double px = xMap.transform(source.x(i));
        const double py = yMap.transform(source.y(i));
        if (!rect.contains(px, py))
            continue;
        const int c = pixelOf(px) - left;
        const int r = pixelOf(py) - top;
        if (c < 0 || c >= width || r < 0 || r >= height)
            continue;
        // Bits are stored column by column: row 70 is bit 6 of the column's second word.
        quint64 &word = bits[size_t(c) * size_t(wordsPerColumn) + size_t(r / 64)];
        const quint64 bit = quint64(1) << (r % 64);
        if ((word & bit) != 0)
            continue;
        word |= bit;
        // Kept only for a caller that has seen the last reset.
        if (resetsTold == resets && !freshLost) {
            // Beyond this limit the list is incomplete, and the next newPixels reports that
            // instead of returning part of it.
            if (fresh.size() < 65536)
                fresh.append(QPoint(left + c, top + r));
            else
                freshLost = true;
        }
    }
    processed = n;
}

// Hands over the pixels first set since the previous call. False means that a reset or an overfull
// list came between; added is then empty and the caller needs the whole set from pixels or runs.
// Updates made by those two also feed the list.
bool DotThinning::newPixels(const CurveSource &source, const QwtScaleMap &xMap,
                            const QwtScaleMap &yMap, const QRectF &canvasRect,
                            QVector<QPoint> &added)
{
    update(source, xMap, yMap, canvasRect);
    added.clear();
    // Must be worked out before the two assignments below, which start the next round.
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
                // Clears the lowest set bit, so the loop runs once per set pixel: 1100 yields bit
                // 2, then bit 3.
                word &= word - 1;
                result.append(QPoint(left + c, top + w * 64 + bit));
            }
        }
    }
    return result;
}

// Joins vertically adjacent pixels into rectangles one pixel wide; rows 3 to 5 give one of height
// 3.
QVector<QRect> DotThinning::runs(const CurveSource &source, const QwtScaleMap &xMap,
                                 const QwtScaleMap &yMap, const QRectF &canvasRect)
{
    update(source, xMap, yMap, canvasRect);
    QVector<QRect> result;
    for (int c = 0; c < width; ++c) {
        const quint64 *column = bits.data() + size_t(c) * size_t(wordsPerColumn);
        int start = -1;
        // Runs one row past the end, where set is false, to close a run that touches the bottom.
        for (int r = 0; r <= height; ++r) {
            const bool set = r < height && (column[r / 64] >> (r % 64) & 1) != 0;
            if (set && start < 0) {
                start = r;
            } else if (!set && start >= 0) {
                result.append(QRect(left + c, top + start, 1, r - start));
                start = -1;
            }
            // Adding 63 plus the loop's own step lands on the next word. The height condition
            // keeps the closing row from being jumped over and the read inside the column.
            if (!set && r % 64 == 0 && r + 64 <= height && column[r / 64] == 0)
                r += 63; // an empty word: skip its rows
        }
    }
    return result;
}
