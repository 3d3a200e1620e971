#pragma once

// Individual waves by the zero-down-crossing method, as the sensor counts
// them: a wave runs from one crossing of the mean level downwards to the
// next; its height is its highest minus its lowest sample, its period the
// time between the two crossings (found by linear interpolation).

#include "heaverecord.h"

#include <vector>

namespace wave
{

struct Wave {
    double height = 0; // metres
    double period = 0; // seconds
};

struct WaveCounts {
    bool valid = false;
    int waves = 0;
    double hMax = 0, tHMax = 0;    // highest wave and its period
    double hTenth = 0, tTenth = 0; // mean of the highest tenth
    double hThird = 0, tThird = 0; // mean of the highest third
    double hMean = 0;              // mean of all waves
    double tz = 0;                 // mean period of all waves
};

// The waves of one stretch, which should be free of mean and trend.
std::vector<Wave> downCrossingWaves(const std::vector<double> &heave, double sampleInterval);

// Statistics of the waves of all stretches together; valid from
// `minWaves` waves on.
WaveCounts waveCounts(const std::vector<Wave> &waves, int minWaves = 10);

} // namespace wave
