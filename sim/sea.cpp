/*
 * Builds an irregular sea as a sum of cosine waves and reduces the heave measured on it to single
 * waves and bulk figures. The Sea constructor fixes the components once with draws from the
 * caller's generator, so at() depends on time alone and can be asked for any instant. ZeroCrossing
 * carries state from one sample to the next and needs them in time order. The waves it completes
 * are what analyse() sorts and averages.
 */
#include "sea.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double Pi = 3.14159265358979323846;
constexpr double Gravity = 9.81;

double radians(double degrees)
{
    return degrees * Pi / 180.0;
}

// JONSWAP spectral shape at frequency f (Hz), unscaled.
double jonswap(double f, double fp, double gamma)
{
    const double sigma = f <= fp ? 0.07 : 0.09;
    const double r = std::exp(-(f - fp) * (f - fp) / (2 * sigma * sigma * fp * fp));
    return std::pow(f, -5.0) * std::exp(-1.25 * std::pow(fp / f, 4.0)) * std::pow(gamma, r);
}

} // namespace

std::uint64_t Rng::next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    // The top 53 bits fill a double's mantissa exactly; dividing by 2^53 keeps the largest result
    // just below 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::normal()
{
    // Box-Muller transform. A zero is drawn again because its logarithm is infinite.
    double u = uniform();
    while (u <= 0.0)
        u = uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2 * Pi * uniform());
}

// The step gives at least 32 samples per peak period: tp 8 gives 0.25 s, tp 4 gives 0.125 s.
Sea::Sea(const SeaParams &p, Rng &rng) : dt(std::min(0.25, p.tp / 32.0)), tp(p.tp)
{
    const double fp = 1.0 / p.tp;
    const double fLow = 0.6 * fp, fHigh = 3.5 * fp;
    const int n = std::max(1, p.components);
    const double df = (fHigh - fLow) / n;

    double m0 = 0;
    components.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // A random frequency inside each band keeps the record from repeating.
        const double f = fLow + (i + 0.1 + 0.8 * rng.uniform()) * df;
        Component c{};
        // A cosine of amplitude a carries energy a * a / 2, so this gives the component the energy
        // of its band.
        c.amplitude = std::sqrt(2 * jonswap(f, fp, p.gamma) * df);
        c.omega = 2 * Pi * f;
        // Deep-water dispersion: the wave number follows from the frequency alone.
        c.k = c.omega * c.omega / Gravity;
        c.phase = 2 * Pi * rng.uniform();
        // Cut at three standard deviations: a spread of 25 turns a component by at most 75
        // degrees.
        const double spread = std::max(-3.0, std::min(3.0, rng.normal())) * p.spread;
        const double from = radians(p.dir + spread);
        c.dirN = -std::cos(from);
        c.dirW = -std::sin(from);
        m0 += c.amplitude * c.amplitude / 2;
        components.push_back(c);
    }
    // Significant height 4 * sqrt(m0).
    const double scale = m0 > 0 ? p.hs / (4 * std::sqrt(m0)) : 0;
    // The spectrum shape has no absolute size, so only now, with the sum known, can the amplitudes
    // be brought to the wanted hs.
    for (Component &c : components)
        c.amplitude *= scale;
}

SeaSample Sea::at(double t) const
{
    SeaSample s;
    s.t = t;
    for (const Component &c : components) {
        const double theta = c.phase - c.omega * t;
        const double cosine = std::cos(theta), sine = std::sin(theta);
        const double eta = c.amplitude * cosine;
        s.eta += eta;
        // In deep water the surface velocity is in phase with the elevation: forward under a
        // crest, backward in a trough.
        const double speed = c.omega * eta;
        s.velN += speed * c.dirN;
        s.velW += speed * c.dirW;
        const double slope = -c.amplitude * c.k * sine;
        s.slopeN += slope * c.dirN;
        s.slopeW += slope * c.dirW;
    }
    return s;
}

double bearing(double north, double west)
{
    double deg = std::atan2(west, north) * 180.0 / Pi;
    if (deg < 0)
        deg += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (deg >= 360.0)
        deg -= 360.0;
    return deg;
}

bool ZeroCrossing::feed(const SeaSample &s, Wave &wave)
{
    bool completed = false;
    if (havePrevious) {
        const double w = std::min(1.0, (s.t - previous.t) / tau);
        runN += w * (s.eta * s.velN - runN);
        runW += w * (s.eta * s.velW - runW);
    }
    // The strict test on the previous sample keeps the divisor above zero. From -0.1 at 10.00 s to
    // 0.3 at 10.25 s the crossing lies at 10.0625 s.
    if (havePrevious && previous.eta < 0 && s.eta >= 0) {
        const double when =
            previous.t + (s.t - previous.t) * (-previous.eta) / (s.eta - previous.eta);
        if (inWave) {
            wave.end = when;
            wave.height = crest - trough;
            wave.period = when - crossing;
            // The flux points where the wave travels; it came from the opposite side.
            wave.direction = bearing(-fluxN, -fluxW);
            completed = true;
        }
        inWave = true;
        crossing = when;
        crest = s.eta;
        trough = s.eta;
        fluxN = fluxW = 0;
    }
    // Runs after the crossing test, so the sample that closes one wave is counted in the next.
    if (inWave) {
        crest = std::max(crest, s.eta);
        trough = std::min(trough, s.eta);
        fluxN += s.eta * s.velN;
        fluxW += s.eta * s.velW;
    }
    previous = s;
    havePrevious = true;
    return completed;
}

void ZeroCrossing::reset()
{
    const double keepTau = tau;
    *this = ZeroCrossing(keepTau);
}

double ZeroCrossing::runningDirection() const
{
    return bearing(-runN, -runW);
}

Statistics analyse(const std::vector<Wave> &waves)
{
    Statistics st;
    st.count = int(waves.size());
    if (waves.empty())
        return st;

    std::vector<Wave> sorted = waves;
    // Sorting whole waves keeps periods with their heights: tThird is the mean period of the
    // highest third, not of the longest periods.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Wave &a, const Wave &b) { return a.height > b.height; });
    const auto meanOfHighest = [&sorted](std::size_t n, double &h, double &t) {
        // Small records round to zero waves: 4 / 10.0 gives 0, raised here to 1.
        n = std::max<std::size_t>(1, std::min(n, sorted.size()));
        h = t = 0;
        for (std::size_t i = 0; i < n; ++i) {
            h += sorted[i].height;
            t += sorted[i].period;
        }
        h /= double(n);
        t /= double(n);
    };
    const std::size_t n = sorted.size();
    meanOfHighest(1, st.hMax, st.tMax);
    meanOfHighest(std::size_t(std::lround(n / 10.0)), st.hTenth, st.tTenth);
    meanOfHighest(std::size_t(std::lround(n / 3.0)), st.hThird, st.tThird);
    meanOfHighest(n, st.hMean, st.tMean);

    // Main heading: the directions averaged as vectors, weighted by energy.
    double north = 0, west = 0;
    // Vectors avoid the jump at north: equal waves from 350 and 10 degrees average to 0, not 180.
    for (const Wave &w : waves) {
        const double e = w.height * w.height;
        north += e * std::cos(radians(w.direction));
        west += e * std::sin(radians(w.direction));
    }
    st.heading = bearing(north, west);
    return st;
}
