#include "viewcurves.h"

#include "timescaledraw.h"
#include "ui_view.h"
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

PlotPicture::Labels plotLabels(const View &view, bool upper, bool english, const QDateTime &now)
{
    const auto pick = [english](const char *chinese, const char *inEnglish) {
        return QString::fromUtf8(english ? inEnglish : chinese);
    };
    const auto entry = [](const QwtPlotCurve *curve, const QString &name) {
        PlotPicture::LegendEntry e;
        e.name = name;
        e.color = curve != nullptr ? curve->pen().color() : QColor(Qt::black);
        e.dots = curve != nullptr && curve->style() == QwtPlotCurve::Dots;
        return e;
    };
    PlotPicture::Labels labels;
    const Ui::View &ui = *view.ui;
    if (upper) {
        labels.title = ui.label_16->text().simplified();
        labels.leftAxis = ui.label_9->text().simplified();
        labels.rightAxis = ui.label_10->text().simplified();
        labels.legend = {entry(view.Height_Curve, pick("浪高 (m，左轴)", "Height (m, left axis)")),
                         entry(view.Cycle_Curve, pick("周期 (s，右轴)", "Period (s, right axis)"))};
    } else {
        labels.title = ui.label_15->text().simplified();
        labels.leftAxis = ui.label_12->text().simplified();
        labels.rightAxis = ui.label_11->text().simplified();
        labels.legend = {
            entry(view.RtDir_Curve, pick("实时波向 (°)", "Real-time direction (°)")),
            entry(view.MainDir_Curve, pick("逐波波向 (°)", "Direction of the last wave (°)"))};
    }
    labels.bottomAxis = pick("时间 (时:分:秒)", "Time (hh:mm:ss)");
    const QwtPlot *plot = upper ? ui.qwtPlot : ui.qwtPlot_2;
    const QwtInterval shown = plot->axisScaleDiv(QwtPlot::xBottom).interval();
    const CsvText::TimeBase base = timeBase(view, now);
    const QString from = CsvText::time(base, std::min(shown.minValue(), shown.maxValue()));
    const QString to = CsvText::time(base, std::max(shown.minValue(), shown.maxValue()));
    labels.timeRange = pick("时间范围：", "Time range: ") + from + QStringLiteral(" – ") + to;
    return labels;
}

} // namespace ViewCurves
