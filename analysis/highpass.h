#pragma once

// The zero-phase high-pass filter the waves are counted through, so that
// the zero crossings see the band the spectrum's moments see: a fourth-order
// Butterworth high-pass run forward and then backward over the stretch
// (eighth order in effect, no phase shift, half the amplitude at the cut-off
// frequency, 99.7 % of it at twice that). The stretch is extended at both
// ends by its point reflection, so that the filter has settled where the
// stretch begins and ends.

#include <vector>

namespace wave
{

// Filters `values` (evenly spaced, `sampleInterval` seconds apart) in place.
// A cut-off at or below zero, or at or above the Nyquist frequency, leaves
// them as they are.
void highPassZeroPhase(std::vector<double> &values, double sampleInterval, double cutoff);

// The filter's gain at frequency f (forward and backward together).
double highPassGain(double f, double sampleInterval, double cutoff);

} // namespace wave
