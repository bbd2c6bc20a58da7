#pragma once
// Colorimetric coordinates from tristimulus values (CIE 15, CIE 1976 formulas),
// dominant wavelength and excitation purity, and the population standard deviation.
#include <cstdint>
#include <vector>

namespace ColorModule {

// Chromaticity x, y; 0, 0 when X + Y + Z is not positive.
void XYZtoxy(double X, double Y, double Z, double& x, double& y);
// CIE 1976 L*a*b* against the white Xn, Yn, Zn (same scale as X, Y, Z).
void XYZtoLab(double X, double Y, double Z, double Xn, double Yn, double Zn,
              double& Lstar, double& astar, double& bstar);
// L* alone, to the bit as XYZtoLab gives it (a column or a sort of it needs
// no more).
double XYZtoLstar(double Y, double Yn);
// Chroma C*ab and hue angle hab in degrees [0, 360); hue 0 for an achromatic colour.
void abtoCh(double astar, double bstar, double& Cstarab, double& hab);
// CIE 1976 L*u*v* against the white Xn, Yn, Zn.
void XYZtoLuv(double X, double Y, double Z, double Xn, double Yn, double Zn,
              double& Lstar, double& ustar, double& vstar);
// Chroma C*uv, hue angle huv in degrees [0, 360) and saturation suv = C*uv / L*.
void LuvtoChs(double Lstar, double ustar, double vstar, double& Cstaruv, double& huv, double& suv);
// L* (from Yn) and the CIE 1976 u', v' of the sample; Xn and Zn do not enter.
void XYZtoLuvprime(double X, double Y, double Z, double Xn, double Yn, double Zn,
                   double& Lstar, double& uprime, double& vprime);
// CIE 1976 u', v' from x, y (the CIE 1960 v is v' / 1.5).
void xytouv(double x, double y, double& uprime, double& vprime);
// x, y and u', v' together; all 0 when X + Y + Z or X + 15Y + 3Z is not positive.
void XYZtoxyuv(double X, double Y, double Z, double& x, double& y, double& uprime, double& vprime);
// Population standard deviation (divisor n) of values[0 .. n-1]; reading past the
// end of values throws std::out_of_range.
double StandardDeviation(const std::vector<double>& values, int64_t n);

// Intersection of the line P1-P2 with the line P3-P4: P1 + t(P2 - P1) = P3 + s(P4 - P3).
// False for parallel or degenerate lines; t is then 0 and s is left as it was.
bool Intercept(double x1, double y1, double x2, double y2,
               double x3, double y3, double x4, double y4, double& t, double& s);

// Dominant wavelength (nm; negative for a complementary wavelength, 0 when there is
// none) and excitation purity of the chromaticity x, y seen against the white
// Xn, Yn, Zn. The spectrum locus is that of the observer code: 0 the CIE 1931 2°
// locus, any other code the CIE 1964 10° locus, matching the colour-matching
// functions the colorimetry was integrated with. When no locus or purple-line
// crossing exists the wavelength and the purity are both 0.
void xytoDomNmPurity(double x, double y, double Xn, double Yn, double Zn, int64_t observer,
                     double& wavelength, double& purity);
// The same with the observer code held in ColorModule::CIEObserver.
void xytoDomNmPurity(double x, double y, double Xn, double Yn, double Zn,
                     double& wavelength, double& purity);
// Takes the bounds xytoDomNmPurity narrows its search with from the loci as
// they stand; SetColorDefaults1 calls it once the loci are filled. Without
// them (or for a locus replaced since) every locus point is looked at.
void IndexSpectrumLoci();

} // namespace ColorModule
