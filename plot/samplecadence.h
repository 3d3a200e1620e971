#pragma once

// The sensor's live cadence and what makes a gap: the sensor sends a live
// frame every half second; consecutive samples half a second apart belong to
// one stretch. A step of more than `GapStep` between two consecutive sample
// times (or one that is not a number, or goes backwards) is a gap: plot lines
// are not joined across it, record files end at it and the wave statistics
// treat the samples on each side as separate stretches.

namespace SampleCadence
{

constexpr double Period = 0.5;   // seconds between two live frames
constexpr double GapStep = 0.75; // a longer step between samples is a gap

// Whether a sample at `x` starts a new stretch after one at `previousX`
// (both in seconds on the same time axis).
constexpr bool startsStretch(double previousX, double x)
{
    return !(x - previousX <= GapStep && x > previousX);
}

} // namespace SampleCadence
