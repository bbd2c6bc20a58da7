#pragma once
// Colour-difference formulas. Colour 1 is the standard (reference), colour 2 the sample.
namespace ColorModule {

// CIE 1976 ΔE*ab: Euclidean distance of two L*a*b* (or any three-coordinate) colours.
double DeltaE1976(double L1, double a1, double b1, double L2, double a2, double b2);
// CIE 1994 ΔE*94 (CIE 116), chroma weights from the geometric mean of both chromas.
// h1 and h2 are accepted and not used.
double DeltaE1994(double L1, double a1, double b1, double C1, double h1,
                  double L2, double a2, double b2, double C2, double h2,
                  double kL, double kC, double kH);
// CMC(l:c) (ISO 105-J03), weighting functions from colour 1. h2 is accepted and not used.
double DeltaECMC(double L1, double a1, double b1, double C1, double h1,
                 double L2, double a2, double b2, double C2, double h2,
                 double l, double c);
// The least weight of the three weighted formulas (l, c; kL, kC, kH): a
// difference divided by a smaller one can be past the largest double, or its
// square can.
inline constexpr double kLeastDifferenceWeight = 1e-100;
// CIEDE2000 ΔE00 (ISO/CIE 11664-6).
double DeltaE2000(double L1, double a1, double b1, double L2, double a2, double b2,
                  double kL, double kC, double kH);
// Signed hue difference ΔH*ab, positive when colour 2 lies counter-clockwise of colour 1.
double DeltaHab(double a1, double b1, double a2, double b2);
// Signed hue difference ΔH*uv, the same on u*, v*.
double DeltaHuv(double u1, double v1, double u2, double v2);
// Distance of the two colours in the a*b* plane.
double DeltaEc(double a1, double b1, double a2, double b2);

} // namespace ColorModule
