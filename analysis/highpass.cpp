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

// The two sections of a fourth-order Butterworth low-pass: bilinear
// transform with the cut-off pre-warped, so that it lies exactly at
// `cutoff`; the sections' quality factors are 1 / (2 cos(pi/8)) and
// 1 / (2 cos(3 pi/8)).
void design(double sampleInterval, double cutoff, Biquad sections[2])
{
    const double w0 = 2 * Pi * cutoff * sampleInterval;
    const double cw = std::cos(w0), sw = std::sin(w0);
    const double q[2] = {1 / (2 * std::cos(Pi / 8)), 1 / (2 * std::cos(3 * Pi / 8))};
    for (int s = 0; s < 2; ++s) {
        const double alpha = sw / (2 * q[s]);
        const double a0 = 1 + alpha;
        sections[s].b0 = (1 - cw) / 2 / a0;
        sections[s].b1 = (1 - cw) / a0;
        sections[s].b2 = (1 - cw) / 2 / a0;
        sections[s].a1 = -2 * cw / a0;
        sections[s].a2 = (1 - alpha) / a0;
    }
}

// Both sections over the values in place, in direct form II transposed,
// each starting in the state a level at the first value would have left:
// a low-pass passes a level unchanged, so y = u, z1 = (1 - b0) u and
// z2 = (b2 - a2) u in both sections.
void run(std::vector<double> &x, const Biquad sections[2])
{
    if (x.empty())
        return;
    const double u = x.front();
    const Biquad &a = sections[0], &b = sections[1];
    double a1 = (1 - a.b0) * u, a2 = (a.b2 - a.a2) * u;
    double b1 = (1 - b.b0) * u, b2 = (b.b2 - b.a2) * u;
    // Both sections in one sweep: their two chains of dependent steps then
    // overlap in the processor.
    for (double &v : x) {
        const double in = v;
        const double mid = a.b0 * in + a1;
        a1 = a.b1 * in - a.a1 * mid + a2;
        a2 = a.b2 * in - a.a2 * mid;
        const double out = b.b0 * mid + b1;
        b1 = b.b1 * mid - b.a1 * out + b2;
        b2 = b.b2 * mid - b.a2 * out;
        v = out;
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
    Biquad sections[2];
    design(sampleInterval, cutoff, sections);

    // One and a half periods of the cut-off frequency (seven time constants
    // of the slower section): the sections' response to the start has died
    // away by then.
    const std::size_t wanted = std::size_t(std::ceil(1.5 / (cutoff * sampleInterval)));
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
    // periods of the cut-off frequency from each end (67 s at 0.03 Hz; a
    // pure sine's waves there then keep their height within 0.3 %, an 18 s
    // swell's within 1.5 %).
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
    Biquad sections[2];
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
