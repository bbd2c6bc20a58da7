// Colour-difference formulas: CIE 1976, CIE 1994 (CIE 116), CMC(l:c) (ISO 105-J03)
// and CIEDE2000 (ISO/CIE 11664-6), with the signed hue differences.
#include "colour/ColourDifference.h"

#include <cmath>

namespace ColorModule {
namespace {

// 2·sqrt(C1·C2)·sin(Δh/2) without trigonometry; R below 1e-9 (rounding for equal
// hues included) counts as no hue difference.
double SignedHueDifference(double p1, double q1, double p2, double q2)
{
    // By the identity |v1||v2| - v1·v2 = C1·C2·(1 - cos Δh), r equals 4·C1·C2·sin²(Δh/2), the
    // square of the result. For (1, 0) and (0, 1), p = 1 and r = 2, giving 1.414.
    const double p = std::sqrt((p1 * p1 + q1 * q1) * (p2 * p2 + q2 * q2));
    const double r = 2.0 * (p - p1 * p2 - q1 * q2);
    // Rounding can also leave r slightly below zero, where the root would be NaN.
    if (r <= 1e-9)
        return 0.0;
    // The cross product p1·q2 - p2·q1 supplies the sign that the root loses. Exactly opposite hues
    // make it zero and take the negative sign.
    return p1 * q2 > p2 * q1 ? std::sqrt(r) : -std::sqrt(r);
}

double Pow7(double v)
{
    const double v2 = v * v;
    return v2 * v2 * v2 * v;
}

} // namespace

double DeltaE1976(double L1, double a1, double b1, double L2, double a2, double b2)
{
    return std::sqrt((L1 - L2) * (L1 - L2) + (a1 - a2) * (a1 - a2) + (b1 - b2) * (b1 - b2));
}

double DeltaHab(double a1, double b1, double a2, double b2)
{
    return SignedHueDifference(a1, b1, a2, b2);
}

double DeltaHuv(double u1, double v1, double u2, double v2)
{
    return SignedHueDifference(u1, v1, u2, v2);
}

double DeltaEc(double a1, double b1, double a2, double b2)
{
    return std::sqrt((a1 - a2) * (a1 - a2) + (b1 - b2) * (b1 - b2));
}

// C1 and C2 must be the chromas of the same a, b pairs: dC is taken from them, dH from a and b,
// and nothing checks that they agree.
double DeltaE1994(double L1, double a1, double b1, double C1, double /*h1*/,
                  double L2, double a2, double b2, double C2, double /*h2*/,
                  double kL, double kC, double kH)
{
    const double dL = L1 - L2;
    const double dC = C1 - C2;
    const double dH = DeltaHab(a1, b1, a2, b2);
    // The geometric mean of the chromas keeps the result symmetric in the two colours.
    const double cg = std::sqrt(C1 * C2);
    // Chromas 10 and 40 give cg = 20, hence sc = 1.9 and sh = 1.3.
    const double sc = 1.0 + 0.045 * cg;
    const double sh = 1.0 + 0.015 * cg;
    const double tL = dL / kL, tC = dC / (kC * sc), tH = dH / (kH * sh);
    return std::sqrt(tL * tL + tC * tC + tH * tH);
}

double DeltaECMC(double L1, double a1, double b1, double C1, double h1,
                 double L2, double a2, double b2, double C2, double /*h2*/,
                 double l, double c)
{
    constexpr double kDegreesPerRadian = 57.2957795;
    const double dL = L1 - L2;
    const double dC = C1 - C2;
    const double dH = DeltaHab(a1, b1, a2, b2);
    // The two pieces nearly meet: at L1 = 16 the quotient gives 0.5112.
    const double sl = L1 < 16.0 ? 0.511 : 0.040975 * L1 / (1.0 + 0.01765 * L1);
    const double sc = 0.0638 * C1 / (1.0 + 0.0131 * C1) + 0.638;
    const double c4 = C1 * C1 * C1 * C1;
    // f runs from 0 for a grey towards 1 for a strong chroma (0.917 at C1 = 10), so it fades out
    // the hue-dependent t below. At C1 = 0, sh is just sc = 0.638, whatever h1 holds.
    const double f = std::sqrt(c4 / (c4 + 1900.0));
    // h1 must be in degrees.
    const double t = (h1 >= 164.0 && h1 <= 345.0)
        ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168.0) / kDegreesPerRadian))
        : 0.36 + std::fabs(0.4 * std::cos((h1 + 35.0) / kDegreesPerRadian));
    const double sh = sc * (f * t + 1.0 - f);
    const double tL = dL / (l * sl), tC = dC / (c * sc), tH = dH / sh;
    return std::sqrt(tL * tL + tC * tC + tH * tH);
}

double DeltaE2000(double L1, double a1, double b1, double L2, double a2, double b2,
                  double kL, double kC, double kH)
{
    const double k = 45.0 / std::atan(1.0); // degrees per radian
    const double pow25to7 = 6103515625.0;   // 25^7

    const double c1 = std::sqrt(a1 * a1 + b1 * b1);
    const double c2 = std::sqrt(a2 * a2 + b2 * b2);
    const double cMean = (c1 + c2) / 2.0;
    // g is near 0.5 for greys and falls towards 0 at high chroma; cMean = 25 gives 0.146. Both a
    // values are stretched by the same g, so chroma and hue must be recomputed from a1p and a2p
    // afterwards.
    const double g = 0.5 * (1.0 - std::sqrt(Pow7(cMean) / (Pow7(cMean) + pow25to7)));
    const double a1p = (1.0 + g) * a1;
    const double a2p = (1.0 + g) * a2;
    const double c1p = std::sqrt(a1p * a1p + b1 * b1);
    const double c2p = std::sqrt(a2p * a2p + b2 * b2);

    auto hue = [k](double ap, double b) {
        double h;
        if (std::fabs(ap) < 1e-6 && std::fabs(b) < 1e-6)
            return 0.0;
        if (ap > 0.0 && b >= 0.0)
            h = std::atan(b / ap) * k;
        else if (ap < 0.0)
            h = std::atan(b / ap) * k + 180.0;
        else
            h = std::atan(b / ap) * k + 360.0;
        // Needed for ap = 0 with b > 0: the quotient is infinite, so the last branch gives 90 +
        // 360 = 450, brought back to 90 here.
        if (h >= 360.0)
            h -= 360.0;
        return h;
    };
    const double h1p = hue(a1p, b1);
    const double h2p = hue(a2p, b2);

    const double dLp = L2 - L1;
    const double dCp = c2p - c1p;
    double dhp = 0.0;
    // A colour without chroma has no hue, so the difference stays 0.
    if (c1p != 0.0 && c2p != 0.0) {
        const double d = h2p - h1p;
        // Takes the short way round the circle: hues 350 and 10 give d = -340, hence +20. The
        // margin above 180 keeps rounding from flipping the sign for opposite hues.
        if (std::fabs(d) <= 180.000001)
            dhp = d;
        else if (d > 180.0)
            dhp = d - 360.0;
        else
            dhp = d + 360.0;
    }
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(dhp / 2.0 / k);

    const double lMean = (L1 + L2) / 2.0;
    const double cpMean = (c1p + c2p) / 2.0;
    double hpMean;
    if (c1p != 0.0 && c2p != 0.0) {
        // The mean must lie on the same short arc: 350 and 20 sum to 370 and give 5, not 185,
        // while 5 and 200 give 282.5.
        if (std::fabs(h1p - h2p) <= 180.000001)
            hpMean = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360.0)
            hpMean = (h1p + h2p + 360.0) / 2.0;
        else
            hpMean = (h1p + h2p - 360.0) / 2.0;
    } else {
        // The hue of a colour with zero chroma is 0, so the sum is the other colour's hue.
        hpMean = h1p + h2p;
    }

    const double t = 1.0 - 0.17 * std::cos((hpMean - 30.0) / k) + 0.24 * std::cos(2.0 * hpMean / k)
        + 0.32 * std::cos((3.0 * hpMean + 6.0) / k) - 0.20 * std::cos((4.0 * hpMean - 63.0) / k);
    // A bump centred on hue 275, where it reaches 30 degrees; 25 degrees away it is down to 11. It
    // confines the rotation term rt to blue hues.
    const double dTheta = 30.0 * std::exp(-((hpMean - 275.0) / 25.0) * ((hpMean - 275.0) / 25.0));
    const double rc = 2.0 * std::sqrt(Pow7(cpMean) / (Pow7(cpMean) + pow25to7));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(2.0 * dTheta / k) * rc;

    const double tL = dLp / (kL * sl), tC = dCp / (kC * sc), tH = dHp / (kH * sh);
    // The rt term can be negative, but |rt| stays below 2 (rc < 2, and the sine is at most 0.866),
    // so the sum under the root cannot go negative beyond rounding.
    return std::sqrt(tL * tL + tC * tC + tH * tH + rt * tC * tH);
}

} // namespace ColorModule
