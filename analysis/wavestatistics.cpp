/*
 * Turns one heave record into quality flags, a spectrum with its parameters, individual waves,
 * directions and a sea state. The record is split into stretches, which are detrended in place;
 * the spectrum is taken from these, while the waves are counted on high-passed copies when that
 * option is on. Directions and sea state come last because they build on the waves and the
 * spectral results. A record that cannot be analysed leaves early, with a shortfall as the reason.
 */
#include "wavestatistics.h"

#include "detrend.h"
#include "highpass.h"

#include <algorithm>
#include <cmath>

namespace wave
{

// With a null time or height column the result keeps its defaults, so both shortfalls read NoData
// and no quality test has run.
WaveStatistics analyseHeave(const HeaveInput &input, const AnalysisOptions &options)
{
    WaveStatistics result;
    if (input.time == nullptr || input.height == nullptr)
        return result;
    qartod::SeriesThresholds qc;
    qc.sampleInterval = options.record.sampleInterval;
    result.seriesQc = qartod::testSeries(input.time, input.height, input.count, qc);
    // NaN marks a bulk value as absent. It is set before the early returns below, so a record
    // without numbers never passes on a zero height or period.
    result.bulk.hm0 = result.bulk.tp = result.bulk.direction = NAN;
    // Searches backwards for the last finite time. The test comes before the decrement, so an
    // unsigned index works: a count of 3 visits 2, 1, 0, and a count of 0 visits nothing.
    for (std::size_t i = input.count; i-- > 0;)
        if (std::isfinite(input.time[i])) {
            result.bulk.time = input.time[i];
            break;
        }
    result.bulkQc = qartod::testBulk({}, result.bulk);
    result.record = splitRecord(input.time, input.height, input.count, options.record);
    HeaveRecord &record = result.record;
    const std::size_t window = std::size_t(std::max(options.segmentLength, 1));
    if (record.samples == record.badValues) {
        result.spectralShortfall = result.wavesShortfall = Shortfall::NoData;
        return result;
    }
    // Too many short gaps to fill, and what is left is too short: say so.
    const RecordOptions &ro = options.record;
    // The share of missing samples that filling allows in one window: 3 in a window of 30 gives
    // 0.1. Converting to double first keeps the integer division from giving 0.
    const double fillCap =
        double(ro.maxFilledInWindow) / double(std::max<std::size_t>(ro.fillWindow, 1));
    const bool tooMuchMissing = record.fillRefused || record.missingShare() > fillCap;
    const Shortfall tooShort = tooMuchMissing ? Shortfall::TooMuchMissing : Shortfall::TooShort;
    if (record.empty()) {
        result.spectralShortfall = result.wavesShortfall = tooShort;
        return result;
    }

    double sumSquares = 0;
    for (HeaveStretch &stretch : record.stretches) {
        // Flat runs are counted before the trend is removed, since subtracting a slope would make
        // equal neighbouring readings differ.
        countFlatRuns(stretch.heave, result.quality);
        removeLinearTrend(stretch.heave);
        for (double v : stretch.heave)
            sumSquares += v * v;
    }
    const double variance = sumSquares / double(record.usedSamples);
    // Squares of very large heights can overflow to infinity. This must come before the height
    // test, because a NaN would fail that comparison and carry on.
    if (!std::isfinite(variance)) {
        result.spectralShortfall = result.wavesShortfall = Shortfall::OutOfRange;
        return result;
    }
    // Hm0 is four times the standard deviation, so a minimum of 0.001 m stops records whose
    // deviation is below 0.00025 m.
    if (4 * std::sqrt(variance) < options.minHm0) {
        result.spectralShortfall = result.wavesShortfall = Shortfall::NoWaves;
        return result;
    }
    const double sigma = std::sqrt(variance);
    for (const HeaveStretch &stretch : record.stretches)
        countSpikes(stretch.heave, sigma, result.quality);

    const double dt = options.record.sampleInterval;
    result.spectrum = welchSpectrum(record.stretches, dt, options.segmentLength);
    result.spectral = spectralParameters(result.spectrum, options.fLow, options.fHigh);
    // Counts each sample under overlapping windows once. With a window of 256, a stretch of 600
    // has a step of 128 and 3 windows, covering 2 * 128 + 256 = 512 samples.
    for (const HeaveStretch &stretch : record.stretches) {
        if (stretch.heave.size() < window)
            continue;
        const std::size_t step = window / 2;
        const std::size_t windows = (stretch.heave.size() - window) / step + 1;
        result.spectrumSamples += (windows - 1) * step + window;
    }
    result.spectrumSeconds = double(result.spectrumSamples) * dt;
    if (result.spectrum.empty())
        result.spectralShortfall = tooShort;
    else if (!result.spectral.valid)
        result.spectralShortfall =
            result.spectral.m0 > 0 ? Shortfall::OutOfRange : Shortfall::NoWaves;
    else if (result.spectral.hm0 < options.minHm0)
        result.spectralShortfall = Shortfall::NoWaves;
    else
        result.spectralShortfall = Shortfall::None;
    // Parameters that were computed but fall below the minimum height are withdrawn here, which
    // also keeps them out of the bulk values.
    if (result.spectralShortfall != Shortfall::None)
        result.spectral.valid = false;
    result.minDegreesOfFreedom = options.minDegreesOfFreedom;
    result.spectrumUncertain =
        result.spectral.valid && result.spectrum.degreesOfFreedom < options.minDegreesOfFreedom;

    // The waves: on each stretch, high-passed below the band's lower limit.
    const bool filter = options.highPassWaves && options.highPassCutoff > 0;
    result.wavesHighPassed = filter;
    result.highPassCutoff = filter ? options.highPassCutoff : 0;
    std::vector<Wave> waves, upWaves;
    std::vector<std::vector<Wave>> perStretch;
    perStretch.reserve(record.stretches.size());
    std::vector<double> series;
    for (const HeaveStretch &stretch : record.stretches) {
        const std::vector<double> *heave = &stretch.heave;
        if (filter) {
            // The filter works in place, so it gets a copy; the surface moments below still need
            // the unfiltered stretches.
            series = stretch.heave;
            highPassZeroPhase(series, dt, options.highPassCutoff);
            heave = &series;
        }
        // A stretch without waves adds an empty entry too, so index i means the same stretch here
        // and in the record handed to directionStatistics.
        perStretch.push_back(downCrossingWaves(*heave, dt));
        const std::vector<Wave> &found = perStretch.back();
        if (!found.empty()) {
            double seconds = 0;
            for (const Wave &w : found)
                seconds += w.period;
            result.wavesSeconds += seconds;
        }
        waves.insert(waves.end(), found.begin(), found.end());
        const std::vector<Wave> up = upCrossingWaves(*heave, dt);
        upWaves.insert(upWaves.end(), up.begin(), up.end());
    }
    result.counts = waveCounts(waves, options.minWaves);
    result.upCounts = waveCounts(upWaves, options.minWaves);
    result.surface = surfaceMoments(record.stretches);
    // Too few waves is tested before OutOfRange, which is thus left for records that have enough
    // waves but no valid counts.
    if (result.counts.valid)
        result.wavesShortfall = Shortfall::None;
    else if (result.counts.waves < options.minWaves)
        result.wavesShortfall = tooMuchMissing ? Shortfall::TooMuchMissing : Shortfall::TooFewWaves;
    else
        result.wavesShortfall = Shortfall::OutOfRange;

    result.directions = directionStatistics(record, perStretch, input.direction, input.period,
                                            input.rtDirection, input.count);
    result.seaState =
        seaState(result.spectrum, result.spectral, result.counts, options.splitFrequency);
    if (result.spectral.valid) {
        result.bulk.hm0 = result.spectral.hm0;
        result.bulk.tp = result.spectral.tp;
    }
    if (result.directions.waveDirection.valid)
        result.bulk.direction = result.directions.waveDirection.mean;
    // The first bulk test saw only NaN values; it is repeated now that height, period and
    // direction may be filled in.
    result.bulkQc = qartod::testBulk({}, result.bulk);
    return result;
}

} // namespace wave
