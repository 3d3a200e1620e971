/*
 * Cuts a surface record into single waves and reduces a list of waves to height and period
 * statistics. The down-crossing pass does the cutting; the up-crossing one hands it the negated
 * record and turns the results back. Nothing is kept between calls, so waves from several
 * stretches can be joined in one list before they are counted.
 */
#include "zerocrossing.h"

#include <algorithm>
#include <cmath>

namespace wave
{

double parabolaPeak(double before, double middle, double after)
{
    const double curvature = before - 2 * middle + after;
    if (curvature == 0 || !std::isfinite(curvature))
        return middle;
    // Height of the parabola's vertex: for 1, 3, 2 the curvature is -3, so the peak is 3 + 1/24,
    // about 3.04.
    const double peak = middle - (after - before) * (after - before) / (8 * curvature);
    // The middle sample is the extreme, so the vertex lies within half a
    // sample of it and beyond the middle value; anything else is kept as is.
    return std::isfinite(peak) ? peak : middle;
}

std::vector<Wave> downCrossingWaves(const std::vector<double> &heave, double sampleInterval)
{
    std::vector<Wave> waves;
    const std::size_t n = heave.size();
    bool inWave = false;
    double crossing = 0;
    std::size_t start = 0, top = 0, bottom = 0;
    // The first and last samples lack a neighbour on one side and are taken unrefined.
    const auto refined = [&heave, n](std::size_t i) {
        if (i == 0 || i + 1 >= n)
            return heave[i];
        return parabolaPeak(heave[i - 1], heave[i], heave[i + 1]);
    };
    for (std::size_t i = 1; i < n; ++i) {
        const double a = heave[i - 1], b = heave[i];
        // Only the earlier sample of the pair is weighed, so the one that completes a crossing
        // counts for the next wave.
        if (inWave) {
            if (a > heave[top])
                top = i - 1;
            if (a < heave[bottom])
                bottom = i - 1;
        }
        // Zero counts as already down, so 1, 0, -1 crosses once, and a - b is above zero for the
        // division. With a = 1, b = -3, i = 5 and 0.5 s sampling the crossing is at 4.25 samples,
        // 2.125 s.
        if (a > 0 && b <= 0) {
            const double when = (double(i - 1) + a / (a - b)) * sampleInterval;
            // The first crossing only opens a wave; what follows the last crossing is never
            // stored.
            if (inWave) {
                Wave w;
                w.crest = refined(top);
                w.trough = refined(bottom);
                w.height = w.crest - w.trough;
                w.period = when - crossing;
                w.first = start;
                w.last = i - 1;
                waves.push_back(w);
            }
            inWave = true;
            crossing = when;
            start = top = bottom = i;
        }
    }
    return waves;
}

std::vector<Wave> upCrossingWaves(const std::vector<double> &heave, double sampleInterval)
{
    // An upward crossing of the surface is a downward one of its mirror
    // image; the mirror's crests are the surface's troughs.
    std::vector<double> mirrored(heave.size());
    std::transform(heave.begin(), heave.end(), mirrored.begin(), [](double v) { return -v; });
    std::vector<Wave> waves = downCrossingWaves(mirrored, sampleInterval);
    for (Wave &w : waves) {
        // Saved before the trough is overwritten; height, period and sample range are the same in
        // the mirror.
        const double crest = -w.trough;
        w.trough = -w.crest;
        w.crest = crest;
    }
    return waves;
}

WaveCounts waveCounts(const std::vector<Wave> &waves, int minWaves)
{
    WaveCounts c;
    c.waves = int(waves.size());
    // Too few waves leave only the count filled in; the test for empty protects front() when
    // minWaves is 0.
    if (waves.empty() || c.waves < minWaves)
        return c;

    std::vector<Wave> sorted = waves;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Wave &a, const Wave &b) { return a.height > b.height; });
    const auto highest = [&sorted](double share, double &h, double &t) {
        // At least one wave is averaged: a tenth of 26 rounds to 3, a tenth of 4 rounds to 0 and
        // is raised to 1.
        const std::size_t n = std::clamp<std::size_t>(
            std::size_t(std::lround(double(sorted.size()) * share)), 1, sorted.size());
        double sumH = 0, sumT = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sumH += sorted[i].height;
            sumT += sorted[i].period;
        }
        h = sumH / double(n);
        t = sumT / double(n);
    };
    c.hMax = sorted.front().height;
    c.tHMax = sorted.front().period;
    highest(0.1, c.hTenth, c.tTenth);
    highest(1.0 / 3.0, c.hThird, c.tThird);
    highest(1.0, c.hMean, c.tz);
    double squares = 0;
    // Seeded from a wave, not from 0, so crests that all lie below zero are still reported.
    c.crestMax = waves.front().crest;
    c.troughMin = waves.front().trough;
    for (const Wave &w : waves) {
        squares += w.height * w.height;
        c.crestMax = std::max(c.crestMax, w.crest);
        c.troughMin = std::min(c.troughMin, w.trough);
    }
    c.hRms = std::sqrt(squares / double(waves.size()));
    c.valid = std::isfinite(c.hMax) && std::isfinite(c.hMean) && std::isfinite(c.tz) &&
              std::isfinite(c.hRms) && c.hMax > 0 && c.tz > 0;
    return c;
}

} // namespace wave
