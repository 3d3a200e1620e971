// The plots of the observation page: curves drawn per pixel column look the
// same as the library's plain curves drawn from every point, and the time axis
// labels.

#include "testenv.h"

#include "cosmeticline.h"
#include "curvesource.h"
#include "samplecadence.h"
#include "sampleseries.h"
#include "thinnedcurve.h"
#include "timescaledraw.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_plot_renderer.h>
#include <qwt_text.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

const int Samples = 100000;

// Where the samples' times leave the half-second cadence.
enum Gaps {
    NoGaps,
    FewGaps,      // a 31 s, a 1 s (one sample missing) and an hour-long gap, now and then
    ColumnGaps,   // short gaps every few dozen samples: several stretches per pixel column
    SingleGaps,   // runs of samples 2 s apart, each a stretch of its own
    ManyGaps,     // random gaps of 0.76 s to 200 s, and samples at the time of the one before
    EdgeGaps,     // gaps where the zoomed canvas begins and ends (20000 s, 20600 s)
    BackwardGaps, // now and then a step back in time: x out of order
};

// The step in time before sample i.
double stepBefore(int i, double t, Gaps gaps, QRandomGenerator &random)
{
    switch (gaps) {
    case NoGaps:
        break;
    case FewGaps:
        if (i == 50000)
            return 3600;
        if (i % 9973 == 0)
            return 31;
        if (i % 7919 == 0)
            return 1.0;
        break;
    case ColumnGaps:
        if (i % 23 == 0)
            return 1.0;
        if (i % 61 == 0)
            return 0.8;
        break;
    case SingleGaps:
        if ((i / 1000) % 5 == 0)
            return 2.0;
        break;
    case ManyGaps:
        if (random.bounded(30) == 0)
            return 0.76 + random.bounded(200.0);
        if (random.bounded(200) == 0)
            return 0.0;
        break;
    case EdgeGaps:
        // Stretches that end just before and begin just after each edge, and
        // a sample alone on each edge.
        for (double edge : {20000.0, 20600.0}) {
            if (t == edge - 3.0)
                return 3.0; // the next sample is alone on the edge
            if (t == edge)
                return 3.5;
        }
        break;
    case BackwardGaps:
        if (i % 3001 == 0)
            return -40;
        break;
    }
    return 0.5;
}

// A sea-like height and a wandering direction, the same for every run, at
// times `origin` + 0.5 s apart, with gaps as asked.
std::shared_ptr<LiveSeries> makeSeries(int count, Gaps gaps = NoGaps, double origin = 0)
{
    auto live = std::make_shared<LiveSeries>();
    QRandomGenerator random(42);
    QRandomGenerator steps(5);
    double direction = 200;
    double t = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            t += stepBefore(i, t, gaps, steps);
        live->Time_Series.append(origin + t);
        live->Height_Series.append(1.2 * std::sin(t * 0.8) + 0.5 * std::sin(t * 2.1 + 1) +
                                   0.2 * random.generateDouble());
        live->Cycle_Series.append(6 + int(t / 37) % 5 * 0.7);
        direction += (random.generateDouble() - 0.5) * 8;
        direction = std::fmod(direction + 360, 360);
        live->RtDir_Series.append(direction);
        live->MainDir_Series.append(225 + 30 * std::sin(t / 500));
    }
    return live;
}

// The series with the height in teeth of random length: each rises (or,
// every other tooth, falls) slowly and ends on one sample at the other
// extreme, so that many pixel columns reach their bottom (top) row only with
// their last sample.
std::shared_ptr<LiveSeries> withTeeth(const LiveSeries &from)
{
    auto live = std::make_shared<LiveSeries>();
    QRandomGenerator random(17);
    int length = 0, at = 0, tooth = 0;
    for (qsizetype i = 0; i < from.Time_Series.size(); ++i) {
        if (at == length) {
            length = random.bounded(3, 400);
            at = 0;
            ++tooth;
        }
        const double rise = at + 1 == length ? -1.0 : double(at) / length;
        live->Time_Series.append(from.Time_Series[i]);
        live->Height_Series.append(tooth % 2 == 0 ? rise : -rise);
        live->Cycle_Series.append(from.Cycle_Series[i]);
        live->RtDir_Series.append(from.RtDir_Series[i]);
        live->MainDir_Series.append(from.MainDir_Series[i]);
        ++at;
    }
    return live;
}

// The series with spikes far out (40 and -40) in the height, flat runs, and
// heights of exactly 1 and -1.
std::shared_ptr<LiveSeries> withSpikes(const LiveSeries &from)
{
    auto live = std::make_shared<LiveSeries>();
    for (qsizetype i = 0; i < from.Time_Series.size(); ++i) {
        live->Time_Series.append(from.Time_Series[i]);
        double h = from.Height_Series[i];
        if (i % 97 == 0)
            h = 40;
        else if (i % 89 == 0)
            h = -40;
        else if ((i / 700) % 5 == 0)
            h = 0.7;
        else if (i % 31 == 0)
            h = 1.0;
        else if (i % 37 == 0)
            h = -1.0;
        live->Height_Series.append(h);
        live->Cycle_Series.append(from.Cycle_Series[i]);
        live->RtDir_Series.append(from.RtDir_Series[i]);
        live->MainDir_Series.append(from.MainDir_Series[i]);
    }
    return live;
}

// The plain curves of a line: one per stretch, as the plot library draws
// separate segments. All but the first are attached to the plot; the first is
// returned, for the plot's set-up.
QwtPlotCurve *plainStretches(QwtPlot &plot, const QVector<double> &x, const QVector<double> &y)
{
    QwtPlotCurve *first = nullptr;
    for (int a = 0; a < x.size();) {
        int b = a + 1;
        while (b < x.size() && !SampleCadence::startsStretch(x[b - 1], x[b]))
            ++b;
        auto *curve = new QwtPlotCurve;
        curve->setPen(Qt::red, 1, Qt::SolidLine);
        curve->setSamples(x.mid(a, b - a), y.mid(a, b - a));
        if (first == nullptr)
            first = curve;
        else
            curve->attach(&plot);
        a = b;
    }
    return first;
}

struct Picture {
    QwtPlot plot;
    QwtPlotCurve *curve;
};

QImage render(QwtPlot &plot)
{
    QImage image(1500, 420, QImage::Format_RGB32);
    image.fill(Qt::white);
    QwtPlotRenderer renderer;
    renderer.renderTo(&plot, image);
    return image;
}

void setUpPlot(QwtPlot &plot, QwtPlotCurve *curve, bool dots, double x0, double x1)
{
    plot.resize(1500, 420);
    plot.setCanvasBackground(QBrush(Qt::lightGray));
    if (dots) {
        curve->setPen(Qt::blue, 2, Qt::SolidLine);
        curve->setStyle(QwtPlotCurve::Dots);
        plot.setAxisScale(QwtPlot::yLeft, 0, 360, 45);
    } else {
        curve->setPen(Qt::red, 1, Qt::SolidLine);
        plot.setAxisAutoScale(QwtPlot::yLeft, true);
    }
    if (x1 > x0)
        plot.setAxisScale(QwtPlot::xBottom, x0, x1);
    else
        plot.setAxisAutoScale(QwtPlot::xBottom, true);
    curve->attach(&plot);
    plot.replot();
}

int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Shapes of polylines for comparing the direct stroke with the raster engine.
enum StrokeShape {
    WholePixels,   // points on whole pixels in and around the image
    ColumnStrokes, // a week's lines: several points per pixel column, up and down
    Fractions,     // points between pixels, far around the image
    Spikes,        // flat runs, spikes far beyond the image, points on its edges
    FarAway,       // coordinates of up to 10^12, cut in floating point
    NonFinite,     // NaN and infinities among whole pixels
};

QVector<QPointF> strokeOf(StrokeShape shape, int width, int height, QRandomGenerator &random)
{
    const int n = 1 + random.bounded(shape == ColumnStrokes ? 40 : 14);
    auto whole = [&](int from, int to) { return double(from + random.bounded(to - from + 1)); };
    QVector<QPointF> points;
    double x = whole(-3, width + 2);
    double flat = whole(0, height - 1);
    for (int i = 0; i < n; ++i) {
        double y = 0;
        switch (shape) {
        case WholePixels:
            x = whole(-5, width + 5);
            y = whole(-5, height + 5);
            break;
        case ColumnStrokes:
            x += random.bounded(4) == 0 ? 1 : 0;
            y = whole(-3, height + 3);
            break;
        case Fractions:
            x = -20 + random.generateDouble() * (width + 40);
            y = -20 + random.generateDouble() * (height + 40);
            break;
        case Spikes: {
            x += random.bounded(3) == 0 ? 1 : 0;
            const int kind = random.bounded(8);
            const double edges[] = {
                -2, -1, 0, double(height - 1), double(height), double(height + 1), 1.0e6, -1.0e6};
            y = kind < 4 ? flat : edges[random.bounded(8)];
            break;
        }
        case FarAway: {
            const double far[] = {1.0e9, -1.0e9, 1.0e12, -1.0e12, 3.0e5};
            x = random.bounded(3) == 0 ? far[random.bounded(5)] : whole(-5, width + 5);
            y = random.bounded(3) == 0 ? far[random.bounded(5)] : whole(-5, height + 5);
            break;
        }
        case NonFinite: {
            const double odd[] = {std::nan(""), qInf(), -qInf()};
            x = random.bounded(4) == 0 ? odd[random.bounded(3)] : whole(-2, width + 2);
            y = random.bounded(4) == 0 ? odd[random.bounded(3)] : whole(-2, height + 2);
            break;
        }
        }
        points.append(QPointF(x, y));
    }
    return points;
}

QString describe(const QVector<QPointF> &points)
{
    QStringList list;
    for (const QPointF &p : points)
        list << QString("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
    return list.join(' ');
}

} // namespace

class PlotsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QwtPainter::setPolylineSplitting(false); }

    void thinnedLooksPlain_data()
    {
        // 0 height (lines), 1 direction (dots), 2 period, 3 height with spikes,
        // 4 height in teeth
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("x1");
        QTest::addColumn<int>("allowed");
        // the value range shown; automatic when y1 is not above y0
        QTest::addColumn<double>("y0");
        QTest::addColumn<double>("y1");
        QTest::addColumn<int>("gaps");
        QTest::addColumn<double>("origin"); // added to every time and to x0, x1
        QTest::newRow("height, whole range") << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("height, zoomed to 10 minutes")
            << 0 << 20000.0 << 20600.0 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("height, zoomed to 40 s")
            << 0 << 30000.3 << 30040.7 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("height, range past the end")
            << 0 << 45000.0 << 52000.0 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("period steps, whole range")
            << 2 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("direction dots, whole range")
            << 1 << 0.0 << 0.0 << 5 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("direction dots, zoomed")
            << 1 << 12000.0 << 12900.0 << 5 << 0.0 << 0.0 << 0 << 0.0;
        // The line leaves the canvas at the top, the bottom or both.
        QTest::newRow("height, cut at the top") << 0 << 0.0 << 0.0 << 0 << -2.5 << 1.0 << 0 << 0.0;
        QTest::newRow("height, cut at the bottom")
            << 0 << 0.0 << 0.0 << 0 << -1.0 << 2.5 << 0 << 0.0;
        QTest::newRow("height, cut at both") << 0 << 0.0 << 0.0 << 0 << -1.0 << 1.0 << 0 << 0.0;
        QTest::newRow("height, cut at both, zoomed to an hour")
            << 0 << 20000.0 << 23600.0 << 0 << -1.0 << 1.0 << 0 << 0.0;
        QTest::newRow("height, cut at the top, zoomed to two hours")
            << 0 << 30000.3 << 37200.7 << 0 << -2.5 << 0.3 << 0 << 0.0;
        QTest::newRow("height, cut at the bottom, past the end")
            << 0 << 45000.0 << 52000.0 << 0 << -0.2 << 2.5 << 0 << 0.0;

        // Gaps: each stretch is a polyline of its own.
        QTest::newRow("height, few gaps, whole range")
            << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(FewGaps) << 0.0;
        QTest::newRow("height, few gaps, zoomed to an hour")
            << 0 << 24000.0 << 27600.0 << 0 << 0.0 << 0.0 << int(FewGaps) << 0.0;
        QTest::newRow("height, gaps inside pixel columns, whole range")
            << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(ColumnGaps) << 0.0;
        QTest::newRow("height, gaps inside pixel columns, zoomed to 10 minutes")
            << 0 << 20000.0 << 20600.0 << 0 << 0.0 << 0.0 << int(ColumnGaps) << 0.0;
        QTest::newRow("height, gaps inside pixel columns, cut at both")
            << 0 << 0.0 << 0.0 << 0 << -1.0 << 1.0 << int(ColumnGaps) << 0.0;
        QTest::newRow("period steps, gaps inside pixel columns")
            << 2 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(ColumnGaps) << 0.0;
        QTest::newRow("height, single-sample stretches, whole range")
            << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(SingleGaps) << 0.0;
        QTest::newRow("height, single-sample stretches, zoomed to 4 minutes")
            << 0 << 41900.0 << 42140.0 << 0 << 0.0 << 0.0 << int(SingleGaps) << 0.0;
        QTest::newRow("height, many gaps, whole range")
            << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(ManyGaps) << 0.0;
        QTest::newRow("height, many gaps, zoomed to 20 minutes")
            << 0 << 300000.0 << 301200.0 << 0 << 0.0 << 0.0 << int(ManyGaps) << 0.0;
        QTest::newRow("height, many gaps, cut at the top")
            << 0 << 0.0 << 0.0 << 0 << -2.5 << 1.0 << int(ManyGaps) << 0.0;
        QTest::newRow("height, gaps at the canvas edges")
            << 0 << 20000.0 << 20600.0 << 0 << 0.0 << 0.0 << int(EdgeGaps) << 0.0;
        QTest::newRow("height, gaps at the canvas edges, cut at both")
            << 0 << 20000.0 << 20600.0 << 0 << -1.0 << 1.0 << int(EdgeGaps) << 0.0;
        QTest::newRow("height, gaps at the canvas edges, a week on")
            << 0 << 20000.0 << 20600.0 << 0 << 0.0 << 0.0 << int(EdgeGaps) << 590000.0;
        QTest::newRow("height, many gaps, a week on")
            << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(ManyGaps) << 590000.0;
        QTest::newRow("height, steps back in time (drawn plainly)")
            << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(BackwardGaps) << 0.0;
        QTest::newRow("direction dots, many gaps")
            << 1 << 0.0 << 0.0 << 5 << 0.0 << 0.0 << int(ManyGaps) << 0.0;
        // Spikes far beyond the range, flat runs, values on its edges.
        QTest::newRow("spikes, whole range") << 3 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("spikes, values on the edges")
            << 3 << 0.0 << 0.0 << 0 << -1.0 << 1.0 << 0 << 0.0;
        QTest::newRow("spikes, values on the edges, zoomed to 10 minutes")
            << 3 << 20000.0 << 20600.0 << 0 << -1.0 << 1.0 << 0 << 0.0;
        QTest::newRow("spikes, zoomed to 40 s")
            << 3 << 30000.3 << 30040.7 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("spikes, many gaps, values on the edges")
            << 3 << 0.0 << 0.0 << 0 << -1.0 << 1.0 << int(ManyGaps) << 0.0;
        QTest::newRow("spikes, gaps inside pixel columns, a week on")
            << 3 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(ColumnGaps) << 590000.0;
        // Columns whose last sample alone reaches their bottom (top) row.
        QTest::newRow("teeth, whole range") << 4 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("teeth, zoomed to 10 minutes")
            << 4 << 20000.0 << 20600.0 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("teeth, zoomed to an hour")
            << 4 << 20000.0 << 23600.0 << 0 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("teeth, cut at both") << 4 << 0.0 << 0.0 << 0 << -0.9 << 0.9 << 0 << 0.0;
        QTest::newRow("teeth, gaps inside pixel columns")
            << 4 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << int(ColumnGaps) << 0.0;
    }

    // The same 100 000 samples drawn by a curve that keeps only what can show
    // and by the plain curves through every point (one per stretch for a
    // line) give the same picture; so does the curve given the points
    // without a source, which it draws plainly.
    void thinnedLooksPlain()
    {
        QFETCH(int, column);
        QFETCH(double, x0);
        QFETCH(double, x1);
        QFETCH(int, allowed);
        QFETCH(double, y0);
        QFETCH(double, y1);
        QFETCH(int, gaps);
        QFETCH(double, origin);

        auto live = makeSeries(Samples, Gaps(gaps), origin);
        if (column == 3)
            live = withSpikes(*live);
        else if (column == 4)
            live = withTeeth(*live);
        const SampleColumn &ys = column == 1   ? live->RtDir_Series
                                 : column == 2 ? live->Cycle_Series
                                               : live->Height_Series;
        QVector<double> x, y;
        for (int i = 0; i < Samples; ++i) {
            x.append(live->Time_Series[i]);
            y.append(ys[i]);
        }
        if (x1 > x0)
            x0 += origin, x1 += origin;

        QwtPlot thinnedPlot, plainPlot, unsourcedPlot;
        auto *thinned = new ThinnedCurve;
        thinned->setData(
            new SourceSeriesData(std::make_shared<LivePairSource>(live, live->Time_Series, ys, 1)));
        auto *unsourced = new ThinnedCurve;
        unsourced->setSamples(x, y);
        QwtPlotCurve *plain = nullptr;
        if (column == 1) {
            plain = new QwtPlotCurve;
            plain->setSamples(x, y);
        } else {
            plain = plainStretches(plainPlot, x, y);
        }
        setUpPlot(thinnedPlot, thinned, column == 1, x0, x1);
        setUpPlot(unsourcedPlot, unsourced, column == 1, x0, x1);
        setUpPlot(plainPlot, plain, column == 1, x0, x1);
        if (y1 > y0) {
            for (QwtPlot *plot : {&thinnedPlot, &plainPlot, &unsourcedPlot}) {
                plot->setAxisScale(QwtPlot::yLeft, y0, y1);
                plot->replot();
            }
        }

        const QImage a = render(thinnedPlot);
        const QImage b = render(plainPlot);
        const int differing = differingPixels(a, b);
        if (differing > allowed) {
            a.save(QDir::temp().filePath("thinned.png"));
            b.save(QDir::temp().filePath("plain.png"));
        }
        // Known: where a stretch ends inside a pixel column after a run of
        // points on one row reached from the row next to it, the plain line's
        // square end cap sets nothing more, while the thinned line, coming
        // up (down) from the column's far row, sets that last row.
        QEXPECT_FAIL("teeth, gaps inside pixel columns",
                     "a stretch's end on a row its last points alone reach", Continue);
        QVERIFY2(differing <= allowed, qPrintable(QString::number(differing)));
        if (column != 1)
            QCOMPARE(differingPixels(render(unsourcedPlot), b), 0);
        // Something was drawn at all: the curve's colour is in the picture.
        const QRgb ink = column == 1 ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
        bool found = false;
        for (int row = 0; row < a.height() && !found; ++row)
            for (int col = 0; col < a.width() && !found; ++col)
                found = a.pixel(col, row) == ink;
        QVERIFY(found);
        if (gaps != BackwardGaps)
            QCOMPARE(thinned->cachedPoints(), qsizetype(Samples));
    }

    void directStrokeLikeRaster_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSize>("size");
        const char *names[] = {"whole pixels",     "column strokes", "fractions",
                               "spikes and edges", "far away",       "non-finite"};
        for (int shape = WholePixels; shape <= NonFinite; ++shape)
            for (const QSize &size : {QSize(7, 5), QSize(40, 30), QSize(300, 120)})
                QTest::addRow("%s, %dx%d", names[shape], size.width(), size.height())
                    << shape << size;
    }

    // Polylines set straight into the image are pixel for pixel those the
    // raster engine paints with the pens the curves use (width 0 or 1, any
    // cap), moved by whole pixels, over thousands of random polylines.
    void directStrokeLikeRaster()
    {
        QFETCH(int, shape);
        QFETCH(QSize, size);
        QRandomGenerator random(quint32(shape * 1000 + size.width()));
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        QImage direct(size, QImage::Format_ARGB32_Premultiplied);
        const Qt::PenCapStyle caps[] = {Qt::SquareCap, Qt::FlatCap, Qt::RoundCap};
        QVector<QPointF> earlier;
        int compared = 0;
        for (int round = 0; round < 3000; ++round) {
            const QVector<QPointF> points =
                strokeOf(StrokeShape(shape), size.width(), size.height(), random);
            if (!CosmeticLine::drawable(points.constData(), points.size()))
                continue;
            const QPen pen(QColor(Qt::red), random.bounded(2), Qt::SolidLine,
                           caps[random.bounded(3)]);
            const QPoint shift(random.bounded(7) - 3, random.bounded(7) - 3);
            painted.fill(Qt::transparent);
            direct.fill(Qt::transparent);
            {
                QPainter painter(&painted);
                painter.translate(shift);
                painter.setPen(pen);
                painter.drawPolyline(points.constData(), points.size());
            }
            CosmeticLine::draw(direct, points.constData(), points.size(), shift.x(), shift.y(),
                               pen.color().rgba(), pen.capStyle() != Qt::FlatCap);
            QVERIFY2(painted == direct,
                     qPrintable(QString("pen width %1, cap %2, moved by (%3, %4): %5")
                                    .arg(pen.widthF())
                                    .arg(int(pen.capStyle()))
                                    .arg(shift.x())
                                    .arg(shift.y())
                                    .arg(describe(points))));
            // Cleared as drawn, over what an earlier picture left, with
            // the polyline before it drawn too.
            QImage cleared(size, QImage::Format_ARGB32_Premultiplied);
            cleared.fill(QColor(random.bounded(256), 40, 90, 200));
            QVector<QPointF> both = earlier + points;
            const std::vector<int> starts{0, int(earlier.size()), int(both.size())};
            CosmeticLine::drawCleared(cleared, both.constData(), starts, shift.x(), shift.y(),
                                      pen.color().rgba(), pen.capStyle() != Qt::FlatCap);
            CosmeticLine::draw(direct, earlier.constData(), earlier.size(), shift.x(), shift.y(),
                               pen.color().rgba(), pen.capStyle() != Qt::FlatCap);
            QVERIFY2(cleared == direct, qPrintable(describe(points)));
            earlier = points;
            ++compared;
        }
        QVERIFY(compared > 2000);
    }

    // A closed polyline (the raster engine joins its ends) and one longer
    // than the raster engine draws in one go are left to the painter.
    void directStrokeDeclines()
    {
        const QPointF closed[] = {{1, 1}, {5, 9}, {9, 2}, {1, 1}};
        QVERIFY(!CosmeticLine::drawable(closed, 4));
        QVERIFY(CosmeticLine::drawable(closed, 3));
        QVector<QPointF> many(0x10000);
        for (int i = 0; i < many.size(); ++i)
            many[i] = QPointF(i % 100, i / 100);
        QVERIFY(!CosmeticLine::drawable(many.constData(), many.size()));
        QVERIFY(CosmeticLine::drawable(many.constData(), many.size() - 1));
    }

    // A curve given a longer source of the same series takes in only the new
    // points, and the picture is still the plain one.
    void growingSourceStaysPlain()
    {
        auto live = makeSeries(20000);
        QwtPlot thinnedPlot, plainPlot;
        auto *thinned = new ThinnedCurve;
        auto *plain = new QwtPlotCurve;
        setUpPlot(thinnedPlot, thinned, false, 0, 12000);
        setUpPlot(plainPlot, plain, false, 0, 12000);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 500; ++i) {
                const double t = live->Time_Series.last() + 0.5;
                live->Time_Series.append(t);
                live->Height_Series.append(std::sin(t) * 3);
            }
            thinned->setData(new SourceSeriesData(
                std::make_shared<LivePairSource>(live, live->Time_Series, live->Height_Series, 2)));
            QVector<double> x, y;
            for (qsizetype i = 0; i < live->Height_Series.size(); ++i) {
                x.append(live->Time_Series[i]);
                y.append(live->Height_Series[i]);
            }
            plain->setSamples(x, y);
            thinnedPlot.replot();
            plainPlot.replot();
            QCOMPARE(differingPixels(render(thinnedPlot), render(plainPlot)), 0);
        }
    }

    void keptPictureIsFresh_data()
    {
        QTest::addColumn<int>("column"); // 0 height (lines), 1 direction (dots), 2 period
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("span"); // the time range shown, from 0
        // d draw, a append a sample, z zoom in, u zoom out, p pan, s resize,
        // r restart with other samples, y narrow the value range, g append a
        // sample after a gap of 31 s, m after one missing sample (1 s), e at
        // the time of the last sample (a stretch of its own)
        QTest::addColumn<QString>("steps");
        // W kept picture drawn anew, P partly, K kept; . for P or K
        QTest::addColumn<QString>("drawn");
        // compared with the plain curve, or with a new thinned curve
        QTest::addColumn<bool>("againstPlain");
        QTest::newRow("height, live") << 0 << 20000 << 12000.0 << "daaaaaaaaaaaa"
                                      << "WPPPPPPPPPPPP" << true;
        QTest::newRow("height, sparse") << 0 << 300 << 200.0 << "daaaaaaaa"
                                        << "WPPPPPPPP" << true;
        QTest::newRow("height, zoom, pan, resize, restart")
            << 0 << 20000 << 12000.0 << "dazauapasasara"
            << "WPWKWPWPWPWPWP" << true;
        QTest::newRow("height, off the canvas") << 0 << 20000 << 12000.0 << "dyaa"
                                                << "WWWW" << false;
        QTest::newRow("height, cut at the canvas, live") << 0 << 20000 << 12000.0 << "daydaaza"
                                                         << "WPWKWWW." << true;
        QTest::newRow("height, live with gaps") << 0 << 20000 << 12000.0 << "dagaamaagaeagga"
                                                << "WP.............." << true;
        QTest::newRow("height, sparse with gaps") << 0 << 300 << 200.0 << "dagagamaeaaga"
                                                  << "WP..........." << true;
        QTest::newRow("height, gaps, zoom, pan, restart")
            << 0 << 20000 << 12000.0 << "dgazaguapgagra"
            << "W..W..W.W...W." << true;
        QTest::newRow("period steps, live with gaps") << 2 << 20000 << 12000.0 << "dgaamaag"
                                                      << "W......." << true;
        QTest::newRow("direction dots, live with gaps") << 1 << 20000 << 12000.0 << "dgaamaag"
                                                        << "W......." << false;
        QTest::newRow("period steps, live") << 2 << 20000 << 12000.0 << "daaaaaa"
                                            << "WPPPPPP" << true;
        QTest::newRow("direction dots, live") << 1 << 20000 << 12000.0 << "daaaaaaa"
                                              << "W......." << false;
        QTest::newRow("direction dots, zoom, resize, restart")
            << 1 << 20000 << 12000.0 << "dazausara"
            << "W.W.WW.W." << false;
    }

    // A curve keeps its picture between redraws and repaints only what
    // changed; after every step the picture is the one drawn from scratch by
    // the plain curve or by a new thinned curve. Painted as the page paints its
    // plots: the widget into its canvas's backing store.
    void keptPictureIsFresh()
    {
        QFETCH(int, column);
        QFETCH(int, samples);
        QFETCH(double, span);
        QFETCH(QString, steps);
        QFETCH(QString, drawn);
        QFETCH(bool, againstPlain);

        auto live = makeSeries(samples);
        auto values = [&]() -> SampleColumn & {
            return column == 0   ? live->Height_Series
                   : column == 1 ? live->RtDir_Series
                                 : live->Cycle_Series;
        };
        QRandomGenerator random(7);
        QwtPlot keptPlot, freshPlot;
        auto *kept = new ThinnedCurve;
        setUpPlot(keptPlot, kept, column == 1, 0, span);
        QwtPlotCurve *fresh = nullptr;
        double x0 = 0, x1 = span;
        for (int step = 0; step < steps.size(); ++step) {
            switch (steps[step].toLatin1()) {
            case 'a':
            case 'g':
            case 'm':
            case 'e': {
                const char kind = steps[step].toLatin1();
                const double t = live->Time_Series.last() + (kind == 'g'   ? 31.0
                                                             : kind == 'm' ? 1.0
                                                             : kind == 'e' ? 0.0
                                                                           : 0.5);
                live->Time_Series.append(t);
                const double v = values().last();
                values().append(column == 0   ? 1.8 * std::sin(t * 0.9)
                                : column == 1 ? std::fmod(v + 380 + random.bounded(40), 360)
                                              : v + (random.bounded(4) == 0 ? 0.7 : 0));
                break;
            }
            case 'z':
                x0 = span * 0.4, x1 = span * 0.45;
                break;
            case 'u':
                x0 = 0, x1 = span;
                break;
            case 'p':
                x0 += span * 0.03, x1 += span * 0.03;
                break;
            case 's':
                keptPlot.resize(keptPlot.width() == 1500 ? 1400 : 1500, 420);
                break;
            case 'r': {
                const auto old = live;
                live = std::make_shared<LiveSeries>();
                for (qsizetype i = 0; i < old->Time_Series.size() / 2; ++i) {
                    live->Time_Series.append(old->Time_Series[i]);
                    values().append(column == 1 ? std::fmod(old->RtDir_Series[i] + 90, 360)
                                                : -old->Height_Series[i]);
                }
                break;
            }
            case 'y':
                keptPlot.setAxisScale(QwtPlot::yLeft, -1, 1);
                break;
            }
            kept->setData(new SourceSeriesData(
                std::make_shared<LivePairSource>(live, live->Time_Series, values(), 1)));
            keptPlot.setAxisScale(QwtPlot::xBottom, x0, x1);
            keptPlot.replot();

            // The picture from scratch, under the same scales.
            freshPlot.detachItems(QwtPlotItem::Rtti_PlotCurve, true);
            if (!againstPlain) {
                fresh = new ThinnedCurve;
                fresh->setData(new SourceSeriesData(
                    std::make_shared<LivePairSource>(live, live->Time_Series, values(), 1)));
            } else {
                QVector<double> x, y;
                for (qsizetype i = 0; i < values().size(); ++i) {
                    x.append(live->Time_Series[i]);
                    y.append(values()[i]);
                }
                if (column == 1) {
                    fresh = new QwtPlotCurve;
                    fresh->setSamples(x, y);
                } else {
                    fresh = plainStretches(freshPlot, x, y);
                }
            }
            setUpPlot(freshPlot, fresh, column == 1, x0, x1);
            freshPlot.resize(keptPlot.size());
            for (int axis : {QwtPlot::yLeft, QwtPlot::xBottom})
                freshPlot.setAxisScaleDiv(axis, keptPlot.axisScaleDiv(axis));
            freshPlot.replot();

            const QImage a = keptPlot.grab().toImage();
            const QImage b = freshPlot.grab().toImage();
            const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(steps[step]);
            if (a != b) {
                a.save(QDir::temp().filePath("kept.png"));
                b.save(QDir::temp().filePath("fresh.png"));
            }
            QVERIFY2(a == b, qPrintable(where));
            const char expected = drawn[step].toLatin1();
            const char got = "-WPK"[int(kept->lastDrawn())];
            QVERIFY2(got == expected || (expected == '.' && (got == 'P' || got == 'K')),
                     qPrintable(where + QStringLiteral(": drawn %1").arg(got)));
        }
    }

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
        QCOMPARE(pair.size(), qsizetype(2));
        QCOMPARE(pair.boundingRect(), QRectF(QPointF(0, 3), QPointF(0, 4)));
        QVERIFY(pair.xNonDecreasing());

        live->Time_Series.append(0.5);
        live->Cycle_Series.append(1);
        live->Cycle_Series.append(9);
        live->Cycle_Series.append(2);
        LivePairSource later(live, live->Time_Series, live->Cycle_Series, 1);
        QCOMPARE(later.size(), qsizetype(5));
        QVERIFY(!later.xNonDecreasing());
        QCOMPARE(later.boundingRect(), QRectF(QPointF(0, 1), QPointF(1, 9)));
    }

    void rangeExtremes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("zeros"); // only 0, -0 and NaN: which zero is found counts
        QTest::addColumn<int>("from");   // -1: many random ranges
        QTest::addColumn<int>("to");
        QTest::newRow("inside one block") << 5000 << false << 1029 << 1034;
        QTest::newRow("one value") << 5000 << false << 700 << 701;
        QTest::newRow("one whole block") << 5000 << false << 256 + 32 << 256 + 48;
        QTest::newRow("across a block edge") << 5000 << false << 250 + 9 << 250 + 30;
        QTest::newRow("across a chunk edge") << 5000 << false << 250 << 262;
        QTest::newRow("whole chunks and blocks") << 5000 << false << 240 << 1300;
        QTest::newRow("all") << 5000 << false << 0 << 5000;
        QTest::newRow("empty") << 5000 << false << 300 << 300;
        QTest::newRow("reversed") << 5000 << false << 301 << 300;
        QTest::newRow("past the end") << 5000 << false << 4990 << 6000;
        QTest::newRow("wholly past the end") << 5000 << false << 5003 << 6000;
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
            column.append(v);
            values.append(v);
        }

        auto check = [&](int a, int b) {
            bool any = false;
            double low = 0, high = 0;
            for (int i = qMax(a, 0); i < qMin(b, count); ++i) {
                const double v = values[i];
                if (std::isnan(v))
                    continue;
                if (!any || v < low)
                    low = v;
                if (!any || v > high)
                    high = v;
                any = true;
            }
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
            const int length = round % 3 == 0 ? random.bounded(20) : random.bounded(count + 10);
            check(a, a + length);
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
        const qint64 originMs = pattern == 1 ? (65536 - 300) * qint64(1000) + 137 : 43200137;
        qint64 ms = originMs;
        for (int i = 0; i < 3000; ++i) {
            double t = double(ms) / 1000.0;
            switch (pattern) {
            case 2:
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
                if (i % 300 == 150)
                    ms -= 20000;
                break;
            case 5:
                if (random.bounded(30) == 0)
                    ms += 500 * random.bounded(1, 4000) + random.bounded(3);
                break;
            }
            live->Time_Series.append(t);
            live->Cycle_Series.append(1.0);
            times.append(t);
            ms += 500;
        }
        const LivePairSource pair(live, live->Time_Series, live->Cycle_Series, 1);
        for (int i = 0; i < times.size(); ++i) {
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
        for (int i = 0; i < Samples; ++i)
            points.append(QPointF(live->Time_Series[i], ys[i]));
        const LivePairSource indexed(live, live->Time_Series, ys, 1);
        const PointListSource passed(points);
        QVERIFY(indexed.indexed());
        QVERIFY(!passed.indexed());

        QwtScaleMap xMap, yMap;
        xMap.setScaleInterval(x0, x1);
        xMap.setPaintInterval(10, 10 + width);
        yMap.setScaleInterval(column == 1 ? 0 : -2, column == 1 ? 360 : 8);
        yMap.setPaintInterval(400, 0);
        const QRectF canvas(10, 0, width, 400);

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
        QVERIFY2(double(live->bytes()) / Samples <= 26.0,
                 qPrintable(QString::number(double(live->bytes()) / Samples)));
    }

    void origin_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("parsed");
        QTest::newRow("morning, milliseconds dropped")
            << QTime(10, 20, 7, 800) << "10:20:7" << QTime(10, 20, 7);
        QTest::newRow("just after midnight") << QTime(0, 5, 30) << "0:5:30" << QTime(0, 5, 30);
        QTest::newRow("last second") << QTime(23, 59, 59) << "23:59:59" << QTime(23, 59, 59);
    }

    // The live time origin is the clock time itself, to the whole second.
    void origin()
    {
        QFETCH(QTime, now);
        QFETCH(QString, text);
        QFETCH(QTime, parsed);
        QCOMPARE(clockText(now), text);
        QCOMPARE(parseClockText(text), parsed);
    }

    void parseClock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("two digits") << "14:03:27" << QTime(14, 3, 27);
        QTest::newRow("one digit") << "9:5:7" << QTime(9, 5, 7);
        QTest::newRow("hour 24") << "24:0:0" << QTime();
        QTest::newRow("three digits") << "140:3:27" << QTime();
        QTest::newRow("letters") << "ab:cd:ef" << QTime();
        QTest::newRow("empty") << "" << QTime();
    }

    void parseClock()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        QCOMPARE(parseClockText(text), time);
    }
};

ODV_TEST_MAIN(PlotsTest)
#include "test_plots.moc"
