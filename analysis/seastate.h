#pragma once

// Parameters of the sea state derived from the spectrum, the waves and the
// surface itself: steepness, the Benjamin-Feir index, the smoothed (Delft)
// peak period, the split into swell and wind sea, the energy flux, the
// highest wave to expect among the waves counted (Rayleigh) and 90 %
// intervals for H1/3 and Hmax; the skewness and kurtosis of the surface.
// Deep water throughout: the sensor's depth is not known.

#include "heaverecord.h"
#include "spectralparameters.h"
#include "welchspectrum.h"
#include "zerocrossing.h"

#include <vector>

namespace wave
{

constexpr double Gravity = 9.80665;      // m/s²
constexpr double SeaWaterDensity = 1025; // kg/m³

struct SurfaceMoments {
    bool valid = false;
    double skewness = 0; // E[x³]/σ³, 0 for a Gaussian surface
    double kurtosis = 0; // E[x⁴]/σ⁴, 3 for a Gaussian surface (not the excess)
};

// Of the stretches, each free of mean and trend; filled samples are left out.
SurfaceMoments surfaceMoments(const std::vector<HeaveStretch> &stretches);

struct BandPart {
    bool valid = false;
    double hm0 = 0;  // 4 sqrt(m0 of the part), metres
    double tm01 = 0; // m0 / m1 of the part, seconds
};

struct SeaState {
    bool spectral = false;     // the spectral values below are set
    double steepness = 0;      // 2 pi Hm0 / (g Tp²)
    double peakWavenumber = 0; // kp = (2 pi fp)² / g, rad/m
    double bfi = 0;            // Benjamin-Feir index sqrt(2 pi) kp sqrt(m0) Qp
    double tpd = 0;            // Delft peak period: 1 / the mean frequency of the bins above
                               // TpdLevel of the peak density, weighted by the density
    double splitFrequency = 0; // Hz
    BandPart swell;            // band's lower limit up to the split frequency
    BandPart windSea;          // from the split frequency to the band's upper limit
    double energyFlux = 0;     // rho g² Hm0² Tm-10 / (64 pi), W/m

    bool rayleigh = false;            // the values below are set (Hm0 and a wave count)
    double hMaxExpected = 0;          // mean of the highest of N Rayleigh waves of that Hm0
    double hMaxLow = 0, hMaxHigh = 0; // its 5 % and 95 % quantiles
    bool thirdInterval = false;
    double hThirdLow = 0, hThirdHigh = 0; // 90 % interval of H1/3 from N independent waves

    static constexpr double TpdLevel = 0.8;
};

// The highest of N waves whose heights follow the Rayleigh distribution of a
// sea with significant height hm0 (P(H > h) = exp(-2 h² / hm0²)): its
// expected value and its quantile p.
double rayleighMaxMean(double hm0, int waves);
double rayleighMaxQuantile(double hm0, int waves, double p);

// The relative standard deviation of the mean of the highest third of N
// independent Rayleigh heights: 0.5253 / sqrt(N) (the asymptotic variance
// of a mean of the upper third, with its share fixed).
double hThirdRelativeDeviation(int waves);

SeaState seaState(const Spectrum &spectrum, const SpectralParameters &spectral,
                  const WaveCounts &counts, double splitFrequency);

} // namespace wave
