/*
 * Keeps the zoom base and the axes' automatic scaling in step, and words the cursor readout. Zoom
 * index 0 is the base: there the axes scale to the data, while a zoomed view holds fixed scales.
 */
#include "timezoomer.h"

#include "timescaledraw.h"

#include <qwt_plot.h>
#include <qwt_text.h>

TimeZoomer::TimeZoomer(QWidget *canvas) : QwtPlotZoomer(canvas, true) {}

void TimeZoomer::followData()
{
    if (zoomRectIndex() == 0)
        setZoomBase(false);
}

void TimeZoomer::wholeRange()
{
    zoom(0);
    // zoom(0) does nothing when already at the base; scale to the data anyway.
    if (QwtPlot *p = plot()) {
        // Autoscaling takes effect in replot(), so the new base has to be taken after it.
        p->setAxisAutoScale(xAxis(), true);
        p->setAxisAutoScale(yAxis(), true);
        p->replot();
        setZoomBase(false);
    }
}

QwtText TimeZoomer::trackerTextF(const QPointF &position) const
{
    const QwtPlot *p = plot();
    // An axis with another scale draw, or an invalid time, falls back to the plain readout.
    const auto *draw = p ? dynamic_cast<const TimeScaleDraw *>(p->axisScaleDraw(xAxis())) : nullptr;
    const QDateTime at = draw ? draw->at(position.x()) : QDateTime();
    if (!at.isValid())
        return QwtPlotZoomer::trackerTextF(position);
    QwtText text(QStringLiteral("%1, %2").arg(TimeLabels::clockLabel(at.time(), 1),
                                              QString::number(position.y(), 'f', 2)));
    text.setBackgroundBrush(QBrush(QColor(255, 255, 255, 200)));
    return text;
}

void TimeZoomer::rescale()
{
    // Compared before the base class call, which may set the axes to that rectangle and so hide
    // the difference.
    const bool changes = zoomStack().value(int(zoomRectIndex())) != scaleRect();
    QwtPlotZoomer::rescale();
    // Back at the base the axes follow the data again, as before any zoom.
    if (zoomRectIndex() == 0 && changes) {
        if (QwtPlot *p = plot()) {
            p->setAxisAutoScale(xAxis(), true);
            p->setAxisAutoScale(yAxis(), true);
            p->replot();
        }
    }
}
