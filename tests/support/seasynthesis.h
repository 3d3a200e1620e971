#pragma once

// Heave records with a known answer for the analysis tests and benchmarks:
// a JONSWAP sea of chosen significant height and peak period, built from
// components on the frequency grid of the record, and a plain sine.

#include <cstdint>
#include <vector>

namespace seasynth
{

// JONSWAP spectral shape at f (Hz) for peak frequency fp, unscaled.
double jonswapShape(double f, double fp, double gamma = 3.3);

struct Sea {
    std::vector<double> frequency; // Hz, k / duration for k = 1 .. samples / 2
    std::vector<double> density;   // m²/Hz, scaled so that 4 sqrt(sum S df) = hm0
    double binWidth = 0;
};

Sea jonswapSea(double hm0, double tp, double duration, double sampleInterval, double gamma = 3.3);

enum class Phases {
    RandomPhases,       // amplitudes from the spectrum, random phases
    RandomCoefficients, // Gaussian sea: both Fourier coefficients random
};

// `samples` heave values at t = i * sampleInterval.
std::vector<double> synthesise(const Sea &sea, std::size_t samples, double sampleInterval,
                               std::uint64_t seed, Phases phases);

std::vector<double> sine(double amplitude, double period, std::size_t samples,
                         double sampleInterval, double phase = 0.3);

std::vector<double> stamps(std::size_t samples, double sampleInterval, double start = 0);

} // namespace seasynth
