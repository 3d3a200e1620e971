#pragma once

// Wave parameters from the moments of the variance density spectrum over a
// frequency band: m_n = sum of f^n S(f) df over the band's bins, for
// n = -1, 0, 1, 2, 4; the spectrum's shape; and the 90 % confidence limits
// of the density, of Hm0 and of Tp.

#include "welchspectrum.h"

#include <vector>

namespace wave
{

struct SpectralParameters {
    bool valid = false;
    double fLow = 0, fHigh = 0; // band the moments cover (centres of its first and last bin), Hz
    double mMinus1 = 0, m0 = 0, m1 = 0, m2 = 0, m4 = 0;
    double hm0 = 0;           // 4 sqrt(m0), metres
    double peakFrequency = 0; // fp, Hz, refined by a parabola through the log densities of
                              // the top three bins
    double tp = 0;            // 1 / fp, seconds
    int peakBin = -1;         // index of the highest bin in the band
    double tm01 = 0;          // m0 / m1
    double tm02 = 0;          // sqrt(m0 / m2)
    double tmMinus10 = 0;     // m-1 / m0
    double tc = 0;            // sqrt(m2 / m4), the mean crest period
    double width = 0;         // nu = sqrt(m0 m2 / m1^2 - 1), Longuet-Higgins
    double epsilon = 0;       // sqrt(1 - m2^2 / (m0 m4)), Cartwright and Longuet-Higgins
    double qp = 0;            // Goda's peakedness 2 / m0^2 * sum f S^2 df

    // Where the band's energy lies at its ends.
    bool peakAtEdge = false;  // the highest bin is the band's first or last
    double lowEdgeShare = 0;  // share of m0 in the band's two lowest bins
    double highEdgeShare = 0; // ... and in its two highest
    bool edgePiling = false;  // either share above EdgeShareLimit

    // 90 % confidence: the density lies between densityLow and densityHigh
    // times the estimate (chi-square with the spectrum's degrees of freedom).
    double densityLow = 0, densityHigh = 0;
    double m0DegreesOfFreedom = 0; // equivalent degrees of freedom of m0
    double hm0Low = 0, hm0High = 0;
    double tpLow = 0, tpHigh = 0; // the periods of the bins not significantly below the peak

    static constexpr double EdgeShareLimit = 0.05;
    static constexpr double Confidence = 0.90;
};

// The band is clipped to the spectrum; valid only when the band holds wave
// energy and every result is a finite number.
SpectralParameters spectralParameters(const Spectrum &spectrum, double fLow, double fHigh);

} // namespace wave
