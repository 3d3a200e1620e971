#include "chisquare.h"

#include <cmath>
#include <limits>

namespace wave
{
namespace
{

// Regularised lower incomplete gamma function P(a, x): its series below
// x = a + 1, else one minus the continued fraction of Q(a, x).
double lowerGamma(double a, double x)
{
    if (x <= 0)
        return 0;
    const double front = std::exp(-x + a * std::log(x) - std::lgamma(a));
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 1000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-15)
                break;
        }
        return sum * front;
    }
    // Lentz's method for the continued fraction of Q.
    const double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15)
            break;
    }
    return 1 - front * h;
}

// Quantile of the standard normal distribution (Acklam's rational
// approximation, relative error below 1.2e-9), the starting point only.
double normalQuantile(double p)
{
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                               -2.759285104469687e+02, 1.383577518672690e+02,
                               -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                               -1.556989798598866e+02, 6.680131188771972e+01,
                               -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                               -2.400758277161838e+00, -2.549732539343734e+00,
                               4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    const double low = 0.02425;
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    if (p > 1 - low)
        return -normalQuantile(1 - p);
    const double q = p - 0.5, r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

} // namespace

double chiSquareCdf(double x, double dof)
{
    if (!(dof > 0) || std::isnan(x))
        return std::numeric_limits<double>::quiet_NaN();
    return lowerGamma(dof / 2, x / 2);
}

double chiSquareQuantile(double p, double dof)
{
    if (!(dof > 0) || !(p > 0 && p < 1) || !std::isfinite(dof))
        return std::numeric_limits<double>::quiet_NaN();
    // Start from the Wilson-Hilferty approximation (the cube root of a
    // chi-square variable is nearly normal), then Newton's steps on the
    // distribution function, kept inside a bracket that shrinks with them.
    const double z = normalQuantile(p);
    const double c = 2 / (9 * dof);
    double x = dof * std::pow(std::fmax(1 - c + z * std::sqrt(c), 1e-3), 3);
    double low = 0, high = std::numeric_limits<double>::infinity();
    const double logNorm = 0.5 * dof * std::log(2.0) + std::lgamma(0.5 * dof);
    for (int i = 0; i < 100; ++i) {
        const double error = chiSquareCdf(x, dof) - p;
        if (error < 0)
            low = x;
        else
            high = x;
        const double density = std::exp((0.5 * dof - 1) * std::log(x) - 0.5 * x - logNorm);
        double next = density > 0 ? x - error / density : x;
        if (!(next > low && next < high))
            next = std::isfinite(high) ? 0.5 * (low + high) : 2 * x;
        if (std::fabs(next - x) <= 1e-13 * x)
            return next;
        x = next;
    }
    return x;
}

} // namespace wave
