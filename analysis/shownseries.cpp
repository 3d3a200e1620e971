/*
 * Turns plot curves back into columns of numbers. A curve is traced to the CurveSource behind it;
 * the height curve's source decides the kind, the time span and which indices are taken, and the
 * other three are read at those same indices. Sources whose x never decreases are searched by
 * bisection, others are scanned in full.
 */
#include "shownseries.h"

#include "curvesource.h"

#include <qwt_plot_curve.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ShownSeries
{
namespace
{

// Null for a missing curve and for one whose data is not a SourceSeriesData; callers treat both as
// an absent curve.
const CurveSource *sourceOf(const QwtPlotCurve *curve)
{
    if (curve == nullptr)
        return nullptr;
    const auto *data = dynamic_cast<const SourceSeriesData *>(curve->data());
    return data != nullptr ? &data->source() : nullptr;
}

// Index of the first point with x >= value in a source whose x never
// decreases.
qsizetype lowerBound(const CurveSource &source, double value)
{
    // With x = 0, 1, 2, 3 and value 1.5, middle 2 sets high to 2 and middle 1 sets low to 2, so
    // the result is 2. When every x is below value the result is size().
    qsizetype low = 0, high = source.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (source.x(middle) < value)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

Kind kindOf(const Curves &curves)
{
    const CurveSource *source = sourceOf(curves.height);
    if (source == nullptr)
        return Kind::None;
    if (dynamic_cast<const PointListSource *>(source) != nullptr)
        return Kind::File;
    // Another source type counts as None, though read() still takes its samples.
    return dynamic_cast<const LivePairSource *>(source) != nullptr ? Kind::Live : Kind::None;
}

bool timeSpan(const Curves &curves, double *first, double *last)
{
    const CurveSource *source = sourceOf(curves.height);
    if (source == nullptr || source->size() == 0)
        return false;
    if (source->xNonDecreasing()) {
        *first = source->x(0);
        *last = source->x(source->size() - 1);
        return true;
    }
    // Unordered x needs the full scan. With no finite stamp the outputs stay untouched.
    bool any = false;
    for (qsizetype i = 0; i < source->size(); ++i) {
        const double x = source->x(i);
        if (!std::isfinite(x))
            continue;
        *first = any ? std::min(*first, x) : x;
        *last = any ? std::max(*last, x) : x;
        any = true;
    }
    return any;
}

Samples read(const Curves &curves, double from, double to, bool allColumns)
{
    Samples samples;
    samples.kind = kindOf(curves);
    const CurveSource *height = sourceOf(curves.height);
    if (height == nullptr)
        return samples;
    const CurveSource *others[3] = {sourceOf(curves.period), sourceOf(curves.direction),
                                    sourceOf(curves.rtDirection)};
    std::vector<double> *columns[3] = {&samples.period, &samples.direction, &samples.rtDirection};
    const double nan = std::numeric_limits<double>::quiet_NaN();

    const auto take = [&](qsizetype i) {
        samples.time.push_back(height->x(i));
        samples.height.push_back(height->y(i));
        if (!allColumns)
            return;
        // NaN fills in for an absent or shorter curve, so all columns stay as long as time.
        for (int c = 0; c < 3; ++c)
            columns[c]->push_back(others[c] != nullptr && i < others[c]->size() ? others[c]->y(i)
                                                                                : nan);
    };
    if (height->xNonDecreasing()) {
        const qsizetype begin = lowerBound(*height, from);
        qsizetype end = begin;
        // If to lies before from, end stays at begin and the count is 0, not negative.
        while (end < height->size() && height->x(end) <= to)
            ++end;
        const std::size_t n = std::size_t(end - begin);
        samples.time.reserve(n);
        samples.height.reserve(n);
        for (qsizetype i = begin; i < end; ++i)
            take(i);
    } else {
        for (qsizetype i = 0; i < height->size(); ++i)
            if (height->x(i) >= from && height->x(i) <= to)
                take(i);
    }
    return samples;
}

} // namespace ShownSeries
