#include "formats/SpectralExport.h"

#include <algorithm>

namespace {

constexpr int64_t kFirstNm = 380;
constexpr int64_t kLastNm = 780;

// The wavelength of the last sample, bounded by DataEnd; below DataStart when
// the specimen has no sample.
__int128 LastSampleNm(const Specimen& s)
{
    const __int128 start = s.DataStart;
    if (s.NumData < 1 || s.DataInc < 1 || s.DataEnd < s.DataStart)
        return start - 1;
    const __int128 bySamples = start + static_cast<__int128>(s.NumData - 1) * s.DataInc;
    const __int128 byEnd = start + (static_cast<__int128>(s.DataEnd) - start) / s.DataInc * s.DataInc;
    return std::min(bySamples, byEnd);
}

bool GridStep(int64_t step)
{
    return step == 1 || step == 2 || step == 3 || step == 4 || step == 5 || step == 10;
}

} // namespace

std::vector<int64_t> ExportWavelengths(const Specimen& first, int64_t step)
{
    std::vector<int64_t> nm;
    if (step == 0)
        step = first.DataInc;
    const __int128 last = LastSampleNm(first);
    if (step < 1 || last < first.DataStart)
        return nm;
    // Skip below the grid without stepping through every sample there.
    __int128 w = first.DataStart;
    if (w < kFirstNm)
        w += (kFirstNm - w + step - 1) / step * step;
    for (; w <= last && w <= kLastNm; w += step)
        nm.push_back(static_cast<int64_t>(w));
    return nm;
}

const std::vector<double>& GridSpectrum(const Specimen& s, std::vector<double>& scratch)
{
    if (s.Data1nmAvailable && s.Data1nm.size() >= Specimen::kGridSize)
        return s.Data1nm;
    Specimen copy = s;
    std::fill(copy.Data1nm.begin(), copy.Data1nm.end(), 0.0);
    try {
        copy.Init1nmData();
    } catch (const std::exception&) {
        std::fill(copy.Data1nm.begin(), copy.Data1nm.end(), 0.0);
    }
    scratch = std::move(copy.Data1nm);
    scratch.resize(Specimen::kGridSize, 0.0);
    return scratch;
}

bool CoversWavelengths(const Specimen& s, const std::vector<int64_t>& wavelengths)
{
    if (wavelengths.empty())
        return true;
    if (!GridStep(s.DataInc))
        return false;
    return s.DataStart <= wavelengths.front() && LastSampleNm(s) >= wavelengths.back();
}

std::string NotCoveredMessage(const Specimen& s, const std::vector<int64_t>& wavelengths)
{
    return "The spectrum of specimen \"" + s.Id1 + "\" does not cover " + std::to_string(wavelengths.front())
           + " to " + std::to_string(wavelengths.back())
           + " nm, the wavelengths of the first specimen exported. No export file will be created.";
}

const std::vector<double>* RelativeReferenceGrid(const Specimen& reference, const std::vector<int64_t>& wavelengths,
                                                 std::vector<double>& scratch, std::string& message)
{
    if (!CoversWavelengths(reference, wavelengths)) {
        message = NotCoveredMessage(reference, wavelengths);
        return nullptr;
    }
    const std::vector<double>& grid = GridSpectrum(reference, scratch);
    for (int64_t w : wavelengths) {
        if (grid[static_cast<std::size_t>(w - kFirstNm)] == 0.0) {
            message = "The relative reference specimen \"" + reference.Id1 + "\" is 0 at " + std::to_string(w)
                      + " nm, so no spectrum can be divided by it. No export file will be created.";
            return nullptr;
        }
    }
    return &grid;
}
