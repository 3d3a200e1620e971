#pragma once

// What a curve with hundreds of thousands of points actually puts on the
// screen fits in a few points per pixel column. These caches find those points
// once per scale and then take in only the points added since, so a redraw
// costs about the same after a week of live data as after a minute. For a
// source with an index (the live series) a line finds each column's points
// again under a new scale by a search on x and the index, in time that follows
// the pixel columns, not the points.
//
// Lines: in each pixel column the polyline through all points covers exactly
// the pixels between the column's lowest and highest point, and enters and
// leaves through its first and last point. Drawing first, lowest, highest and
// last of every column therefore sets the same pixels as drawing them all.
// Dots: each occupied pixel is drawn once.
//
// Both follow the curve drawing of the plot library: a point's pixel is its
// mapped position rounded to the nearest integer.

#include "plotpixels.h"

#include <QPolygon>
#include <QRect>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <qwt_scale_map.h>

#include <vector>

class CurveSource;

// Points to draw as polylines, one after the other: a polyline begins at each
// point whose `opens` is set and runs up to the next such point. The first
// point always opens one.
struct Polylines {
    QVector<QPointF> points;
    std::vector<char> opens;

    int size() const { return points.size(); }
    bool isEmpty() const { return points.isEmpty(); }
    void clear()
    {
        points.clear();
        opens.clear();
    }
    void resize(int n)
    {
        points.resize(n);
        opens.resize(size_t(n));
    }
    void append(const QPointF &point, bool open)
    {
        opens.push_back(char(open || points.isEmpty()));
        points.append(point);
    }
    // The end (one past the last point) of the polyline that point i is in.
    int polylineEnd(int i) const
    {
        for (++i; i < points.size(); ++i)
            if (opens[size_t(i)])
                break;
        return i;
    }
    bool operator==(const Polylines &other) const
    {
        return points == other.points && opens == other.opens;
    }
};

class LineThinning
{
public:
    // The points to draw for the source under the maps. The source's x must
    // never decrease. `margin` widens the canvas by the pen's reach. A column
    // where a stretch of the source ends and another begins (see
    // samplecadence.h) takes the first, lowest, highest and last point of
    // each stretch's part of it, and a polyline begins at the first point of
    // every stretch: lines are not joined across a gap.
    // `yMap`, when given, is the y map uncut() will be called with: what it
    // looks for in the points of a column is then found while they are read
    // for the columns.
    const Polylines &points(const CurveSource &source, const QwtScaleMap &xMap,
                            const QRectF &canvasRect, double margin,
                            const QwtScaleMap *yMap = nullptr);

    // The plot library cuts a polyline at the canvas (widened by the pen's
    // reach) before drawing it: a stretch outside is replaced by the points
    // where it crosses the edges, and where it crosses depends on every point
    // of the stretch, not only on a column's extremes. So a column whose
    // lowest or highest point lies beyond the top or bottom of that widened
    // canvas (its edges still count as inside) takes all its points; the
    // others keep their four. Call after
    // points() with the same source and x map; equal to it when no column
    // reaches that far.
    const Polylines &uncut(const CurveSource &source, const QwtScaleMap &yMap,
                           const QRectF &canvasRect);

    // How many source points the cache has taken in since it was last reset.
    qsizetype taken() const { return processed; }
    // Bytes held: per pixel column and per selected point.
    qsizetype bytes() const
    {
        return qsizetype(columns.capacity() * sizeof(Column) +
                         columnStart.capacity() * sizeof(int)) +
               qsizetype(selection.points.capacity() + whole.points.capacity()) *
                   qsizetype(sizeof(QPointF) + 1);
    }

private:
    struct Column {
        qsizetype first = -1;
        qsizetype last = -1;
        double low = 0;
        double high = 0;
        double firstX = 0, firstY = 0, lastX = 0, lastY = 0; // of points first and last
        bool split = false; // a stretch starts after its first point
    };

    void reset(const CurveSource &source, const QwtScaleMap &xMap, const QRectF &canvasRect,
               double margin);
    void update(const CurveSource &source, const QwtScaleMap &xMap, const QRectF &canvasRect,
                double margin, const QwtScaleMap *yMap);
    void select(const CurveSource &source);
    // Appends the first, lowest, highest and last of points [first, last],
    // which lie in one column and one stretch.
    // `ends`, when given, holds the x and y of points first and last.
    void addPiece(const CurveSource &source, qsizetype first, qsizetype last, double low,
                  double high, const Column *ends = nullptr);
    // After a reset, for a source with an index: each column's first and last
    // point by binary search on x, its extremes from the index.
    // `yMap`, when given: whether the bottom row recurs is found for the
    // columns that may ask.
    void fill(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap *yMap);

    quint64 identity = 0;
    PlotPixels::MapBounds xBounds;
    QRectF rect;
    double reach = 0;
    int firstColumn = 0;
    std::vector<Column> columns;
    qsizetype before = -1;
    qsizetype after = -1;
    qsizetype processed = 0;
    bool valid = false;
    // The selection is kept between calls: columns from `changedColumn` on
    // (all of them after a reset or a new `before` point) and the point after
    // the canvas are built again, the others stay.
    Polylines selection;
    std::vector<int> columnStart; // index in `selection` of each column's first point
    int changedColumn = 0;
    bool afterChanged = true;
    Polylines whole; // the selection with the columns cut at the canvas in full
    // Of each column, whether the line through all its points turns at its
    // bottom row where the first, lowest, highest and last alone do not (see
    // uncut()); found once while the column and the y map stay. A byte per
    // column.
    enum Turn : signed char { Unknown = -1, DoesNotTurn = 0, Turns = 1, NotOnBottom = 2 };
    std::vector<signed char> turns;
    PlotPixels::MapBounds turnY;
    bool turnsAtBottomNow(const CurveSource &source, const QwtScaleMap &yMap, int c) const;
    // Whether the points of column c after the first that lie off the
    // bottom row reach that row again (the costly part of the above, from
    // the column's points alone). Found in fill() while they are at hand,
    // kept per column (a byte each) for the y map noted, NotOnBottom where
    // the column's first point does not lie on its bottom row (or the column
    // is split or holds fewer than three points), Unknown where the column
    // changed since.
    bool bottomRecurs(const CurveSource &source, const QwtScaleMap &yMap, int c) const;
    std::vector<signed char> recurs;
    PlotPixels::MapBounds recursY;
    bool recursNoted = false;
    // Whether column c is drawn through its first, lowest, highest and last
    // point and the first lies on its bottom row (the cheap part of the above).
    bool firstOnBottom(const QwtScaleMap &yMap, int c) const;
};

class DotThinning
{
public:
    // Pixel positions of the points that lie inside the canvas, each once.
    QPolygon pixels(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                    const QRectF &canvasRect);

    // The same pixels as runs down each pixel column: rectangles one pixel
    // wide, top to bottom, left to right.
    QVector<QRect> runs(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                        const QRectF &canvasRect);

    qsizetype taken() const { return processed; }
    // Bytes held, whatever the points: a bit per canvas pixel and the pixels
    // not yet told.
    qsizetype bytes() const
    {
        return qsizetype(bits.capacity() * sizeof(quint64)) +
               qsizetype(fresh.capacity()) * qsizetype(sizeof(QPoint));
    }
    // Bytes held for the rows of the blocks: they grow with the points.
    qsizetype rowBytes() const { return qsizetype(masks.capacity() * sizeof(quint64)); }

    // For a caller that keeps the picture of the dots: `added` receives the
    // pixels that have become occupied since the last call. False when that
    // cannot be told (the cache started over, or too many were added): then
    // the whole picture is to be drawn again.
    bool newPixels(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                   const QRectF &canvasRect, QVector<QPoint> &added);

private:
    void reset(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
               const QRectF &canvasRect);
    void update(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                const QRectF &canvasRect);
    // Whether none of the points [from, to) can occupy a pixel that is not
    // occupied yet, told from the pixels their x and the extremes of their y
    // fall on.
    bool nothingNew(const CurveSource &source, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                    qsizetype from, qsizetype to) const;
    // The rows block b of `MaskBlock` points occupies (wordsPerColumn words).
    const quint64 *blockMask(const CurveSource &source, const QwtScaleMap &yMap, qsizetype b);
    // Sets the rows of the mask in column c, noting the pixels that are new.
    void occupy(int c, const quint64 *mask);

    // For a source with an index, the rows each block of `MaskBlock` points
    // occupies under the y map are kept while the y map and the canvas's
    // rows stay (a zoom or a pan in time changes only the x map): a block
    // that falls in one pixel column is then drawn from its rows, a few words
    // instead of its points. One bit per canvas row per block: for a
    // 420-pixel canvas 56 bytes per 64 points, held as the points are.
    static constexpr qsizetype MaskBlock = 64;
    std::vector<quint64> masks;
    qsizetype maskedBlocks = 0;
    quint64 maskIdentity = 0;
    PlotPixels::MapBounds maskY;
    double maskT = 0, maskB = 0;
    int maskTop = 0, maskWords = 0;
    double rowsTop = 0, rowsBottom = 0; // the canvas's extent in y

    quint64 identity = 0;
    PlotPixels::MapBounds xBounds, yBounds;
    QRectF rect;
    int left = 0, top = 0, width = 0, height = 0, wordsPerColumn = 0;
    std::vector<quint64> bits;
    qsizetype processed = 0;
    bool valid = false;
    quint64 resets = 0;     // how often the cache started over
    quint64 resetsTold = 0; // the count newPixels last saw
    QVector<QPoint> fresh;  // pixels occupied since newPixels last ran
    bool freshLost = false; // more of them than are kept
};
