/*
 * Builds white reference documents byte by byte in the layouts of several file versions and checks
 * what LoadPRxxxWhiteReference does with them. The fixture starts with a reference already loaded,
 * so each test can tell a replaced reference from one left alone. The outcomes differ in what they
 * touch: success replaces the specimen, a file that is not reflective only clears
 * PR_RefSpecDefined, and a damaged, missing or not finite one changes neither. The last test
 * carries a loaded reference through the preferences text into a second AppState.
 */
#include "preferences/PRxxxWhiteReference.h"

#include "settings/AppState.h"
#include "settings/Preferences.h"
#include "collection/DocumentBytes.h"
#include "specimen/Specimen.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The first record of a document of `version` holding `typeCode` (the type,
// or the version's code for it), 380 to 780 nm at `inc` nm, every value `value`.
DocumentBytes Document(int version, int typeCode, int inc = 10, int points = -1, float value = 0.9f,
                       int64_t count = 2)
{
    // Counts both ends of the range: 400 / 10 + 1 gives 41 points. A step of 0 would divide by
    // zero here, so such a caller has to pass points itself.
    if (points < 0)
        points = 400 / inc + 1;
    DocumentBytes d;
    d.header(version, count, "white tiles");
    // These versions store four singles for each point, the others one.
    const bool four = version == 2 || version == 3 || version == 31 || version == 32;
    auto samples = [&] {
        // The end is worked out from the number of points, so 81 points at 5 nm give 380 + 80 * 5
        // = 780.
        d.i16(380).i16(380 + (points - 1) * inc).i16(inc).i16(points);
        for (int k = 0; k < points; ++k)
            for (int j = 0; j < (four ? 4 : 1); ++j)
                d.f32(value);
    };
    switch (version) {
    case 1:
        d.strs({"Tile", "2012-03-07", "", "", "", "", "", "", "", "PR-655"}).i16(typeCode).i16(0).i16(0);
        d.strs({"", "", "", ""}).i16(1);
        break;
    case 2:
    case 3:
        d.strs({"Tile", "", "", "", "", "", "", "", "", "2012-03-07"});
        // Version 2 has one text more than version 3 at this place. Leaving it out would shift
        // each field after it.
        if (version == 2)
            d.str("a spare text");
        d.strs({"", "PR-655"}).i16(typeCode).strs({"", "", "", "", ""}).i16(1).str("");
        break;
    case 31:
    case 32:
        d.strs({"Tile", "", "", "", "", "", "", "", "", "", "2012-03-07", "", "PR-655"}).i16(typeCode);
        d.strs({"", ""});
        if (version == 32)
            d.str("");
        d.strs({"", "", ""}).i16(1).str("");
        break;
    default:
        d.strs({"Tile", "", "", "", "", "", "", "", "", "", "2012-03-07", "", "PR-655", ""}).i16(typeCode);
        d.strs({"", "", "", "", "", ""}).i16(1).str("");
        break;
    }
    // The samples must stay the last thing written, because a test below finds the last point by
    // counting back from the end.
    samples();
    return d;
}

class PRxxxWhiteReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test needs a defined reference to begin with, or "nothing changed" could not be
        // told from "nothing was there".
        state.PR_RefSpecimen = std::make_shared<Specimen>();
        state.PR_RefSpecimen->Id1 = "earlier";
        state.PR_RefSpecDefined = true;
        earlier = state.PR_RefSpecimen;
    }
    void Write(const DocumentBytes& d, std::size_t cut = 0)
    {
        // Drops cut bytes from the end, which imitates a file that was not written completely.
        Put(path, std::string(d.b.begin(), d.b.end() - static_cast<std::ptrdiff_t>(cut)));
    }

    TempFolder temp{"white_reference"};
    std::string path = (temp / "white.vantorel").string();
    AppState state;
    // Shares the object rather than copying it, so comparing the pointers shows whether the loader
    // put another specimen in its place.
    std::shared_ptr<Specimen> earlier;
};

TEST_F(PRxxxWhiteReferenceTest, EveryVersionGivesAReflectiveFirstRecordOnThe1nmGrid)
{
    // The code for reflective depends on the version: 1 in version 1, 2 in version 2 and 3 in the
    // later ones. Code 3 in version 2 and code 1 in version 51 must therefore be refused.
    struct Case {
        int Version, Code;
        bool Reflective;
    };
    const std::vector<Case> cases = {
        {1, 1, true},   {1, 2, false},  {1, 0, false},  {2, 2, true},   {2, 3, false}, {2, 9, false},
        {3, 3, true},   {3, 4, false},  {31, 3, true},  {32, 3, true},  {32, 0, false}, {5, 3, true},
        {50, 3, true},  {51, 3, true},  {51, 1, false},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the state is set up again by hand; otherwise the outcome
        // of one case would be the starting point of the next.
        SetUp();
        Write(Document(c.Version, c.Code));
        const std::string message = LoadPRxxxWhiteReference(path, state);
        if (c.Reflective) {
            EXPECT_EQ(message, "") << c.Version;
            ASSERT_TRUE(state.PR_RefSpecDefined);
            const Specimen& ref = *state.PR_RefSpecimen;
            EXPECT_EQ(ref.Id1, "Tile");
            EXPECT_EQ(ref.NumData, 41);
            EXPECT_TRUE(ref.Data1nmAvailable);
            EXPECT_NEAR(ref.Data1nm.Read()[0], 0.9, 1e-6);
            // Index 175 is 555 nm, halfway between the stored points at 550 and 560, so this value
            // has to be interpolated. The checks around it cover the two ends. The tolerance is
            // needed because 0.9 stored as a single is not exactly 0.9.
            EXPECT_NEAR(ref.Data1nm.Read()[175], 0.9, 1e-6);
            EXPECT_NEAR(ref.Data1nm.Read()[400], 0.9, 1e-6);
        } else {
            EXPECT_EQ(message, kWhiteReferenceNotReflective) << c.Version << " " << c.Code;
            EXPECT_FALSE(state.PR_RefSpecDefined);
            EXPECT_EQ(state.PR_RefSpecimen, earlier);
        }
    }
}

TEST_F(PRxxxWhiteReferenceTest, OnlyTheFirstRecordCountsWhateverTheHeaderSays)
{
    // A header that gives 0 records still has its first record read; 1 nm steps copy straight.
    Write(Document(50, 3, 1, 401, 0.85f, 0));
    EXPECT_EQ(LoadPRxxxWhiteReference(path, state), "");
    EXPECT_NEAR(state.PR_RefSpecimen->Data1nm.Read()[123], 0.85, 1e-6);
    // A version without a layout is refused as not reflective, reading nothing further.
    DocumentBytes unknown;
    // Three bytes are too few for any record. Getting the "not reflective" message instead of the
    // "damaged" one shows that the version is judged before the record is read.
    unknown.header(4, 1).raw({1, 2, 3});
    Write(unknown);
    EXPECT_EQ(LoadPRxxxWhiteReference(path, state), kWhiteReferenceNotReflective);
    EXPECT_FALSE(state.PR_RefSpecDefined);
}

TEST_F(PRxxxWhiteReferenceTest, DamagedOrMissingFilesChangeNothing)
{
    struct Case {
        DocumentBytes Bytes;
        std::size_t Cut;
    };
    const std::vector<Case> cases = {
        {Document(50, 3), 3},                  // cut inside the samples
        {Document(32, 3), 200},                // cut inside the record
        {Document(50, 3, 1, 3002), 0},         // more samples than a specimen holds
        {Document(50, 3, 0, 5), 0},            // a step of 0 cannot place them
    };
    for (const Case& c : cases) {
        Write(c.Bytes, c.Cut);
        EXPECT_EQ(LoadPRxxxWhiteReference(path, state), kWhiteReferenceDamaged);
        // Unlike a file that is not reflective, a damaged one leaves the flag set as well.
        EXPECT_TRUE(state.PR_RefSpecDefined);
        EXPECT_EQ(state.PR_RefSpecimen, earlier);
    }
    // The last case left its file at this path, so it has to go before the missing file can be
    // tried.
    std::filesystem::remove(path);
    EXPECT_EQ(LoadPRxxxWhiteReference(path, state), kWhiteReferenceMissing);
    EXPECT_EQ(state.PR_RefSpecimen, earlier);
}

// Every Photo Research reading divided by such a white would be NaN or
// infinite: the file is refused and the loaded reference stays in force.
TEST_F(PRxxxWhiteReferenceTest, AWhiteWithASampleThatIsNotAFiniteNumberChangesNothing)
{
    const std::vector<uint8_t> singles[] = {
        {0x7F, 0xC0, 0x00, 0x00},  // NaN
        {0xFF, 0xFF, 0xFF, 0xFF},  // NaN with its sign and every payload bit set
        {0x7F, 0x80, 0x00, 0x00},  // +infinity
        {0xFF, 0x80, 0x00, 0x00},  // -infinity
    };
    for (int version : {1, 32, 50})
        for (const auto& single : singles) {
            SCOPED_TRACE(testing::Message() << version << " " << int(single[0]) << " " << int(single[1]));
            // The code has to be the reflective one of the version, or the file would be refused
            // for its type before its numbers were looked at.
            DocumentBytes d = Document(version, version == 1 ? 1 : 3);
            // The last point's spectral value: the last single, or the first of the last four.
            const std::size_t at = d.b.size() - (version == 32 ? 16 : 4);
            std::copy(single.begin(), single.end(), d.b.begin() + static_cast<std::ptrdiff_t>(at));
            Write(d);
            EXPECT_EQ(LoadPRxxxWhiteReference(path, state), kWhiteReferenceNotFinite);
            EXPECT_TRUE(state.PR_RefSpecDefined);
            EXPECT_EQ(state.PR_RefSpecimen, earlier);
            EXPECT_EQ(state.PR_RefSpecimen->Id1, "earlier");
        }
}

} // namespace

namespace {

TEST_F(PRxxxWhiteReferenceTest, ALoadedReferenceSurvivesThePreferencesFile)
{
    // The value 0.875 is exact in binary. Index 222 is 602 nm, between the stored 600 and 605, so
    // the check after the round trip covers an interpolated point too.
    Write(Document(50, 3, 5, 81, 0.875f));
    ASSERT_EQ(LoadPRxxxWhiteReference(path, state), "");
    AppState next;
    next.PR_RefSpecimen = std::make_shared<Specimen>();
    // The text goes straight from one state into the other, so no preferences file is written.
    Preferences::Apply(Preferences::FileText(state), next);
    ASSERT_TRUE(next.PR_RefSpecDefined);
    EXPECT_EQ(next.PR_RefSpecimen->Id1, "Tile");
    EXPECT_EQ(next.PR_RefSpecimen->NumData, 81);
    EXPECT_EQ(next.PR_RefSpecimen->DataInc, 5);
    EXPECT_NEAR(next.PR_RefSpecimen->Data1nm.Read()[222], 0.875, 1e-6);
}

} // namespace
