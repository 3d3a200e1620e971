#include "highpass.h"

#include <algorithm>
#include <cmath>

namespace wave
{
namespace
{

constexpr double Pi = 3.14159265358979323846;

struct Biquad {
    double b0, b1, b2, a1, a2; // normalised by a0
};

constexpr int Sections = 4;

// The four sections of an eighth-order Butterworth low-pass: bilinear
// transform with the cut-off pre-warped, so that it lies exactly at
// `cutoff`; the sections' quality factors are 1 / (2 cos((2k - 1) pi / 16)).
void design(double sampleInterval, double cutoff, Biquad sections[Sections])
{
    const double w0 = 2 * Pi * cutoff * sampleInterval;
    const double cw = std::cos(w0), sw = std::sin(w0);
    for (int s = 0; s < Sections; ++s) {
        const double q = 1 / (2 * std::cos((2 * s + 1) * Pi / (4 * Sections)));
        const double alpha = sw / (2 * q);
        const double a0 = 1 + alpha;
        sections[s].b0 = (1 - cw) / 2 / a0;
        sections[s].b1 = (1 - cw) / a0;
        sections[s].b2 = (1 - cw) / 2 / a0;
        sections[s].a1 = -2 * cw / a0;
        sections[s].a2 = (1 - alpha) / a0;
    }
}

// The sections over the values in place, in direct form II transposed,
// each starting in the state a level at the first value would have left: a
// low-pass passes a level unchanged, so y = u, z1 = (1 - b0) u and
// z2 = (b2 - a2) u. All sections in one sweep: their chains of dependent
// steps then overlap in the processor.
void run(std::vector<double> &x, const Biquad sections[Sections])
{
    if (x.empty())
        return;
    const double u = x.front();
    double z1[Sections], z2[Sections];
    for (int s = 0; s < Sections; ++s) {
        z1[s] = (1 - sections[s].b0) * u;
        z2[s] = (sections[s].b2 - sections[s].a2) * u;
    }
    for (double &v : x) {
        double in = v;
        for (int s = 0; s < Sections; ++s) {
            const Biquad &c = sections[s];
            const double out = c.b0 * in + z1[s];
            z1[s] = c.b1 * in - c.a1 * out + z2[s];
            z2[s] = c.b2 * in - c.a2 * out;
            in = out;
        }
        v = in;
    }
}

bool usable(double sampleInterval, double cutoff)
{
    return sampleInterval > 0 && std::isfinite(sampleInterval) && cutoff > 0 &&
           std::isfinite(cutoff) && cutoff < 0.5 / sampleInterval;
}

} // namespace

void highPassZeroPhase(std::vector<double> &values, double sampleInterval, double cutoff)
{
    const std::size_t n = values.size();
    if (n < 2 || !usable(sampleInterval, cutoff))
        return;
    Biquad sections[Sections];
    design(sampleInterval, cutoff, sections);

    // Six periods of the cut-off frequency (nine time constants of the
    // slowest section, Q = 2.56): the sections' response to the start has
    // died away by then.
    const std::size_t wanted = std::size_t(std::ceil(6 / (cutoff * sampleInterval)));
    // Mirror image: the low-pass at an end is then a mean of the values
    // beside it (a point reflection would pin it to the end value, wave and
    // all).
    const std::size_t pad = std::min(n - 1, wanted);
    std::vector<double> x(n + 2 * pad);
    for (std::size_t i = 0; i < pad; ++i) {
        x[i] = values[pad - i];
        x[n + pad + i] = values[n - 2 - i];
    }
    std::copy(values.begin(), values.end(), x.begin() + std::ptrdiff_t(pad));
    run(x, sections);
    std::reverse(x.begin(), x.end());
    run(x, sections);
    // x is now the low-pass, back to front. Near the ends it has seen one
    // side only and holds some of the waves there: it is faded in over two
    // periods of the cut-off frequency from each end (100 s at 0.02 Hz).
    const double ramp = 2 / (cutoff * sampleInterval);
    for (std::size_t i = 0; i < n; ++i) {
        const double edge = double(std::min(i, n - 1 - i));
        const double u = edge / ramp;
        const double weight = u >= 1 ? 1.0 : u * u * (3 - 2 * u); // a smooth step
        values[i] -= weight * x[x.size() - 1 - pad - i];
    }
}

double highPassGain(double f, double sampleInterval, double cutoff)
{
    if (!usable(sampleInterval, cutoff))
        return 1;
    Biquad sections[Sections];
    design(sampleInterval, cutoff, sections);
    const double w = 2 * Pi * f * sampleInterval;
    double lowPass = 1;
    for (const Biquad &c : sections) {
        // |B(e^jw)|^2 / |A(e^jw)|^2
        const double br = c.b0 + c.b1 * std::cos(w) + c.b2 * std::cos(2 * w);
        const double bi = -c.b1 * std::sin(w) - c.b2 * std::sin(2 * w);
        const double ar = 1 + c.a1 * std::cos(w) + c.a2 * std::cos(2 * w);
        const double ai = -c.a1 * std::sin(w) - c.a2 * std::sin(2 * w);
        lowPass *= (br * br + bi * bi) / (ar * ar + ai * ai);
    }
    // Forward and backward: the low-pass's squared magnitude, taken off.
    return 1 - lowPass;
}

} // namespace wave
