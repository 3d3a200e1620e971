#include "wavestatistics.h"

#include "detrend.h"

#include <algorithm>
#include <cmath>

namespace wave
{

WaveStatistics analyseHeave(const double *time, const double *height, std::size_t count,
                            const AnalysisOptions &options)
{
    WaveStatistics result;
    RecordOptions recordOptions = options.record;
    // A stretch shorter than one window has too little for either analysis.
    if (recordOptions.minStretch < std::size_t(std::max(options.segmentLength, 1)))
        recordOptions.minStretch = std::size_t(std::max(options.segmentLength, 1));
    result.record = splitRecord(time, height, count, recordOptions);
    const HeaveRecord &record = result.record;
    if (record.samples == record.badValues) {
        result.spectralShortfall = result.wavesShortfall = Shortfall::NoData;
        return result;
    }
    if (record.empty()) {
        result.spectralShortfall = result.wavesShortfall = Shortfall::TooShort;
        return result;
    }

    double sumSquares = 0;
    for (HeaveStretch &stretch : result.record.stretches) {
        removeLinearTrend(stretch.heave);
        for (double v : stretch.heave)
            sumSquares += v * v;
    }
    const double variance = sumSquares / double(record.usedSamples);
    if (!std::isfinite(variance)) {
        result.spectralShortfall = result.wavesShortfall = Shortfall::OutOfRange;
        return result;
    }
    if (4 * std::sqrt(variance) < options.minHm0) {
        result.spectralShortfall = result.wavesShortfall = Shortfall::NoWaves;
        return result;
    }

    const double dt = recordOptions.sampleInterval;
    result.spectrum = welchSpectrum(record.stretches, dt, options.segmentLength);
    result.spectral = spectralParameters(result.spectrum, options.fLow, options.fHigh);
    if (result.spectrum.empty())
        result.spectralShortfall = Shortfall::TooShort;
    else if (!result.spectral.valid)
        result.spectralShortfall =
            result.spectral.m0 > 0 ? Shortfall::OutOfRange : Shortfall::NoWaves;
    else if (result.spectral.hm0 < options.minHm0)
        result.spectralShortfall = Shortfall::NoWaves;
    else
        result.spectralShortfall = Shortfall::None;
    if (result.spectralShortfall != Shortfall::None)
        result.spectral.valid = false;

    std::vector<Wave> waves;
    for (const HeaveStretch &stretch : record.stretches) {
        const std::vector<Wave> found = downCrossingWaves(stretch.heave, dt);
        waves.insert(waves.end(), found.begin(), found.end());
    }
    result.counts = waveCounts(waves, options.minWaves);
    if (result.counts.valid)
        result.wavesShortfall = Shortfall::None;
    else
        result.wavesShortfall =
            result.counts.waves < options.minWaves ? Shortfall::TooFewWaves : Shortfall::OutOfRange;
    return result;
}

} // namespace wave
