#pragma once

// Quantiles of the chi-square distribution, for the confidence limits of a
// spectral estimate with a (not necessarily whole) number of degrees of
// freedom.

namespace wave
{

// P(X <= x) for X chi-square distributed with `dof` degrees of freedom.
double chiSquareCdf(double x, double dof);

// The x with P(X <= x) = p; NaN when dof <= 0 or p is outside (0, 1).
double chiSquareQuantile(double p, double dof);

} // namespace wave
