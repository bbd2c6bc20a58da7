/*
 * Works out the wavelength columns of a spectral export and reads the values that go into them.
 * ExportWavelengths takes the columns from the first specimen, and the coverage checks then test
 * other specimens against that list, with a message for the first that falls short. From 380 to
 * 780 nm a value comes from the specimen's 1 nm grid, which ForEachGridSpectrum or GridSpectrum
 * supplies; outside that range ExportSample goes to the specimen's own samples. The grid given to
 * ExportSample must therefore belong to the same specimen.
 */
#include "formats/SpectralExport.h"

#include "specimen/GridPieces.h"

#include <algorithm>

namespace {

// Index 0 of a grid is 380 nm and index 400 is 780 nm.
constexpr int64_t kFirstNm = 380;
constexpr int64_t kLastNm = 780;

// The samples a specimen holds: NumData, bounded by its sample array.
int64_t HeldSamples(const Specimen& s)
{
    // The bound keeps later indexes inside the sample array, whatever NumData says.
    return std::clamp<int64_t>(s.NumData, 0, static_cast<int64_t>(Specimen::RawArray::size()));
}

// The wavelength of the last sample, bounded by DataEnd; below DataStart when
// the specimen has no sample.
__int128 LastSampleNm(const Specimen& s)
{
    // 128 bits hold the sums and products below for any 64-bit fields, including `start - 1` at
    // the lowest start.
    const __int128 start = s.DataStart;
    if (HeldSamples(s) < 1 || s.DataInc < 1 || s.DataEnd < s.DataStart)
        return start - 1;
    // The smaller of two ends counts. From 400 nm at 10 nm, 30 samples reach 690 even if DataEnd
    // is 700; with 31 samples and a DataEnd of 705, the division rounds down to 700.
    const __int128 bySamples = start + static_cast<__int128>(HeldSamples(s) - 1) * s.DataInc;
    const __int128 byEnd = start + (static_cast<__int128>(s.DataEnd) - start) / s.DataInc * s.DataInc;
    return std::min(bySamples, byEnd);
}

// Whether GridSpectrum reads the specimen's own grid rather than making one.
bool HoldsGrid(const Specimen& s)
{
    return s.Data1nmAvailable && s.Data1nm.size() >= Specimen::kGridSize;
}

bool GridStep(int64_t step)
{
    return step == 1 || step == 2 || step == 3 || step == 4 || step == 5 || step == 10;
}

} // namespace

std::vector<int64_t> ExportWavelengths(const Specimen& first, int64_t step)
{
    std::vector<int64_t> nm;
    // A step of 0 asks for the specimen's own step.
    if (step == 0)
        step = first.DataInc;
    const __int128 last = LastSampleNm(first);
    if (step < 1 || last < first.DataStart)
        return nm;
    // A spectrum whose own step is far wider than the columns would name more
    // of them than any measured spectrum has samples: nothing sound to write.
    if ((last - first.DataStart) / step >= static_cast<__int128>(Specimen::RawArray::size()))
        return nm;
    // The last wavelength is included only if the step meets it: 400 to 690 in steps of 20 ends at
    // 680. The wide counter cannot overflow when it passes the end.
    for (__int128 w = first.DataStart; w <= last; w += step)
        nm.push_back(static_cast<int64_t>(w));
    return nm;
}

double ExportSample(const Specimen& s, std::span<const double> grid, int64_t nm)
{
    // Only here is `grid` read; for other wavelengths it may be empty.
    if (nm >= kFirstNm && nm <= kLastNm)
        return grid[static_cast<std::size_t>(nm - kFirstNm)];
    // Beyond the 1 nm grid: the specimen's own samples, straight between two.
    const int64_t count = HeldSamples(s);
    if (count < 1 || s.DataInc < 1 || nm < s.DataStart)
        return 0.0;
    const __int128 offset = static_cast<__int128>(nm) - s.DataStart;
    // For samples from 300 nm every 20 nm, 350 nm gives i = 2 and rest = 10: halfway between the
    // samples at 340 and 360.
    const __int128 i = offset / s.DataInc, rest = offset % s.DataInc;
    if (i >= count)
        return 0.0;
    const double here = s.DataOriginal[static_cast<std::size_t>(i)];
    // Comes before the test for a following sample, so that the last sample can still be read at
    // its own wavelength.
    if (rest == 0)
        return here;
    if (i + 1 >= count)
        return 0.0;
    const double next = s.DataOriginal[static_cast<std::size_t>(i + 1)];
    return here + (next - here) * static_cast<double>(rest) / static_cast<double>(s.DataInc);
}

// The reference returned is `scratch` itself, so the next use of the same vector overwrites the
// grid.
const std::vector<double>& GridSpectrum(const Specimen& s, std::vector<double>& scratch)
{
    if (HoldsGrid(s)) {
        const Spectrum1nm::Values grid = s.Data1nm.Read();
        scratch.assign(grid.begin(), grid.end());
        return scratch;
    }
    // Init1nmData fills in the specimen it is called on, so it works on a copy and `s` stays
    // unchanged.
    Specimen copy = s;
    copy.Data1nm.fill(0.0);
    try {
        copy.Init1nmData();
    } catch (const std::exception&) {
        // A failed resampling gives a grid of zeros, without values it may have written before it
        // threw.
        copy.Data1nm.fill(0.0);
    }
    const Spectrum1nm::Values grid = copy.Data1nm.Read();
    scratch.assign(grid.begin(), grid.end());
    return scratch;
}

void ForEachGridSpectrum(const std::vector<const Specimen*>& set, const std::vector<int64_t>& wavelengths,
                         const std::function<void(std::size_t k, std::span<const double> grid)>& write)
{
    const bool onGrid = std::any_of(wavelengths.begin(), wavelengths.end(),
                                    [](int64_t nm) { return nm >= kFirstNm && nm <= kLastNm; });
    // No wavelength needs the grid, so none is read or made, and ExportSample does not look at the
    // empty span.
    if (!onGrid) {
        for (std::size_t k = 0; k < set.size(); ++k)
            write(k, {});
        return;
    }
    std::vector<double> scratch;
    // A null pointer marks a specimen without a grid of its own. The span passed to `write` should
    // be used only during the call, as `scratch` is filled anew for the next such specimen.
    GridPieces::ForEach(
        set.size(), [&](std::size_t k) { return HoldsGrid(*set[k]) ? &set[k]->Data1nm : nullptr; },
        [&](std::size_t k, std::span<const double, Spectrum1nm::kSize> grid) {
            // The rare one without a grid of its own is resampled here.
            if (HoldsGrid(*set[k]))
                write(k, grid);
            else
                write(k, GridSpectrum(*set[k], scratch));
        });
}

bool CoversWavelengths(const Specimen& s, const std::vector<int64_t>& wavelengths)
{
    // Only the first and the last wavelength are looked at below, so the list must be ascending,
    // as ExportWavelengths makes it.
    if (wavelengths.empty())
        return false;
    // The 1 nm grid is filled only from these steps; beyond it the own samples serve.
    const bool onGrid = wavelengths.front() <= kLastNm && wavelengths.back() >= kFirstNm;
    if (onGrid && !GridStep(s.DataInc))
        return false;
    return s.DataStart <= wavelengths.front() && LastSampleNm(s) >= wavelengths.back();
}

std::string NotCoveredMessage(const Specimen& s, const std::vector<int64_t>& wavelengths)
{
    // An empty list needs its own text, since front() and back() below must not be called on it.
    if (wavelengths.empty())
        return "The spectrum of specimen \"" + s.Id1
               + "\" has no samples that can be exported. No export file will be created.";
    return "The spectrum of specimen \"" + s.Id1 + "\" does not cover " + std::to_string(wavelengths.front())
           + " to " + std::to_string(wavelengths.back())
           + " nm, the wavelengths of the first specimen exported. No export file will be created.";
}

bool AllCoverWavelengths(const std::vector<const Specimen*>& set, const std::vector<int64_t>& wavelengths,
                         std::string& message)
{
    // Stops at the first specimen that fails; `message` is left alone when all pass, as it is for
    // an empty set.
    for (const Specimen* s : set) {
        if (!CoversWavelengths(*s, wavelengths)) {
            message = NotCoveredMessage(*s, wavelengths);
            return false;
        }
    }
    return true;
}

const std::vector<double>* RelativeReferenceGrid(const Specimen& reference, const std::vector<int64_t>& wavelengths,
                                                 std::vector<double>& scratch, std::string& message)
{
    // Coverage comes first because ExportSample also gives 0.0 where a specimen has no samples,
    // which the loop below would report as a zero reference.
    if (!CoversWavelengths(reference, wavelengths)) {
        message = NotCoveredMessage(reference, wavelengths);
        return nullptr;
    }
    const std::vector<double>& grid = GridSpectrum(reference, scratch);
    for (int64_t w : wavelengths) {
        if (ExportSample(reference, grid, w) == 0.0) {
            message = "The relative reference specimen \"" + reference.Id1 + "\" is 0 at " + std::to_string(w)
                      + " nm, so no spectrum can be divided by it. No export file will be created.";
            return nullptr;
        }
    }
    // Points to `scratch`, which the caller must keep unchanged for as long as it divides by this
    // grid.
    return &grid;
}

// Keeps the order of `chosen` and drops null entries, so the result can go to AllCoverWavelengths,
// which dereferences each pointer. The specimens still belong to the caller.
std::vector<const Specimen*> SpecimensOfType(const std::vector<const Specimen*>& chosen, int64_t type)
{
    std::vector<const Specimen*> set;
    for (const Specimen* s : chosen)
        if (s && s->Type == type)
            set.push_back(s);
    return set;
}
