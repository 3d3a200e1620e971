// The two plots of the observation page: their set-up, the update of every
// data step with the restart, the time origin, the double-click that restores
// the time range, and the display of an opened record file.

#include "view.h"
#include "ui_view.h"

#include "curvesource.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "thinnedcurve.h"
#include "timescaledraw.h"

#include <QCursor>
#include <QDebug>
#include <QMouseEvent>

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_zoomer.h>

namespace
{

void addPannerMagnifierGrid(QwtPlot *plot)
{
    auto *panner = new QwtPlotPanner(plot->canvas());
    panner->setMouseButton(Qt::MiddleButton, Qt::NoModifier);

    auto *magnifier = new QwtPlotMagnifier(plot->canvas());
    magnifier->setAxisEnabled(QwtPlot::yLeft, false);
    magnifier->setAxisEnabled(QwtPlot::yRight, false);
    magnifier->setAxisEnabled(QwtPlot::xBottom, true);

    plot->setAxisAutoScale(QwtPlot::xBottom, true);
    // The canvas paints straight into the window. With a pixmap of its own it
    // would make a new one at every redraw, twice a second, and the fresh
    // memory (page faults, the heap given back and taken again) cost more than
    // the drawing; the curves keep their pictures themselves.
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(plot->canvas()))
        canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);

    auto *grid = new QwtPlotGrid;
    grid->enableX(true);
    grid->enableY(true);
    grid->setMajorPen(Qt::black, 0, Qt::DotLine);
    grid->attach(plot);
}

std::shared_ptr<const CurveSource> livePair(const std::shared_ptr<LiveSeries> &live,
                                            const SampleColumn &values, int pairId)
{
    return std::make_shared<LivePairSource>(live, live->Time_Series, values, pairId);
}

} // namespace

// Gives the plot's time axis a new scale whose origin is Time_Str.
void View::setTimeOrigin(QwtPlot *plot)
{
    plot->setAxisScaleDraw(QwtPlot::xBottom, new TimeScaleDraw(parseClockText(Time_Str)));
}

void View::Plot1_Init(QwtPlot *plot)
{
    Live_Series->Time_Series.append(0);
    Live_Series->Cycle_Series.append(0);

    plot->setCanvasBackground(QBrush(Qt::lightGray, Qt::SolidPattern));

    // Polylines go to the painter whole. Cut into short pieces, as the plot
    // library does by default for old raster engines, every piece end gets a
    // cap pixel of its own, and where the pieces end would depend on how many
    // points a curve passes; whole, a curve drawn per pixel column sets the
    // same pixels as one drawn through every point.
    QwtPainter::setPolylineSplitting(false);

    Cycle_Curve = new ThinnedCurve(QString());
    Cycle_Curve->setPen(Qt::red, 1, Qt::SolidLine);
    Height_Curve = new ThinnedCurve(QString());
    Height_Curve->setPen(Qt::blue, 1, Qt::SolidLine);

    TimeStr_Update();
    setTimeOrigin(ui->qwtPlot);

    plot->setAxisScale(QwtPlot::yLeft, 0, 20, 2);
    plot->setAxisScale(QwtPlot::yRight, 0, 20, 5);
    ui->qwtPlot->enableAxis(QwtPlot::yRight, true);

    Cycle_Curve->setYAxis(QwtPlot::yRight);
    Height_Curve->setYAxis(QwtPlot::yLeft);

    auto *zoomer = new QwtPlotZoomer(plot->canvas(), true);
    zoomer->setRubberBandPen(QPen(Qt::green));
    zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton, Qt::NoModifier);

    addPannerMagnifierGrid(plot);

    Timer_ID = startTimer(500, Qt::CoarseTimer);
}

void View::Plot2_Init(QwtPlot *plot)
{
    Live_Series->Time_Series.append(0);
    Live_Series->RtDir_Series.append(0);

    RtDir_Curve = new ThinnedCurve(QString());
    RtDir_Curve->setPen(Qt::blue, 2, Qt::SolidLine);
    RtDir_Curve->setStyle(QwtPlotCurve::Dots);
    MainDir_Curve = new ThinnedCurve(QString());
    MainDir_Curve->setPen(Qt::red, 1, Qt::SolidLine);

    TimeStr_Update();
    setTimeOrigin(ui->qwtPlot_2);

    plot->setAxisScale(QwtPlot::yLeft, 0, 360, 45);
    plot->setAxisScale(QwtPlot::yRight, 0, 360, 45);
    plot->enableAxis(QwtPlot::yRight, true);

    addPannerMagnifierGrid(plot);
}

// The time origin of the live plots: the clock time of the set-up or restart,
// to the whole second.
void View::TimeStr_Update()
{
    Time_Str = clockText(QTime::currentTime());
    qDebug() << "Time_Str" << Time_Str;
}

void View::Plot_Update()
{
    const std::shared_ptr<LiveSeries> live = Live_Series;
    Cycle_Curve->attach(ui->qwtPlot);
    Height_Curve->attach(ui->qwtPlot);
    RtDir_Curve->attach(ui->qwtPlot_2);
    MainDir_Curve->attach(ui->qwtPlot_2);
    Cycle_Curve->setData(new SourceSeriesData(livePair(live, live->Cycle_Series, 1)));
    Height_Curve->setData(new SourceSeriesData(livePair(live, live->Height_Series, 2)));
    RtDir_Curve->setData(new SourceSeriesData(livePair(live, live->RtDir_Series, 3)));
    MainDir_Curve->setData(new SourceSeriesData(livePair(live, live->MainDir_Series, 4)));

    ui->qwtPlot->setAxisAutoScale(QwtPlot::yLeft, true);
    ui->qwtPlot->setAxisAutoScale(QwtPlot::yRight, true);

    if (plot_reset_request == 1) {
        plot_reset_request = 0;
        ui->progressBar->setValue(0);
        Wave_Count = 0;
        Same_Cycle_Count = 0;
        Tick_Count = 0;
        Interval_Count = 0;
        TimeStr_Update();
        setTimeOrigin(ui->qwtPlot);
        setTimeOrigin(ui->qwtPlot_2);
        // The curves keep the series they were just given until the next update.
        Live_Series = std::make_shared<LiveSeries>();
    }

    ui->qwtPlot->replot();
    ui->qwtPlot->show();
    ui->qwtPlot_2->replot();
    ui->qwtPlot_2->show();
}

void View::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint position = ui->qwtPlot_2->mapFromGlobal(QCursor::pos());
    qDebug() << "qwt_y" << position.y();
    if (event->button() != Qt::RightButton)
        return;
    if (position.y() < 0) {
        ui->qwtPlot->setAxisAutoScale(QwtPlot::xBottom, true);
        qDebug() << "rightclick";
    } else {
        ui->qwtPlot_2->setAxisAutoScale(QwtPlot::xBottom, true);
    }
}

void View::FilePlot_Start(QTime start)
{
    for (auto &series : file_points)
        series.clear();
    ui->qwtPlot->setAxisScaleDraw(QwtPlot::xBottom, new TimeScaleDraw(start));
    ui->qwtPlot_2->setAxisScaleDraw(QwtPlot::xBottom, new TimeScaleDraw(start));
    Tick_Count = 0;
    plot_reset_request = 1;
}

void View::FilePlot_Show()
{
    const struct {
        QwtPlotCurve *curve;
        int series;
        QwtPlot *plot;
    } shown[] = {{Cycle_Curve, 0, ui->qwtPlot},
                 {Height_Curve, 1, ui->qwtPlot},
                 {RtDir_Curve, 2, ui->qwtPlot_2},
                 {MainDir_Curve, 3, ui->qwtPlot_2}};
    for (const auto &item : shown) {
        item.curve->setData(
            new SourceSeriesData(std::make_shared<PointListSource>(file_points[item.series])));
        item.curve->attach(item.plot);
    }
    ui->qwtPlot->setAxisAutoScale(QwtPlot::yLeft, true);
    ui->qwtPlot->setAxisAutoScale(QwtPlot::yRight, true);
    ui->qwtPlot->replot();
    ui->qwtPlot->show();
    ui->qwtPlot_2->replot();
    ui->qwtPlot_2->show();
}
