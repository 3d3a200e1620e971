// Feeds arbitrary records to the wave analysis: pairs of doubles (time stamp,
// height) taken from the input bytes, with and without a regular time base.
// Whatever comes in, the analysis must not crash, and every figure it calls
// valid must be a finite number.
//
// Input layout:
//   byte 0      bit 0: stamps from the input (else 0.5 s apart); bit 1: heights
//               as 16-bit millimetres like the live frames (else raw doubles)
//   rest        the samples

#include "wavestatistics.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool ownStamps = data[0] & 1;
    const bool millimetres = data[0] & 2;
    ++data;
    --size;

    std::vector<double> time, height;
    std::size_t i = 0;
    while (true) {
        double t = double(time.size()) * 0.5, h = 0;
        if (ownStamps) {
            if (i + sizeof t > size)
                break;
            std::memcpy(&t, data + i, sizeof t);
            i += sizeof t;
        }
        if (millimetres) {
            if (i + 2 > size)
                break;
            h = double(std::int16_t(std::uint16_t(data[i] << 8 | data[i + 1]))) / 1000;
            i += 2;
        } else {
            if (i + sizeof h > size)
                break;
            std::memcpy(&h, data + i, sizeof h);
            i += sizeof h;
        }
        time.push_back(t);
        height.push_back(h);
    }
    // Short inputs still reach the spectrum: small windows and stretches.
    wave::AnalysisOptions options;
    if (time.size() < 256) {
        options.segmentLength = 8;
        options.record.minStretch = 8;
        options.minWaves = 1;
    }
    const wave::WaveStatistics r = wave::analyseHeave(time, height, options);

    check(r.record.usedSamples <= r.record.samples + r.record.filled);
    if (r.spectral.valid) {
        const wave::SpectralParameters &p = r.spectral;
        check(r.spectralShortfall == wave::Shortfall::None);
        check(finite({p.hm0, p.tp, p.tm01, p.tm02, p.tmMinus10, p.m0, p.fLow, p.fHigh}));
        check(p.hm0 > 0 && p.tp > 0);
        check(std::isfinite(r.spectrum.degreesOfFreedom));
    }
    if (r.counts.valid) {
        const wave::WaveCounts &c = r.counts;
        check(r.wavesShortfall == wave::Shortfall::None);
        check(finite({c.hMax, c.tHMax, c.hTenth, c.tTenth, c.hThird, c.tThird, c.hMean, c.tz}));
        // Means of the highest waves never rise as more waves join (up to rounding).
        const double slack = 1e-12 * c.hMax;
        check(c.hMax + slack >= c.hTenth && c.hTenth + slack >= c.hThird &&
              c.hThird + slack >= c.hMean);
    }
    return 0;
}
