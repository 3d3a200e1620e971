#pragma once

// Variance density spectrum by Welch's method: Hann windows of 256 samples
// overlapping by half, averaged over every window that fits into the
// stretches. One-sided, in m²/Hz, so that its integral is the variance.

#include "heaverecord.h"

#include <vector>

namespace wave
{

struct Spectrum {
    std::vector<double> frequency; // Hz, 0 to the Nyquist frequency
    std::vector<double> density;   // m²/Hz
    double binWidth = 0;           // Hz
    int segmentLength = 0;         // samples per window
    int segments = 0;              // windows averaged
    double degreesOfFreedom = 0;   // of each density value

    bool empty() const { return segments == 0; }
};

// The stretches should already be free of mean and trend. Stretches shorter
// than one window add nothing; with none long enough the spectrum is empty.
Spectrum welchSpectrum(const std::vector<HeaveStretch> &stretches, double sampleInterval,
                       int segmentLength = 256);

} // namespace wave
