/*
 * Derives sea state values from a spectrum, its parameters and the wave counts, and separately the
 * shape of the surface from the heave samples. seaState fills its result in independent parts,
 * each with its own validity flag: the spectral values need a valid spectrum, the Hmax values also
 * a wave count, and the H1/3 interval the count alone.
 */
#include "seastate.h"

#include <algorithm>
#include <cmath>

namespace wave
{
namespace
{

constexpr double Pi = 3.14159265358979323846;

// The 5 % and 95 % points of the standard normal distribution.
constexpr double Z95 = 1.6448536269514722;

// Sums the bins between two frequencies, leaving out bin 0. With includeTo false a bin exactly on
// the upper limit is skipped, so the bin at the split frequency counts as wind sea and not as
// swell too.
BandPart bandPart(const Spectrum &spectrum, double from, double to, bool includeTo)
{
    BandPart part;
    double m0 = 0, m1 = 0;
    const double df = spectrum.binWidth;
    for (std::size_t k = 1; k < spectrum.frequency.size(); ++k) {
        const double f = spectrum.frequency[k];
        if (f < from || f > to || (!includeTo && f >= to))
            continue;
        m0 += spectrum.density[k] * df;
        m1 += spectrum.density[k] * df * f;
    }
    if (m0 > 0 && m1 > 0 && std::isfinite(m0) && std::isfinite(m1)) {
        part.valid = true;
        part.hm0 = 4 * std::sqrt(m0);
        part.tm01 = m0 / m1;
    }
    return part;
}

} // namespace

// Pools the samples of all stretches, so longer ones weigh more, and takes no mean off. Samples 2,
// -1, -1 give m2 = 2, m3 = 2, m4 = 6, hence skewness 0.71 and kurtosis 1.5.
SurfaceMoments surfaceMoments(const std::vector<HeaveStretch> &stretches)
{
    SurfaceMoments s;
    double n = 0, m2 = 0, m3 = 0, m4 = 0;
    for (const HeaveStretch &stretch : stretches) {
        for (std::size_t i = 0; i < stretch.heave.size(); ++i) {
            // A sample without a source entry counts as measured.
            if (i < stretch.source.size() && stretch.source[i] == HeaveStretch::Filled)
                continue;
            const double x = stretch.heave[i], x2 = x * x;
            n += 1;
            m2 += x2;
            m3 += x2 * x;
            m4 += x2 * x2;
        }
    }
    if (!(n > 0) || !(m2 > 0))
        return s;
    m2 /= n;
    m3 /= n;
    m4 /= n;
    s.skewness = m3 / (m2 * std::sqrt(m2));
    s.kurtosis = m4 / (m2 * m2);
    s.valid = std::isfinite(s.skewness) && std::isfinite(s.kurtosis);
    return s;
}

double rayleighMaxMean(double hm0, int waves)
{
    if (!(hm0 > 0) || waves < 1)
        return NAN;
    // E[max] = integral of 1 - F(h)^N over h, F(h) = 1 - exp(-2 h² / hm0²),
    // by Simpson's rule in x = h / hm0 up to where 1 - F^N < 1e-17.
    const double n = double(waves);
    // Here N exp(-2 x²) has fallen to exp(-40), about 4e-18; for 100 waves that is x = 4.72.
    const double top = std::sqrt((std::log(n) + 40) / 2);
    const int steps = 256; // within 1e-9 of the integral for N from 10 to 100000
    const double dx = top / steps;
    // log1p and expm1 keep the tiny tail values that a plain 1 - F^N would round to 0. At x = 0
    // the logarithm is minus infinity and g comes out as 1.
    const auto g = [n](double x) { return -std::expm1(n * std::log1p(-std::exp(-2 * x * x))); };
    double sum = g(0) + g(top);
    // Simpson's weights 4 and 2 alternate over the inner points, which needs an even number of
    // steps.
    for (int i = 1; i < steps; ++i)
        sum += (i % 2 == 1 ? 4 : 2) * g(i * dx);
    return hm0 * sum * dx / 3;
}

// For 100 waves the 5 % and 95 % quantiles are about 1.33 and 1.95 times hm0.
double rayleighMaxQuantile(double hm0, int waves, double p)
{
    if (!(hm0 > 0) || waves < 1 || !(p > 0 && p < 1))
        return NAN;
    // F(h)^N = p: exp(-2 h² / hm0²) = 1 - p^(1/N).
    const double tail = -std::expm1(std::log(p) / double(waves));
    return hm0 * std::sqrt(-std::log(tail) / 2);
}

double hThirdRelativeDeviation(int waves)
{
    return waves > 0 ? 0.5253448763862648 / std::sqrt(double(waves)) : NAN;
}

SeaState seaState(const Spectrum &spectrum, const SpectralParameters &p, const WaveCounts &counts,
                  double splitFrequency)
{
    SeaState s;
    s.splitFrequency = splitFrequency;
    if (p.valid && !spectrum.empty()) {
        s.spectral = true;
        // Hm0 over the deep-water wavelength of Tp: 2 m at 8 s is 2 / 99.9 = 0.02.
        s.steepness = 2 * Pi * p.hm0 / (Gravity * p.tp * p.tp);
        const double omega = 2 * Pi * p.peakFrequency;
        s.peakWavenumber = omega * omega / Gravity;
        s.bfi = std::sqrt(2 * Pi) * s.peakWavenumber * std::sqrt(p.m0) * p.qp;
        // Delft: the density-weighted mean frequency of the bins within the
        // band whose density is at least TpdLevel of the peak's.
        if (p.peakBin >= 0 && std::size_t(p.peakBin) < spectrum.density.size()) {
            const double level = SeaState::TpdLevel * spectrum.density[std::size_t(p.peakBin)];
            double e = 0, ef = 0;
            for (std::size_t k = 0; k < spectrum.frequency.size(); ++k) {
                const double f = spectrum.frequency[k];
                if (f < p.fLow || f > p.fHigh || spectrum.density[k] < level)
                    continue;
                e += spectrum.density[k];
                ef += spectrum.density[k] * f;
            }
            // The inverse of the mean frequency. Densities 10 at 0.10 Hz and 9 at 0.11 Hz give 19
            // / 1.99 = 9.55 s; a bin of density 7 would be below the level of 8.
            s.tpd = ef > 0 ? e / ef : NAN;
        }
        s.swell = bandPart(spectrum, p.fLow, splitFrequency, false);
        s.windSea = bandPart(spectrum, std::max(p.fLow, splitFrequency), p.fHigh, true);
        s.energyFlux =
            SeaWaterDensity * Gravity * Gravity * p.hm0 * p.hm0 * p.tmMinus10 / (64 * Pi);
        if (counts.valid && counts.waves > 0) {
            s.rayleigh = true;
            s.hMaxExpected = rayleighMaxMean(p.hm0, counts.waves);
            s.hMaxLow = rayleighMaxQuantile(p.hm0, counts.waves, 0.05);
            s.hMaxHigh = rayleighMaxQuantile(p.hm0, counts.waves, 0.95);
        }
    }
    if (counts.valid && counts.waves > 0) {
        s.thirdInterval = true;
        // For 100 waves d = 1.645 * 0.0525 = 0.086, so an H1/3 of 2 m gets 1.83 to 2.17 m. Even
        // for one wave d is 0.86, which keeps the lower limit positive.
        const double d = Z95 * hThirdRelativeDeviation(counts.waves);
        s.hThirdLow = counts.hThird * (1 - d);
        s.hThirdHigh = counts.hThird * (1 + d);
    }
    return s;
}

} // namespace wave
