/*
 * Generated chart specimens are checked twice: as bytes written in memory, to show that equal
 * options repeat exactly, and as a file saved, read back and measured against plausible colour
 * ranges. The specimens stand in one list, reflective patches first and light sources after them,
 * so 300 patches and 30 lights are read at 0 to 299 and 300 to 329. The colour tables are filled
 * before the D65 row is taken from them.
 */
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "colour/ColorTables.h"
#include "support/Tables.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace {

// ASSERT_TRUE cannot be used in a function that returns a value, so a failed write is recorded as
// a failure here and the bytes are still returned.
std::vector<uint8_t> Bytes(const ChartCollection::Options& options)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(WriteCollectionDocument(50, ChartCollection::MakeSpecimens(options), {ChartCollection::Description(options)},
                                        bytes, error))
        << error;
    return bytes;
}

TEST(ChartCollection, SameOptionsGiveTheSameDocumentAndTheSeedVariesIt)
{
    const ChartCollection::Options options{200, 12, 7};
    EXPECT_EQ(Bytes(options), Bytes(options));
    // Only the third option, the seed, differs from the options above.
    EXPECT_NE(Bytes(options), Bytes({200, 12, 8}));

    const ChartCollection::Options defaults;
    EXPECT_EQ(defaults.Reflective, 10000);
    EXPECT_EQ(defaults.Emissive, 500);
}

// The saved document reads back, and under D65 its spectra are those of a
// printed chart and of real light sources.
TEST(ChartCollection, SavedDocumentReadsBackAsPlausibleChartAndLights)
{
    FillTables();
    const ChartCollection::Options options{300, 30, 11};
    const TempFolder temp("chart_collection");
    const auto path = temp / "chart.vantorel";
    std::string error;
    ASSERT_TRUE(ChartCollection::SaveDocument(path.string(), options, error)) << error;

    CollectionConditions conditions;
    const double* d65 = ColorModule::gcillum.row(4);
    conditions.CurrentIlluminant.assign(d65, d65 + Specimen::kGridSize);
    conditions.matXYZtoRGB.fill(0.01);
    CollectionReadOptions read;
    // The options hold only a pointer, so `conditions` has to live until the read is done.
    read.Conditions = &conditions;
    CollectionDocument doc;
    ASSERT_TRUE(ReadCollectionDocumentFile(path.string(), doc, error, read)) << error;
    CompleteColorimetry(doc.Specimens);

    EXPECT_EQ(doc.Version, 50);
    EXPECT_EQ(doc.Settings.Description, ChartCollection::Description(options));
    // The loops below index up to 329, so a wrong count has to end the test here.
    ASSERT_EQ(doc.Specimens.size(), 330u);

    std::set<std::string> ids;
    // Each extreme starts at the end its checks cannot pass from: without any greenish patch mina
    // would stay 0 and fail the limit of -25.
    double minL = 100, maxL = 0, maxb = 0, mina = 0, maxa = 0;
    for (std::size_t i = 0; i < 300; ++i) {
        const Specimen& s = *doc.Specimens[i];
        ids.insert(s.Id1);
        ASSERT_EQ(s.Type, 3);
        // From 380 to 730 nm in steps of 10 there are 350 / 10 + 1 = 36 samples. This is an ASSERT
        // because the loop below reads that many.
        ASSERT_EQ(s.NumData, 36);
        EXPECT_EQ(s.DataStart, 380);
        EXPECT_EQ(s.DataEnd, 730);
        EXPECT_EQ(s.DataInc, 10);
        EXPECT_FALSE(s.Instrument.empty());
        EXPECT_FALSE(s.AcquireDate.empty());
        for (int k = 0; k < 36; ++k)
            ASSERT_TRUE(s.DataOriginal[k] > 0.0 && s.DataOriginal[k] <= 1.0) << s.Id1;
        minL = std::min(minL, s.Derived().Lstar);
        maxL = std::max(maxL, s.Derived().Lstar);
        maxb = std::max(maxb, s.Derived().bstar);
        mina = std::min(mina, s.Derived().astar);
        maxa = std::max(maxa, s.Derived().astar);
    }
    // Paper white to near black, and the chromas of process inks.
    EXPECT_GT(maxL, 88.0);
    EXPECT_LT(minL, 30.0);
    EXPECT_GT(maxb, 50.0);
    EXPECT_LT(mina, -25.0);
    EXPECT_GT(maxa, 40.0);
    // A set drops duplicates, so 300 entries mean that no two patches share a name.
    EXPECT_EQ(ids.size(), 300u);
    EXPECT_EQ(doc.Specimens[0]->Id1, "A1");
    EXPECT_EQ(doc.Specimens[299]->Id1, "C100");

    for (std::size_t i = 300; i < 330; ++i) {
        const Specimen& s = *doc.Specimens[i];
        ASSERT_EQ(s.Type, 0);
        // From 380 to 780 nm in steps of 5 there are 400 / 5 + 1 = 81 samples.
        ASSERT_EQ(s.NumData, 81);
        EXPECT_EQ(s.DataEnd, 780);
        EXPECT_EQ(s.DataInc, 5);
        // Incandescent and daylight say their temperature in the name.
        const auto kelvin = s.Id2.find(" K");
        // In a name like "Daylight 6500 K", " K" is found at 13, the search back from 12 finds the
        // space at 8, and stod reads "6500 K" from 9 and stops at the space. A name without " K"
        // gives 0, which selects the wider limits below.
        const double nominal = kelvin == std::string::npos ? 0.0 : std::stod(s.Id2.substr(s.Id2.str().rfind(' ', kelvin - 1) + 1));
        if (nominal > 0) {
            // The tolerance is one percent of the nominal value, 65 K at 6500 K.
            EXPECT_NEAR(s.Derived().CCT, nominal, 0.01 * nominal) << s.Id2;
            EXPECT_LT(std::abs(s.Derived().duv), 0.006) << s.Id2;
        } else {
            EXPECT_GT(s.Derived().CCT, 2000.0) << s.Id2;
            EXPECT_LT(s.Derived().CCT, 12000.0) << s.Id2;
        }
        EXPECT_GT(s.Derived().CRI8, 40.0) << s.Id2;
    }
}

} // namespace
