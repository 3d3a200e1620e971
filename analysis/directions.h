#pragma once

// Wave directions from the sensor's own values, in degrees from north:
// circular statistics (a mean of 350 and 10 degrees is 0, not 180).
//
// Two columns come with every sample: the direction of the last wave the
// sensor counted (it changes once per wave) and the real-time direction.
// The sensor's waves give the mean wave direction and its spread; the
// real-time direction during each of the waves counted here gives a mean
// weighted by their heights and the direction of the highest third.

#include "heaverecord.h"
#include "zerocrossing.h"

#include <cstddef>
#include <vector>

namespace wave
{

// The circular standard deviation of a set of per-wave directions says how
// much the directions of single waves scatter; it is not the directional
// spread of the sea (the width of its directional spectrum), which would need
// the sensor's directional moments.
struct CircularStatistics {
    bool valid = false;
    double mean = 0;              // degrees, 0 to 360
    double circularDeviation = 0; // circular standard deviation sqrt(-2 ln R), degrees
    double spread = 0;            // the same under its former name, for the NetCDF writer
    double resultant = 0;         // R, mean resultant length, 0 to 1
    double weight = 0;            // sum of the weights (the count when unweighted)
    double effectiveCount = 0;    // (sum w)² / sum w², the count when unweighted

    // The mean says where the waves come from only when they agree enough:
    // R at least MinResultant (a circular deviation under 89°), and Rayleigh's
    // test of uniform directions, n R² at least MinRayleighZ, rejecting them
    // at about the 5 % level. Otherwise the mean is shown greyed as unclear.
    bool clearMean() const;
    static constexpr double MinResultant = 0.3;
    static constexpr double MinRayleighZ = 3.0;
};

// Of directions in degrees with weights (all 1 when `weights` is empty);
// values that are not numbers are left out.
CircularStatistics circularStatistics(const std::vector<double> &degrees,
                                      const std::vector<double> &weights = {});

struct DirectionStatistics {
    CircularStatistics waveDirection;    // the sensor's per-wave direction, one per wave
    CircularStatistics realtimeWeighted; // real-time direction per wave, height-weighted
    CircularStatistics highestThird;     // the same over the highest third of the waves
    int sensorWaves = 0; // direction changes seen (the sensor's waves), none counted while
                         // the sensor still sends period 0 (before its first wave)
};

// `direction` and `rtDirection` pair with the given samples by index (may
// be null). `waves` are the waves of each stretch as found on `record`.
DirectionStatistics directionStatistics(const HeaveRecord &record,
                                        const std::vector<std::vector<Wave>> &waves,
                                        const double *direction, const double *period,
                                        const double *rtDirection, std::size_t count);

} // namespace wave
