/*
 * Adds flat runs and spikes to the counts in the caller's RecordQuality; nothing is reset, so
 * several stretches can be summed.
 */
#include "recordquality.h"

#include <cmath>

namespace wave
{

void countFlatRuns(const std::vector<double> &values, RecordQuality &quality)
{
    std::size_t run = 1;
    const auto end = [&quality](std::size_t length) {
        if (length >= RecordQuality::FlatRun) {
            ++quality.flatRuns;
            quality.flatSamples += length;
        }
    };
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] == values[i - 1]) {
            ++run;
        } else {
            end(run);
            run = 1;
        }
    }
    // The last run has no later change to close it; an empty series must not report the initial
    // run of 1.
    if (!values.empty())
        end(run);
}

void countSpikes(const std::vector<double> &values, double sigma, RecordQuality &quality)
{
    // Written as a negation so that a NaN sigma is turned away too.
    if (!(sigma > 0) || !std::isfinite(sigma))
        return;
    const double bound = RecordQuality::SpikeSigmas * sigma;
    for (double v : values)
        if (std::fabs(v) > bound)
            ++quality.spikes;
}

} // namespace wave
