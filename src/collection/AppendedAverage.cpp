/*
 * Averages two or more specimens point by point into a result the caller supplies. A first pass
 * collects the names and decides whether type and wavelength grid agree; that choice fixes the
 * point count and whether DataOriginal or Data1nm is summed. Running sums and extremes then build
 * up in local vectors. The result is written only after every refusal has been passed, which is
 * what keeps it unchanged on failure.
 */
#include "collection/AppendedAverage.h"

#include "specimen/GridPieces.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>
#include <utility>

namespace {

// The casts matter: std::tolower is undefined for a negative char, which bytes above 127 can be.
bool SameChar(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Backs a byte count off to the start of a UTF-8 character.
std::size_t CharBoundary(const std::string& s, std::size_t k)
{
    // Continuation bytes have the form 10xxxxxx. Cutting "é" (C3 A9) at 1 backs off to 0, while a
    // cut at the end of the string stays put.
    while (k > 0 && k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80)
        --k;
    return k;
}

} // namespace

std::string AverageName(const std::vector<std::string>& ids)
{
    // Starts from the whole first identifier and can only get shorter: "Blue1" and "blue2" differ
    // at index 4, leaving "blue" and so "blue average".
    std::string name = ids.empty() ? std::string() : ids.front();
    for (const std::string& id : ids) {
        for (std::size_t k = 0; k < name.size(); ++k) {
            if (k >= id.size() || !SameChar(name[k], id[k])) {
                name = id.substr(0, CharBoundary(id, k));
                break;
            }
        }
    }
    if (name.empty())
        name = "Untitled";
    return name + " average";
}

bool MakeAppendedAverage(const std::vector<const Specimen*>& selected, Specimen& result, std::string& error)
{
    error.clear();
    const std::size_t n = selected.size();
    if (n < 2 || std::any_of(selected.begin(), selected.end(), [](const Specimen* s) { return !s; }))
        return false;

    const Specimen& first = *selected.front();
    bool shared = true;
    std::vector<std::string> ids;
    ids.reserve(n);
    for (const Specimen* s : selected) {
        ids.push_back(s->Id1);
        // A single specimen that differs, even in type alone, sends the whole selection to the 1
        // nm grid.
        if (s->Type != first.Type || s->DataStart != first.DataStart || s->DataEnd != first.DataEnd ||
            s->DataInc != first.DataInc)
            shared = false;
    }

    int64_t start = 380, end = 780, inc = 1, points = static_cast<int64_t>(Specimen::kGridSize);
    if (shared) {
        start = first.DataStart;
        end = first.DataEnd;
        inc = first.DataInc;
        if (inc == 0) {
            error = "** Error ** The average was not added: the specimens' wavelength step is 0.";
            return false;
        }
        // Counts both ends: 380 to 780 by 10 gives 41. A last partial step is cut off by the later
        // cast, so 380 to 785 by 10 also gives 41.
        const double p = static_cast<double>(end - start) / static_cast<double>(inc) + 1.0;
        if (!(p >= 1.0)) {
            error = "** Error ** The average was not added: the specimens' wavelength range is empty.";
            return false;
        }
        if (p >= static_cast<double>(Specimen::kGridSize) + 1.0) {
            error = "** Error ** The average was not added: the specimens' shared wavelength grid has more "
                    "than 401 points.";
            return false;
        }
        points = static_cast<int64_t>(p);
    }

    const auto count = static_cast<std::size_t>(points);
    std::vector<double> mean(count, 0.0), lo(count, 9e99), hi(count, -9e99), sum(count, 0.0), sumSq(count, 0.0);
    // In the specimens' order either way, so the sums come out alike.
    const auto add = [&](const auto& values) {
        for (std::size_t j = 0; j < count; ++j) {
            const double v = values[j];
            mean[j] += v;
            lo[j] = std::min(lo[j], v);
            hi[j] = std::max(hi[j], v);
            sum[j] += v;
            sumSq[j] += v * v;
        }
    };
    if (shared) {
        for (const Specimen* s : selected)
            add(std::as_const(s->DataOriginal));
    } else {
        GridPieces::ForEach(
            n, [&](std::size_t k) { return &selected[k]->Data1nm; },
            [&](std::size_t, std::span<const double, Spectrum1nm::kSize> grid) { add(grid); });
    }

    const double dn = static_cast<double>(n);
    // Clears the full grid first, so slots past a shorter shared grid hold 0 and the inverted
    // extremes 9e99 and -9e99 instead of older values.
    for (std::size_t j = 0; j < Specimen::kGridSize; ++j) {
        result.DataOriginal[j] = 0.0;
        result.DataMin[j] = 9e99;
        result.DataMax[j] = -9e99;
        result.DataStdDev[j] = 0.0;
    }
    for (std::size_t j = 0; j < count; ++j) {
        result.DataOriginal[j] = mean[j] / dn;
        result.DataMin[j] = lo[j];
        result.DataMax[j] = hi[j];
        result.DataStdDev[j] = SpecModule::SampleStdDev(sum[j], sumSq[j], static_cast<int64_t>(n));
    }
    result.DataStart = start;
    result.DataEnd = end;
    result.DataInc = inc;
    result.NumData = points;
    result.NMeasurements = static_cast<int64_t>(n);
    // For a selection of mixed types this is the type of the first specimen.
    result.Type = first.Type;
    result.Id1 = AverageName(ids);
    return true;
}
