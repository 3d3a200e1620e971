// The two plots of the observation page: their set-up, the update of every
// data step with the restart, the time origin, the double-click that restores
// the time range, and the display of an opened record file.

#include "debuglog.h"
#include "view.h"
#include "ui_view.h"

#include "curvesource.h"
#include "sampleseries.h"
#include "senserdata.h"
#include "thinnedcurve.h"
#include "timescaledraw.h"
#include "timezoomer.h"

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

// Gives the plot's time axis a new scale with the page's time origin.
void View::setTimeOrigin(QwtPlot *plot)
{
    plot->setAxisScaleDraw(QwtPlot::xBottom, new TimeScaleDraw(Time_Origin));
}

// Both plots count their time from `origin`.
void View::setTimeOrigin(const QDateTime &origin)
{
    Time_Origin = origin;
    setTimeOrigin(ui->qwtPlot);
    setTimeOrigin(ui->qwtPlot_2);
}

void View::Plot1_Init(QwtPlot *plot)
{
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

    // Until the first sample the time axis counts from the set-up.
    TimeStr_Update();
    Time_Origin = QDateTime(QDate::currentDate(), parseClockText(Time_Str));
    setTimeOrigin(ui->qwtPlot);

    plot->setAxisScale(QwtPlot::yLeft, 0, 20, 2);
    plot->setAxisScale(QwtPlot::yRight, 0, 20, 5);
    ui->qwtPlot->enableAxis(QwtPlot::yRight, true);

    Cycle_Curve->setYAxis(QwtPlot::yRight);
    Height_Curve->setYAxis(QwtPlot::yLeft);

    auto *zoomer = new TimeZoomer(plot->canvas());
    Zoomer = zoomer;
    zoomer->setRubberBandPen(QPen(Qt::green));
    zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton, Qt::NoModifier);

    addPannerMagnifierGrid(plot);

    Timer_ID = startTimer(500, Qt::CoarseTimer);
}

void View::Plot2_Init(QwtPlot *plot)
{
    RtDir_Curve = new ThinnedCurve(QString());
    RtDir_Curve->setPen(Qt::blue, 2, Qt::SolidLine);
    RtDir_Curve->setStyle(QwtPlotCurve::Dots);
    MainDir_Curve = new ThinnedCurve(QString());
    MainDir_Curve->setPen(Qt::red, 1, Qt::SolidLine);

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
    qCDebug(odvDebug) << "Time_Str" << Time_Str;
}

void View::Plot_Update()
{
    const std::shared_ptr<LiveSeries> live = Live_Series;
    Cycle_Curve->attach(ui->qwtPlot);
    Height_Curve->attach(ui->qwtPlot);
    MainDir_Curve->attach(ui->qwtPlot_2);
    // A sensor that sends no real-time direction gets no curve for it.
    if (Rt_Heading_Known)
        RtDir_Curve->attach(ui->qwtPlot_2);
    else
        RtDir_Curve->detach();
    Cycle_Curve->setData(new SourceSeriesData(livePair(live, live->Cycle_Series, 1)));
    Height_Curve->setData(new SourceSeriesData(livePair(live, live->Height_Series, 2)));
    RtDir_Curve->setData(new SourceSeriesData(livePair(live, live->RtDir_Series, 3)));
    MainDir_Curve->setData(new SourceSeriesData(livePair(live, live->MainDir_Series, 4)));

    ui->qwtPlot->setAxisAutoScale(QwtPlot::yLeft, true);
    ui->qwtPlot->setAxisAutoScale(QwtPlot::yRight, true);

    Updating_Plots = true;
    ui->qwtPlot->replot();
    Updating_Plots = false;
    ui->qwtPlot->show();
    ui->qwtPlot_2->replot();
    ui->qwtPlot_2->show();
    Zoomer->followData();
}

void View::restartSeries()
{
    ui->progressBar->setValue(0);
    Wave_Count = 0;
    Same_Cycle_Count = 0;
    Tick_Count = 0;
    Interval_Count = 0;
    TimeStr_Update();
    // The curves keep the series they were given until the next update.
    Live_Series = std::make_shared<LiveSeries>();
    Rt_Heading_Known = false;
    if (Showing_File)
        return;
    // A restart shows the whole of the new series.
    ui->qwtPlot->setAxisAutoScale(QwtPlot::xBottom, true);
    ui->qwtPlot_2->setAxisAutoScale(QwtPlot::xBottom, true);
    Zoomer->wholeRange();
}

void View::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint position = ui->qwtPlot_2->mapFromGlobal(QCursor::pos());
    qCDebug(odvDebug) << "qwt_y" << position.y();
    if (event->button() != Qt::RightButton)
        return;
    if (position.y() < 0) {
        ui->qwtPlot->setAxisAutoScale(QwtPlot::xBottom, true);
        qCDebug(odvDebug) << "rightclick";
        // The whole range, whatever was zoomed.
        Zoomer->wholeRange();
    } else {
        ui->qwtPlot_2->setAxisAutoScale(QwtPlot::xBottom, true);
        ui->qwtPlot_2->replot();
    }
}

void View::FilePlot_Start(const QDateTime &origin, bool dated)
{
    // Live samples still queued go to the live series and the recording first.
    takeQueuedSamples();
    File_Series = std::make_shared<LiveSeries>();
    setTimeOrigin(origin);
    Time_Origin_Dated = dated;
    Tick_Count = 0;
    Showing_File = true;
}

void View::showLive()
{
    if (!Showing_File)
        return;
    Showing_File = false;
    File_Bar->hide();
    File_Bar_Paths.clear();
    setTimeOrigin(Live_Origin);
    Time_Origin_Dated = true;
    Plot_Update();
    // The whole live series, as after a restart.
    ui->qwtPlot->setAxisAutoScale(QwtPlot::xBottom, true);
    ui->qwtPlot_2->setAxisAutoScale(QwtPlot::xBottom, true);
    Zoomer->wholeRange();
    emit liveShown();
}

void View::FilePlot_Show()
{
    if (!File_Series)
        File_Series = std::make_shared<LiveSeries>();
    const std::shared_ptr<LiveSeries> &file = File_Series;
    const struct {
        QwtPlotCurve *curve;
        const SampleColumn &values;
        int pairId;
        QwtPlot *plot;
    } shown[] = {{Cycle_Curve, file->Cycle_Series, 1, ui->qwtPlot},
                 {Height_Curve, file->Height_Series, 2, ui->qwtPlot},
                 {RtDir_Curve, file->RtDir_Series, 3, ui->qwtPlot_2},
                 {MainDir_Curve, file->MainDir_Series, 4, ui->qwtPlot_2}};
    for (const auto &item : shown) {
        item.curve->setData(new SourceSeriesData(
            std::make_shared<FilePairSource>(file, file->Time_Series, item.values, item.pairId)));
        item.curve->attach(item.plot);
    }
    ui->qwtPlot->setAxisAutoScale(QwtPlot::xBottom, true);
    ui->qwtPlot->setAxisAutoScale(QwtPlot::yLeft, true);
    ui->qwtPlot->setAxisAutoScale(QwtPlot::yRight, true);
    ui->qwtPlot_2->setAxisAutoScale(QwtPlot::xBottom, true);
    ui->qwtPlot->replot();
    ui->qwtPlot->show();
    ui->qwtPlot_2->replot();
    ui->qwtPlot_2->show();
    // Zooming back ends at the whole file.
    Zoomer->wholeRange();
}

void View::linkTimeRange(QwtPlot *from, QwtPlot *to)
{
    if (!Linked_Zoom || Linking)
        return;
    const QwtInterval range = from->axisScaleDiv(QwtPlot::xBottom).interval();
    if (to->axisScaleDiv(QwtPlot::xBottom).interval() == range)
        return;
    Linking = true;
    to->setAxisScale(QwtPlot::xBottom, range.minValue(), range.maxValue());
    // The data step redraws both plots anyway.
    if (!Updating_Plots)
        to->replot();
    Linking = false;
}

void View::setLinkedZoom(bool on)
{
    Linked_Zoom = on;
    if (on) {
        linkTimeRange(ui->qwtPlot, ui->qwtPlot_2);
    } else {
        ui->qwtPlot_2->setAxisAutoScale(QwtPlot::xBottom, true);
        ui->qwtPlot_2->replot();
    }
}

QwtPlot *View::upperPlot() const
{
    return ui->qwtPlot;
}

QwtPlot *View::lowerPlot() const
{
    return ui->qwtPlot_2;
}

View::PlotCaptions View::plotCaptions(bool upper) const
{
    if (upper)
        return {ui->label_16->text(), ui->label_9->text(), ui->label_10->text()};
    return {ui->label_15->text(), ui->label_12->text(), ui->label_11->text()};
}
