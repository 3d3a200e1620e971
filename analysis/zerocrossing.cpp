#include "zerocrossing.h"

#include <algorithm>
#include <cmath>

namespace wave
{

std::vector<Wave> downCrossingWaves(const std::vector<double> &heave, double sampleInterval)
{
    std::vector<Wave> waves;
    bool inWave = false;
    double crossing = 0;
    double high = 0, low = 0;
    for (std::size_t i = 1; i < heave.size(); ++i) {
        const double a = heave[i - 1], b = heave[i];
        if (inWave) {
            high = std::max(high, a);
            low = std::min(low, a);
        }
        if (a > 0 && b <= 0) {
            const double when = (double(i - 1) + a / (a - b)) * sampleInterval;
            if (inWave)
                waves.push_back({high - low, when - crossing});
            inWave = true;
            crossing = when;
            high = low = b;
        }
    }
    return waves;
}

WaveCounts waveCounts(const std::vector<Wave> &waves, int minWaves)
{
    WaveCounts c;
    c.waves = int(waves.size());
    if (waves.empty() || c.waves < minWaves)
        return c;

    std::vector<Wave> sorted = waves;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Wave &a, const Wave &b) { return a.height > b.height; });
    const auto highest = [&sorted](double share, double &h, double &t) {
        const std::size_t n = std::clamp<std::size_t>(
            std::size_t(std::lround(double(sorted.size()) * share)), 1, sorted.size());
        double sumH = 0, sumT = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sumH += sorted[i].height;
            sumT += sorted[i].period;
        }
        h = sumH / double(n);
        t = sumT / double(n);
    };
    c.hMax = sorted.front().height;
    c.tHMax = sorted.front().period;
    highest(0.1, c.hTenth, c.tTenth);
    highest(1.0 / 3.0, c.hThird, c.tThird);
    highest(1.0, c.hMean, c.tz);
    c.valid = std::isfinite(c.hMax) && std::isfinite(c.hMean) && std::isfinite(c.tz) &&
              c.hMax > 0 && c.tz > 0;
    return c;
}

} // namespace wave
