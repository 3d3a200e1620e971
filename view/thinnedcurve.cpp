/*
 * Draws a curve from a reduced set of points when the conditions for an unchanged picture hold,
 * and otherwise hands the call to QwtPlotCurve. Each override tests its conditions first and then
 * asks its own cache for the points or pixels. Lines still go through the base class, which reads
 * the reduced points from the series, while dots are painted here directly.
 */
#include "thinnedcurve.h"

#include "curvesource.h"

#include <QPainter>

#include <cmath>

#include <qwt_painter.h>

namespace
{

// The rounding the plot library applies to a polyline's points.
double roundHalfAway(double value)
{
    return value >= 0.0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
}

} // namespace

ThinnedCurve::ThinnedCurve(const QString &title) : QwtPlotCurve(title) {}

void ThinnedCurve::drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                             const QRectF &canvasRect, int from, int to) const
{
    const auto *series = dynamic_cast<const SourceSeriesData *>(data());
    // The index to is inclusive, so a full draw of 100 points arrives as 0 to 99. A partial range
    // takes the plain way, since the cache is asked for the whole source.
    const bool plain = series == nullptr || from != 0 || to + 1 != int(dataSize()) ||
                       !series->source().xNonDecreasing() ||
                       !QwtPainter::roundingAlignment(painter) || testCurveAttribute(Fitted) ||
                       brush().style() != Qt::NoBrush || !testPaintAttribute(ClipPolygons) ||
                       xMap.transformation() != nullptr;
    if (plain) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }

    // A pen of width 0 still draws one pixel wide, so the reach never falls below 1.
    const double reach = qMax(qreal(1.0), painter->pen().widthF());
    const QVector<QPointF> &selection = lineCache.points(series->source(), xMap, canvasRect, reach);
    if (selection.isEmpty())
        return;
    // While the selection is set, indexes passed to the base class count selected points, not
    // source points. It is a pointer to the cache's own list, so it is taken back right after
    // drawing, before anything else reads the series.
    series->setSelection(&selection);
    QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, 0, selection.size() - 1);
    series->setSelection(nullptr);
}

void ThinnedCurve::drawDots(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                            const QRectF &canvasRect, int from, int to) const
{
    const auto *series = dynamic_cast<const SourceSeriesData *>(data());
    const QPen pen = painter->pen();
    // Dots sharing a pixel are painted once, which matches painting them all only if the pen is
    // opaque: translucent dots would add up. ImageBuffer and MinimizeMemory select drawing methods
    // of the base class, so they stay with it.
    const bool plain = series == nullptr || from != 0 || to + 1 != int(dataSize()) ||
                       !QwtPainter::roundingAlignment(painter) ||
                       painter->testRenderHint(QPainter::Antialiasing) ||
                       pen.color().alpha() != 255 || brush().style() != Qt::NoBrush ||
                       testPaintAttribute(ImageBuffer) || testPaintAttribute(MinimizeMemory) ||
                       xMap.transformation() != nullptr || yMap.transformation() != nullptr;
    if (plain) {
        QwtPlotCurve::drawDots(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    if (pen.style() == Qt::NoPen || pen.color().alpha() == 0)
        return;

    // A point of a two-pixel pen with square caps is the 2 x 2 block to the
    // upper left of its pixel position; the blocks of a column's runs of
    // points are filled as one rectangle each.
    if (pen.widthF() == 2.0 && pen.capStyle() == Qt::SquareCap && !pen.isCosmetic() &&
        pen.brush().style() == Qt::SolidPattern && !painter->transform().isScaling() &&
        !painter->transform().isRotating()) {
        const QColor color = pen.color();
        // QRect edges are inclusive: a run of the single pixel (5, 7) grows to x 4 to 5 and y 6 to
        // 7, the 2 x 2 block of one dot.
        for (const QRect &run : dotCache.runs(series->source(), xMap, yMap, canvasRect))
            painter->fillRect(run.adjusted(-1, -1, 0, 0), color);
        return;
    }
    // For other pens each occupied pixel is drawn as a point, so the pen itself gives the dot its
    // shape.
    const QPolygon pixels = dotCache.pixels(series->source(), xMap, yMap, canvasRect);
    if (!pixels.isEmpty())
        QwtPainter::drawPoints(painter, pixels);
}
