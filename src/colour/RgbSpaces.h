#pragma once
// RGB working spaces and the conversion of XYZ to 8-bit display RGB.
#include "common/Array2D.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ColorModule {

// Builds the XYZ-to-linear-RGB matrix of a named space (or of the nine values given
// for "Custom") into the caller's 3 x 3 array: element (k, c) weighs tristimulus
// value k (X, Y, Z) in channel c (R, G, B); the space's white at Y = 100 maps to
// R = G = B = 1. invGamma is 1 / gamma. Names compare without regard to case.
void CreateXYZtoRGBMatrix(const std::string& name, double xr, double yr, double xg, double yg,
                          double xb, double yb, double xw, double yw, double gamma,
                          Array2D<double>& matrix, double& invGamma);

// Converts X, Y, Z (relative to the space's white at Y = 100) to display R, G, B in
// 0..255 with companding mode 0 (power law), 1 (sRGB curve) or other (CIE L* curve).
// Returns true when the colour was brighter than the display range and was scaled down.
bool XYZtoRGB(double X, double Y, double Z, const Array2D<double>& matrix, double invGamma,
              int64_t mode, int64_t& R, int64_t& G, int64_t& B);

// Checks nine custom values before they become a space: returns an empty text when
// they give a usable matrix, otherwise the message to show the user.
std::string CheckCustomRGBSpace(double xr, double yr, double xg, double yg, double xb, double yb,
                                double xw, double yw, double gamma);

// Companding kind of an RGB space's name: 1 "sRGB", 2 "eciRGB v2", else 0.
int64_t CompandOf(std::string_view name);
// A conversion that CreateXYZtoRGBMatrix built: every element finite and a
// positive inverse gamma.
bool UsableSpace(const Array2D<double>& matrix, double invGamma);
// Fills a 3 x 3 matrix in place: windows may hold on to the array object.
void CopyInto(Array2D<double>& target, const Array2D<double>& source);

} // namespace ColorModule
