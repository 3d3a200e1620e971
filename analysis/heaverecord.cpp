#include "heaverecord.h"

#include <algorithm>
#include <cmath>

namespace wave
{

HeaveRecord splitRecord(const double *time, const double *height, std::size_t count,
                        const RecordOptions &options)
{
    HeaveRecord record;
    record.samples = count;
    const double dt = options.sampleInterval;
    if (!(dt > 0) || !std::isfinite(dt))
        return record;
    const double maxSteps = double(std::max(0, options.maxFilledSamples)) + 1.25;

    std::vector<double> current;
    double currentStart = 0;
    double lastStamp = 0;
    bool started = false;
    double earliest = 0, latest = 0;
    bool anyGood = false;

    const auto close = [&]() {
        if (current.size() >= std::max<std::size_t>(options.minStretch, 1)) {
            record.usedSamples += current.size();
            record.usedSeconds += double(current.size()) * dt;
            record.stretches.push_back({currentStart, std::move(current)});
        } else if (!current.empty()) {
            ++record.shortStretches;
        }
        current.clear();
    };
    const auto begin = [&](double t, double h) {
        current.push_back(h);
        currentStart = t;
        lastStamp = t;
        started = true;
    };

    for (std::size_t i = 0; i < count; ++i) {
        const double t = time[i];
        const double h = height[i];
        if (!std::isfinite(t) || !std::isfinite(h)) {
            // Counts as a missing sample: the next good stamp tells how many.
            ++record.badValues;
            continue;
        }
        if (!anyGood) {
            earliest = latest = t;
            anyGood = true;
        } else {
            earliest = std::min(earliest, t);
            latest = std::max(latest, t);
        }
        if (!started) {
            begin(t, h);
            continue;
        }
        const double steps = (t - lastStamp) / dt;
        const bool inRange = steps > 0.75 && steps < maxSteps;
        const long k = inRange ? std::lround(steps) : 0;
        if (inRange && std::fabs(steps - double(k)) <= 0.25) {
            const double previous = current.back();
            for (long j = 1; j < k; ++j)
                current.push_back(previous + (h - previous) * double(j) / double(k));
            record.filled += std::size_t(k - 1);
            current.push_back(h);
            lastStamp = t;
        } else {
            close();
            ++record.gaps;
            begin(t, h);
        }
    }
    close();
    // Each sample stands for one sampling interval.
    record.spanSeconds = anyGood ? latest - earliest + dt : 0;
    return record;
}

} // namespace wave
