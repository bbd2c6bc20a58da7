#include "search/SpectralSearch.h"

#include "collection/ViewConditions.h"
#include "colour/Integration.h"
#include "common/TextCompare.h"
#include "specimen/Specimen.h"

#include <cmath>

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

} // namespace

void SpectralSearch(const std::vector<std::shared_ptr<Specimen>>& references,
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

    // Well above tolerance² × 401 so rounding never drops a true match.
    const double bound = tolerance > 0 ? tolerance * tolerance * static_cast<double>(Specimen::kGridSize) * (1 + 1e-9)
                                       : 0;
    // Candidates outside, references inside: each candidate's spectrum is
    // read once while the references stay in the cache.
    for (const Candidate& c : candidates) {
        const Specimen& candidate = **c.specimen;
        if (candidate.Data1nm.size() < Specimen::kGridSize)
            continue;
        for (std::size_t i = 0; i < references.size(); ++i) {
            const Specimen* ref = references[i].get();
            if (!ref || !(tolerance > 0) || ref->Data1nm.size() < Specimen::kGridSize)
                continue;
            if (ClearlyApart(ref->Data1nm.data(), candidate.Data1nm.data(), bound))
                continue;
            const double r = ColorModule::RMSE(*ref, candidate);
            if (r < tolerance && !EqualsIgnoringCase(ref->Id1, candidate.Id1))
                matches[i].SpecimenAdd(*c.specimen, *c.title, r);
        }
    }
    for (std::size_t i = 0; i < references.size(); ++i)
        matches[i].Sort();
}
