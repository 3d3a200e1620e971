#pragma once

// The zero-phase high-pass filter the waves are counted through, so that
// the zero crossings see the band the spectrum's moments see. The stretch
// less its zero-phase low-pass: an eighth-order Butterworth low-pass run
// forward and then backward (sixteenth order in effect, no phase shift),
// taken off the values. The gain is (f/fc)^16 / (1 + (f/fc)^16): half at the
// cut-off frequency fc, 99.85 % at 1.5 fc, 99.998 % at twice fc. At the
// analysis's cut-off of 0.02 Hz the band the spectrum uses, from 0.03 Hz up,
// passes within 0.15 %, so a 30 s swell keeps its height.
//
// The low-pass runs over the stretch extended at both ends by its mirror
// image, starting in the state a level at the first value would leave. Near
// an end it sees one side only and holds a little of the waves there, so it
// is faded in over two periods of the cut-off frequency from each end.

#include <vector>

namespace wave
{

// Filters `values` (evenly spaced, `sampleInterval` seconds apart) in place.
// A cut-off at or below zero, or at or above the Nyquist frequency, leaves
// them as they are.
void highPassZeroPhase(std::vector<double> &values, double sampleInterval, double cutoff);

// The filter's gain at frequency f.
double highPassGain(double f, double sampleInterval, double cutoff);

} // namespace wave
