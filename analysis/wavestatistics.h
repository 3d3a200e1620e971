#pragma once

// The analysis of a heave record: the record is cut at its gaps, each
// stretch freed of mean and trend; the spectrum and its parameters come from
// the stretches at least one window long, the individual waves from every
// stretch (high-passed at the band's lower limit, so that they see what the
// spectrum sees). Directions come from the sensor's own values. Plain code,
// no widgets.

#include "directions.h"
#include "heaverecord.h"
#include "qartod.h"
#include "recordquality.h"
#include "seastate.h"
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
    bool highPassWaves = true;
    double highPassCutoff = 0.02; // Hz: flat (within 0.2 %) from the band's 0.03 Hz up
    // A spectrum of fewer degrees of freedom (about five windows, 6 min of
    // gap-free data) is shown greyed as uncertain, not as a plain result.
    double minDegreesOfFreedom = 10;
    double splitFrequency = 0.1; // Hz, between swell (below) and wind sea
};

// Why a part of the analysis has no numbers.
enum class Shortfall {
    None,
    NoData,         // no sample with a finite time and height
    TooShort,       // no gap-free stretch as long as one window
    NoWaves,        // the surface did not move
    TooFewWaves,    // fewer down-crossing waves than needed
    OutOfRange,     // the values overflow the arithmetic
    TooMuchMissing, // too many missing samples to fill them in, and too little without
};

// The columns of the record, paired by index; the direction columns may be
// null.
struct HeaveInput {
    const double *time = nullptr;
    const double *height = nullptr;
    const double *period = nullptr;      // the sensor's last-wave period, s
    const double *direction = nullptr;   // the sensor's last-wave direction, degrees
    const double *rtDirection = nullptr; // the real-time direction, degrees
    std::size_t count = 0;
};

struct WaveStatistics {
    HeaveRecord record; // what was used (the stretches, detrended)
    Spectrum spectrum;
    SpectralParameters spectral;
    WaveCounts counts;
    DirectionStatistics directions;
    RecordQuality quality;
    Shortfall spectralShortfall = Shortfall::NoData;
    Shortfall wavesShortfall = Shortfall::NoData;
    // What each method used: the spectrum the samples its windows cover, the
    // waves the time from each stretch's first to its last down-crossing.
    std::size_t spectrumSamples = 0;
    double spectrumSeconds = 0;
    double wavesSeconds = 0;
    bool wavesHighPassed = false; // the waves were counted on the high-passed series
    double highPassCutoff = 0;    // Hz
    // The spectrum has numbers but fewer degrees of freedom than
    // AnalysisOptions::minDegreesOfFreedom: they are shown as uncertain.
    bool spectrumUncertain = false;
    double minDegreesOfFreedom = 0;
    WaveCounts upCounts;    // the same waves by the zero-up-crossing method
    SurfaceMoments surface; // skewness and kurtosis of the surface
    SeaState seaState;      // parameters derived from the spectrum and the waves
    // Quality control: the heave series' tests, and the bulk parameters'
    // (their range tests here; those that compare with earlier records are
    // "not evaluated" until the caller runs them with its history).
    qartod::SeriesFlags seriesQc;
    qartod::BulkFlags bulkQc;
    qartod::Bulk bulk; // this record's bulk parameters for the history (NaN where none)
};

WaveStatistics analyseHeave(const HeaveInput &input,
                            const AnalysisOptions &options = AnalysisOptions());

inline WaveStatistics analyseHeave(const double *time, const double *height, std::size_t count,
                                   const AnalysisOptions &options = AnalysisOptions())
{
    HeaveInput input;
    input.time = time;
    input.height = height;
    input.count = count;
    return analyseHeave(input, options);
}

inline WaveStatistics analyseHeave(const std::vector<double> &time,
                                   const std::vector<double> &height,
                                   const AnalysisOptions &options = AnalysisOptions())
{
    const std::size_t n = time.size() < height.size() ? time.size() : height.size();
    return analyseHeave(time.data(), height.data(), n, options);
}

} // namespace wave
