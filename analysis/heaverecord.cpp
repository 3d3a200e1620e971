#include "heaverecord.h"

#include <algorithm>
#include <cmath>

namespace wave
{
namespace
{

enum class Step { Next, OneMissing, Break };

// What the step from one good sample to the next is, in units of the
// sampling interval: the next sample, exactly one missing (one second at
// 2 Hz, within a tenth of a second), or a break.
Step classify(double previous, double t, double dt)
{
    const double step = t - previous;
    if (!(step > 0) || !std::isfinite(step))
        return Step::Break;
    if (step <= 1.5 * dt)
        return Step::Next;
    if (std::fabs(step - 2 * dt) <= 0.2 * dt * (1 + 1e-9))
        return Step::OneMissing;
    return Step::Break;
}

} // namespace

double HeaveRecord::missingShare() const
{
    const double expected = double(samples - badValues) + double(missing) + double(badValues);
    return expected > 0 ? double(missing + badValues) / expected : 0.0;
}

HeaveRecord splitRecord(const double *time, const double *height, std::size_t count,
                        const RecordOptions &options)
{
    HeaveRecord record;
    record.samples = count;
    const double dt = options.sampleInterval;
    if (!(dt > 0) || !std::isfinite(dt))
        return record;

    // First pass: how many single samples are missing, and how many the
    // longer breaks leave out, so the fill limit is known before filling.
    double previous = 0;
    bool have = false;
    double earliest = 0, latest = 0;
    std::size_t good = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = time[i];
        if (!std::isfinite(t) || !std::isfinite(height[i])) {
            ++record.badValues;
            have = false; // a value that is not a number ends a stretch
            continue;
        }
        earliest = good == 0 ? t : std::min(earliest, t);
        latest = good == 0 ? t : std::max(latest, t);
        ++good;
        if (have) {
            const double steps = (t - previous) / dt;
            switch (classify(previous, t, dt)) {
            case Step::OneMissing:
                ++record.singleMissing;
                ++record.missing;
                break;
            case Step::Break:
                // A long pause counts its missing samples; a step back counts
                // none. Absurd pauses (damaged time stamps) count as 10^15
                // samples at most, and the count stops at 10^18.
                if (steps > 1 && std::isfinite(steps))
                    record.missing = std::min<std::size_t>(
                        record.missing + std::size_t(std::min(std::round(steps) - 1, 1e15)),
                        std::size_t(1000000000000000000ULL));
                break;
            case Step::Next:
                break;
            }
        }
        previous = t;
        have = true;
    }
    const double wouldBe = double(good + record.singleMissing);
    const bool fill = record.singleMissing > 0 && wouldBe > 0 &&
                      double(record.singleMissing) <= options.maxFilledShare * wouldBe;
    record.fillRefused = record.singleMissing > 0 && !fill;

    const std::size_t shortest = std::max<std::size_t>(options.minStretch, 1);
    // Second pass, one stretch at a time: find where it ends and how many
    // samples it gets, then take them in at once.
    bool any = false;
    std::size_t i = 0;
    while (i < count) {
        if (!std::isfinite(time[i]) || !std::isfinite(height[i])) {
            ++i;
            continue;
        }
        if (any)
            ++record.gaps; // after a pause, a step back or a value that is not a number
        any = true;
        std::size_t end = i + 1, fills = 0;
        while (end < count && std::isfinite(time[end]) && std::isfinite(height[end])) {
            const Step step = classify(time[end - 1], time[end], dt);
            if (step == Step::OneMissing && fill)
                ++fills;
            else if (step != Step::Next)
                break;
            ++end;
        }
        const std::size_t length = end - i + fills;
        if (length < shortest) {
            ++record.shortStretches;
            i = end;
            continue;
        }
        HeaveStretch stretch;
        stretch.start = time[i];
        stretch.heave.reserve(length);
        stretch.source.reserve(length);
        for (std::size_t j = i; j < end; ++j) {
            if (j > i && time[j] - time[j - 1] > 1.5 * dt) { // within a stretch: one missing
                stretch.heave.push_back(0.5 * (height[j - 1] + height[j]));
                stretch.source.push_back(HeaveStretch::Filled);
                ++record.filled;
            }
            stretch.heave.push_back(height[j]);
            stretch.source.push_back(std::uint32_t(j));
        }
        record.usedSamples += length;
        record.usedSeconds += double(length) * dt;
        record.stretches.push_back(std::move(stretch));
        i = end;
    }
    // Each sample stands for one sampling interval.
    record.spanSeconds = good > 0 ? latest - earliest + dt : 0;
    return record;
}

} // namespace wave
