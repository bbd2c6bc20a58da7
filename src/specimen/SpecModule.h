#pragma once
// Routines shared by the windows that hold specimens: copying, the swatch colour,
// statistics, waiting, file-name extensions and base-10 logarithms.
#include "colour/MonitorProfile.h"
#include "common/Array2D.h"
#include "common/Color.h"

#include <cstdint>
#include <string>
#include <vector>

class Specimen;

namespace SpecModule {

// Copies the stored content of source into destination, element by element into the
// destination's own arrays; nothing is recomputed. Left as the destination holds them:
// IlluminantIndex, the CIECAM02 inputs, MaxVal, NmMax, MaxVal1nm, NmMax1nm, Data1nmRel,
// Data1nmRef, Data1nmAvailable, the DataV fields and DataVOriginal, RGBClipped, SNI,
// DrawWithSpecColor, CIEWI, CIETI and CIEWIAvailable. A source NumData beyond either
// raw array throws std::out_of_range before anything is copied.
void CopySpecimen(const Specimen& source, Specimen& destination);

// The colour of a specimen's list swatch: its Xt, Yt, Zt adapted by CMCCAT2000 from its
// own white (Xn, Yn, Zn) to the monitor white, then through the monitor matrix with the
// plain power law, scaled into the gamut when outside it.
Color SwatchColor(const Specimen& specimen, const std::vector<double>& monWhite,
                  const Array2D<double>& monXYZtoRGB, double monInvGamma);

// The swatch colour in the monitor space: its white, matrix and inverse gamma.
inline Color SwatchColor(const Specimen& specimen, const MonitorProfile& monitor)
{
    return SwatchColor(specimen, monitor.MonWhite, monitor.MonXYZtoRGB, monitor.MonInvGamma);
}

inline constexpr const char* kStatisticsBoundsMessage = "Out of bounds error in statistics calculations";

// Mean, minimum, maximum and population standard deviation of values[0 .. n-1].
// An n beyond the array returns false (the caller says kStatisticsBoundsMessage)
// and leaves the outputs alone; n of 0 or less gives 0 for all four.
bool CalculateStatistics(int64_t n, const std::vector<double>& values,
                         double& mean, double& min, double& max, double& sd);

// Sample standard deviation (divisor n - 1) of n values from their sum and sum
// of squares: 0 for n of 1 or less and where the one-pass formula rounds the
// variance a hair below zero, so never NaN.
double SampleStdDev(double sum, double sumSquares, int64_t n);

// Mean, minimum, maximum and sample standard deviation (divisor 3) of four values.
void CalculateStatistics4(double a, double b, double c, double d,
                          double& mean, double& min, double& max, double& sd);

// Lets the given number of ticks (1/60 s) pass on the platform clock; windows stay
// painted but no input is handled.
void Wait(int64_t ticks);

// 1-based position, in characters, of the last period of name; 0 when there is none.
int64_t FindFileExtension(const std::string& name);

// ln(x) / ln(10).
double Log10(double x);

} // namespace SpecModule
