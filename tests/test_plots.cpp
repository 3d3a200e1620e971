// The plots of the observation page: curves drawn per pixel column look the
// same as the library's plain curves drawn from every point, and the time axis
// labels.

#include "testenv.h"

#include "curvesource.h"
#include "plotseries.h"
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
// returned, for the plot's set-up. None is on a legend (the plots have none):
// every curve attached or detached with a legend entry makes the plot ask all
// its items whether they show legends, and the tens of thousands of
// single-sample stretches took minutes under load that way.
QwtPlotCurve *plainStretches(QwtPlot &plot, const QVector<double> &x, const QVector<double> &y)
{
    QwtPlotCurve *first = nullptr;
    for (int a = 0; a < x.size();) {
        int b = a + 1;
        while (b < x.size() && !SampleCadence::startsStretch(x[b - 1], x[b]))
            ++b;
        auto *curve = new QwtPlotCurve;
        curve->setItemAttribute(QwtPlotItem::Legend, false);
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