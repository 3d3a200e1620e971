/*
 * Joins the plots' curves, the sample reader and the CSV writer: curves are read over a time
 * range, then written with the view's time base.
 */
#include "seriesexport.h"

#include "seriescsv.h"
#include "viewcurves.h"

#include <limits>

namespace SeriesExport
{

ShownSeries::Samples samples(const View &view, Range range)
{
    const ShownSeries::Curves curves = ViewCurves::curves(view);
    // Infinite bounds let every finite time stamp pass.
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    if (range == Range::Shown)
        ViewCurves::upperPlotRange(view, &from, &to);
    return ShownSeries::read(curves, from, to, true);
}

QByteArray compose(const View &view, Range range, const QDateTime &now)
{
    return SeriesCsv::compose(samples(view, range), ViewCurves::timeBase(view, now));
}

} // namespace SeriesExport
