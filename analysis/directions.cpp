/*
 * Averages directions by adding them as weighted unit vectors, so that the jump from 360 to 0
 * degrees does no harm. `Sum` collects the vectors and turns them into a mean, a scatter and an
 * effective count. `circularStatistics` feeds it from plain arrays; `directionStatistics` fills
 * one for the sensor's waves, one for all waves weighted by height and one for the highest third.
 * Samples are averaged through each stretch's `source` indices, which lead from the analysed
 * record back to the caller's arrays.
 */
#include "directions.h"

#include <algorithm>
#include <cmath>

namespace wave
{
namespace
{

constexpr double Pi = 3.14159265358979323846;
constexpr double Radian = Pi / 180;

struct Sum {
    double c = 0, s = 0, w = 0, w2 = 0;
    void add(double degrees, double weight)
    {
        // Written as !(weight > 0) so that a NaN weight is turned away along with zero and
        // negative ones.
        if (!std::isfinite(degrees) || !(weight > 0) || !std::isfinite(weight))
            return;
        c += weight * std::cos(degrees * Radian);
        s += weight * std::sin(degrees * Radian);
        w += weight;
        w2 += weight * weight;
    }
    CircularStatistics result() const
    {
        CircularStatistics r;
        if (!(w > 0))
            return r;
        r.weight = w;
        // Unequal weights lower the count: weights 2, 1 and 1 give 16 / 6, about 2.7 rather than
        // 3.
        r.effectiveCount = w * w / w2;
        // Rounding can push the ratio just above 1, hence the cap. For 350 and 10 degrees R is
        // about 0.985, the mean 0 and the deviation about 10 degrees.
        r.resultant = std::min(1.0, std::hypot(c, s) / w);
        // Weight, effective count and R are already set here, though `valid` stays false.
        if (!(r.resultant > 1e-9))
            return r; // no mean direction: the directions cancel
        r.mean = std::atan2(s, c) / Radian;
        if (r.mean < 0)
            r.mean += 360;
        // A tiny negative mean plus 360 can round to exactly 360, which must become 0.
        if (r.mean >= 360)
            r.mean -= 360;
        r.circularDeviation = std::sqrt(std::max(0.0, -2 * std::log(r.resultant))) / Radian;
        r.spread = r.circularDeviation;
        r.valid = std::isfinite(r.mean) && std::isfinite(r.circularDeviation);
        return r;
    }
};

} // namespace

// The weaker the agreement, the more waves it takes: R = 0.5 needs an effective count of 12, R =
// 0.3 about 34.
bool CircularStatistics::clearMean() const
{
    return valid && resultant >= MinResultant &&
           effectiveCount * resultant * resultant >= MinRayleighZ;
}

CircularStatistics circularStatistics(const std::vector<double> &degrees,
                                      const std::vector<double> &weights)
{
    Sum sum;
    // A direction beyond the end of a shorter weight list gets weight 0, which `add` drops.
    for (std::size_t i = 0; i < degrees.size(); ++i)
        sum.add(degrees[i], weights.empty() ? 1.0 : (i < weights.size() ? weights[i] : 0.0));
    return sum.result();
}

// `waves[k]` must belong to `record.stretches[k]`, and each array that is given must hold `count`
// values. A result whose column is null stays invalid.
DirectionStatistics directionStatistics(const HeaveRecord &record,
                                        const std::vector<std::vector<Wave>> &waves,
                                        const double *direction, const double *period,
                                        const double *rtDirection, std::size_t count)
{
    DirectionStatistics d;
    // The sensor's waves: its last-wave direction (and period) change when
    // it has counted a new wave. Only samples in the analysed stretches.
    if (direction != nullptr) {
        Sum sum;
        // Kept across stretches, so a sensor wave still showing after a gap is not counted twice.
        bool have = false;
        double lastDirection = 0, lastPeriod = 0;
        for (const HeaveStretch &stretch : record.stretches) {
            for (std::size_t j : stretch.source) {
                if (j == HeaveStretch::Filled)
                    continue;
                if (j >= count)
                    continue;
                const double dir = direction[j];
                const double per = period != nullptr ? period[j] : 1.0;
                // Until its first wave the sensor sends period 0 (and
                // direction 0): no wave, no direction.
                if (!std::isfinite(dir) || !(per > 0))
                    continue;
                // Comparing the period too separates successive waves from the same direction: 90
                // degrees with periods 5, 5, 6 counts two waves. Waves equal in both values merge
                // into one.
                if (!have || dir != lastDirection || per != lastPeriod) {
                    sum.add(dir, 1);
                    ++d.sensorWaves;
                }
                have = true;
                lastDirection = dir;
                lastPeriod = per;
            }
        }
        d.waveDirection = sum.result();
    }

    // The real-time direction during each wave counted here. A sensor that
    // sends none leaves it at zero throughout: that is no direction.
    if (rtDirection != nullptr && waves.size() == record.stretches.size()) {
        bool any = false;
        for (std::size_t j = 0; j < count && !any; ++j)
            any = std::isfinite(rtDirection[j]) && rtDirection[j] != 0;
        if (any) {
            struct Directed {
                double height, direction;
            };
            std::vector<Directed> directed;
            for (std::size_t k = 0; k < waves.size(); ++k) {
                const HeaveStretch &stretch = record.stretches[k];
                for (const Wave &w : waves[k]) {
                    // Within a wave the direction moves little: the mean of
                    // the directions unwrapped around the first one is the
                    // circular mean there, without a sine per sample.
                    double reference = 0, offsets = 0;
                    int n = 0;
                    for (std::size_t i = w.first; i <= w.last && i < stretch.source.size(); ++i) {
                        const std::uint32_t source = stretch.source[i];
                        const std::size_t j = source;
                        // Left out are filled-in samples, indices past the arrays and, where
                        // periods are given, samples from before the sensor's first wave.
                        if (source == HeaveStretch::Filled || j >= count ||
                            !std::isfinite(rtDirection[j]) ||
                            (period != nullptr && !(period[j] > 0)))
                            continue;
                        if (n == 0)
                            reference = rtDirection[j];
                        const double offset = rtDirection[j] - reference;
                        // Takes the shorter way round: from 350 to 10 the offset is -340, which
                        // becomes +20, so these two samples average to 360, not 180.
                        offsets += offset - 360 * std::round(offset / 360);
                        ++n;
                    }
                    // The mean may fall outside 0 to 360, which the sine and cosine in `Sum`
                    // accept. A wave without usable samples is left out.
                    if (n > 0)
                        directed.push_back({w.height, reference + offsets / n});
                }
            }
            Sum all;
            for (const Directed &x : directed)
                all.add(x.direction, x.height);
            d.realtimeWeighted = all.result();
            // The stable sort keeps waves of equal height in time order, which settles which of
            // them make the cut.
            std::stable_sort(
                directed.begin(), directed.end(),
                [](const Directed &a, const Directed &b) { return a.height > b.height; });
            // Rounded to the nearest whole number and at least one: 10 waves give 3, 5 give 2, and
            // a single wave gives 1.
            const std::size_t third =
                directed.empty() ? 0
                                 : std::max<std::size_t>(
                                       1, std::size_t(std::lround(double(directed.size()) / 3)));
            Sum top;
            for (std::size_t i = 0; i < third; ++i)
                top.add(directed[i].direction, directed[i].height);
            d.highestThird = top.result();
        }
    }
    return d;
}

} // namespace wave
