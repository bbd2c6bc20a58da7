// The search-results file: its layout byte for byte, cleaned values, and a
// failed write that leaves nothing behind.
#include "search/SearchResultsExport.h"
#include "specimen/Specimen.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Id1 is enough here, since the file lists names, collections and metrics but no spectral data.
std::shared_ptr<Specimen> Named(const std::string& id)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = id;
    return s;
}

} // namespace

TEST(SearchResultsExport, TwoReferencesOneWithTwoMatchesOneWithNone)
{
    // The example of the format: eleven lines, two empty lines after a block
    // of matches and one after "No matches found".
    std::vector<SearchResultGroup> matches(3);
    // Groups belong to references by index. matches[1] stays empty, which is what puts "No matches
    // found" under B.
    matches[0].SpecimenAdd(Named("A near"), "Chart 1", 0.01);
    matches[0].SpecimenAdd(Named("A far"), "Chart 2", 0.04);
    matches[2].SpecimenAdd(Named("C near"), "Chart 1", 0.125);
    const std::string text = SearchResultsText({Named("A"), Named("B"), Named("C")}, matches, 0.05);
    EXPECT_EQ(text,
              "Vantorel 5 Search Results\r\n"
              "\r\n"
              "Search Tolerance\t0.05\r\n"
              "\r\n"
              "A\r\n"
              "\tA near\tChart 1\t0.01\r\n"
              "\tA far\tChart 2\t0.04\r\n"
              "\r\n"
              "\r\n"
              "B\r\n"
              "\tNo matches found\r\n"
              "\r\n"
              "C\r\n"
              "\tC near\tChart 1\t0.125\r\n"
              "\r\n");
}

TEST(SearchResultsExport, ValuesCannotBreakTheLinesOrFields)
{
    std::vector<SearchResultGroup> matches(1);
    // Each tab, carriage return or line feed becomes one blank, so the pair in "Coll\r\nB" leaves
    // two. Left as they are, they would start a new field or line in the tab-separated layout.
    matches[0].SpecimenAdd(Named("m\t1"), "Coll\r\nB", 0.02);
    const std::string text = SearchResultsText({Named("ref\nA")}, matches, 0.1);
    EXPECT_NE(text.find("\r\nref A\r\n\tm 1\tColl  B\t0.02\r\n"), std::string::npos) << text;
    // A reference added after the search has no group yet.
    EXPECT_NE(SearchResultsText({Named("x")}, {}, 0.1).find("x\r\n\tNo matches found\r\n"), std::string::npos);
}

TEST(SearchResultsExport, AFailedWriteLeavesNoFileAndSaysSo)
{
    const TempFolder temp("search_export");
    const std::filesystem::path& dir = temp.Path();
    const std::vector<std::shared_ptr<Specimen>> refs = {Named("A")};
    const std::vector<SearchResultGroup> matches(1);

    std::string message;
    // The parent folder does not exist, so the file cannot be opened.
    const std::filesystem::path missing = dir / "no such folder" / "results.txt";
    EXPECT_FALSE(WriteSearchResults(missing.string(), refs, matches, 0.05, message));
    // rfind from position 0 tests for a prefix, so the message may carry more detail after the
    // fixed text.
    EXPECT_EQ(message.rfind(kSearchExportOpenMessage, 0), 0u) << message;
    // The failed write must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

    const std::filesystem::path good = dir / "results.txt";
    // An ASSERT, because the comparison below needs the file to exist.
    ASSERT_TRUE(WriteSearchResults(good.string(), refs, matches, 0.05, message)) << message;
    EXPECT_EQ(Slurp(good), SearchResultsText(refs, matches, 0.05));
    // Counts the entries in the folder. Exactly one means that the failed write left nothing here
    // and the good one left no second file beside its result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}
