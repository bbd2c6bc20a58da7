/*
 * Checks, without a port or a window, how stored measurement files become specimens: hand-written
 * instrument replies go through PRxxx::ParseReading, the reading through StoredSpecimen, and the
 * result through DivideByReference. The first three tests cover the text helpers for titles, dates
 * and file lines. The later ones share a fixture that fills the static PRxxx::praccname before a
 * reply is parsed.
 */
#include "dialogs/PRxxxImport.h"
#include "instruments/PRxxx.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The cut is at the first match and takes all that follows, not just a suffix: "X.meas" loses its
// "s" too, and "a.Mea.mea" keeps "a".
TEST(PRxxxImport, TitleEndsBeforeTheFirstMeaInAnyCase)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SAMPLE1.MEA", "SAMPLE1"}, {"X.meas", "X"}, {"a.Mea.mea", "a"}, {"NAME", "NAME"}, {"", ""}};
    for (const auto& [name, title] : cases)
        EXPECT_EQ(PRxxxImport::StoredTitle(name), title) << name;
}

TEST(PRxxxImport, AcquireDateFromMonthDayYear)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3-7-2012 14:05:33", "2012-03-07 14:05:33"},
        {"12-25-2012 08:00:00", "2012-12-25 08:00:00"},
        {"123-7-2012 08:00:00", "2012-123-07 08:00:00"}, // a longer field is left as it is
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(PRxxxImport::StoredAcquireDate(text), date) << text;
    // The comma splits the line; the blanks around the id stay, those around the date go.
    const auto line = PRxxxImport::SplitMeasurementLine(" 7 ,  3-7-2012 14:05:33 ");
    EXPECT_EQ(line.Id, " 7 ");
    EXPECT_EQ(line.DateText, "3-7-2012 14:05:33");
}

TEST(PRxxxImport, FileRepliesWithoutSuccessStatusAreRefused)
{
    std::vector<std::string> lines;
    // The echo, the status line and the closing prompt are dropped; blanks after the zero status
    // are accepted.
    ASSERT_TRUE(PRxxxImport::StoredFileLines("D412,A.MEA\r\n00000  \r\n1,3-7-2012 14:05:33\r\n2,x\r\n>", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"1,3-7-2012 14:05:33", "2,x"}));
    EXPECT_FALSE(PRxxxImport::StoredFileLines("D412,A.MEA\r\n00001\r\n1,x\r\n>", lines));
    EXPECT_FALSE(PRxxxImport::StoredFileLines("", lines));
    // The first call left two lines in the vector, so a refusal has to empty it.
    EXPECT_TRUE(lines.empty());
}

// Builds a reply as text: the echoed command, a status line, a line per wavelength from 380 and
// the prompt. `inc` must be above 0 or the loop does not end. Four significant digits carry the
// 0.5, 0.4 and 0.2 used here without loss.
std::string StoredReply(int64_t inc, int64_t last, double value)
{
    std::string r = "R5,1,A.MEA\r\n00000,0,1,0\r\n";
    char v[32];
    std::snprintf(v, sizeof v, "%.3e", value);
    for (int64_t nm = 380; nm <= last; nm += inc)
        r += " " + std::to_string(nm) + "," + v + "\r\n";
    return r + ">";
}

class PRxxxStoredReading : public ::testing::Test {
protected:
    void SetUp() override { PRxxx::praccname = {"MS-75", "CR-70"}; }
    void TearDown() override { PRxxx::praccname.clear(); }
};

TEST_F(PRxxxStoredReading, EveryIncrementGivesItsPointCountUpTo780)
{
    // 400 / inc rounded down, plus one: at 3 nm 133 + 1 = 134 points.
    const int64_t points[] = {401, 201, 134, 101, 81, 67, 58, 51, 45, 41};
    for (int64_t inc = 1; inc <= 10; ++inc) {
        PRxxx::Reading r;
        std::string message;
        ASSERT_TRUE(PRxxx::ParseReading(StoredReply(inc, 780, 0.5), r, message, true)) << inc << message;
        const auto s = PRxxxImport::StoredSpecimen(r, {"1", "3-7-2012 14:05:33"}, 3, true, "PR-655", "601");
        EXPECT_EQ(s->NumData, points[inc - 1]) << inc;
        EXPECT_EQ(s->DataInc, inc);
        // The last wavelength stored, which need not be 780: at 3 nm it is 380 + 133 x 3 = 779.
        EXPECT_EQ(s->DataEnd, 380 + (points[inc - 1] - 1) * inc);
        EXPECT_EQ(s->Geometry, "45c/0");
        EXPECT_EQ(s->AcquireDate, "2012-03-07 14:05:33");
        EXPECT_DOUBLE_EQ(s->DataOriginal[static_cast<std::size_t>(s->NumData - 1)], 0.5);
        // Read at 1 nm too, where it is index 401, so the array has to be longer than the range.
        EXPECT_EQ(s->DataOriginal[static_cast<std::size_t>(s->NumData)], 0.0);
    }
    // A reply that ends at 730 nm stores no points past it.
    PRxxx::Reading r;
    std::string message;
    ASSERT_TRUE(PRxxx::ParseReading(StoredReply(10, 730, 0.5), r, message, true));
    const auto s = PRxxxImport::StoredSpecimen(r, {"1", ""}, 0, false, "", "");
    EXPECT_EQ(s->NumData, 36);
    EXPECT_EQ(s->DataEnd, 730);
    EXPECT_TRUE(s->Geometry.empty());
}

TEST_F(PRxxxStoredReading, RelativeValuesAreWhiteTimesSampleOverTile)
{
    // White reference Rw 0.8, tile reading W 0.4, sample S 0.2.
    std::vector<double> white(401, 0.8);
    PRxxx::Reading r;
    std::string message;
    ASSERT_TRUE(PRxxx::ParseReading(StoredReply(10, 780, 0.4), r, message, true));
    auto tile = PRxxxImport::StoredSpecimen(r, {"1", ""}, 3, true, "", "");
    // The same reading left undivided, for the case without a white reference.
    auto bareTile = PRxxxImport::StoredSpecimen(r, {"1", ""}, 3, true, "", "");
    PRxxxImport::DivideByReference(*tile, white);
    // Comes after the division, since this 1 nm grid is what the sample is divided by below.
    tile->Init1nmData();
    bareTile->Init1nmData();
    EXPECT_DOUBLE_EQ(tile->DataOriginal[0], 0.5); // W / Rw
    ASSERT_TRUE(PRxxx::ParseReading(StoredReply(10, 780, 0.2), r, message, true));
    auto sample = PRxxxImport::StoredSpecimen(r, {"2", ""}, 3, true, "", "");
    auto bare = PRxxxImport::StoredSpecimen(r, {"2", ""}, 3, true, "", "");
    const Spectrum1nm::Values tileGrid = tile->Data1nm.Read(), bareGrid = bareTile->Data1nm.Read();
    PRxxxImport::DivideByReference(*sample, tileGrid);
    PRxxxImport::DivideByReference(*bare, bareGrid);
    // 0.2 / 0.5 = 0.4: the tile's grid already holds W / Rw.
    EXPECT_NEAR(sample->DataOriginal[20], 0.8 * 0.2 / 0.4, 1e-12); // Rw x S / W
    EXPECT_NEAR(bare->DataOriginal[20], 0.2 / 0.4, 1e-12);         // S / W

    // A reference of 0 or below is never divided by.
    std::vector<double> dark(401, 0.4);
    // A reference has one entry per nanometre from 380: entry 100 is 480 nm, point 10 of a 10 nm
    // sample, and entry 200 is point 20. Point 11 meets 0.4 and gives 0.2 / 0.4.
    dark[100] = 0.0;
    dark[200] = -0.1;
    auto s = PRxxxImport::StoredSpecimen(r, {"3", ""}, 3, true, "", "");
    PRxxxImport::DivideByReference(*s, dark);
    EXPECT_EQ(s->DataOriginal[10], 0.0);
    EXPECT_EQ(s->DataOriginal[20], 0.0);
    EXPECT_NEAR(s->DataOriginal[11], 0.5, 1e-12);
}

} // namespace
