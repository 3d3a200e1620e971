#include "detrend.h"

namespace wave
{

void removeLinearTrend(std::vector<double> &values)
{
    const std::size_t n = values.size();
    if (n == 0)
        return;
    // With x centred on the middle sample the slope and the mean separate.
    const double middle = (double(n) - 1) / 2;
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= double(n);
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = double(i) - middle;
        sxy += x * (values[i] - mean);
        sxx += x * x;
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    for (std::size_t i = 0; i < n; ++i)
        values[i] -= mean + slope * (double(i) - middle);
}

} // namespace wave
