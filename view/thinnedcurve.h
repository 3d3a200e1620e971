#pragma once

// A plot curve that draws only what can show: for a source whose x never
// decreases, lines are drawn through the first, lowest, highest and last point
// of each pixel column and dots once per occupied pixel (see pixelthinning.h).
// The picture is the one the plain curve draws from all points. Anything else
// (other series data, output without pixel rounding such as printing, x out of
// order) is drawn by the plain curve.

#include "pixelthinning.h"

#include <qwt_plot_curve.h>

class ThinnedCurve : public QwtPlotCurve
{
public:
    explicit ThinnedCurve(const QString &title = QString());

    // How many points the line or dot cache has taken in; for tests.
    qsizetype cachedPoints() const { return qMax(lineCache.taken(), dotCache.taken()); }

protected:
    void drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                   const QRectF &canvasRect, int from, int to) const override;
    void drawDots(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                  const QRectF &canvasRect, int from, int to) const override;

private:
    mutable LineThinning lineCache;
    mutable DotThinning dotCache;
};
