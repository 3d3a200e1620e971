#pragma once

// Wave parameters from the moments of the variance density spectrum over a
// frequency band: m_n = integral of f^n S(f) df for n = -1, 0, 1, 2.

#include "welchspectrum.h"

namespace wave
{

struct SpectralParameters {
    bool valid = false;
    double fLow = 0, fHigh = 0; // band the moments cover, Hz
    double mMinus1 = 0, m0 = 0, m1 = 0, m2 = 0;
    double hm0 = 0; // 4 sqrt(m0), metres
    double peakFrequency =
        0;            // Hz, refined by a parabola through the log densities of the top three bins
    double tp = 0;    // 1 / peakFrequency, seconds
    int peakBin = -1; // index of the highest bin in the band
    double tm01 = 0;  // m0 / m1
    double tm02 = 0;  // sqrt(m0 / m2)
    double tmMinus10 = 0; // m-1 / m0
};

// The band is clipped to the spectrum; valid only when the band holds wave
// energy and every result is a finite number.
SpectralParameters spectralParameters(const Spectrum &spectrum, double fLow, double fHigh);

} // namespace wave
