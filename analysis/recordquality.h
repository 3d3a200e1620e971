#pragma once

// Signs that a heave record is not all sea: spikes and flat runs.
//
// A spike is a value more than `SpikeSigmas` standard deviations from the
// stretch's mean level. A linear sea goes that far once in about 500 million
// samples, and even an extreme (rogue) crest, 1.25 Hs = 5 standard
// deviations, stays below it; a value beyond is a glitch of the sensor or
// the line. A flat run is `FlatRun` or more equal values in a row (5 s at
// 2 Hz): the surface is never that still while waves are measured, so the
// sensor repeated its last value.

#include "heaverecord.h"

#include <cstddef>
#include <vector>

namespace wave
{

struct RecordQuality {
    std::size_t spikes = 0;      // values beyond the bound
    std::size_t flatRuns = 0;    // runs of equal values
    std::size_t flatSamples = 0; // samples in them
    static constexpr double SpikeSigmas = 6;
    static constexpr std::size_t FlatRun = 10;
};

// Flat runs of raw values (before the mean is taken off).
void countFlatRuns(const std::vector<double> &values, RecordQuality &quality);

// Spikes of a stretch free of mean and trend, with standard deviation sigma.
void countSpikes(const std::vector<double> &values, double sigma, RecordQuality &quality);

} // namespace wave
