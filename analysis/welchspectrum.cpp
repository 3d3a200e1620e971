/*
 * Averages the power of half-overlapping Hann windows over the stretches and scales the sum to a
 * one-sided density. Each window is tapered, scaled by its own peak, transformed and added to a
 * shared power array; the division by the number of windows waits until the end. Unusable
 * arguments, a failed allocation or no stretch of window length give an empty spectrum.
 */
#include "welchspectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace wave
{
namespace
{

constexpr double Pi = 3.14159265358979323846;

// The state comes from the library's own allocator, so it has to go back through the library's
// free function.
struct FftrDeleter {
    void operator()(kiss_fftr_state *cfg) const { kiss_fftr_free(cfg); }
};

// Periodic Hann window: overlapped by half, the windows add up to a constant.
std::vector<double> hann(int n)
{
    std::vector<double> w(std::size_t(n), 0.0);
    // Dividing by n rather than n - 1 makes the window periodic: n = 4 gives 0, 0.5, 1, 0.5, and
    // values half a window apart add up to 1.
    for (int i = 0; i < n; ++i)
        w[std::size_t(i)] = 0.5 * (1 - std::cos(2 * Pi * double(i) / double(n)));
    return w;
}

} // namespace

Spectrum welchSpectrum(const std::vector<HeaveStretch> &stretches, double sampleInterval,
                       int segmentLength)
{
    Spectrum spectrum;
    const int n = segmentLength;
    // The real transform needs an even length. The negated comparison also turns away a NaN
    // interval.
    if (n < 4 || n % 2 != 0 || !(sampleInterval > 0) || !std::isfinite(sampleInterval))
        return spectrum;
    const std::size_t length = std::size_t(n);
    const std::size_t step = length / 2;
    const std::size_t bins = length / 2 + 1;
    const double fs = 1.0 / sampleInterval;

    const std::vector<double> window = hann(n);
    double windowPower = 0;
    for (double w : window)
        windowPower += w * w;
    // Correlation of neighbouring windows' estimates, from their overlap.
    double overlap = 0;
    for (std::size_t i = 0; i + step < length; ++i)
        overlap += window[i] * window[i + step];
    // About 1/6 for a Hann window overlapped by half.
    const double rho = overlap / windowPower;

    std::unique_ptr<kiss_fftr_state, FftrDeleter> cfg(kiss_fftr_alloc(n, 0, nullptr, nullptr));
    if (!cfg)
        return spectrum;

    std::vector<double> power(bins, 0.0);
    std::vector<kiss_fft_scalar> in(length);
    std::vector<kiss_fft_cpx> out(bins);
    std::vector<double> segment(length);
    for (const HeaveStretch &stretch : stretches) {
        const std::vector<double> &x = stretch.heave;
        if (x.size() < length)
            continue;
        const std::size_t count = (x.size() - length) / step + 1;
        for (std::size_t s = 0; s < count; ++s) {
            const double *start = x.data() + s * step;
            double peak = 0;
            for (std::size_t i = 0; i < length; ++i) {
                segment[i] = start[i] * window[i];
                peak = std::max(peak, std::fabs(segment[i]));
            }
            // Counted before the skip below: a window of zeros has no power but still belongs in
            // the average, which would otherwise come out too high.
            ++spectrum.segments;
            if (!(peak > 0) || !std::isfinite(peak))
                continue;
            // The transform runs in single precision on values scaled to at
            // most 1, so any height keeps its relative precision.
            for (std::size_t i = 0; i < length; ++i)
                in[i] = kiss_fft_scalar(segment[i] / peak);
            kiss_fftr(cfg.get(), in.data(), out.data());
            // Power grows with the square of the amplitude, so the squared peak undoes the
            // scaling.
            const double scale = peak * peak;
            for (std::size_t k = 0; k < bins; ++k) {
                const double re = double(out[k].r), im = double(out[k].i);
                power[k] += (re * re + im * im) * scale;
            }
        }
        const double k = double(count);
        // A single window gives 2 degrees of freedom. Three overlapping ones give 6 / (1 + 2/36 *
        // 2/3), about 5.8 instead of 6, as neighbours share samples. Stretches add up as
        // independent.
        spectrum.degreesOfFreedom += 2 * k / (1 + 2 * rho * rho * (1 - 1 / k));
    }
    if (spectrum.segments == 0)
        return spectrum;

    spectrum.segmentLength = n;
    spectrum.binWidth = fs / double(n);
    spectrum.frequency.resize(bins);
    spectrum.density.resize(bins);
    const double norm = 1.0 / (double(spectrum.segments) * fs * windowPower);
    for (std::size_t k = 0; k < bins; ++k) {
        // Zero and the Nyquist frequency have no negative twin; the other bins are doubled to take
        // in the power of theirs.
        const bool edge = k == 0 || k == bins - 1;
        spectrum.frequency[k] = double(k) * spectrum.binWidth;
        spectrum.density[k] = power[k] * norm * (edge ? 1.0 : 2.0);
    }
    return spectrum;
}

} // namespace wave
