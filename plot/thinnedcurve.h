#pragma once

// A plot curve that draws only what can show: for a source whose x never
// decreases, lines are drawn through the first, lowest, highest and last point
// of each pixel column and dots once per occupied pixel (see pixelthinning.h).
// The picture is the one the plain curve draws from all points; lines are
// drawn one polyline per stretch of the source (see samplecadence.h), so that
// they are not joined across a gap, and so are lines of other series data
// that the curve draws plainly. Anything else
// (other series data, output without pixel rounding such as printing, x out of
// order) is drawn by the plain curve.
//
// On a raster device the thinned line and the dots are kept in an image of
// their own between redraws. While the scales, the canvas and the pen stay the
// same, a redraw repaints only the pixel columns of the line from the first
// point that changed onwards (in live data, the newest column), adds only the
// dots of new points, and copies the rest from the image. The line's pixels
// are set there by CosmeticLine (cosmeticline.h) from the polylines the plot
// library hands to its painter, as the raster engine would set them, where
// the pen allows.

#include "pixelthinning.h"

#include <QImage>
#include <QPen>
#include <QPainter>

#include <qwt_plot_curve.h>

class CurveSource;
class SourceSeriesData;

class ThinnedCurve : public QwtPlotCurve
{
public:
    explicit ThinnedCurve(const QString &title = QString());

    // How many points the line or dot cache has taken in; for tests.
    qsizetype cachedPoints() const { return qMax(lineCache.taken(), dotCache.taken()); }

    // How the last drawing of the curve came about; for tests.
    enum class Drawn {
        Plain, // without a kept image
        Whole, // the kept image painted anew
        Part,  // the kept image with the line's columns from one on painted
               // again, or with the dots of new points added
        Kept   // the kept image as it was
    };
    Drawn lastDrawn() const { return drawn; }

    // Bytes this curve keeps between redraws (its pictures and the points of
    // its caches); bounded by the canvas, not by the samples.
    qsizetype keptBytes() const;
    // Bytes this curve keeps that grow with the samples it draws (the rows
    // of each block of 64 dots, while the y scale stays).
    qsizetype sampleBytes() const { return dotCache.rowBytes(); }
    // Bytes kept for all curves together: the scratch picture for repainting,
    // the room for noting a line's pixels, and Qt's pixmap cache at its limit.
    static qsizetype sharedBytes();
    // Qt's pixmap cache (widget styles and text keep pictures there) is held
    // to this many kilobytes; set when the first curve is made.
    static constexpr int PixmapCacheKilobytes = 4096;

protected:
    void drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                   const QRectF &canvasRect, int from, int to) const override;
    void drawDots(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                  const QRectF &canvasRect, int from, int to) const override;

private:
    // A picture of the curve kept between redraws: `image`, whose pixel (0, 0)
    // lies at `origin` in painter coordinates, and what the picture depends on.
    struct Kept {
        QImage image;
        QPoint origin;
        PlotPixels::MapBounds xBounds, yBounds;
        QRectF canvas;
        QPen pen;
        QPainter::RenderHints hints;
        bool valid = false;

        bool matches(const QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                     const QRectF &canvasRect, const QRect &area) const;
        // Starts a transparent picture for these (`clear` false: its pixels
        // are left for the caller to clear).
        void restart(const QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                     const QRectF &canvasRect, const QRect &area, bool clear = true);
    };

    // Points [from, to] of the curve's data as the plain curve draws them, one
    // polyline per stretch.
    void drawStretches(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                       const QRectF &canvasRect, int from, int to) const;
    // The polylines of the selection from point `from` on (the first from
    // `from` to the end of the polyline it is in).
    void drawPolylines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                       const QRectF &canvasRect, const SourceSeriesData &series,
                       const Polylines &selection, int from) const;
    bool drawKeptLine(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                      const QRectF &canvasRect, const SourceSeriesData &series,
                      const Polylines &selection) const;
    // `clear`: the target is cleared first (every pixel transparent).
    void paintSelection(QImage &target, const QPainter *like, const QwtScaleMap &xMap,
                        const QwtScaleMap &yMap, const QRectF &canvasRect,
                        const SourceSeriesData &series, const Polylines &selection, int from,
                        bool clear = false) const;
    void drawKeptDots(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                      const QRectF &canvasRect, const CurveSource &source) const;

    mutable LineThinning lineCache;
    mutable DotThinning dotCache;
    mutable Kept keptLine;
    mutable Polylines drawnLine; // the selection keptLine shows
    mutable Kept keptDots;
    mutable QVector<QPoint> addedDots;
    mutable Drawn drawn = Drawn::Plain;
};
