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

// The bounds of a scale map, noted to tell later whether the map still has
// them.
struct MapBounds {
    double s1 = 0, s2 = 0, p1 = 0, p2 = 0;

    MapBounds() = default;
    explicit MapBounds(const QwtScaleMap &map)
        : s1(map.s1()), s2(map.s2()), p1(map.p1()), p2(map.p2())
    {
    }
    bool same(const QwtScaleMap &map) const
    {
        return map.s1() == s1 && map.s2() == s2 && map.p1() == p1 && map.p2() == p2;
    }
};

} // namespace PlotPixels
