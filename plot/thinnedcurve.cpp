#include "thinnedcurve.h"

#include "cosmeticline.h"
#include "curvesource.h"
#include "plotpixels.h"
#include "samplecadence.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <vector>

#include <qwt_painter.h>

namespace
{

bool samePoint(const QPointF &a, const QPointF &b)
{
    return a.x() == b.x() && a.y() == b.y();
}

// Whether what the painter draws can be drawn into a transparent image first
// and copied over: the raster engine, moved by whole pixels only, nothing
// blended, so that an opaque pen sets the same pixels in the image as on the
// device; and a canvas of a size such an image can have.
bool keepable(QPainter *painter, const QRectF &canvasRect)
{
    const QTransform device = painter->deviceTransform();
    return painter->paintEngine() != nullptr &&
           painter->paintEngine()->type() == QPaintEngine::Raster &&
           device.type() <= QTransform::TxTranslate && device.dx() == std::round(device.dx()) &&
           device.dy() == std::round(device.dy()) &&
           !painter->testRenderHint(QPainter::Antialiasing) && painter->opacity() == 1.0 &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
           canvasRect.isValid() && canvasRect.width() * canvasRect.height() < 16.0e6 &&
           std::abs(canvasRect.left()) < 1.0e5 && std::abs(canvasRect.top()) < 1.0e5;
}

// Where the tail of a line is painted before its columns are copied into the
// kept image; one for all curves, as they are painted one after the other, as
// large as the largest kept image.
QImage &scratchImage(QSize size)
{
    static QImage scratch;
    if (scratch.width() < size.width() || scratch.height() < size.height())
        scratch = QImage(size.expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
    return scratch;
}

// Makes columns [from, to) of every row of the image transparent.
void clearColumns(QImage &image, int from, int to)
{
    if (to <= from)
        return;
    for (int row = 0; row < image.height(); ++row)
        std::memset(reinterpret_cast<quint32 *>(image.scanLine(row)) + from, 0,
                    size_t(to - from) * sizeof(quint32));
}

void copyColumns(QImage &target, const QImage &source, int from, int to)
{
    if (to <= from)
        return;
    for (int row = 0; row < target.height(); ++row)
        std::memcpy(reinterpret_cast<quint32 *>(target.scanLine(row)) + from,
                    reinterpret_cast<const quint32 *>(source.constScanLine(row)) + from,
                    size_t(to - from) * sizeof(quint32));
}

// Sets the pixels of the rectangle (in painter coordinates; the image's pixel
// (0, 0) lies at `origin`) to an opaque colour, as filling it with a painter
// on the image does, a few hundred times faster for the thousands of small
// rectangles of a dense dot curve.
void fillOpaque(QImage &image, const QPoint &origin, const QRect &rect, QRgb color)
{
    const QRect inside = rect.translated(-origin) & image.rect();
    if (inside.isEmpty())
        return;
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb *line = reinterpret_cast<QRgb *>(image.bits()) + inside.top() * stride;
    for (int y = inside.top(); y <= inside.bottom(); ++y, line += stride)
        std::fill(line + inside.left(), line + inside.right() + 1, color);
}

// A paint device that draws nothing but notes the polylines painted on it,
// their points as the painter hands them over: what the plot library would
// paint of a curve, found without painting it.
class PolylineRecorder : public QPaintDevice
{
public:
    explicit PolylineRecorder(QSize size) : size(size) {}
    ~PolylineRecorder() override = default;

    QPaintEngine *paintEngine() const override { return &engine; }
    // The polylines in painting order, each `points` from `starts[k]` to
    // `starts[k + 1]`; valid only when nothing else was painted.
    const QVector<QPointF> &points() const { return engine.points; }
    const std::vector<int> &starts() const { return engine.starts; }
    bool onlyPolylines() const { return !engine.other; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmWidthMM:
            return size.width() * 254 / 960;
        case PdmHeightMM:
            return size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) { starts.push_back(0); }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState &) override {}
        void drawPolygon(const QPointF *polygon, int count, PolygonDrawMode mode) override
        {
            if (mode != PolylineMode) {
                other = true;
                return;
            }
            for (int i = 0; i < count; ++i)
                points.append(polygon[i]);
            starts.push_back(points.size());
        }
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override { other = true; }
        void drawRects(const QRect *, int) override { other = true; }
        void drawRects(const QRectF *, int) override { other = true; }
        void drawLines(const QLine *, int) override { other = true; }
        void drawLines(const QLineF *, int) override { other = true; }
        void drawEllipse(const QRectF &) override { other = true; }
        void drawEllipse(const QRect &) override { other = true; }
        void drawPath(const QPainterPath &) override { other = true; }
        void drawPoints(const QPointF *, int) override { other = true; }
        void drawPoints(const QPoint *, int) override { other = true; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { other = true; }
        void drawTextItem(const QPointF &, const QTextItem &) override { other = true; }
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override
        {
            other = true;
        }
        void drawImage(const QRectF &, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
            other = true;
        }

        QVector<QPointF> points;
        std::vector<int> starts;
        bool other = false;
    };

    QSize size;
    mutable Engine engine;
};

// Whether a line drawn with the painter's pen and hints into an image of the
// format can be set by CosmeticLine instead of the raster engine: an aliased,
// solid, opaque pen of width 0 or 1 (the raster engine's cosmetic stroker),
// no clipping, lines handed to the painter whole.
bool directlyStroked(const QPainter *painter, QImage::Format format)
{
    const QPen pen = painter->pen();
    return (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32) &&
           pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
           pen.color().alpha() == 255 && (pen.widthF() == 0.0 || pen.widthF() == 1.0) &&
           !painter->testRenderHint(QPainter::Antialiasing) &&
           !painter->testRenderHint(QPainter::Qt4CompatiblePainting) &&
           !QwtPainter::polylineSplitting();
}

} // namespace

bool ThinnedCurve::Kept::matches(const QPainter *painter, const QwtScaleMap &xMap,
                                 const QwtScaleMap &yMap, const QRectF &canvasRect,
                                 const QRect &area) const
{
    return valid && origin == area.topLeft() && image.size() == area.size() && xBounds.same(xMap) &&
           yBounds.same(yMap) && canvasRect == canvas && painter->pen() == pen &&
           painter->renderHints() == hints;
}

void ThinnedCurve::Kept::restart(const QPainter *painter, const QwtScaleMap &xMap,
                                 const QwtScaleMap &yMap, const QRectF &canvasRect,
                                 const QRect &area, bool clear)
{
    origin = area.topLeft();
    if (image.size() != area.size())
        image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (clear)
        image.fill(Qt::transparent);
    xBounds = PlotPixels::MapBounds(xMap);
    yBounds = PlotPixels::MapBounds(yMap);
    canvas = canvasRect;
    pen = painter->pen();
    hints = painter->renderHints();
    valid = true;
}

ThinnedCurve::ThinnedCurve(const QString &title) : QwtPlotCurve(title)
{
    static const bool bounded = [] {
        QPixmapCache::setCacheLimit(PixmapCacheKilobytes);
        return true;
    }();
    Q_UNUSED(bounded);
}

qsizetype ThinnedCurve::keptBytes() const
{
    return qsizetype(keptLine.image.sizeInBytes() + keptDots.image.sizeInBytes()) +
           lineCache.bytes() + dotCache.bytes() +
           qsizetype(drawnLine.points.capacity()) * qsizetype(sizeof(QPointF) + 1) +
           qsizetype(addedDots.capacity()) * qsizetype(sizeof(QPoint));
}

qsizetype ThinnedCurve::sharedBytes()
{
    return qsizetype(scratchImage(QSize(0, 0)).sizeInBytes()) + CosmeticLine::keptBytes() +
           qsizetype(QPixmapCache::cacheLimit()) * 1024;
}

void ThinnedCurve::drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                             const QRectF &canvasRect, int from, int to) const
{
    drawn = Drawn::Plain;
    const auto *series = dynamic_cast<const SourceSeriesData *>(data());
    const bool plain = series == nullptr || from != 0 || to + 1 != int(dataSize()) ||
                       !series->source().xNonDecreasing() ||
                       !QwtPainter::roundingAlignment(painter) || testCurveAttribute(Fitted) ||
                       brush().style() != Qt::NoBrush || !testPaintAttribute(ClipPolygons) ||
                       xMap.transformation() != nullptr;
    if (plain) {
        drawStretches(painter, xMap, yMap, canvasRect, from, to);
        return;
    }

    const double reach = qMax(qreal(1.0), painter->pen().widthF());
    lineCache.points(series->source(), xMap, canvasRect, reach, &yMap);
    const Polylines &selection = lineCache.uncut(series->source(), yMap, canvasRect);
    if (selection.isEmpty())
        return;
    if (drawKeptLine(painter, xMap, yMap, canvasRect, *series, selection))
        return;
    drawPolylines(painter, xMap, yMap, canvasRect, *series, selection, 0);
}

void ThinnedCurve::drawStretches(QPainter *painter, const QwtScaleMap &xMap,
                                 const QwtScaleMap &yMap, const QRectF &canvasRect, int from,
                                 int to) const
{
    const auto *series = dynamic_cast<const SourceSeriesData *>(data());
    const QwtSeriesData<QPointF> *points = data();
    for (int a = from; a <= to;) {
        int b = a + 1;
        if (series != nullptr) {
            b = int(qMin(series->source().nextStretch(a), qsizetype(to) + 1));
        } else {
            double x = points->sample(size_t(a)).x();
            for (; b <= to; ++b) {
                const double next = points->sample(size_t(b)).x();
                if (SampleCadence::startsStretch(x, next))
                    break;
                x = next;
            }
        }
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, a, b - 1);
        a = b;
    }
}

void ThinnedCurve::drawPolylines(QPainter *painter, const QwtScaleMap &xMap,
                                 const QwtScaleMap &yMap, const QRectF &canvasRect,
                                 const SourceSeriesData &series, const Polylines &selection,
                                 int from) const
{
    series.setSelection(&selection.points);
    for (int a = from; a < selection.size();) {
        const int b = selection.polylineEnd(a);
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, a, b - 1);
        a = b;
    }
    series.setSelection(nullptr);
}

// Paints the selection from point `from` on into the image as the curve would
// paint it with the painter `like`: same pen and hints, same coordinates.
void ThinnedCurve::paintSelection(QImage &target, const QPainter *like, const QwtScaleMap &xMap,
                                  const QwtScaleMap &yMap, const QRectF &canvasRect,
                                  const SourceSeriesData &series, const Polylines &selection,
                                  int from, bool clear) const
{
    if (directlyStroked(like, target.format())) {
        PolylineRecorder recorder(target.size());
        {
            QPainter painter(&recorder);
            painter.setRenderHints(painter.renderHints(), false);
            painter.setRenderHints(like->renderHints(), true);
            painter.setPen(like->pen());
            drawPolylines(&painter, xMap, yMap, canvasRect, series, selection, from);
        }
        const QVector<QPointF> &points = recorder.points();
        const std::vector<int> &starts = recorder.starts();
        bool direct = recorder.onlyPolylines();
        for (size_t k = 0; direct && k + 1 < starts.size(); ++k)
            direct =
                CosmeticLine::drawable(points.constData() + starts[k], starts[k + 1] - starts[k]);
        if (direct) {
            const QRgb color = like->pen().color().rgba();
            const bool caps = like->pen().capStyle() != Qt::FlatCap;
            if (clear) {
                CosmeticLine::drawCleared(target, points.constData(), starts, -keptLine.origin.x(),
                                          -keptLine.origin.y(), color, caps);
                return;
            }
            for (size_t k = 0; k + 1 < starts.size(); ++k)
                CosmeticLine::draw(target, points.constData() + starts[k],
                                   starts[k + 1] - starts[k], -keptLine.origin.x(),
                                   -keptLine.origin.y(), color, caps);
            return;
        }
    }
    if (clear)
        target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHints(like->renderHints(), true);
    painter.translate(-keptLine.origin);
    painter.setPen(like->pen());
    drawPolylines(&painter, xMap, yMap, canvasRect, series, selection, from);
}

// The line through the selection, from the kept image. The raster engine
// draws a one-pixel polyline segment by segment, and which pixels a segment
// sets depends only on its own end points and on how the segment before it
// ended. So when the selection changes from point k on, the columns left of
// point k - 1 keep their pixels; the rest is painted again, starting three
// segments further back so that the line arrives as it did (or where the
// polyline starts, when that comes first), into a scratch image whose
// columns from the changed one on replace those of the kept image.
bool ThinnedCurve::drawKeptLine(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                const QRectF &canvasRect, const SourceSeriesData &series,
                                const Polylines &selection) const
{
    const QPen pen = painter->pen();
    if (!keepable(painter, canvasRect) || pen.style() != Qt::SolidLine ||
        pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255 ||
        (pen.widthF() != 0.0 && pen.widthF() != 1.0) || yMap.transformation() != nullptr ||
        !(xMap.p2() > xMap.p1()) || !(xMap.s2() > xMap.s1()))
        return false;

    const QRect area = canvasRect.toAlignedRect().adjusted(-3, -3, 3, 3);
    const bool same = keptLine.matches(painter, xMap, yMap, canvasRect, area);
    const QVector<QPointF> &points = selection.points;
    const int n = selection.size();
    const int m = same ? drawnLine.size() : 0;
    int k = 0;
    while (k < n && k < m && samePoint(points[k], drawnLine.points[k]) &&
           selection.opens[size_t(k)] == drawnLine.opens[size_t(k)])
        ++k;

    auto column = [&](const QPointF &point) {
        return PlotPixels::linePixel(xMap.transform(point.x())) - area.left();
    };
    auto pixel = [&](int i) {
        return QPoint(PlotPixels::linePixel(xMap.transform(points[i].x())),
                      PlotPixels::linePixel(yMap.transform(points[i].y())));
    };

    if (k == n && k == m) {
        drawn = Drawn::Kept;
        painter->drawImage(keptLine.origin, keptLine.image);
        return true;
    }

    int start = -1; // first point of the repainted tail; -1: the whole line
    int keep = 0;   // columns of the kept image that stay
    if (k > 0) {
        keep = qMax(0, column(points[k - 1]) - 2);
        // The first segment that can set a pixel in a replaced column ends in
        // column keep - 1 or later.
        int first = k - 1;
        while (first > 0 && column(points[first - 1]) >= keep - 1)
            --first;
        // A polyline that ends before `first` sets no pixel there.
        start = selection.opens[size_t(first)] ? first : first - 1;
        int segments = 0;
        while (!selection.opens[size_t(start)] && segments < 3) {
            if (pixel(start - 1) != pixel(start))
                ++segments;
            --start;
        }
        // The plot library cuts each polyline at the canvas edges; a tail
        // that lies wholly inside is cut nowhere, in the whole polyline as in
        // the tail. A tail that begins with its polyline is painted as in the
        // whole line, and so are the polylines after it.
        if (!selection.opens[size_t(start)]) {
            const double margin = qMax(qreal(1.0), pen.widthF());
            const QRectF inside = canvasRect.adjusted(-margin, -margin, margin, margin);
            const int end = selection.polylineEnd(start);
            for (int i = start; i < end; ++i) {
                const double x = xMap.transform(points[i].x());
                const double y = yMap.transform(points[i].y());
                if (!(x >= inside.left() && x <= inside.right() && y >= inside.top() &&
                      y <= inside.bottom())) {
                    start = -1;
                    break;
                }
            }
        }
    }

    if (start < 0) {
        // Cleared as it is painted.
        keptLine.restart(painter, xMap, yMap, canvasRect, area, false);
        if (keptLine.image.isNull()) { // out of memory
            keptLine.valid = false;
            return false;
        }
        paintSelection(keptLine.image, painter, xMap, yMap, canvasRect, series, selection, 0, true);
        drawn = Drawn::Whole;
    } else {
        const int width = keptLine.image.width();
        // Columns right of both lines' ends are empty in both pictures.
        const int end =
            qBound(0, qMax(column(points[n - 1]), column(drawnLine.points[m - 1])) + 3, width);
        QImage &scratch = scratchImage(keptLine.image.size());
        if (scratch.isNull()) { // out of memory
            keptLine.valid = false;
            return false;
        }
        clearColumns(scratch, qBound(0, qMin(keep, column(points[start]) - 2), width), end);
        paintSelection(scratch, painter, xMap, yMap, canvasRect, series, selection, start);
        copyColumns(keptLine.image, scratch, qMin(keep, end), end);
        drawn = Drawn::Part;
    }
    // A copy of its own: the selection's storage is refilled next time.
    drawnLine.points.resize(n);
    std::copy(points.cbegin(), points.cend(), drawnLine.points.begin());
    drawnLine.opens = selection.opens;
    painter->drawImage(keptLine.origin, keptLine.image);
    return true;
}

void ThinnedCurve::drawDots(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                            const QRectF &canvasRect, int from, int to) const
{
    drawn = Drawn::Plain;
    const auto *series = dynamic_cast<const SourceSeriesData *>(data());
    const QPen pen = painter->pen();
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
        if (keepable(painter, canvasRect)) {
            drawKeptDots(painter, xMap, yMap, canvasRect, series->source());
            return;
        }
        const QColor color = pen.color();
        for (const QRect &run : dotCache.runs(series->source(), xMap, yMap, canvasRect))
            painter->fillRect(run.adjusted(-1, -1, 0, 0), color);
        return;
    }
    const QPolygon pixels = dotCache.pixels(series->source(), xMap, yMap, canvasRect);
    if (!pixels.isEmpty())
        QwtPainter::drawPoints(painter, pixels);
}

// The blocks of the dots, from the kept image: filled rectangles of one colour
// do not depend on each other, so only the blocks of newly occupied pixels are
// added to it.
void ThinnedCurve::drawKeptDots(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                const QRectF &canvasRect, const CurveSource &source) const
{
    const QRect area = canvasRect.toAlignedRect().adjusted(-3, -3, 3, 3);
    const QColor color = painter->pen().color();
    const bool added = dotCache.newPixels(source, xMap, yMap, canvasRect, addedDots);
    if (!added || !keptDots.matches(painter, xMap, yMap, canvasRect, area)) {
        keptDots.restart(painter, xMap, yMap, canvasRect, area);
        if (keptDots.image.isNull()) { // out of memory
            keptDots.valid = false;
            for (const QRect &run : dotCache.runs(source, xMap, yMap, canvasRect))
                painter->fillRect(run.adjusted(-1, -1, 0, 0), color);
            return;
        }
        for (const QRect &run : dotCache.runs(source, xMap, yMap, canvasRect))
            fillOpaque(keptDots.image, keptDots.origin, run.adjusted(-1, -1, 0, 0), color.rgba());
        drawn = Drawn::Whole;
    } else if (!addedDots.isEmpty()) {
        for (const QPoint &pixel : qAsConst(addedDots))
            fillOpaque(keptDots.image, keptDots.origin, QRect(pixel.x() - 1, pixel.y() - 1, 2, 2),
                       color.rgba());
        drawn = Drawn::Part;
    } else {
        drawn = Drawn::Kept;
    }
    painter->drawImage(keptDots.origin, keptDots.image);
}
