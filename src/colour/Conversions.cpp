// CIE 1976 colour coordinates (CIE 15) and the population standard deviation.
#include "colour/Conversions.h"

#include <cmath>

namespace ColorModule {
namespace {

// CIE 1976 companding: cube root above (6/29)^3, the linear segment at and below it
// (which also takes zero and negative ratios, so no root of a negative number is taken).
double LabF(double t)
{
    constexpr double kEpsilon = 216.0 / 24389.0;
    if (t > kEpsilon)
        return std::cbrt(t);
    // Both pieces give 6/29 at the threshold, so the curve has no step there. A ratio of 0 gives
    // 4/29, which the 116 and 16 of the lightness formula turn into L* = 0.
    return 841.0 * t / 108.0 + 4.0 / 29.0;
}

double Lightness(double Y, double Yn)
{
    return 116.0 * LabF(Y / Yn) - 16.0;
}

// Hue of the opponent pair (p, q) in degrees [0, 360); 0 when both are below 1e-6.
double HueAngle(double p, double q, double degreesPerRadian)
{
    // The arctangent covers only half the circle, so the signs of p and q pick the offset: (-1, 1)
    // gives 180 - 45 = 135. The callers pass factors of different precision, so sharing one would
    // change the last digits of some hues.
    double h;
    if (std::fabs(p) < 1e-6 && std::fabs(q) < 1e-6)
        h = 0.0;
    else if (p > 0.0 && q >= 0.0)
        h = std::atan(q / p) * degreesPerRadian;
    else if (p < 0.0)
        h = 180.0 + std::atan(q / p) * degreesPerRadian;
    else
        h = 360.0 + std::atan(q / p) * degreesPerRadian;
    // With p = 0 and q > 0 the last branch yields 450, which becomes 90 here.
    if (h >= 360.0)
        h -= 360.0;
    return h;
}

} // namespace

void XYZtoxy(double X, double Y, double Z, double& x, double& y)
{
    const double s = (X + Y) + Z;
    if (s > 0.0) {
        x = X / s;
        y = Y / s;
    } else {
        x = 0.0;
        y = 0.0;
    }
}

void XYZtoLab(double X, double Y, double Z, double Xn, double Yn, double Zn,
              double& Lstar, double& astar, double& bstar)
{
    const double fx = LabF(X / Xn);
    const double fy = LabF(Y / Yn);
    const double fz = LabF(Z / Zn);
    // Must stay the same arithmetic as Lightness, or XYZtoLstar would no longer match this L* to
    // the bit.
    Lstar = 116.0 * fy - 16.0;
    astar = 500.0 * (fx - fy);
    bstar = 200.0 * (fy - fz);
}

double XYZtoLstar(double Y, double Yn)
{
    return Lightness(Y, Yn);
}

void abtoCh(double astar, double bstar, double& Cstarab, double& hab)
{
    Cstarab = std::sqrt(astar * astar + bstar * bstar);
    hab = HueAngle(astar, bstar, 45.0 / std::atan(1.0));
}

void XYZtoLuv(double X, double Y, double Z, double Xn, double Yn, double Zn,
              double& Lstar, double& ustar, double& vstar)
{
    Lstar = Lightness(Y, Yn);
    // Black has no chromaticity and would divide by zero below. A sample with the chromaticity of
    // the white gets u* = v* = 0 at any lightness.
    if (X + Y + Z > 0.0) {
        const double d = X + 15.0 * Y + 3.0 * Z;
        const double dn = Xn + 15.0 * Yn + 3.0 * Zn;
        const double up = 4.0 * X / d, vp = 9.0 * Y / d;
        const double upn = 4.0 * Xn / dn, vpn = 9.0 * Yn / dn;
        ustar = 13.0 * Lstar * (up - upn);
        vstar = 13.0 * Lstar * (vp - vpn);
    } else {
        ustar = 0.0;
        vstar = 0.0;
    }
}

void LuvtoChs(double Lstar, double ustar, double vstar, double& Cstaruv, double& huv, double& suv)
{
    Cstaruv = std::sqrt(ustar * ustar + vstar * vstar);
    huv = HueAngle(ustar, vstar, 57.295779513);
    // Saturation is set to 0 for black, where the quotient is undefined.
    suv = Lstar > 0.0 ? Cstaruv / Lstar : 0.0;
}

void XYZtoLuvprime(double X, double Y, double Z, double /*Xn*/, double Yn, double /*Zn*/,
                   double& Lstar, double& uprime, double& vprime)
{
    Lstar = Lightness(Y, Yn);
    if (X + Y + Z > 0.0) {
        const double d = X + 15.0 * Y + 3.0 * Z;
        uprime = 4.0 * X / d;
        vprime = 9.0 * Y / d;
    } else {
        uprime = 0.0;
        vprime = 0.0;
    }
}

void xytouv(double x, double y, double& uprime, double& vprime)
{
    // This is X + 15Y + 3Z divided by X + Y + Z, with z = 1 - x - y. For x = y = 1/3, d = 6.333,
    // u' = 0.2105 and v' = 0.4737. The 0, 0 that XYZtoxy returns for black gives d = 3, hence u' =
    // v' = 0.
    const double d = -2.0 * x + 12.0 * y + 3.0;
    uprime = 4.0 * x / d;
    vprime = 9.0 * y / d;
}

void XYZtoxyuv(double X, double Y, double Z, double& x, double& y, double& uprime, double& vprime)
{
    XYZtoxy(X, Y, Z, x, y);
    const double d = X + 15.0 * Y + 3.0 * Z;
    // Both tests are needed because a negative Y can make d negative while the plain sum is
    // positive: 2, -0.5, 0 sums to 1.5 but gives d = -5.5.
    if (X + Y + Z > 0.0 && d > 0.0) {
        uprime = 4.0 * X / d;
        vprime = 9.0 * Y / d;
    } else {
        uprime = 0.0;
        vprime = 0.0;
    }
}

double StandardDeviation(const std::vector<double>& values, int64_t n)
{
    double sum = 0.0;
    for (int64_t i = 0; i < n; ++i)
        sum += values.at(static_cast<std::size_t>(i));
    // n must be at least 1, since 0 would give 0/0, a NaN. The values 2, 4, 6 have mean 4 and
    // squares summing to 8, so the result is sqrt(8/3) = 1.633.
    const double mean = sum / static_cast<double>(n);
    double squares = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double d = values.at(static_cast<std::size_t>(i)) - mean;
        squares += d * d;
    }
    return std::sqrt(squares / static_cast<double>(n));
}

} // namespace ColorModule
