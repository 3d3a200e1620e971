#pragma once

// The analysis of a heave record: the record is cut at its gaps, each
// stretch freed of mean and trend, then the spectrum and its parameters and
// the individual waves are found. Plain code, no widgets.

#include "heaverecord.h"
#include "spectralparameters.h"
#include "welchspectrum.h"
#include "zerocrossing.h"

#include <vector>

namespace wave
{

struct AnalysisOptions {
    RecordOptions record;    // sampling, filling, shortest stretch
    int segmentLength = 256; // Welch window, samples
    double fLow = 0.03;      // band of the moments, Hz
    double fHigh = 1.0;      // (clipped to the Nyquist frequency)
    int minWaves = 10;       // fewer waves give no wave statistics
    double minHm0 = 0.001;   // below 1 mm (the sensor's resolution) the sea is flat
};

// Why a part of the analysis has no numbers.
enum class Shortfall {
    None,
    NoData,      // no sample with a finite time and height
    TooShort,    // no gap-free stretch as long as one window
    NoWaves,     // the surface did not move
    TooFewWaves, // fewer down-crossing waves than needed
    OutOfRange,  // the values overflow the arithmetic
};

struct WaveStatistics {
    HeaveRecord record; // what was used (the stretches, detrended)
    Spectrum spectrum;
    SpectralParameters spectral;
    WaveCounts counts;
    Shortfall spectralShortfall = Shortfall::NoData;
    Shortfall wavesShortfall = Shortfall::NoData;
};

WaveStatistics analyseHeave(const double *time, const double *height, std::size_t count,
                            const AnalysisOptions &options = AnalysisOptions());

inline WaveStatistics analyseHeave(const std::vector<double> &time,
                                   const std::vector<double> &height,
                                   const AnalysisOptions &options = AnalysisOptions())
{
    const std::size_t n = time.size() < height.size() ? time.size() : height.size();
    return analyseHeave(time.data(), height.data(), n, options);
}

} // namespace wave
