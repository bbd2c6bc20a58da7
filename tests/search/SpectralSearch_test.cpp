// The spectral search without its window: the result group's stable sort,
// matching by RMSE and Id1 over the checked collections, in found order.
#include "colour/Integration.h"
#include "common/Dispatch.h"
#include "search/SearchResultGroup.h"
#include "search/SpectralSearch.h"
#include "specimen/Specimen.h"
#include "support/CountingSpecimen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <bit>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A specimen whose 1 nm spectrum is `level` at every grid point.
std::shared_ptr<Specimen> Flat(const std::string& id, double level, int64_t type = 3)
{
    auto s = FlatSpecimen(id, type, level);
    s->Data1nm.fill(level);
    s->Data1nmAvailable = true;
    return s;
}

std::vector<std::string> Ids(const SearchResultGroup& g)
{
    std::vector<std::string> out;
    for (const auto& s : g.Specimens)
        out.push_back(s->Id1);
    return out;
}

SearchResultGroup Group(const std::vector<std::pair<std::string, double>>& entries)
{
    SearchResultGroup g;
    for (const auto& [id, metric] : entries)
        g.SpecimenAdd(Flat(id, 0), "coll " + id, metric);
    return g;
}

} // namespace

TEST(SearchResultGroup, SortIsAscendingAndStableWithTheThreeArraysTogether)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, double>> added;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one", {{"a", 0.2}}, {"a"}},
        {"shuffled", {{"a", 0.3}, {"b", 0.1}, {"c", 0.2}}, {"b", "c", "a"}},
        {"equal metrics keep their order with a smaller one ahead", {{"a", 0.2}, {"b", 0.2}, {"c", 0.1}},
         {"c", "a", "b"}},
        {"already ascending", {{"a", 0.1}, {"b", 0.2}, {"c", 0.3}}, {"a", "b", "c"}},
        {"descending", {{"a", 0.4}, {"b", 0.3}, {"c", 0.2}, {"d", 0.1}}, {"d", "c", "b", "a"}},
        {"a NaN is passed by nothing and passes nothing", {{"a", 0.3}, {"n", nan}, {"b", 0.1}}, {"a", "n", "b"}},
    };
    for (const Case& c : cases) {
        SearchResultGroup g = Group(c.added);
        g.Sort();
        EXPECT_EQ(Ids(g), c.sorted) << c.name;
        ASSERT_EQ(g.CollectionName.size(), g.Specimens.size()) << c.name;
        ASSERT_EQ(g.Metric1.size(), g.Specimens.size()) << c.name;
        for (std::size_t k = 0; k < g.Count(); ++k) {
            EXPECT_EQ(g.CollectionName[k], "coll " + g.Specimens[k]->Id1) << c.name;
            const auto it = std::find_if(c.added.begin(), c.added.end(),
                                         [&](const auto& e) { return e.first == g.Specimens[k]->Id1; });
            if (!std::isnan(it->second)) {
                EXPECT_EQ(g.Metric1[k], it->second) << c.name;
            }
        }
    }
}

TEST(SpectralSearch, MatchesOnlyStrictlyBelowTheTolerance)
{
    // 1/8 is exact in binary: a flat offset of 0.125 has an RMSE of exactly 0.125.
    const auto ref = Flat("ref", 0.0);
    const std::vector<SearchSource> sources = {
        {"A", {Flat("equal", 0.125), Flat("below", 0.1249), Flat("above", 0.1251), Flat("zero", 0.0)}}};
    std::vector<SearchResultGroup> matches;
    SpectralSearch({ref}, {{"A", true}}, sources, 0.125, matches);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(Ids(matches[0]), (std::vector<std::string>{"zero", "below"}));
    EXPECT_EQ(matches[0].Metric1[0], 0.0);
    EXPECT_NEAR(matches[0].Metric1[1], 0.1249, 1e-15);
    EXPECT_EQ(matches[0].CollectionName, (std::vector<std::string>{"A", "A"}));
}

TEST(SpectralSearch, AnEqualId1IsNeverAMatchWhateverItsCase)
{
    const auto ref = Flat("Patch 1", 0.5);
    const std::vector<SearchSource> sources = {
        {"A", {Flat("Patch 1", 0.5), Flat("PATCH 1", 0.5), Flat("patch 1 ", 0.5), Flat("Patch 2", 0.5, 0)}}};
    std::vector<SearchResultGroup> matches;
    SpectralSearch({ref}, {{"A", true}}, sources, 0.05, matches);
    // A trailing blank makes the names differ; the spectrum type plays no part.
    EXPECT_EQ(Ids(matches[0]), (std::vector<std::string>{"patch 1 ", "Patch 2"}));
}

TEST(SpectralSearch, FoundOrderIsCheckedRowsThenWindowsThenListRowsAndTiesKeepIt)
{
    const auto ref = Flat("ref", 0.5);
    // Windows front to back: "a" (its title in other case), "B", a second "A".
    const std::vector<SearchSource> sources = {
        {"a", {Flat("a1", 0.52), Flat("a2", 0.51)}},
        {"B", {Flat("b1", 0.52), Flat("b2", 0.53)}},
        {"A", {Flat("A1", 0.52)}},
        {"C", {Flat("c1", 0.5)}},
    };
    // The list names B above A; C is unchecked.
    const std::vector<SearchCollectionRow> rows = {{"B", true}, {"C", false}, {"A", true}};
    std::vector<SearchResultGroup> matches;
    SpectralSearch({ref}, rows, sources, 0.05, matches);
    EXPECT_EQ(Ids(matches[0]), (std::vector<std::string>{"a2", "b1", "a1", "A1", "b2"}));
    EXPECT_EQ(matches[0].CollectionName, (std::vector<std::string>{"a", "B", "a", "A", "B"}));

    // A second search over the same references gives the same groups, not more.
    SpectralSearch({ref}, rows, sources, 0.05, matches);
    EXPECT_EQ(Ids(matches[0]), (std::vector<std::string>{"a2", "b1", "a1", "A1", "b2"}));
}

TEST(SpectralSearch, EachReferenceGetsItsOwnGroupAndMatchesAreTheCollectionsOwnSpecimens)
{
    const auto dark = Flat("dark", 0.1);
    const auto light = Flat("light", 0.9);
    const auto near = Flat("near dark", 0.12);
    const std::vector<SearchSource> sources = {{"A", {near, Flat("grey", 0.5), nullptr}}};
    std::vector<SearchResultGroup> matches(2);
    matches[1].SpecimenAdd(Flat("stale", 0), "old", 0);
    SpectralSearch({dark, light}, {{"A", true}}, sources, 0.05, matches);
    ASSERT_EQ(matches.size(), 2u);
    ASSERT_EQ(matches[0].Count(), 1u);
    EXPECT_EQ(matches[0].Specimens[0], near);  // shared, not copied
    EXPECT_TRUE(matches[1].Empty());

    // With no checked collection every group ends empty.
    SpectralSearch({dark, light}, {{"A", false}}, sources, 0.05, matches);
    EXPECT_TRUE(matches[0].Empty());
    EXPECT_TRUE(matches[1].Empty());
}

TEST(SpectralSearch, TheRmseIsTheMeanOverTheWholeGrid)
{
    // One grid point differing by 1 gives sqrt(1/401) = 0.04993...
    auto ref = Flat("ref", 0.0);
    auto one = Flat("one", 0.0);
    one->Data1nm[400] = 1.0;  // 780 nm, the last point
    std::vector<SearchResultGroup> matches;
    SpectralSearch({ref}, {{"A", true}}, {{"A", {one}}}, 0.05, matches);
    ASSERT_EQ(matches[0].Count(), 1u);
    EXPECT_DOUBLE_EQ(matches[0].Metric1[0], std::sqrt(1.0 / 401.0));
    SpectralSearch({ref}, {{"A", true}}, {{"A", {one}}}, std::sqrt(1.0 / 401.0), matches);
    EXPECT_TRUE(matches[0].Empty());
}

TEST(SpectralSearch, FindsExactlyWhatTheFullRmseFindsNearTheTolerance)
{
    // Candidates scattered around the tolerance, some differing only at the
    // end of the grid, where a summation that stops early would look last.
    const auto ref = Flat("ref", 0.4);
    std::vector<std::shared_ptr<Specimen>> candidates;
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / static_cast<double>(1ULL << 53);
    };
    for (int n = 0; n < 400; ++n) {
        auto c = Flat("c" + std::to_string(n), 0.4);
        const std::size_t from = n % 2 ? 0 : 300;
        for (std::size_t i = from; i < Specimen::kGridSize; ++i)
            c->Data1nm[i] += (next() - 0.5) * (n % 2 ? 0.18 : 0.35);
        candidates.push_back(c);
    }
    std::vector<std::string> expected;
    for (const auto& c : candidates)
        if (ColorModule::RMSE(*ref, *c) < 0.05)
            expected.push_back(c->Id1);
    ASSERT_GT(expected.size(), 20u);
    ASSERT_LT(expected.size(), 380u);

    std::vector<SearchResultGroup> matches;
    SpectralSearch({ref}, {{"A", true}}, {{"A", candidates}}, 0.05, matches);
    std::vector<std::string> found = Ids(matches[0]);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST(SpectralSearch, ManyReferencesGetTheSameGroupsAsTheFullLoop)
{
    // References and candidates whose means lie near, at and far beyond the
    // tolerance of each other, equal means with different shapes, a spectrum
    // holding no number and one holding an infinity, a window under two rows
    // and names equal but for case: every group, its order and its RMSEs must
    // be those of trying every candidate with the full RMSE.
    const double tolerance = 0.03;
    uint64_t seed = 56;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / static_cast<double>(1ULL << 53);
    };
    auto shaped = [&](const std::string& id, double level, double ripple) {
        auto s = Flat(id, level);
        for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
            s->Data1nm[i] += ripple * std::sin(static_cast<double>(i) * 0.05 + 7 * next()) + 0.002 * (next() - 0.5);
        return s;
    };
    std::vector<SearchSource> sources(3);
    sources[0].Title = "First";
    sources[1].Title = "Second";
    sources[2].Title = "Unchecked";
    for (int n = 0; n < 600; ++n) {
        const double level = 0.2 + 0.002 * (n % 100) + (n % 3 == 0 ? tolerance : 0);
        sources[static_cast<std::size_t>(n % 3)].Specimens.push_back(
            shaped("C" + std::to_string(n), level, n % 5 == 0 ? 0.03 : 0.005));
    }
    sources[0].Specimens.push_back(Flat("flat at the edge", 0.25 + tolerance));
    sources[1].Specimens.push_back(Flat("no number", std::numeric_limits<double>::quiet_NaN()));
    sources[1].Specimens.push_back(Flat("infinite", std::numeric_limits<double>::infinity()));
    sources[1].Specimens.push_back(nullptr);
    std::vector<std::shared_ptr<Specimen>> references;
    for (int n = 0; n < 200; ++n)
        references.push_back(shaped(n % 50 == 0 ? "c" + std::to_string(3 * n) : "R" + std::to_string(n),
                                    0.2 + 0.001 * n, n % 4 == 0 ? 0.03 : 0.004));
    references.push_back(Flat("flat", 0.25));
    references.push_back(Flat("nan reference", std::numeric_limits<double>::quiet_NaN()));
    references.push_back(nullptr);
    const std::vector<SearchCollectionRow> rows = {{"first", true}, {"Second", true}, {"Unchecked", false},
                                                   {"FIRST", true}};

    std::vector<SearchResultGroup> expected(references.size());
    for (std::size_t i = 0; i < references.size(); ++i) {
        if (!references[i])
            continue;
        for (const SearchCollectionRow& row : rows)
            for (const SearchSource& source : sources)
                if (row.Checked && std::equal(row.Title.begin(), row.Title.end(), source.Title.begin(),
                                              source.Title.end(), [](char a, char b) {
                                                  return std::tolower(static_cast<unsigned char>(a))
                                                         == std::tolower(static_cast<unsigned char>(b));
                                              }))
                    for (const auto& c : source.Specimens) {
                        if (!c)
                            continue;
                        const double r = ColorModule::RMSE(*references[i], *c);
                        std::string a = references[i]->Id1, b = c->Id1;
                        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
                        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
                        if (r < tolerance && a != b)
                            expected[i].SpecimenAdd(c, source.Title, r);
                    }
        expected[i].Sort();
    }

    std::vector<SearchResultGroup> matches;
    SpectralSearch(references, rows, sources, tolerance, matches);
    ASSERT_EQ(matches.size(), references.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < references.size(); ++i) {
        EXPECT_EQ(Ids(matches[i]), Ids(expected[i])) << "reference " << i;
        EXPECT_EQ(matches[i].CollectionName, expected[i].CollectionName) << "reference " << i;
        EXPECT_EQ(matches[i].Metric1, expected[i].Metric1) << "reference " << i;
        total += expected[i].Count();
    }
    EXPECT_GT(total, 2000u);  // the case is not trivially empty
}

namespace {

// Every group of a search folded into one number: each match's specimen (by
// where it stands among the candidates), collection title and the bits of its
// RMSE, in group order.
uint64_t Digest(const std::vector<SearchResultGroup>& groups, const std::vector<SearchSource>& sources)
{
    std::map<const Specimen*, uint64_t> place;
    for (const SearchSource& source : sources)
        for (const auto& s : source.Specimens)
            place.emplace(s.get(), place.size());
    uint64_t h = 14695981039346656037ULL;
    const auto mix = [&h](uint64_t v) {
        for (int b = 0; b < 8; ++b) {
            h ^= (v >> (8 * b)) & 0xff;
            h *= 1099511628211ULL;
        }
    };
    for (const SearchResultGroup& g : groups) {
        mix(g.Count());
        for (std::size_t k = 0; k < g.Count(); ++k) {
            mix(place.at(g.Specimens[k].get()));
            for (char c : g.CollectionName[k])
                mix(static_cast<unsigned char>(c));
            mix(std::bit_cast<uint64_t>(g.Metric1[k]));
        }
    }
    return h;
}

// Families of spectra: a shape of its own per family, each member that shape
// shifted and with noise, some of them given as 10 nm samples and resampled.
// Plain arithmetic throughout, so every machine makes the same bits.
struct Families {
    uint64_t seed;
    double Next()
    {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / static_cast<double>(1ULL << 53);
    }
    std::vector<std::shared_ptr<Specimen>> Make(const std::string& prefix, std::size_t n, std::size_t families)
    {
        std::vector<std::shared_ptr<Specimen>> out;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t f = k % families;
            const double level = 0.05 + 0.9 * static_cast<double>(f) / static_cast<double>(families);
            const double shift = (Next() - 0.5) * 0.06, noise = Next() * 0.05;
            const double slope = static_cast<double>(f % 7) * 0.0004 - 0.0012;
            auto s = FlatSpecimen(prefix + std::to_string(k), 3, 0);
            if (k % 5 == 0) {
                for (std::size_t j = 0; j < static_cast<std::size_t>(s->NumData); ++j)
                    s->DataOriginal[j] = level + shift + slope * static_cast<double>(j * 10)
                                         + noise * (Next() - 0.5);
                s->Init1nmData();
            } else {
                for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
                    s->Data1nm[i] = level + shift + slope * static_cast<double>(i) + noise * (Next() - 0.5);
                s->Data1nmAvailable = true;
            }
            out.push_back(s);
        }
        return out;
    }
};

} // namespace

TEST(SpectralSearch, SearchesOfEverySizeKeepTheirMatchesBitForBit)
{
    // Few and many references, few and many candidates: the search splits
    // its work by both and by the cores it has, and none of that may show.
    // Each digest is that of the plain loop: every reference against every
    // candidate, the full RMSE of each pair.
    struct Case {
        std::size_t references, candidates, families;
        double tolerance;
        uint64_t digest;
    };
    const std::vector<Case> cases = {
        {1, 3000, 40, 0.05, 5844661331489918029ULL},
        {10, 30000, 300, 0.05, 5104394002861140054ULL},
        {300, 300, 10, 0.15, 6974065078794554227ULL},
        {3000, 4000, 200, 0.05, 16450250342064561449ULL},
        {4000, 700, 50, 0.1, 15957210887601150140ULL},
    };
    for (const Case& c : cases) {
        Families make{c.references * 7919 + c.candidates};
        std::vector<std::shared_ptr<Specimen>> references = make.Make("r", c.references, c.families);
        std::vector<SearchSource> sources(3);
        sources[0] = {"Front", make.Make("c", c.candidates / 2, c.families)};
        sources[1] = {"Back", make.Make("C", c.candidates - c.candidates / 2, c.families)};
        sources[2] = {"Unchecked", make.Make("u", 50, c.families)};
        // Names equal to a reference's but for case, a spectrum with no
        // number, an infinite one and a gap.
        auto twin = Flat("R1", 0);
        const auto twinned = references[1 % c.references]->Data1nm.Read();
        for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
            twin->Data1nm[i] = twinned[i];
        sources[0].Specimens.push_back(twin);
        sources[1].Specimens.push_back(Flat("no number", std::numeric_limits<double>::quiet_NaN()));
        sources[1].Specimens.push_back(Flat("infinite", std::numeric_limits<double>::infinity()));
        sources[1].Specimens.push_back(nullptr);
        references.push_back(Flat("nan reference", std::numeric_limits<double>::quiet_NaN()));
        // A window under two rows is searched twice.
        const std::vector<SearchCollectionRow> rows = {
            {"front", true}, {"Back", true}, {"Unchecked", false}, {"FRONT", true}};
        // Each build of the loops the processor can run: plain, AVX and the widest.
        for (const int build : {0, 1, 2}) {
            const bool plain = Dispatch::SetPlainCode(build == 0);
            const Dispatch::Extension widest =
                Dispatch::SetWidest(build == 1 ? Dispatch::Extension::Avx : Dispatch::Extension::Avx512);
            std::vector<SearchResultGroup> matches;
            SpectralSearch(references, rows, sources, c.tolerance, matches);
            Dispatch::SetWidest(widest);
            Dispatch::SetPlainCode(plain);
            std::size_t found = 0;
            for (const SearchResultGroup& g : matches)
                found += g.Count();
            EXPECT_GT(found, 10 * c.references) << c.references << " x " << c.candidates;
            EXPECT_EQ(Digest(matches, sources), c.digest)
                << c.references << " x " << c.candidates << ", build " << build << ": " << found;
        }
    }
}
