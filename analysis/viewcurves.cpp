#include "viewcurves.h"

#include "ui_view.h"
#include "view.h"

#include <qwt_plot.h>
#include <qwt_scale_div.h>

#include <cmath>

namespace ViewCurves
{

ShownSeries::Curves curves(const View &view)
{
    ShownSeries::Curves c;
    c.height = view.Height_Curve;
    c.period = view.Cycle_Curve;
    c.rtDirection = view.RtDir_Curve;
    c.direction = view.MainDir_Curve;
    return c;
}

QwtPlot *upperPlot(const View &view)
{
    return view.ui->qwtPlot;
}

QwtPlot *lowerPlot(const View &view)
{
    return view.ui->qwtPlot_2;
}

void upperPlotRange(const View &view, double *from, double *to)
{
    const QwtInterval interval = view.ui->qwtPlot->axisScaleDiv(QwtPlot::xBottom).interval();
    *from = std::min(interval.minValue(), interval.maxValue());
    *to = std::max(interval.minValue(), interval.maxValue());
}

CsvText::TimeBase timeBase(const View &view, const QDateTime &now)
{
    Q_UNUSED(now);
    // Both plots count their time from the page's origin: a date and a time,
    // or for record files outside a day folder a time of day only.
    CsvText::TimeBase base;
    if (view.timeOriginDated())
        base.origin = view.timeOrigin();
    else
        base.clock = view.timeOrigin().time();
    return base;
}

} // namespace ViewCurves
