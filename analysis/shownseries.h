#pragma once

// The samples the observation page's plots show, read from the four curves
// themselves: the live series while live data is drawn, the opened record
// file's series after File > Open. Samples pair by index, as the curves pair
// them; the height curve's x values are the time stamps.

#include <QTime>

#include <vector>

class QwtPlotCurve;

namespace ShownSeries
{

enum class Kind { None, Live, File };

struct Curves {
    const QwtPlotCurve *height = nullptr;      // upper plot, left axis
    const QwtPlotCurve *period = nullptr;      // upper plot, right axis
    const QwtPlotCurve *rtDirection = nullptr; // lower plot, dots
    const QwtPlotCurve *direction = nullptr;   // lower plot, line
};

struct Samples {
    Kind kind = Kind::None;
    std::vector<double> time;   // seconds since the plots' time origin
    std::vector<double> height; // metres, up positive
    // Only when asked for; NaN where a curve holds fewer points.
    std::vector<double> period, direction, rtDirection;
};

// What the height curve draws: live or file samples, or nothing yet.
Kind kindOf(const Curves &curves);

// First and last time stamp the height curve holds; false when it is empty.
bool timeSpan(const Curves &curves, double *first, double *last);

// The samples with from <= time <= to; all four columns when `allColumns`,
// else time and height only.
Samples read(const Curves &curves, double from, double to, bool allColumns);

} // namespace ShownSeries
