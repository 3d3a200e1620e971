#pragma once

// Takes the mean level and a slow drift out of a stretch of heave before it
// is analysed.

#include <vector>

namespace wave
{

// Subtracts the least-squares straight line through the evenly spaced values.
void removeLinearTrend(std::vector<double> &values);

} // namespace wave
