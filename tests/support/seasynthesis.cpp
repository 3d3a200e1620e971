/*
 * Makes heave records from a spectrum: jonswapSea() puts the shape on a frequency grid and scales
 * it to the wanted height, and synthesise() draws a cosine and a sine coefficient for each bin and
 * sums the waves over time. Both need the same sample interval, since it sets where the grid ends.
 * A seed repeats its record with the same standard library; another may draw other numbers.
 */
#include "seasynthesis.h"

#include <cmath>
#include <random>

namespace seasynth
{
namespace
{
constexpr double Pi = 3.14159265358979323846;
}

double jonswapShape(double f, double fp, double gamma)
{
    // At zero the powers below would divide by zero.
    if (f <= 0)
        return 0;
    const double sigma = f <= fp ? 0.07 : 0.09;
    // Is 1 at the peak, where the density is raised by the full gamma, and falls towards 0 on both
    // sides, where the factor goes to 1.
    const double r = std::exp(-(f - fp) * (f - fp) / (2 * sigma * sigma * fp * fp));
    return std::pow(f, -5.0) * std::exp(-1.25 * std::pow(fp / f, 4.0)) * std::pow(gamma, r);
}

Sea jonswapSea(double hm0, double tp, double duration, double sampleInterval, double gamma)
{
    Sea sea;
    sea.binWidth = 1 / duration;
    // Rounded, because a quotient a hair under a whole number would be cut to one sample less.
    // 1200 s at 0.5 s gives 2400 samples and 1200 bins, the last at 1 Hz, half the sampling rate.
    const std::size_t bins = std::size_t(std::lround(duration / sampleInterval)) / 2;
    double m0 = 0;
    for (std::size_t k = 1; k <= bins; ++k) {
        const double f = double(k) * sea.binWidth;
        sea.frequency.push_back(f);
        sea.density.push_back(jonswapShape(f, 1 / tp, gamma));
        m0 += sea.density.back() * sea.binWidth;
    }
    // The height is 4 sqrt(m0), so the variance has to be (hm0 / 4)²: for a height of 2 that is
    // 0.25, and a raw sum of 0.5 halves each density.
    const double scale = (hm0 / 4) * (hm0 / 4) / m0;
    for (double &s : sea.density)
        s *= scale;
    return sea;
}

std::vector<double> synthesise(const Sea &sea, std::size_t samples, double sampleInterval,
                               std::uint64_t seed, Phases phases)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> uniform(0, 2 * Pi);
    std::normal_distribution<double> normal(0, 1);
    std::vector<double> a(sea.frequency.size()), b(sea.frequency.size());
    for (std::size_t k = 0; k < sea.frequency.size(); ++k) {
        const double variance = sea.density[k] * sea.binWidth;
        if (phases == Phases::RandomPhases) {
            // A wave of amplitude A has the variance A² / 2, hence the factor 2. Each bin keeps
            // its exact energy whatever the seed.
            const double amplitude = std::sqrt(2 * variance), phase = uniform(rng);
            a[k] = amplitude * std::cos(phase);
            b[k] = amplitude * std::sin(phase);
        } else {
            // Here the energy of a bin matches the spectrum on average only, so the height of a
            // single record varies with the seed.
            a[k] = std::sqrt(variance) * normal(rng);
            b[k] = std::sqrt(variance) * normal(rng);
        }
    }
    double total = 0;
    for (std::size_t k = 0; k < sea.frequency.size(); ++k)
        total += sea.density[k] * sea.binWidth;
    std::vector<double> heave(samples, 0.0);
    for (std::size_t k = 0; k < sea.frequency.size(); ++k) {
        // Components far out in the tails carry nothing measurable.
        if (sea.density[k] * sea.binWidth < 1e-12 * total)
            continue;
        // a cos(w i) + b sin(w i) by turning (cos w i, sin w i) one step at a
        // time, set right every 256 steps so that the rounding cannot grow.
        const double w = 2 * Pi * sea.frequency[k] * sampleInterval;
        const double cw = std::cos(w), sw = std::sin(w);
        double c = 1, s = 0;
        for (std::size_t i = 0; i < samples; ++i) {
            if (i % 256 == 0) {
                c = std::cos(w * double(i));
                s = std::sin(w * double(i));
            }
            heave[i] += a[k] * c + b[k] * s;
            // Kept aside because the new sine still needs the old cosine.
            const double next = c * cw - s * sw;
            s = s * cw + c * sw;
            c = next;
        }
    }
    return heave;
}

std::vector<double> sine(double amplitude, double period, std::size_t samples,
                         double sampleInterval, double phase)
{
    std::vector<double> v(samples);
    for (std::size_t i = 0; i < samples; ++i)
        v[i] = amplitude * std::sin(2 * Pi * double(i) * sampleInterval / period + phase);
    return v;
}

std::vector<double> stamps(std::size_t samples, double sampleInterval, double start)
{
    std::vector<double> t(samples);
    // Worked out from the index rather than added up, so that rounding errors do not pile up.
    for (std::size_t i = 0; i < samples; ++i)
        t[i] = start + double(i) * sampleInterval;
    return t;
}

} // namespace seasynth
