#include "search/SpectralSearch.h"

#include "collection/ViewConditions.h"
#include "colour/Integration.h"
#include "common/TextCompare.h"
#include "common/ParallelFor.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct Candidate {
    const std::shared_ptr<Specimen>* specimen;
    const std::string* title;
};

// True when the sum of squared differences certainly reaches `bound`: a
// cheap early exit that leaves the exact RMSE to the one shared formula.
bool ClearlyApart(const double* a, const double* b, double bound)
{
    constexpr std::size_t kBlock = 40;
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t i = 0;
    for (std::size_t end = kBlock; end <= Specimen::kGridSize; end += kBlock) {
        for (; i + 4 <= end; i += 4) {
            const double d0 = a[i] - b[i], d1 = a[i + 1] - b[i + 1];
            const double d2 = a[i + 2] - b[i + 2], d3 = a[i + 3] - b[i + 3];
            s0 += d0 * d0;
            s1 += d1 * d1;
            s2 += d2 * d2;
            s3 += d3 * d3;
        }
        if ((s0 + s1) + (s2 + s3) > bound)
            return true;
    }
    return false;
}

// A spectrum in brief: its mean over the grid and over each band of it, the
// largest magnitude of its samples (what bounds the rounding of a mean) and
// where it came from. An RMSE is never below what the means of the bands
// say: sum over bands of (band width) x (difference of the band means)^2 is
// at most the sum of squared differences.
constexpr std::size_t kBands = 8;
constexpr std::size_t kBandWidth = Specimen::kGridSize / kBands;  // the last band takes the rest

struct Summary {
    double Mean;
    double Band[kBands];
    double Largest;
    std::size_t Index;
};

Summary Summarise(const double* x, std::size_t index)
{
    // The bands are summed side by side, each in its own order, and the
    // largest magnitude is kept in four lanes: no running value waits on
    // another's last step. The mean is the sum of the bands' sums, whose
    // rounding lies within what the reach allows for any order.
    double band[kBands] = {};
    for (std::size_t k = 0; k < kBandWidth; ++k)
        for (std::size_t b = 0; b < kBands; ++b)
            band[b] += x[b * kBandWidth + k];
    for (std::size_t i = kBands * kBandWidth; i < Specimen::kGridSize; ++i)
        band[kBands - 1] += x[i];
    double largest[4] = {};
    std::size_t i = 0;
    for (; i + 4 <= Specimen::kGridSize; i += 4)
        for (std::size_t l = 0; l < 4; ++l)
            largest[l] = std::max(largest[l], std::fabs(x[i + l]));
    for (; i < Specimen::kGridSize; ++i)
        largest[0] = std::max(largest[0], std::fabs(x[i]));

    Summary out{};
    double sum = 0;
    for (std::size_t b = 0; b < kBands; ++b) {
        const std::size_t width = b + 1 == kBands ? Specimen::kGridSize - b * kBandWidth : kBandWidth;
        out.Band[b] = band[b] / static_cast<double>(width);
        sum += band[b];
    }
    out.Mean = sum / static_cast<double>(Specimen::kGridSize);
    out.Largest = std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    out.Index = index;
    return out;
}

// True when the bands alone show the sum of squared differences is above
// `bound`, each band's difference first shrunk by what rounding can have
// made of it.
bool BandsApart(const Summary& a, const Summary& b, double bound)
{
    const double slack = 1e-12 * (a.Largest + b.Largest);
    double s = 0;
    for (std::size_t k = 0; k < kBands; ++k) {
        const double d = std::max(0.0, std::fabs(a.Band[k] - b.Band[k]) - slack);
        const double width = static_cast<double>(k + 1 == kBands ? Specimen::kGridSize - k * kBandWidth : kBandWidth);
        s += width * d * d;
    }
    return s > bound;
}

} // namespace

std::size_t SpectralSearch(const std::vector<std::shared_ptr<Specimen>>& references,
                    const std::vector<SearchCollectionRow>& rows, const std::vector<SearchSource>& sources,
                    double tolerance, std::vector<SearchResultGroup>& matches)
{
    if (matches.size() < references.size())
        matches.resize(references.size());
    for (SearchResultGroup& g : matches)
        g.Clear();

    // The found order: checked rows top to bottom, windows front to back,
    // list rows top to bottom. A window under two checked rows is searched twice.
    std::vector<Candidate> candidates;
    for (const SearchCollectionRow& row : rows) {
        if (!row.Checked)
            continue;
        for (const SearchSource& source : sources) {
            if (!EqualsIgnoringCase(source.Title, row.Title))
                continue;
            for (const auto& s : source.Specimens)
                if (s)
                    candidates.push_back({&s, &source.Title});
        }
    }

    if (!(tolerance > 0)) {
        for (std::size_t i = 0; i < references.size(); ++i)
            matches[i].Sort();
        return 0;
    }
    // Well above tolerance² × 401 so rounding never drops a true match.
    const double bound = tolerance * tolerance * static_cast<double>(Specimen::kGridSize) * (1 + 1e-9);

    // An RMSE is never below the difference of the two means, so only
    // candidates whose mean lies within the tolerance of the reference's can
    // match. The window is widened by the same relative margin as the bound
    // and by what rounding can do to a mean of 401 samples.
    // The references' grids are read once and kept; the candidates' are read
    // once each, a piece at a time on each thread, and tried against every
    // reference while they are at hand, so no more than a few pieces of grids
    // exist at once, however many candidates there are.
    using Grid = std::array<double, Specimen::kGridSize>;
    std::vector<Grid> referenceGrids(references.size());
    ParallelFor(references.size(), 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            if (const Specimen* ref = references[i].get())
                ref->Data1nm.ReadInto(referenceGrids[i]);
    });
    std::vector<Summary> refs;
    for (std::size_t i = 0; i < references.size(); ++i)
        if (references[i])
            refs.push_back(Summarise(referenceGrids[i].data(), i));
    // References in the order of their means, each piece's candidates too:
    // a reference looks only at the candidates within its reach.
    std::sort(refs.begin(), refs.end(), [](const Summary& a, const Summary& b) { return a.Mean < b.Mean; });

    // As small as it can be: a search of thousands of references finds millions.
    struct Match {
        uint32_t reference, candidate;
        double rmse;
    };
    // Each piece goes through every reference: with many references a
    // piece grows (up to 512 grids, 1.6 MB a thread) so that the references
    // are not read again for every few candidates, while the pieces at hand
    // on all threads hold no more grids than the references, or than 256
    // (800 KB) when there are fewer; 16 grids a piece at least. Pieces stay
    // small enough for four shares a thread, where the candidates allow it,
    // so that the threads finish together. A thread takes small pieces a few
    // at a time, one after another, close to 64 candidates, so that the
    // shares are not handed out and gathered again for every few candidates.
    const std::size_t cores = UsableCores();
    const std::size_t least = std::clamp<std::size_t>(256 / cores, 16, 64);
    const std::size_t most = std::clamp<std::size_t>(candidates.size() / (4 * cores), least, 512);
    const std::size_t piece = std::clamp<std::size_t>(references.size() / cores, least, most);
    const std::size_t share = piece * std::max<std::size_t>(1, 64 / piece);
    // The matches of each share, by reference.
    std::vector<std::vector<Match>> foundByShare((candidates.size() + share - 1) / share);
    ParallelFor(candidates.size(), share, [&](std::size_t begin, std::size_t end) {
        std::vector<Match>& local = foundByShare[begin / share];
        std::vector<Grid> grids(std::min(piece, end - begin));
        std::vector<Summary> byMean;
        std::vector<std::size_t> unordered;  // means that are not numbers: always tried
        for (std::size_t from = begin; from < end; from += piece) {
            const std::size_t to = std::min(end, from + piece);
            byMean.clear();
            unordered.clear();
            double largest = 0;
            for (std::size_t c = from; c < to; ++c) {
                Grid& g = grids[c - from];
                (*candidates[c].specimen)->Data1nm.ReadInto(g);
                const Summary m = Summarise(g.data(), c);
                if (std::isnan(m.Mean) || std::isnan(m.Largest))
                    unordered.push_back(c);
                else {
                    byMean.push_back(m);
                    largest = std::max(largest, m.Largest);
                }
            }
            std::sort(byMean.begin(), byMean.end(), [](const Summary& a, const Summary& b) { return a.Mean < b.Mean; });
            const auto tryCandidate = [&](const Summary& m, std::size_t c) {
                const Specimen& ref = *references[m.Index];
                const Specimen& candidate = **candidates[c].specimen;
                const Grid& g = grids[c - from];
                if (ClearlyApart(referenceGrids[m.Index].data(), g.data(), bound))
                    return;
                const double r = ColorModule::RMSE(referenceGrids[m.Index], g);
                if (r < tolerance && !EqualsIgnoringCase(ref.Id1, candidate.Id1))
                    local.push_back({static_cast<uint32_t>(m.Index), static_cast<uint32_t>(c), r});
            };
            for (const Summary& m : refs) {
                if (std::isnan(m.Mean) || std::isnan(m.Largest)) {
                    for (const Summary& c : byMean)
                        tryCandidate(m, c.Index);
                } else {
                    // The largest of this piece bounds the rounding of each of its means.
                    const double reach = tolerance * (1 + 1e-9) + 1e-12 * (m.Largest + largest);
                    auto first = std::lower_bound(byMean.begin(), byMean.end(), m.Mean - reach,
                                                  [](const Summary& a, double v) { return a.Mean < v; });
                    for (auto it = first; it != byMean.end() && it->Mean <= m.Mean + reach; ++it)
                        if (!BandsApart(m, *it, bound))
                            tryCandidate(m, it->Index);
                }
                for (std::size_t c : unordered)
                    tryCandidate(m, c);
            }
        }
        std::sort(local.begin(), local.end(),
                  [](const Match& a, const Match& b) { return a.reference < b.reference; });
        local.shrink_to_fit();
    });

    // Each reference's matches gathered from every share, in the found order
    // (shares and their candidates as the candidates stand), then by RMSE
    // keeping that order among equals as the group's own sort does (a
    // match's RMSE is a number), so that sort has nothing left to move.
    std::vector<std::vector<std::pair<std::size_t, double>>> found(references.size());
    ParallelFor(found.size(), 32, [&](std::size_t begin, std::size_t end) {
        const auto inBlock = [&](const std::vector<Match>& ofShare) {
            const auto below = [](const Match& m, std::size_t r) { return m.reference < r; };
            return std::pair(std::lower_bound(ofShare.begin(), ofShare.end(), begin, below),
                             std::lower_bound(ofShare.begin(), ofShare.end(), end, below));
        };
        std::vector<std::size_t> counts(end - begin, 0);
        for (const std::vector<Match>& ofShare : foundByShare)
            for (auto [it, last] = inBlock(ofShare); it != last; ++it)
                ++counts[it->reference - begin];
        for (std::size_t i = begin; i < end; ++i)
            found[i].reserve(counts[i - begin]);
        for (const std::vector<Match>& ofShare : foundByShare)
            for (auto [it, last] = inBlock(ofShare); it != last; ++it)
                found[it->reference].emplace_back(it->candidate, it->rmse);
        for (std::size_t i = begin; i < end; ++i) {
            auto& f = found[i];
            std::sort(f.begin(), f.end());
            std::stable_sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        }
    });

    std::size_t lost = 0;
    for (std::size_t i = 0; i < references.size(); ++i) {
        for (const auto& [c, r] : found[i])
            if (!matches[i].SpecimenAdd(*candidates[c].specimen, *candidates[c].title, r))
                ++lost;
        matches[i].Sort();
    }
    return lost;
}
