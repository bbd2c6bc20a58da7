#pragma once
// Light-source metrics: correlated colour temperature and Duv, Planckian and CIE
// daylight synthesis, CIE 13.3 colour rendering and ANSI/IES TM-30-18 colour rendition.
// Every spectrum lies on the 1 nm grid, element i at 380 + i nm.
#include <cstddef>
#include <span>
#include <vector>

namespace ColorModule {

// Written into a TM-30 hue-bin output when no sample fell into that bin.
constexpr double kTMNotAvailable = -9.999999e+99;

// Robertson's (1968) CCT from CIE 1931 x, y. cct = -1 and false when the chromaticity
// lies between no pair of neighbouring isotemperature lines.
bool xytoCCT(double x, double y, double& cct);

// Signed distance in the CIE 1960 uv diagram between the chromaticity u', v' and the
// nearest point of the Planckian locus, positive above the locus (ANSI C78.377, CIE).
// cct is the starting guess for the nearest locus temperature; the result is 0 for a
// cct that is not positive.
double PlanckianDuv(double up, double vp, double cct);
// The locus points PlanckianDuv remembers on each thread, at most, and the
// heap each takes (its node and its share of the buckets).
inline constexpr std::size_t kPlanckianCachePoints = std::size_t{1} << 16;
inline constexpr std::size_t kPlanckianCachePointBytes = 64;

// Relative SPDs, 1 at 560 nm. The array must hold at least 401 elements
// (std::out_of_range otherwise); only elements 0..400 are written.
bool CreatePlanckianIlluminant(double T, std::vector<double>& spd);
bool CreateDIlluminant(double T, std::vector<double>& spd);

// CIE 13.3-1995 colour rendering. R must hold at least 14 elements (R1..R14 in 0..13).
// Duv is the signed distance from the Planckian locus; it is left alone when the
// rounded CCT lies outside 1000..25000 K. True when the indices were computed;
// outside that range, or where a sample gives no finite index (a test source
// with negative power), every index is 0. When given, dE (14 elements) receives each
// sample's CIE 1964 U*V*W* difference between the test source and the reference.
bool CRI(std::span<const double> spd, double cct, double up, double vp,
         double& Ra, double& Rmean, double& Duv, std::vector<double>& R,
         std::vector<double>* dE = nullptr);

// One CIE 13.3 test colour sample. Duv here is the signed distance from the reference
// illuminant the sample was rendered under. False (nothing written) outside 1000..25000 K.
bool CRIsingle(double cct, double up, double vp, const std::vector<double>& spd,
               const std::vector<double>& sample, double& Duv, double& Ri);

// ANSI/IES TM-30-18 (fidelity as CIE 224:2017). Arrays: spdRef, spdTst 401 elements;
// Rfces, dEJab 99; the bin arrays 16. False, nothing written, outside 1000..25000 K;
// false too where the fidelity or gamut is not a finite number (a test source with
// negative power), the outputs then not to be used.
// A hue bin without samples gets kTMNotAvailable in every bin output and is left out
// of the gamut polygons.
bool TM30(double cct, std::span<const double> spd,
          std::vector<double>& spdRef, std::vector<double>& spdTst,
          double& spdRefMax, double& spdTstMax, double& Rf, double& Rg,
          std::vector<double>& Rfces, std::vector<double>& dEJab,
          std::vector<double>& hbinaref, std::vector<double>& hbinbref,
          std::vector<double>& hbinatest, std::vector<double>& hbinbtest,
          std::vector<double>& xref, std::vector<double>& yref,
          std::vector<double>& xtst, std::vector<double>& ytst,
          std::vector<double>& rcs, std::vector<double>& rhs, std::vector<double>& lcf);

// The two spectra TM30 gives, each scaled to a luminance of 100 (CIE 1964 10°):
// the reference illuminant at cct and the test source spd. 401 elements each
// (std::out_of_range otherwise).
void TM30ReferenceSpectrum(double cct, std::vector<double>& spdRef);
void TM30TestSpectrum(std::span<const double> spd, std::span<double> spdTst);

} // namespace ColorModule
