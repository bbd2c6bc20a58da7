/*
 * Holds the display colours of the TM-30 samples and hue bins as constants and copies them, in one
 * call, into shared tables together with the sample spectra, which it resamples from 5 nm to the 1
 * nm grid. The spectra are stored twice: one sample per row in gtc, and again in gtcColumns, which
 * is derived from gtc. TM30 reads gtcColumns, so the call has to come before a light is computed.
 */
#include "colour/ColorTables.h"
#include "colour/Resampling.h"
#include "colour/generated/tm30_ces99_5nm.inc"

#include <cstdint>
#include <iterator>
#include <vector>

namespace ColorModule {

namespace {

// Display colours of the colour evaluation samples CES01..CES99 (0..255 per channel).
constexpr int64_t kCesDisplayR[] = {
    241, 202,  88, 205, 172, 145, 146, 139,  68, 250, 194,
    218, 130, 187, 193, 140, 144, 152, 210, 207, 255, 239,
    240, 255, 208, 255, 181, 101, 234, 157, 235, 195, 229,
    153,  98, 193, 109, 209,  77, 107, 210, 135, 142,  64,
    101, 130, 145, 144,  73,  87, 101,  44,   0, 181, 164,
     60,   0,   0, 179, 204, 152, 144,  75,   0,  53,   0,
      0, 102, 104, 117,  36, 169,  52,  62,  44,  58,  75,
     62, 159, 145,  98, 211, 172,  65,  96, 159, 103, 166,
    106, 125, 195, 146, 173, 117, 190, 214, 157, 205, 173,
};
// The three channel arrays run in parallel: index 0 is CES01 with R 241, G 188 and B 204.
// Reordering one array alone would mix the colours of different samples.
constexpr int64_t kCesDisplayG[] = {
    188,  97,  61, 134,  65,  96,  56,  60,  64, 128,  87,
     97,  79, 167, 153,  90,  95, 116, 145, 127, 179, 161,
    222, 212, 151, 208, 171,  94, 208, 147, 216, 176, 222,
    144,  97, 193, 112, 214,  82, 118, 220, 178, 190,  66,
    151, 168, 173, 204, 119, 139, 147, 110, 140, 225, 217,
    195, 160, 150, 224, 220, 192, 158,  79, 158, 100, 119,
    127, 159, 125, 182,  86, 184, 144,  65,  79, 111, 103,
    100, 173, 147,  89, 211, 165,  62,  88, 139,  73, 122,
     68,  75, 190, 115, 144,  67, 146, 168,  89, 106,  76,
};
constexpr int64_t kCesDisplayB[] = {
    204, 130,  67, 144,  86,  98,  67,  68,  64, 111,  70,
     76,  60, 158, 136,  63,  65,  92,  88,  48,  95,  74,
    188, 133,  36, 106, 129,  59, 100, 100, 105,  56, 155,
     48,  61, 174,  62, 160,  67,  83, 194,  61,  65,  63,
     76, 110, 134, 141,  72, 106, 119,  75,  99, 212, 204,
    171, 137, 133, 217, 220, 191, 160,  80, 167, 107, 136,
    148, 177, 136, 218, 116, 194, 195,  68, 114, 183, 145,
    171, 212, 199, 156, 229, 202,  72, 112, 198, 130, 180,
    114, 130, 195, 144, 169, 104, 176, 197, 126, 150, 120,
};
// Colours of the TM-30 hue bins 1..16.
constexpr int64_t kHueBinR[] = {
    163, 204, 204, 216, 172, 145, 102,  97, 123,  41,  85, 112, 152, 115, 143, 186,
};
// Index 0 is bin 1, which TM30 fills with hues from 0 up to 22.5 degrees; its colour is 163, 92,
// 96.
constexpr int64_t kHueBinG[] = {
     92, 118, 129, 172, 153, 158, 139, 178, 186, 122, 120, 138, 140,  88, 102, 122,
};
constexpr int64_t kHueBinB[] = {
     96,  94,  69,  98,  89,  93,  94, 144, 166, 126, 141, 178, 170, 119, 130, 142,
};

// ToTable takes its length from the array it is given, so these checks are what stops the build
// when a value is dropped or added in one channel.
static_assert(std::size(kCesDisplayR) == 99 && std::size(kCesDisplayG) == 99 && std::size(kCesDisplayB) == 99);
static_assert(std::size(kHueBinR) == 16 && std::size(kHueBinG) == 16 && std::size(kHueBinB) == 16);

template <std::size_t N>
std::vector<int64_t> ToTable(const int64_t (&values)[N])
{
    return std::vector<int64_t>(values, values + N);
}

} // namespace

// Fills the 99 ANSI/IES TM-30-20 colour evaluation samples, resampled from 5 nm, with
// their display colours and the hue-bin colours.
void SetColorDefaults6()
{
    constexpr int kSamples = 99;
    constexpr int kCount = 81;
    // 81 points at 5 nm span 80 x 5 = 400 nm. The table has one column more than there are
    // samples, because column 0 is not one of them.
    static_assert(ColorData::kTm30Ces995nmRows == kCount && ColorData::kTm30Ces995nmCols == kSamples + 1);

    std::vector<double> buffer(kGridSize);

    gtcr = ToTable(kCesDisplayR);
    gtcg = ToTable(kCesDisplayG);
    gtcb = ToTable(kCesDisplayB);
    gtm30binR = ToTable(kHueBinR);
    gtm30binG = ToTable(kHueBinG);
    gtm30binB = ToTable(kHueBinB);

    std::vector<double> sample(kCount);
    for (int k = 0; k < kSamples; ++k) {
        // Rows are wavelengths and columns are samples, so a spectrum is gathered down column k +
        // 1: CES01 (k = 0) from column 1, CES99 from column 99.
        for (int j = 0; j < kCount; ++j)
            sample[j] = ColorData::kTm30Ces995nm[j][k + 1];
        Interpolate5To1nm(sample, kGridStart, kGridEnd, 5, kCount, buffer);
        for (int i = 0; i < kGridSize; ++i)
            gtc.at(k, i) = buffer[i];
    }
    // Derived from gtc, so it has to follow the loop that writes the rows.
    gtcColumns = ColumnsOf(gtc, kSamples);
}

} // namespace ColorModule
