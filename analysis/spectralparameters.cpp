#include "spectralparameters.h"

#include "chisquare.h"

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
    double squares = 0, weightedSquares = 0;
    for (long k = first; k <= end; ++k) {
        const double fk = f[std::size_t(k)];
        const double sk = s[std::size_t(k)];
        const double e = sk * df;
        const double f2 = fk * fk;
        p.mMinus1 += e / fk;
        p.m0 += e;
        p.m1 += e * fk;
        p.m2 += e * f2;
        p.m4 += e * f2 * f2;
        squares += sk * sk * df;
        weightedSquares += fk * sk * sk * df;
        if (sk > s[std::size_t(peak)])
            peak = k;
    }
    if (!(p.m0 > 0) || !std::isfinite(p.m0) || !std::isfinite(p.mMinus1) || !std::isfinite(p.m4) ||
        !std::isfinite(weightedSquares))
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
    p.tc = std::sqrt(p.m2 / p.m4);
    p.width = std::sqrt(std::max(0.0, p.m0 * p.m2 / (p.m1 * p.m1) - 1));
    p.epsilon = std::sqrt(std::max(0.0, 1 - p.m2 * p.m2 / (p.m0 * p.m4)));
    p.qp = 2 * weightedSquares / (p.m0 * p.m0);

    // The band's ends: a peak in its first or last bin is no period, and
    // energy piling there means the band cuts the sea off.
    p.peakAtEdge = peak == first || peak == end;
    const auto share = [&](long from, long to) {
        double e = 0;
        for (long k = std::max(from, first); k <= std::min(to, end); ++k)
            e += s[std::size_t(k)] * df;
        return e / p.m0;
    };
    p.lowEdgeShare = share(first, first + 1);
    p.highEdgeShare = share(end - 1, end);
    p.edgePiling = p.lowEdgeShare > SpectralParameters::EdgeShareLimit ||
                   p.highEdgeShare > SpectralParameters::EdgeShareLimit;

    // Confidence: a density estimate with nu degrees of freedom is
    // S nu / chi2(nu); the limits take chi2's 95 % and 5 % quantiles.
    const double tail = (1 - SpectralParameters::Confidence) / 2;
    const double nu = spectrum.degreesOfFreedom;
    if (nu > 0) {
        p.densityLow = nu / chiSquareQuantile(1 - tail, nu);
        p.densityHigh = nu / chiSquareQuantile(tail, nu);
        // m0 sums many bins: its variance follows from the windows
        // themselves. One Hann window's m0 varies by
        //   sum w^4 / (dt (sum w^2)^2) * integral S^2 df,
        // neighbouring windows (half overlapping) correlate by
        //   r = sum w^2 w'^2 / sum w^4 over the overlap,
        // so the mean of K windows varies by that / K * (1 + 2 r (1 - 1/K)),
        // and m0 has 2 m0^2 / variance degrees of freedom.
        // For the periodic Hann window of N samples (N a multiple of 4) the
        // sums are exact: sum w^2 = 3N/8, sum w^4 = 35N/128, and the
        // overlap sum of w^2 w'^2 = 3N/256, so r = 3/70.
        const int n = spectrum.segmentLength;
        const double s2 = 3.0 * n / 8, s4 = 35.0 * n / 128, r = 3.0 / 70;
        const double k = double(spectrum.segments);
        const double dt = 1 / (spectrum.binWidth * n);
        const double variance = s4 / (dt * s2 * s2) * squares / k * (1 + 2 * r * (1 - 1 / k));
        p.m0DegreesOfFreedom = std::max(nu, 2 * p.m0 * p.m0 / variance);
        const double v = p.m0DegreesOfFreedom;
        p.hm0Low = p.hm0 * std::sqrt(v / chiSquareQuantile(1 - tail, v));
        p.hm0High = p.hm0 * std::sqrt(v / chiSquareQuantile(tail, v));
        // Tp: the bins next to the peak whose upper limit reaches the
        // peak's lower limit could hold the true peak.
        const double floor = s[std::size_t(peak)] * p.densityLow / p.densityHigh;
        long lowBin = peak, highBin = peak;
        while (lowBin > first && s[std::size_t(lowBin - 1)] >= floor)
            --lowBin;
        while (highBin < end && s[std::size_t(highBin + 1)] >= floor)
            ++highBin;
        const double fMin = std::max(f[std::size_t(lowBin)] - 0.5 * df, 0.5 * df);
        const double fMax = f[std::size_t(highBin)] + 0.5 * df;
        p.tpLow = 1 / fMax;
        p.tpHigh = 1 / fMin;
    }

    p.valid = std::isfinite(p.hm0) && std::isfinite(p.tp) && std::isfinite(p.tm01) &&
              std::isfinite(p.tm02) && std::isfinite(p.tmMinus10) && std::isfinite(p.tc) &&
              p.m1 > 0 && p.m2 > 0 && p.m4 > 0;
    return p;
}

} // namespace wave
