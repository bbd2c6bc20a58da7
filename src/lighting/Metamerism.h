#pragma once
// How a reflective sample looks under a test light source: its metamerism
// index against a reference illuminant of the same colour temperature, and
// display colours under D65 and under the source adapted to D65.
#include "common/Array2D.h"

#include <cstdint>
#include <vector>

// The monitor RGB space the display colours are made in.
struct MonitorSpace {
    Array2D<double> XYZtoRGB{3, 3};
    double InvGamma = 1;
    std::vector<double> White = std::vector<double>(3); // X, Y, Z with Y = 100
};

// CIE 1931 2° L*a*b* of the sample under the reference illuminant (Planckian
// below 5000 K, daylight from there) and under the source, both relative to
// the reference white; mi is their CIE 1976 difference; the two colours are
// adapted by CMCCAT2000 to the monitor white. False, nothing written, for T
// outside 1000 to 25000 K or a source without light (Y = 0).
bool MI_Lab(double T, const std::vector<double>& source, const std::vector<double>& sample, double& mi,
            double& Lref, double& aref, double& bref, double& Ltst, double& atst, double& btst, int64_t& Rref,
            int64_t& Gref, int64_t& Bref, int64_t& Rtst, int64_t& Gtst, int64_t& Btst, const MonitorSpace& monitor);

// CIE 1964 10° display colours of the sample under D65 and under the source
// after complete CAT02 adaptation to D65. Writes nothing for a source without
// light (Y = 0).
void CMCCON02RGB(const std::vector<double>& sample, const std::vector<double>& source, int64_t& Rd65,
                 int64_t& Gd65, int64_t& Bd65, int64_t& Rtst, int64_t& Gtst, int64_t& Btst,
                 const MonitorSpace& monitor);
