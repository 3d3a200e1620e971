#include "spectralparameters.h"

#include <algorithm>
#include <cmath>

namespace wave
{

SpectralParameters spectralParameters(const Spectrum &spectrum, double fLow, double fHigh)
{
    SpectralParameters p;
    const std::vector<double> &f = spectrum.frequency;
    const std::vector<double> &s = spectrum.density;
    if (spectrum.empty() || f.size() != s.size() || f.empty() || !(spectrum.binWidth > 0))
        return p;

    // Bins whose centre lies in the band; never the zero frequency.
    const double df = spectrum.binWidth;
    const long last = long(f.size()) - 1;
    const long first = std::max(1L, std::lround(std::ceil(std::max(fLow, 0.0) / df - 1e-9)));
    const long end = std::min(last, std::lround(std::floor(std::max(fHigh, 0.0) / df + 1e-9)));
    if (!(fLow <= fHigh) || first > end)
        return p;
    p.fLow = f[std::size_t(first)];
    p.fHigh = f[std::size_t(end)];

    long peak = first;
    for (long k = first; k <= end; ++k) {
        const double fk = f[std::size_t(k)];
        const double e = s[std::size_t(k)] * df;
        p.mMinus1 += e / fk;
        p.m0 += e;
        p.m1 += e * fk;
        p.m2 += e * fk * fk;
        if (s[std::size_t(k)] > s[std::size_t(peak)])
            peak = k;
    }
    if (!(p.m0 > 0) || !std::isfinite(p.m0) || !std::isfinite(p.mMinus1) || !std::isfinite(p.m2))
        return p;

    p.peakBin = int(peak);
    double shift = 0;
    if (peak > first && peak < end) {
        // The parabola goes through the logarithms of the three densities:
        // a Hann window's main lobe is close to a Gaussian there, so a single
        // line between two bins comes out within a few hundredths of a bin.
        double a = s[std::size_t(peak - 1)], b = s[std::size_t(peak)], c = s[std::size_t(peak + 1)];
        if (a > 0 && c > 0) {
            a = std::log(a);
            b = std::log(b);
            c = std::log(c);
        }
        const double curvature = a - 2 * b + c;
        if (curvature < 0)
            shift = std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5);
    }
    p.peakFrequency = f[std::size_t(peak)] + shift * df;
    p.tp = 1 / p.peakFrequency;
    p.hm0 = 4 * std::sqrt(p.m0);
    p.tm01 = p.m0 / p.m1;
    p.tm02 = std::sqrt(p.m0 / p.m2);
    p.tmMinus10 = p.mMinus1 / p.m0;
    p.valid = std::isfinite(p.hm0) && std::isfinite(p.tp) && std::isfinite(p.tm01) &&
              std::isfinite(p.tm02) && std::isfinite(p.tmMinus10) && p.m1 > 0 && p.m2 > 0;
    return p;
}

} // namespace wave
