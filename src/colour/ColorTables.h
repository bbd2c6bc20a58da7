#pragma once
// The colour module's reference tables. Each starts at its declared shape filled
// with zeros, is filled once at start-up by SetColorDefaults1..6 and only read afterwards.
#include "common/Array2D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ColorModule {

constexpr int kGridStart = 380;   // nm of grid position 0
constexpr int kGridEnd = 780;     // nm of grid position 400
constexpr int kGridSize = 401;    // positions on the 1 nm grid

// Observer, locus and isotemperature tables (SetColorDefaults1).
inline std::vector<double> gx31(kGridSize), gy31(kGridSize), gz31(kGridSize);
inline std::vector<double> gx64(kGridSize), gy64(kGridSize), gz64(kGridSize);
inline std::vector<double> gslx31(kGridSize), gsly31(kGridSize);
inline std::vector<double> gslx64(kGridSize), gsly64(kGridSize);
inline Array2D<double> gisotemp(31, 5);

// Density responses, rows 0..2 = the table's three response functions (SetColorDefaults2).
inline Array2D<double> gdensA(3, kGridSize), gdensE(3, kGridSize), gdensI(3, kGridSize);
inline Array2D<double> gdensM(3, kGridSize), gdensT(3, kGridSize), gdensV(3, kGridSize);

// Standard illuminants by illuminant code 0..29; row 30 stays 0 (SetColorDefaults3).
inline Array2D<double> gcillum(31, kGridSize);

// Reflectance samples laid out by wavelength, eight side by side, for summing
// many of them in one pass: sample s's value at grid position i is
// values[((s / 8) * kGridSize + i) * 8 + s % 8]. Made beside the row table
// it copies; a last group's lanes beyond `count` are 0.
struct SampleColumns {
    static constexpr std::size_t kLanes = 8;
    std::size_t count = 0;
    std::vector<double> values;
    explicit SampleColumns(std::size_t n = 0)
        : count(n), values((n + kLanes - 1) / kLanes * kLanes * kGridSize, 0.0) {}
};
SampleColumns ColumnsOf(const Array2D<double>& rows, std::size_t count);

// CIE 13.3 test colour samples 1..14 in rows 0..13 (SetColorDefaults4), and
// the same by wavelength.
inline Array2D<double> gcrisample(15, kGridSize);
inline SampleColumns gcrisampleColumns(14);
// Daylight components S0, S1, S2 divided by 100 (SetColorDefaults4).
inline std::vector<double> gs0(kGridSize), gs1(kGridSize), gs2(kGridSize);

// Perfect reflecting diffuser (SetColorDefaults5).
inline std::vector<double> gperfectdiffuser(kGridSize);

// TM-30 colour evaluation samples 1..99 in rows 0..98, their display colours and
// the 16 hue-bin colours (SetColorDefaults6).
inline Array2D<double> gtc(99, kGridSize);
inline SampleColumns gtcColumns(99);
inline std::vector<int64_t> gtcr(99), gtcg(99), gtcb(99);
inline std::vector<int64_t> gtm30binR(16), gtm30binG(16), gtm30binB(16);

// Observer code whose spectrum locus the dominant-wavelength search uses.
inline int64_t CIEObserver = 0;

void SetColorDefaults1();
void SetColorDefaults2();
void SetColorDefaults3();
void SetColorDefaults4();
void SetColorDefaults5();
void SetColorDefaults6();
// All six in their start-up order.
void FillStandardTables();

} // namespace ColorModule
