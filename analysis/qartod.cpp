/*
 * Puts quality flags on wave records: testSeries() judges the samples of one record, testBulk()
 * its summary values, alone and against earlier records, and History keeps a bounded list of such
 * values. Each test yields a Flag, and worse() merges them by rank(). Missing and NotEvaluated
 * rank below Pass, so a test that could not run does not hide the result of one that did. The
 * `earlier` records must run from oldest to newest, since the flat line and rate tests read from
 * the end.
 */
#include "qartod.h"

#include <algorithm>
#include <cmath>

namespace qartod
{
namespace
{

int rank(Flag f)
{
    switch (f) {
    case Flag::Fail:
        return 4;
    case Flag::Suspect:
        return 3;
    case Flag::Pass:
        return 2;
    case Flag::NotEvaluated:
        return 1;
    case Flag::Missing:
        return 0;
    }
    return 0;
}

// Both limits are themselves allowed. The finite test has to come first, because NaN compares
// false with either limit and would pass.
Flag rangeFlag(double value, double low, double high)
{
    if (!std::isfinite(value))
        return Flag::Missing;
    return value < low || value > high ? Flag::Fail : Flag::Pass;
}

// Mean ± N σ of the values of the records within `hours` before `current`.
Flag meanStd(const std::vector<Bulk> &earlier, const Bulk &current, double Bulk::*field,
             const BulkThresholds &t)
{
    const double value = current.*field;
    if (!std::isfinite(value))
        return Flag::Missing;
    double n = 0, sum = 0, squares = 0;
    for (const Bulk &b : earlier) {
        const double v = b.*field;
        // Both ends of the window count: with 24 hours, a record exactly 86400 s older is used,
        // and so is one with the same time.
        if (!std::isfinite(v) || b.time > current.time ||
            current.time - b.time > t.meanStdHours * 3600)
            continue;
        n += 1;
        sum += v;
        squares += v * v;
    }
    if (n < double(t.minRecords))
        return Flag::NotEvaluated;
    const double mean = sum / n;
    // Rounding can make the difference slightly negative when the values are nearly equal, and the
    // root would then be NaN. For 1, 2, 3 the mean is 2 and sd 0.816, so with N = 3 a value of 4
    // passes and 4.5 is Suspect.
    const double sd = std::sqrt(std::max(0.0, squares / n - mean * mean));
    return std::fabs(value - mean) > t.meanStdN * sd ? Flag::Suspect : Flag::Pass;
}

// Counts how many of the newest records in a row match the current value. Each is compared with
// the current value, not with its neighbour, so a slow drift ends the run.
Flag flatLine(const std::vector<Bulk> &earlier, const Bulk &current, double Bulk::*field,
              const BulkThresholds &t)
{
    const double value = current.*field;
    if (!std::isfinite(value))
        return Flag::Missing;
    std::size_t same = 1;
    for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
        // Written as a negation so that a NaN ends the run as well.
        if (!(std::fabs((*it).*field - value) <= t.flatTolerance))
            break;
        ++same;
    }
    if (earlier.size() + 1 < t.flatSuspect)
        return Flag::NotEvaluated;
    // With limits 3 and 5, earlier values 2.0, 1.5, 1.5 and a current 1.5 make a run of 3, the
    // current one included: Suspect.
    return same >= t.flatFail ? Flag::Fail : same >= t.flatSuspect ? Flag::Suspect : Flag::Pass;
}

// Compares with the last earlier record only, whatever time lies between the two.
Flag rate(const std::vector<Bulk> &earlier, const Bulk &current, double Bulk::*field, double limit,
          bool circular)
{
    const double value = current.*field;
    if (!std::isfinite(value))
        return Flag::Missing;
    if (earlier.empty() || !std::isfinite(earlier.back().*field))
        return Flag::NotEvaluated;
    double change = value - earlier.back().*field;
    // Takes the short way round the circle: from 350 to 10 the difference is -340, which becomes
    // 20.
    if (circular)
        change = std::remainder(change, 360.0);
    return std::fabs(change) > limit ? Flag::Suspect : Flag::Pass;
}

} // namespace

Flag worse(Flag a, Flag b)
{
    return rank(a) >= rank(b) ? a : b;
}

Flag SeriesFlags::overall() const
{
    return worse(worse(worse(gap, spike), worse(range, segmentShift)), acceleration);
}

SeriesFlags testSeries(const double *time, const double *height, std::size_t count,
                       const SeriesThresholds &t)
{
    SeriesFlags f;
    const double dt = t.sampleInterval;
    std::vector<double> values;
    values.reserve(count);
    // Gap: missing samples in a row, from the stamps and from heights that
    // are not numbers.
    std::size_t run = 0;
    double previous = NAN;
    for (std::size_t i = 0; i < count; ++i) {
        // A sample without a time is left out and `previous` stays, so the next good stamp counts
        // it as a missing step.
        if (!std::isfinite(time[i]))
            continue;
        if (std::isfinite(previous)) {
            // Rounding absorbs jitter: at dt 0.5, stamps 10.0 and 12.1 are 4.2 steps apart, taken
            // as 4, so 3 samples are missing. The cap keeps the conversion to an integer in range.
            // Missing stamps and heights that are not numbers add up in one run until a good
            // height ends it.
            const double steps = std::round((time[i] - previous) / dt);
            if (steps > 1 && std::isfinite(steps))
                run += std::size_t(std::min(steps - 1, 1e12));
        }
        previous = time[i];
        if (!std::isfinite(height[i])) {
            ++run;
            continue;
        }
        f.longestGap = std::max(f.longestGap, run);
        run = 0;
        values.push_back(height[i]);
    }
    f.longestGap = std::max(f.longestGap, run);
    if (values.empty())
        return f; // all Missing
    f.gap = f.longestGap > t.maxGapSamples ? Flag::Fail : Flag::Pass;

    // Range.
    bool instrument = false;
    for (double v : values) {
        if (v < t.regionalMin || v > t.regionalMax)
            ++f.outOfRange;
        // Only the regional limits are counted; a single value beyond the instrument's limits
        // fails the record.
        instrument = instrument || v < t.instrumentMin || v > t.instrumentMax;
    }
    f.range = instrument ? Flag::Fail : f.outOfRange > 0 ? Flag::Suspect : Flag::Pass;

    // Spike: rounds of mean and standard deviation without the spikes found.
    std::vector<char> spike(values.size(), 0);
    // A large spike widens sd and can hide smaller ones, so the statistics are taken again without
    // those found. A round that finds none ends the loop, as the next would give the same result.
    for (int round = 0; round < std::max(t.spikeRepeats, 1); ++round) {
        double n = 0, sum = 0, squares = 0;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!spike[i]) {
                n += 1;
                sum += values[i];
                squares += values[i] * values[i];
            }
        if (n < 2)
            break;
        const double mean = sum / n;
        const double sd = std::sqrt(std::max(0.0, squares / n - mean * mean));
        std::size_t found = 0;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!spike[i] && std::fabs(values[i] - mean) > t.spikeSigmas * sd) {
                spike[i] = 1;
                ++found;
            }
        f.spikes += found;
        if (found == 0)
            break;
    }
    f.spike = f.spikes > t.maxSpikes ? Flag::Fail : f.spikes > 0 ? Flag::Suspect : Flag::Pass;

    // Segment shift: means of neighbouring segments.
    const std::size_t segment = std::max<std::size_t>(t.segmentSamples, 1);
    if (values.size() < 2 * segment) {
        f.segmentShift = Flag::NotEvaluated;
    } else {
        double last = NAN;
        // Only whole segments count: of 25 values in segments of 10, the last 5 are not used.
        for (std::size_t s = 0; s + segment <= values.size(); s += segment) {
            double sum = 0;
            for (std::size_t i = s; i < s + segment; ++i)
                sum += values[i];
            const double mean = sum / double(segment);
            if (std::isfinite(last))
                f.largestShift = std::max(f.largestShift, std::fabs(mean - last));
            last = mean;
        }
        f.segmentShift = f.largestShift > t.maxShift ? Flag::Fail : Flag::Pass;
    }

    // Acceleration: second differences of samples in a row.
    if (values.size() < 3) {
        f.acceleration = Flag::NotEvaluated;
    } else {
        for (std::size_t i = 1; i + 1 < values.size(); ++i) {
            // Heights 0, 1, 0 at dt 0.5 give (0 - 2 + 0) / 0.25 = -8, and the size 8 is compared.
            const double a = (values[i + 1] - 2 * values[i] + values[i - 1]) / (dt * dt);
            f.largestAcceleration = std::max(f.largestAcceleration, std::fabs(a));
        }
        f.acceleration = f.largestAcceleration > t.maxAcceleration ? Flag::Fail : Flag::Pass;
    }
    return f;
}

Flag BulkFlags::hm0() const
{
    return worse(worse(hm0MeanStd, hm0Flat), worse(hm0Range, hm0Rate));
}

Flag BulkFlags::tp() const
{
    // The frequency is 1 / tp, so its range flag belongs to the period. directionRate enters
    // neither this result nor hm0().
    return worse(worse(worse(tpMeanStd, tpFlat), worse(tpRange, tpRate)), frequencyRange);
}

BulkFlags testBulk(const std::vector<Bulk> &earlier, const Bulk &current, const BulkThresholds &t)
{
    BulkFlags f;
    f.hm0Range = rangeFlag(current.hm0, t.hm0Min, t.hm0Max);
    f.tpRange = rangeFlag(current.tp, t.tpMin, t.tpMax);
    // The test for tp > 0 guards the division; a period of 0 is Missing here while tpRange still
    // judges it. A period of 10 is tested as 0.1.
    f.frequencyRange = std::isfinite(current.tp) && current.tp > 0
                           ? rangeFlag(1 / current.tp, t.fMin, t.fMax)
                           : Flag::Missing;
    f.hm0MeanStd = meanStd(earlier, current, &Bulk::hm0, t);
    f.tpMeanStd = meanStd(earlier, current, &Bulk::tp, t);
    f.hm0Flat = flatLine(earlier, current, &Bulk::hm0, t);
    f.tpFlat = flatLine(earlier, current, &Bulk::tp, t);
    f.hm0Rate = rate(earlier, current, &Bulk::hm0, t.hm0MaxChange, false);
    f.tpRate = rate(earlier, current, &Bulk::tp, t.tpMaxChange, false);
    f.directionRate = rate(earlier, current, &Bulk::direction, t.directionMaxChange, true);
    return f;
}

bool History::add(double start, const Bulk &bulk)
{
    // Negated so that a NaN start is refused too; an equal start is accepted. Order is judged by
    // `start` but remembered through bulk.time, so the caller must pass the same time in both.
    if (!kept.empty() && !(start >= kept.back().time))
        return false;
    kept.push_back(bulk);
    // Drops the oldest, so the list never holds more than Limit records.
    if (kept.size() > Limit)
        kept.erase(kept.begin());
    return true;
}

} // namespace qartod
