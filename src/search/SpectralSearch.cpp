#include "search/SpectralSearch.h"

#include "collection/ViewConditions.h"
#include "colour/Integration.h"
#include "common/Dispatch.h"
#include "common/TextCompare.h"
#include "common/ParallelFor.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Candidates whose exact sums run side by side.
constexpr std::size_t kLanes = 8;

struct Candidate {
    const std::shared_ptr<Specimen>* specimen;
    const std::string* title;
};

typedef double Lanes __attribute__((vector_size(kLanes * sizeof(double))));

// Values i .. i + 7 of eight rows, as eight lanes of each of those values.
[[gnu::always_inline]] inline void Columns(const double* const* rows, std::size_t i, Lanes (&c)[kLanes])
{
    static_assert(kLanes == 8);
    Lanes r[kLanes];
    for (std::size_t k = 0; k < kLanes; ++k)
        std::memcpy(&r[k], rows[k] + i, sizeof r[k]);
    // In three rounds of pairs: neighbours, pairs of neighbours, then halves.
    const Lanes t0 = __builtin_shufflevector(r[0], r[1], 0, 8, 2, 10, 4, 12, 6, 14);
    const Lanes t1 = __builtin_shufflevector(r[0], r[1], 1, 9, 3, 11, 5, 13, 7, 15);
    const Lanes t2 = __builtin_shufflevector(r[2], r[3], 0, 8, 2, 10, 4, 12, 6, 14);
    const Lanes t3 = __builtin_shufflevector(r[2], r[3], 1, 9, 3, 11, 5, 13, 7, 15);
    const Lanes t4 = __builtin_shufflevector(r[4], r[5], 0, 8, 2, 10, 4, 12, 6, 14);
    const Lanes t5 = __builtin_shufflevector(r[4], r[5], 1, 9, 3, 11, 5, 13, 7, 15);
    const Lanes t6 = __builtin_shufflevector(r[6], r[7], 0, 8, 2, 10, 4, 12, 6, 14);
    const Lanes t7 = __builtin_shufflevector(r[6], r[7], 1, 9, 3, 11, 5, 13, 7, 15);
    const Lanes u0 = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    const Lanes u1 = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    const Lanes u2 = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    const Lanes u3 = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    const Lanes u4 = __builtin_shufflevector(t4, t6, 0, 1, 8, 9, 4, 5, 12, 13);
    const Lanes u5 = __builtin_shufflevector(t4, t6, 2, 3, 10, 11, 6, 7, 14, 15);
    const Lanes u6 = __builtin_shufflevector(t5, t7, 0, 1, 8, 9, 4, 5, 12, 13);
    const Lanes u7 = __builtin_shufflevector(t5, t7, 2, 3, 10, 11, 6, 7, 14, 15);
    c[0] = __builtin_shufflevector(u0, u4, 0, 1, 2, 3, 8, 9, 10, 11);
    c[1] = __builtin_shufflevector(u2, u6, 0, 1, 2, 3, 8, 9, 10, 11);
    c[2] = __builtin_shufflevector(u1, u5, 0, 1, 2, 3, 8, 9, 10, 11);
    c[3] = __builtin_shufflevector(u3, u7, 0, 1, 2, 3, 8, 9, 10, 11);
    c[4] = __builtin_shufflevector(u0, u4, 4, 5, 6, 7, 12, 13, 14, 15);
    c[5] = __builtin_shufflevector(u2, u6, 4, 5, 6, 7, 12, 13, 14, 15);
    c[6] = __builtin_shufflevector(u1, u5, 4, 5, 6, 7, 12, 13, 14, 15);
    c[7] = __builtin_shufflevector(u3, u7, 4, 5, 6, 7, 12, 13, 14, 15);
}

// The sums of squared differences of eight pairs of grids, refs[k] and
// grids[k] (with one reference, refs[0] and each of the grids), the first
// `count` of them wanted, each summed in the order i = 0 .. 400 as the shared
// RMSE sums it, so its RMSE is that one to the last bit; the eight sums run
// side by side, a lane each, none waiting on another's last step. A running
// sum only grows, so the lot is dropped (false) once every wanted sum is
// above `bound`.
template <bool oneReference>
[[gnu::always_inline]] inline bool SumsInLanes(const double* const* refs, const double* const* grids,
                                               std::size_t count, double bound, double* sums)
{
    constexpr std::size_t kBlock = 40;
    Lanes s = {};
    double at[kLanes];
    std::size_t i = 0;
    for (; i + kLanes <= Specimen::kGridSize; i += kLanes) {
        Lanes c[kLanes], r[kLanes];
        Columns(grids, i, c);
        if constexpr (oneReference) {
            for (std::size_t j = 0; j < kLanes; ++j) {
                const Lanes d = refs[0][i + j] - c[j];
                s += d * d;
            }
        } else {
            Columns(refs, i, r);
            for (std::size_t j = 0; j < kLanes; ++j) {
                const Lanes d = r[j] - c[j];
                s += d * d;
            }
        }
        if ((i + kLanes) % kBlock == 0) {
            std::memcpy(at, &s, sizeof at);
            bool apart = true;
            for (std::size_t k = 0; k < count; ++k)
                apart &= at[k] > bound;
            if (apart)
                return false;
        }
    }
    for (; i < Specimen::kGridSize; ++i) {
        Lanes c, r;
        for (std::size_t k = 0; k < kLanes; ++k) {
            c[k] = grids[k][i];
            r[k] = refs[oneReference ? 0 : k][i];
        }
        const Lanes d = r - c;
        s += d * d;
    }
    std::memcpy(at, &s, sizeof at);
    std::copy(at, at + count, sums);
    return true;
}

// Built for AVX-512 and AVX too (without fused multiply-add, so each lane
// rounds as the plain sum does).
template <bool oneReference>
bool SumsSideBySide(const double* const* refs, const double* const* grids, std::size_t count, double bound,
                    double* sums)
{
    const auto run = [&] { return SumsInLanes<oneReference>(refs, grids, count, bound, sums); };
    return Dispatch::Run<Dispatch::Extension::Avx512>(run, [&] { return Dispatch::Run<Dispatch::Extension::Avx>(run); });
}

// A name's case-folded hash, never 0: names whose hashes differ differ,
// ignoring case.
uint64_t NameHash(const std::string& name)
{
    uint64_t h = 14695981039346656037ULL;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ULL;
    return h == 0 ? 1 : h;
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

// The band means of a piece's grids, in their places, band by band, eight
// places to a lane group (the last group filled out with zeros).
struct BandColumns {
    std::vector<double> Band[kBands];
    std::vector<double> Largest;

    void Fill(const std::vector<Summary>& byMean)
    {
        const std::size_t size = (byMean.size() + kLanes - 1) / kLanes * kLanes;
        for (std::size_t k = 0; k < kBands; ++k) {
            Band[k].assign(size, 0.0);
            for (std::size_t p = 0; p < byMean.size(); ++p)
                Band[k][p] = byMean[p].Band[k];
        }
        Largest.assign(size, 0.0);
        for (std::size_t p = 0; p < byMean.size(); ++p)
            Largest[p] = byMean[p].Largest;
    }
};

// Appends to `near` the places in [first, last) that the bands alone do not
// show apart from `m`: where the sum over bands of (width) x (difference of
// the band means)^2, each difference first shrunk by what rounding can have
// made of it, is not above `bound`. Eight places side by side.
[[gnu::always_inline]] inline void NotApartInLanes(const Summary& m, const BandColumns& columns, std::size_t first,
                                                   std::size_t last, double bound, std::vector<std::size_t>& near)
{
    for (std::size_t p = first / kLanes * kLanes; p < last; p += kLanes) {
        Lanes largest;
        std::memcpy(&largest, columns.Largest.data() + p, sizeof largest);
        const Lanes slack = 1e-12 * (m.Largest + largest);
        Lanes s = {};
        for (std::size_t k = 0; k < kBands; ++k) {
            Lanes band;
            std::memcpy(&band, columns.Band[k].data() + p, sizeof band);
            Lanes d = m.Band[k] - band;
            d = (d < 0 ? -d : d) - slack;
            d = d > 0 ? d : 0;
            const double width = static_cast<double>(k + 1 == kBands ? Specimen::kGridSize - k * kBandWidth : kBandWidth);
            s += width * d * d;
        }
        for (std::size_t j = 0; j < kLanes; ++j)
            if (p + j >= first && p + j < last && !(s[j] > bound))
                near.push_back(p + j);
    }
}

// Built for AVX-512 and AVX too.
void NotApart(const Summary& m, const BandColumns& columns, std::size_t first, std::size_t last, double bound,
              std::vector<std::size_t>& near)
{
    const auto run = [&] { NotApartInLanes(m, columns, first, last, bound, near); };
    Dispatch::Run<Dispatch::Extension::Avx512>(run, [&] { Dispatch::Run<Dispatch::Extension::Avx>(run); });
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
    std::vector<Summary> refs(references.size());
    std::vector<uint64_t> referenceNames(references.size());
    ParallelFor(references.size(), 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            refs[i].Index = i;
            if (const Specimen* ref = references[i].get()) {
                ref->Data1nm.ReadInto(referenceGrids[i]);
                refs[i] = Summarise(referenceGrids[i].data(), i);
                referenceNames[i] = NameHash(ref->Id1);
            }
        }
    });
    std::erase_if(refs, [&](const Summary& m) { return !references[m.Index]; });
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
        std::vector<uint64_t> names(grids.size());
        std::vector<std::size_t> origin(grids.size());  // the candidate of each place, from the piece's first
        std::vector<std::size_t> slot(grids.size());    // where the grid of each place lies
        std::vector<Summary> byMean;
        std::vector<std::size_t> unordered;  // means that are not numbers: always tried
        std::vector<std::size_t> near;       // a reference's candidates left to try, by place
        std::vector<bool> moved;
        BandColumns columns;
        struct Waiting {
            const Summary* reference;
            std::size_t place;
        };
        std::vector<Waiting> waiting;  // pairs of several references, to be tried eight at a time
        for (std::size_t from = begin; from < end; from += piece) {
            const std::size_t to = std::min(end, from + piece), n = to - from;
            byMean.clear();
            unordered.clear();
            double largest = 0;
            for (std::size_t c = from; c < to; ++c) {
                Grid& g = grids[c - from];
                const Specimen& candidate = **candidates[c].specimen;
                candidate.Data1nm.ReadInto(g);
                const Summary m = Summarise(g.data(), c);
                names[c - from] = 0;
                if (std::isnan(m.Mean) || std::isnan(m.Largest))
                    unordered.push_back(c - from);
                else {
                    byMean.push_back(m);
                    largest = std::max(largest, m.Largest);
                }
            }
            std::sort(byMean.begin(), byMean.end(), [](const Summary& a, const Summary& b) { return a.Mean < b.Mean; });
            columns.Fill(byMean);
            // The places of the grids: in the order of their means, those
            // with none last. With many references the grids are moved to
            // their places, so that neighbouring references try neighbouring
            // grids, still in the cache; one move a grid is little beside
            // that many references.
            for (std::size_t k = 0; k < byMean.size(); ++k)
                origin[k] = byMean[k].Index - from;
            std::copy(unordered.begin(), unordered.end(), origin.begin() + static_cast<std::ptrdiff_t>(byMean.size()));
            std::copy(origin.begin(), origin.begin() + static_cast<std::ptrdiff_t>(n), slot.begin());
            if (refs.size() >= n) {
                moved.assign(n, false);
                for (std::size_t k = 0; k < n; ++k) {
                    if (moved[k] || slot[k] == k)
                        continue;
                    const Grid held = grids[k];
                    std::size_t at = k;
                    for (std::size_t next; (next = slot[at]) != k; at = next) {
                        grids[at] = grids[next];
                        moved[at] = true;
                    }
                    grids[at] = held;
                    moved[at] = true;
                }
                std::iota(slot.begin(), slot.begin() + static_cast<std::ptrdiff_t>(n), 0);
            }
            // A match is a pair whose RMSE is below the tolerance and whose
            // names differ; a candidate's name is hashed when first needed.
            const auto settle = [&](const Summary& m, std::size_t place, double sum) {
                const double r = ColorModule::RMSEOfSquares(sum);
                if (!(r < tolerance))
                    return;
                const std::size_t p = origin[place], c = from + p;
                const std::string& name = (*candidates[c].specimen)->Id1;
                if (names[p] == 0)
                    names[p] = NameHash(name);
                if (names[p] != referenceNames[m.Index] || !EqualsIgnoringCase(references[m.Index]->Id1, name))
                    local.push_back({static_cast<uint32_t>(m.Index), static_cast<uint32_t>(c), r});
            };
            const auto tryWaiting = [&] {
                const std::size_t count = waiting.size();
                if (count == 0)
                    return;
                const double* pairs[kLanes];
                const double* tried[kLanes];
                for (std::size_t j = 0; j < kLanes; ++j) {
                    const Waiting& w = waiting[j < count ? j : 0];
                    pairs[j] = referenceGrids[w.reference->Index].data();
                    tried[j] = grids[slot[w.place]].data();
                }
                double sums[kLanes];
                if (SumsSideBySide<false>(pairs, tried, count, bound, sums))
                    for (std::size_t j = 0; j < count; ++j)
                        settle(*waiting[j].reference, waiting[j].place, sums[j]);
                waiting.clear();
            };
            for (const Summary& m : refs) {
                near.clear();
                if (std::isnan(m.Mean) || std::isnan(m.Largest)) {
                    for (std::size_t k = 0; k < byMean.size(); ++k)
                        near.push_back(k);
                } else {
                    // The largest of this piece bounds the rounding of each of its means.
                    const double reach = tolerance * (1 + 1e-9) + 1e-12 * (m.Largest + largest);
                    auto first = std::lower_bound(byMean.begin(), byMean.end(), m.Mean - reach,
                                                  [](const Summary& a, double v) { return a.Mean < v; });
                    auto last = std::upper_bound(first, byMean.end(), m.Mean + reach,
                                                 [](double v, const Summary& a) { return v < a.Mean; });
                    NotApart(m, columns, static_cast<std::size_t>(first - byMean.begin()),
                             static_cast<std::size_t>(last - byMean.begin()), bound, near);
                }
                for (std::size_t k = byMean.size(); k < n; ++k)
                    near.push_back(k);
                // Eight at a time against this reference, or five to seven
                // with lanes to spare; the fewer left over wait for others'
                // to make up eight, as turning those references' grids into
                // lanes too costs more than three empty lanes.
                const double* ref = referenceGrids[m.Index].data();
                std::size_t k = 0;
                for (; k < near.size() && near.size() - k >= kLanes - 3; k += kLanes) {
                    const std::size_t count = std::min(kLanes, near.size() - k);
                    const double* tried[kLanes];
                    for (std::size_t j = 0; j < kLanes; ++j)
                        tried[j] = grids[slot[near[k + (j < count ? j : 0)]]].data();
                    double sums[kLanes];
                    if (SumsSideBySide<true>(&ref, tried, count, bound, sums))
                        for (std::size_t j = 0; j < count; ++j)
                            settle(m, near[k + j], sums[j]);
                }
                for (; k < near.size(); ++k) {
                    waiting.push_back({&m, near[k]});
                    if (waiting.size() == kLanes)
                        tryWaiting();
                }
            }
            tryWaiting();
        }
        // By reference, in one pass over them: a share of a search of
        // thousands of references holds a great many matches.
        std::vector<uint32_t> starts(references.size() + 1, 0);
        for (const Match& m : local)
            ++starts[m.reference + 1];
        for (std::size_t i = 1; i < starts.size(); ++i)
            starts[i] += starts[i - 1];
        std::vector<Match> byReference(local.size());
        for (const Match& m : local)
            byReference[starts[m.reference]++] = m;
        local = std::move(byReference);
    });

    // Each reference's matches gathered from every share and put in order
    // by RMSE, equals in the found order (that of the candidates), as the
    // group's own sort leaves them (a match's RMSE is a number), so that sort
    // has nothing left to move.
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
        for (std::size_t i = begin; i < end; ++i)
            std::sort(found[i].begin(), found[i].end(), [](const auto& a, const auto& b) {
                return a.second < b.second || (a.second == b.second && a.first < b.first);
            });
    });

    // The groups are the window's: filled and sorted on the caller's thread.
    std::size_t lost = 0;
    for (std::size_t i = 0; i < references.size(); ++i) {
        for (const auto& [c, r] : found[i])
            if (!matches[i].SpecimenAdd(*candidates[c].specimen, *candidates[c].title, r))
                ++lost;
        matches[i].Sort();
        found[i] = {};
    }
    return lost;
}
