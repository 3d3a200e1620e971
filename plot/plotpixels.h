#pragma once

// How the plot library turns mapped positions into pixels, shared by the
// per-column caches and the curves that draw from them.

#include <qwt_scale_map.h>

#include <cmath>

namespace PlotPixels
{

// A polyline's point: rounded half away from zero (in doubles), positions far
// outside the canvas clamped first; they lie off the canvas either way.
inline int linePixel(double position)
{
    if (!(position > -1.0e9))
        position = -1.0e9;
    else if (position > 1.0e9)
        position = 1.0e9;
    return int(position >= 0.0 ? std::floor(position + 0.5) : std::ceil(position - 0.5));
}

// Whether the map still has the bounds it had when they were noted.
inline bool sameMap(const QwtScaleMap &map, double s1, double s2, double p1, double p2)
{
    return map.s1() == s1 && map.s2() == s2 && map.p1() == p1 && map.p2() == p2;
}

} // namespace PlotPixels
