#include "heaverecord.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace wave
{
namespace
{

constexpr std::size_t MissingLimit = 1000000000000000000ULL; // the count stops at 10^18

// What the step from one good sample to the next is: the next sample (up to
// 1.5 intervals), k missing samples (k + 1 intervals within a fifth of one,
// k from 1 to maxRun), or a break.
struct Step {
    bool next = false;
    std::size_t fill = 0; // missing samples that may be filled; 0 with next false: a break
};

Step classify(double previous, double t, double dt, std::size_t maxRun)
{
    Step s;
    const double step = t - previous;
    if (!(step > 0) || !std::isfinite(step))
        return s;
    if (step <= 1.5 * dt) {
        s.next = true;
        return s;
    }
    const double intervals = step / dt;
    const double whole = std::round(intervals);
    if (whole >= 2 && whole - 1 <= double(maxRun) &&
        std::fabs(intervals - whole) <= 0.2 * (1 + 1e-9))
        s.fill = std::size_t(whole) - 1;
    return s;
}

// Samples missing in a step of `step` seconds that breaks a stretch; a step
// back counts none, an absurd pause (a damaged stamp) 10^15 at most.
std::size_t missingIn(double step, double dt)
{
    const double steps = step / dt;
    if (!(steps > 1.5) || !std::isfinite(steps))
        return 0;
    return std::size_t(std::min(std::round(steps) - 1, 1e15));
}

// The first sample after i with a stamp and a height; count if none.
std::size_t nextGood(const double *time, const double *height, std::size_t count, std::size_t i)
{
    for (std::size_t j = i + 1; j < count; ++j)
        if (std::isfinite(time[j]) && std::isfinite(height[j]))
            return j;
    return count;
}

// The cubic through the samples at -1 and 0 before a gap and at m and m + 1
// after it (in sampling intervals), at k (0 < k < m). A straight line between
// the gap's two neighbours cuts a crest or trough short (a filled sample of
// an 8 s wave keeps 92 % of its height, of a 4 s wave 71 %); the cubic keeps
// 99 % and 88 %.
double cubicAt(double y0, double y1, double y2, double y3, std::size_t m, std::size_t k)
{
    const double x0 = -1, x1 = 0, x2 = double(m), x3 = double(m) + 1, x = double(k);
    const double l0 = (x - x1) * (x - x2) * (x - x3) / ((x0 - x1) * (x0 - x2) * (x0 - x3));
    const double l1 = (x - x0) * (x - x2) * (x - x3) / ((x1 - x0) * (x1 - x2) * (x1 - x3));
    const double l2 = (x - x0) * (x - x1) * (x - x3) / ((x2 - x0) * (x2 - x1) * (x2 - x3));
    const double l3 = (x - x0) * (x - x1) * (x - x2) / ((x3 - x0) * (x3 - x1) * (x3 - x2));
    return y0 * l0 + y1 * l1 + y2 * l2 + y3 * l3;
}

} // namespace

double HeaveRecord::missingShare() const
{
    const double good = double(samples - badValues);
    const double absent = double(missing) + double(badStamps);
    const double expected = good + absent;
    return expected > 0 ? absent / expected : 0.0;
}

double HeaveRecord::filledShare() const
{
    return usedSamples > 0 ? double(filled) / double(usedSamples) : 0.0;
}

HeaveRecord splitRecord(const double *time, const double *height, std::size_t count,
                        const RecordOptions &options)
{
    HeaveRecord record;
    record.samples = count;
    const double dt = options.sampleInterval;
    if (!(dt > 0) || !std::isfinite(dt))
        return record;
    const std::size_t shortest = std::max<std::size_t>(options.minStretch, 1);
    const std::size_t window = std::max<std::size_t>(options.fillWindow, 1);
    const std::size_t shortWindow = std::max<std::size_t>(options.shortWindow, 1);

    HeaveStretch stretch;
    std::deque<std::size_t> recentFills; // positions in the stretch of its filled samples
    std::size_t stretchFills = 0;
    bool any = false;
    double earliest = 0, latest = 0;
    std::size_t good = 0, last = 0;
    const auto finish = [&]() {
        const std::size_t length = stretch.heave.size();
        if (length == 0)
            return;
        if (length < shortest) {
            ++record.shortStretches;
        } else {
            record.usedSamples += length;
            record.usedSeconds += double(length) * dt;
            record.filled += stretchFills;
            record.stretches.push_back(std::move(stretch));
        }
        stretch = HeaveStretch();
        recentFills.clear();
        stretchFills = 0;
    };
    const auto begin = [&](std::size_t i) {
        stretch.start = time[i];
        stretch.heave.push_back(height[i]);
        stretch.source.push_back(std::uint32_t(i));
    };

    for (std::size_t i = 0; i < count; ++i) {
        const double t = time[i];
        if (!std::isfinite(t)) {
            ++record.badValues;
            ++record.badStamps;
            continue;
        }
        if (!std::isfinite(height[i])) {
            ++record.badValues; // its place is missing: the step over it says so
            continue;
        }
        earliest = good == 0 ? t : std::min(earliest, t);
        latest = good == 0 ? t : std::max(latest, t);
        ++good;
        if (!any) {
            any = true;
            begin(i);
            last = i;
            continue;
        }
        const Step step = classify(time[last], t, dt, options.maxFillRun);
        if (step.next) {
            stretch.heave.push_back(height[i]);
            stretch.source.push_back(std::uint32_t(i));
            last = i;
            continue;
        }
        bool filledIn = false;
        if (step.fill > 0) {
            record.missing = std::min(record.missing + step.fill, MissingLimit);
            ++record.shortGaps;
            // The cap: the filled samples of the last `window` positions,
            // these included, stay within the limit.
            const std::size_t end = stretch.heave.size() + step.fill; // one past the last fill
            while (!recentFills.empty() && recentFills.front() + window < end)
                recentFills.pop_front();
            const std::size_t recentShort =
                std::size_t(std::count_if(recentFills.begin(), recentFills.end(),
                                          [&](std::size_t at) { return at + shortWindow >= end; }));
            if (recentFills.size() + step.fill <= options.maxFilledInWindow &&
                recentShort + step.fill <= options.maxFilledInShortWindow) {
                const std::size_t m = stretch.heave.size();
                const std::size_t after = nextGood(time, height, count, i);
                const bool cubic = m >= 2 && after < count && classify(t, time[after], dt, 0).next;
                for (std::size_t k = 1; k <= step.fill; ++k) {
                    const double v = cubic ? cubicAt(stretch.heave[m - 2], height[last], height[i],
                                                     height[after], step.fill + 1, k)
                                           : height[last] + (height[i] - height[last]) * double(k) /
                                                                double(step.fill + 1);
                    recentFills.push_back(stretch.heave.size());
                    stretch.heave.push_back(v);
                    stretch.source.push_back(HeaveStretch::Filled);
                }
                stretchFills += step.fill;
                stretch.heave.push_back(height[i]);
                stretch.source.push_back(std::uint32_t(i));
                filledIn = true;
            } else {
                ++record.refusedGaps;
            }
        } else {
            record.missing = std::min(record.missing + missingIn(t - time[last], dt), MissingLimit);
        }
        if (!filledIn) {
            ++record.gaps;
            finish();
            begin(i);
        }
        last = i;
    }
    finish();
    record.fillRefused = record.refusedGaps > 0;
    // Each sample stands for one sampling interval.
    record.spanSeconds = good > 0 ? latest - earliest + dt : 0;
    return record;
}

} // namespace wave
