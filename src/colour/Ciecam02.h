#pragma once
// CIECAM02 appearance correlates (CIE 159:2004) and the CMCCAT2000 chromatic adaptation.
#include <span>

namespace ColorModule {

// Forward CIECAM02 with complete adaptation (D = 1) and background Yb = 20.
// X, Y, Z relative to the white Xw, Yw, Zw at Yw = 100; La in cd/m²; c, Nc the
// surround; F is accepted and has no effect. Outputs lightness J, chroma C,
// colourfulness M, hue angle h in degrees [0, 360) and ac = C cos h, bc = C sin h.
void XYZtoCIECAM02(double X, double Y, double Z, double Xw, double Yw, double Zw,
                   double La, double c, double Nc, double F,
                   double& J, double& C, double& M, double& h, double& ac, double& bc);

// The same J, C, M and h, for a caller that needs neither ac nor bc.
void XYZtoCIECAM02JCMh(double X, double Y, double Z, double Xw, double Yw, double Zw, double La, double c,
                       double Nc, double& J, double& C, double& M, double& h);

// The same J, C, M and h for each of many colours under one white: element i
// of the outputs is what XYZtoCIECAM02JCMh gives for X[i], Y[i], Z[i], to the
// bit. Every span holds count elements.
void XYZtoCIECAM02JCMh(std::span<const double> X, std::span<const double> Y, std::span<const double> Z,
                       double Xw, double Yw, double Zw, double La, double c, double Nc, std::span<double> J,
                       std::span<double> C, std::span<double> M, std::span<double> h);

// CMCCAT2000: the values X, Y, Z seen under white 1 carried to white 2.
void CATCMC2000(double X, double Y, double Z, double Xw1, double Yw1, double Zw1,
                double Xw2, double Yw2, double Zw2, double F, double La1, double La2,
                double& Xout, double& Yout, double& Zout);

} // namespace ColorModule
