#pragma once

// Individual waves by the zero-down-crossing method: a wave runs from one
// crossing of the mean level downwards to the next; its period is the time
// between the two crossings (found by linear interpolation), its crest and
// trough the highest and lowest points between them. At two samples a
// second a sample seldom falls on a crest, so each crest and trough is
// refined by the parabola through its sample and the two beside it.

#include <cstddef>
#include <vector>

namespace wave
{

struct Wave {
    double height = 0;               // crest minus trough, metres
    double period = 0;               // seconds
    double crest = 0;                // highest point above the mean level, metres
    double trough = 0;               // lowest point, metres (negative below the mean level)
    std::size_t first = 0, last = 0; // samples of the stretch the wave spans
};

struct WaveCounts {
    bool valid = false;
    int waves = 0;
    double hMax = 0, tHMax = 0;    // highest wave and its period
    double hTenth = 0, tTenth = 0; // mean of the highest tenth
    double hThird = 0, tThird = 0; // mean of the highest third
    double hMean = 0;              // mean of all waves
    double hRms = 0;               // root mean square height
    double tz = 0;                 // mean period of all waves (down-crossing)
    double crestMax = 0;           // highest crest
    double troughMin = 0;          // deepest trough (negative)
};

// The extreme of the parabola through three evenly spaced values with the
// middle one the highest (or lowest); the middle value when they lie on a
// line.
double parabolaPeak(double before, double middle, double after);

// The waves of one stretch, which should be free of mean and trend.
std::vector<Wave> downCrossingWaves(const std::vector<double> &heave, double sampleInterval);

// The same by the zero-up-crossing method (as the sensor counts): a wave
// runs from one upward crossing to the next, trough first.
std::vector<Wave> upCrossingWaves(const std::vector<double> &heave, double sampleInterval);

// Statistics of the waves of all stretches together; valid from
// `minWaves` waves on.
WaveCounts waveCounts(const std::vector<Wave> &waves, int minWaves = 10);

} // namespace wave
