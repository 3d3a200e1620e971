/*
 * Reads the observation page through a View and hands its curves, plots, visible time interval and
 * picture texts to the analysis and export code. Nothing is stored and the View is only read, so
 * an answer reflects the page at the moment of the call. plotLabels goes through timeBase for its
 * time range, so a picture follows the same rule for dated and undated origins.
 */
#include "viewcurves.h"

#include "view.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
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
    return view.upperPlot();
}

QwtPlot *lowerPlot(const View &view)
{
    return view.lowerPlot();
}

void upperPlotRange(const View &view, double *from, double *to)
{
    // A scale may run from high to low, so the ends are ordered here and callers can rely on from
    // <= to. An axis drawn from 60 down to 0 gives from = 0 and to = 60.
    const QwtInterval interval = view.upperPlot()->axisScaleDiv(QwtPlot::xBottom).interval();
    *from = std::min(interval.minValue(), interval.maxValue());
    *to = std::max(interval.minValue(), interval.maxValue());
}

CsvText::TimeBase timeBase(const View &view, const QDateTime &now)
{
    Q_UNUSED(now);
    // Both plots count their time from the page's origin: a date and a time,
    // or for record files outside a day folder a time of day only.
    CsvText::TimeBase base;
    // Just one of the two fields is filled: a dated origin goes over whole, an undated one gives
    // up its time of day so that no made-up date reaches the output.
    if (view.timeOriginDated())
        base.origin = view.timeOrigin();
    else
        base.clock = view.timeOrigin().time();
    return base;
}

PlotPicture::Labels plotLabels(const View &view, bool upper, bool english, const QDateTime &now)
{
    // The literals hold Chinese text and degree signs as UTF-8 bytes, so they must be decoded as
    // UTF-8 in both languages.
    const auto pick = [english](const char *chinese, const char *inEnglish) {
        return QString::fromUtf8(english ? inEnglish : chinese);
    };
    // A null curve still yields an entry, black and drawn as a line, so the legend keeps its two
    // entries.
    const auto entry = [](const QwtPlotCurve *curve, const QString &name) {
        PlotPicture::LegendEntry e;
        e.name = name;
        e.color = curve != nullptr ? curve->pen().color() : QColor(Qt::black);
        e.dots = curve != nullptr && curve->style() == QwtPlotCurve::Dots;
        return e;
    };
    PlotPicture::Labels labels;
    const View::PlotCaptions captions = view.plotCaptions(upper);
    // Line breaks and runs of spaces become single spaces, which keeps each caption on one line.
    labels.title = captions.title.simplified();
    labels.leftAxis = captions.leftAxis.simplified();
    labels.rightAxis = captions.rightAxis.simplified();
    if (upper) {
        labels.legend = {entry(view.Height_Curve, pick("浪高 (m，左轴)", "Height (m, left axis)")),
                         entry(view.Cycle_Curve, pick("周期 (s，右轴)", "Period (s, right axis)"))};
    } else {
        labels.legend = {
            entry(view.RtDir_Curve, pick("实时波向 (°，自北逆时针)",
                                         "Real-time direction (°, counter-clockwise from N)")),
            entry(view.MainDir_Curve,
                  pick("逐波波向 (°，自北逆时针)",
                       "Direction of the last wave (°, counter-clockwise from N)"))};
    }
    labels.bottomAxis = pick("时间 (时:分:秒)", "Time (hh:mm:ss)");
    const QwtPlot *plot = upper ? view.upperPlot() : view.lowerPlot();
    const QwtInterval shown = plot->axisScaleDiv(QwtPlot::xBottom).interval();
    const CsvText::TimeBase base = timeBase(view, now);
    const QString from = CsvText::time(base, std::min(shown.minValue(), shown.maxValue()));
    const QString to = CsvText::time(base, std::max(shown.minValue(), shown.maxValue()));
    labels.timeRange = pick("时间范围：", "Time range: ") + from + QStringLiteral(" – ") + to;
    return labels;
}

} // namespace ViewCurves
