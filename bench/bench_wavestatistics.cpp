// The wave analysis of N heave samples at 2 Hz: gap splitting, detrending,
// Welch's spectrum (256-sample Hann windows), its moments and the zero
// crossings. 2048 samples are the last 1024 s the statistics window follows
// once a second; 1200000 are a week, the whole of a long live series.

#include "wavestatistics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

// A sea of 60 random-phase components around an 8 s peak, about 1.5 m high.
void makeSea(std::size_t n, std::vector<double> &time, std::vector<double> &height)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> phase(0, 2 * M_PI), spread(-0.04, 0.08);
    struct Component {
        double omega, amplitude, phase;
    };
    std::vector<Component> sea;
    for (int k = 0; k < 60; ++k)
        sea.push_back({2 * M_PI * (0.125 + spread(rng)), 0.1, phase(rng)});
    time.resize(n);
    height.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) * 0.5;
        double h = 0;
        for (const Component &c : sea)
            h += c.amplitude * std::cos(c.omega * t + c.phase);
        time[i] = t;
        height[i] = std::round(h * 1000) / 1000; // whole millimetres, as the frames carry
    }
}

void BM_WaveStatistics(benchmark::State &state)
{
    std::vector<double> time, height;
    makeSea(std::size_t(state.range(0)), time, height);
    for (auto _ : state) {
        const wave::WaveStatistics s = wave::analyseHeave(time, height);
        benchmark::DoNotOptimize(s.spectral.hm0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_WaveStatistics)->Arg(2048)->Arg(1200000)->Unit(benchmark::kMicrosecond);
