#include "seriesexport.h"

#include "seriescsv.h"
#include "viewcurves.h"

#include <limits>

namespace SeriesExport
{

QByteArray compose(const View &view, Range range, const QDateTime &now)
{
    const ShownSeries::Curves curves = ViewCurves::curves(view);
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    if (range == Range::Shown)
        ViewCurves::upperPlotRange(view, &from, &to);
    const ShownSeries::Samples samples = ShownSeries::read(curves, from, to, true);
    return SeriesCsv::compose(samples, ViewCurves::timeBase(view, now));
}

} // namespace SeriesExport
