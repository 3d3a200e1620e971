#pragma once

// Where the analysis and the export find the observation page's series and
// plots.

#include "csvtext.h"
#include "plotpicture.h"
#include "shownseries.h"

#include <QDateTime>

class View;
class QwtPlot;

namespace ViewCurves
{

ShownSeries::Curves curves(const View &view);
QwtPlot *upperPlot(const View &view);
QwtPlot *lowerPlot(const View &view);

// The time interval the upper plot's time axis shows now.
void upperPlotRange(const View &view, double *from, double *to);

// How to write the time stamps of what the plots show: live samples get
// their date and time (the plots' time origin on the day that puts the last
// sample closest to `now`), a record file's samples the time of day (the
// file holds no date), and samples without a valid origin their elapsed time.
CsvText::TimeBase timeBase(const View &view, const QDateTime &now);

// What a picture of the upper or lower plot carries besides the plot: the
// page's title and axis labels of that plot as they read now, the legend
// of its curves and the time range its time axis shows.
PlotPicture::Labels plotLabels(const View &view, bool upper, bool english, const QDateTime &now);

} // namespace ViewCurves
