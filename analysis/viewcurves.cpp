#include "viewcurves.h"

#include "timescaledraw.h"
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
    CsvText::TimeBase base;
    // The lower plot's origin changes only with a restart or an opened file;
    // choosing a record folder moves the upper plot's labels alone.
    const auto *draw =
        dynamic_cast<const TimeScaleDraw *>(view.ui->qwtPlot_2->axisScaleDraw(QwtPlot::xBottom));
    if (draw == nullptr || !draw->Base_Time.isValid())
        return base;
    const ShownSeries::Curves c = curves(view);
    const ShownSeries::Kind kind = ShownSeries::kindOf(c);
    if (kind != ShownSeries::Kind::Live) {
        base.clock = draw->Base_Time;
        return base;
    }
    double first = 0, last = 0;
    if (!ShownSeries::timeSpan(c, &first, &last) || !std::isfinite(last))
        last = 0;
    const QDateTime start = now.addMSecs(-qint64(std::llround(last * 1000)));
    QDateTime best;
    for (int day = -1; day <= 1; ++day) {
        const QDateTime candidate(start.date().addDays(day), draw->Base_Time, start.timeSpec());
        if (!best.isValid() ||
            std::llabs(candidate.msecsTo(start)) < std::llabs(best.msecsTo(start)))
            best = candidate;
    }
    base.origin = best;
    return base;
}

} // namespace ViewCurves
