/*
 * Checks the way from typed range and value texts to the fields of a stored specimen. CheckRange
 * and RowWavelengths settle which ranges are accepted and which wavelengths get a row, and
 * StoreEntry turns an entry into specimen data or into notices. The order of its checks matters: a
 * missing type, an empty list, a negative value or fields that no longer fit the rows leave the
 * specimen without samples. A row that is no number or too large is met only while the rows are
 * being copied, so the samples before it are already written by then.
 */
#include "collection/EditDataEntry.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// A namespace of its own: in a batch of files the using reaches no other.
namespace EditDataEntryTests {
using namespace EditDataEntry;

namespace {

// Keeps the texts in notice order, so a single vector comparison covers the number, wording and
// sequence of the notices. The Beep flags are lost here and need assertions of their own.
std::vector<std::string> Texts(const StoreResult& r)
{
    std::vector<std::string> t;
    for (const Notice& n : r.Notices)
        t.push_back(n.Text);
    return t;
}

// A new-specimen entry whose rows are what Enter builds for the range.
Entry NewEntry(int64_t start, int64_t end, int64_t inc, const std::string& value, int64_t type = 3)
{
    // Percent and FieldsEditable are left at their defaults; a test that needs them otherwise sets
    // them on the returned entry.
    Entry e;
    e.Id1 = "Typed";
    e.Type = type;
    e.StartText = std::to_string(start);
    e.EndText = std::to_string(end);
    e.IncText = std::to_string(inc);
    // The rows come from the same RowWavelengths the product uses, so fields and rows agree until
    // a test changes one of them. Row i is at start + i * inc: 380 to 400 by 10 gives rows 0 to 2.
    for (int64_t nm : RowWavelengths(start, end, inc))
        e.Rows.push_back({std::to_string(nm), value});
    return e;
}

// Second notice after a failed check of the type, the empty list or negative values. Errors tied
// to a row, to the range or to the row limit are expected without it.
const std::string kSummary = "Errors found. The specimen cannot be saved until the errors are corrected.";

} // namespace

TEST(EditDataRange, EnterChecksStartThenEndThenIncrement)
{
    struct Case {
        int64_t start, end, inc;
        RangeField expected;
    };
    // Both limits are inclusive and a single wavelength (500 to 500) is a valid range. 150, 100, 7
    // is wrong in all three fields and reports Start, which pins the order. A start of 1101 is
    // also a Start error, although it is above the lower limit that the message names.
    const Case cases[] = {
        {380, 780, 10, RangeField::None},  {200, 1100, 1, RangeField::None}, {500, 500, 5, RangeField::None},
        {150, 780, 10, RangeField::Start}, {1101, 1100, 1, RangeField::Start}, {150, 100, 7, RangeField::Start},
        {380, 379, 10, RangeField::End},   {380, 1101, 10, RangeField::End},  {380, 780, 0, RangeField::Inc},
        {380, 780, 7, RangeField::Inc},    {380, 780, 9, RangeField::Inc},
        // The 1 nm resampling has no rule for 6 and 8 nm steps.
        {380, 780, 6, RangeField::Inc},    {380, 780, 8, RangeField::Inc},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckRange(c.start, c.end, c.inc), c.expected) << c.start << " " << c.end << " " << c.inc;
    EXPECT_EQ(RangeMessage(RangeField::Start), "Error found. The starting wavelength must be greater than or equal to 200.");
    EXPECT_EQ(RangeMessage(RangeField::End), "Error found. The ending wavelength must be less than or equal to 1100.");
    EXPECT_EQ(RangeMessage(RangeField::Inc), "Error found. The increment must be one of 1, 2, 3, 4, 5, 10.");
}

TEST(EditDataRange, RowsEndAtTheLastWavelengthNotBeyondTheEnd)
{
    // 785 is not on the 10 nm grid: (785 - 380) / 10 gives 40 whole steps, so there are 41 rows
    // and the last one is at 780.
    const auto rows = RowWavelengths(380, 785, 10);
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows.front(), 380);
    EXPECT_EQ(rows.back(), 780);
    EXPECT_EQ(RowWavelengths(500, 500, 3), std::vector<int64_t>{500});
    EXPECT_EQ(RowWavelengths(200, 1100, 1).size(), 901u);
}

TEST(EditDataValues, NumbersFollowTheDecimalSeparatorInForce)
{
    struct Case {
        const char* text;
        char sep;
        bool numeric;
        double value;
    };
    // For a refused text, a value other than 0 is the leading part that ReadNumber still returns:
    // 1.2 from "1.2.3", 5 from "5x", 1 from "1e". "1e999" is well formed but beyond a double, so
    // it does not count as numeric.
    const Case cases[] = {
        {"0.5", '.', true, 0.5},   {" 12 ", '.', true, 12},   {"-0.25", '.', true, -0.25}, {"1e-3", '.', true, 0.001},
        {".5", '.', true, 0.5},    {"0,5", '.', false, 0},    {"0.5", ',', false, 0},      {"0,5", ',', true, 0.5},
        {"abc", '.', false, 0},    {"", '.', false, 0},       {"1.2.3", '.', false, 1.2},  {"5x", '.', false, 5},
        {"1e999", '.', false, 0},  {"-", '.', false, 0},      {"1e", '.', false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumericText(c.text, c.sep), c.numeric) << c.text << " " << c.sep;
        // A refused text listed with 0 is not read at all, so these cases leave open what
        // ReadNumber gives for "abc" or "1e999".
        if (c.numeric || c.value != 0) {
            EXPECT_DOUBLE_EQ(ReadNumber(c.text, c.sep), c.value) << c.text << " " << c.sep;
        }
    }
    // An empty field reads as 0, which CheckRange refuses as an increment, so a blank increment
    // needs no check of its own.
    EXPECT_EQ(FieldNm("", '.'), 0);
    EXPECT_EQ(FieldNm("380", ','), 380);
}

TEST(EditDataValues, RescalingRoundTripsAndTreatsTextAsZero)
{
    EXPECT_EQ(RescaleValue("0.5", 100, '.'), "50");
    EXPECT_EQ(RescaleValue("50", 0.01, '.'), "0.5");
    EXPECT_EQ(RescaleValue("0.07", 100, '.'), "7");  // no 7.000000000000001
    EXPECT_EQ(RescaleValue("7", 0.01, '.'), "0.07");
    EXPECT_EQ(RescaleValue("0.123456", 100, '.'), "12.3456");
    EXPECT_EQ(RescaleValue("0,5", 100, ','), "50");
    // The separator applies to the result as well as to the input, so a rescaled text can be read
    // again under the same setting.
    EXPECT_EQ(RescaleValue("12,5", 0.01, ','), "0,125");
    EXPECT_EQ(RescaleValue("none", 100, '.'), "0");
    EXPECT_EQ(ValueText(0.5, '.'), "0.5");
    // ValueText writes a whole number with ".0", whereas RescaleValue gives a plain "50". Longer
    // fractions are rounded to six decimals, as the next case shows.
    EXPECT_EQ(ValueText(12, '.'), "12.0");
    EXPECT_EQ(ValueText(0.12345678, ','), "0,123457");
}

TEST(EditDataStore, TenNanometreReflectiveSpectrumIsStored)
{
    Entry e = NewEntry(380, 780, 10, "0.0");
    // Row 5 is 380 + 5 * 10 = 430 nm. One value that differs from the rest shows that samples keep
    // their row index.
    e.Rows[5].Value = "0.42";
    Specimen s;
    // Set beforehand so that the last assertion proves that storing clears the flag; resampled
    // data left marked as available would belong to the old values.
    s.Data1nmAvailable = true;
    const StoreResult r = StoreEntry(e, '.', Color(1, 2, 3), true, s);
    ASSERT_TRUE(r.Stored);
    EXPECT_TRUE(r.Notices.empty());
    EXPECT_EQ(s.Id1, "Typed");
    EXPECT_EQ(s.Type, 3);
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.DataEnd, 780);
    EXPECT_EQ(s.DataInc, 10);
    EXPECT_EQ(s.NumData, 41);
    EXPECT_EQ(s.DataOriginal[5], 0.42);
    EXPECT_EQ(s.DataOriginal[40], 0.0);
    EXPECT_EQ(s.SpotColor, Color(1, 2, 3));
    EXPECT_TRUE(s.DrawWithSpecColor);
    EXPECT_FALSE(s.Data1nmAvailable);  // resampled again from the new values
}

TEST(EditDataStore, PercentValuesAreStoredAsFractionsAndTheEndFieldIsKept)
{
    Entry e = NewEntry(380, 785, 10, "50");
    e.Percent = true;
    Specimen s;
    ASSERT_TRUE(StoreEntry(e, '.', Color(), false, s).Stored);
    // DataEnd comes from the end field and NumData from the rows, so the two need not agree: 380 +
    // 40 * 10 is 780, not 785.
    EXPECT_EQ(s.DataEnd, 785);
    EXPECT_EQ(s.NumData, 41);
    for (int i = 0; i < 41; ++i)
        ASSERT_DOUBLE_EQ(s.DataOriginal[i], 0.5) << i;
}

TEST(EditDataStore, CheckFailuresShowTheirMessagesAndWriteNothing)
{
    struct Case {
        const char* name;
        Entry entry;
        std::vector<std::string> messages;
    };
    Entry noType;
    // This entry has no rows either, yet only the type message is expected: the type is checked
    // first and its failure ends the checks.
    noType.Type = -1;
    Entry empty = NewEntry(380, 780, 10, "0.0");
    empty.Rows.clear();
    Entry negative = NewEntry(380, 400, 10, "0.2");
    negative.Rows[1].Value = "-0.1";
    // A second negative value must not add a second message.
    negative.Rows[2].Value = "-0.3";
    const Case cases[] = {
        {"no type and no rows", noType, {"Error found. The specimen type has not been selected.", kSummary}},
        {"no rows", empty, {"Error found. The spectral data list is empty.", kSummary}},
        {"negative values", negative, {"Error found. Spectral values cannot be negative.", kSummary}},
    };
    for (const Case& c : cases) {
        Specimen s;
        // A marker that would be overwritten if any part of the entry were written before the
        // checks had passed.
        s.Id1 = "before";
        const StoreResult r = StoreEntry(c.entry, '.', Color(), false, s);
        EXPECT_FALSE(r.Stored) << c.name;
        EXPECT_EQ(Texts(r), c.messages) << c.name;
        ASSERT_EQ(r.Notices.size(), 2u);
        EXPECT_TRUE(r.Notices[0].Beep);
        EXPECT_FALSE(r.Notices[1].Beep);
        EXPECT_EQ(s.Id1, "before") << c.name;
        EXPECT_EQ(s.NumData, 0) << c.name;
    }
}

TEST(EditDataStore, AValueInTheOtherNotationStopsAtItsRow)
{
    struct Case {
        char sep;
        const char* bad;
    };
    for (const Case& c : {Case{'.', "0,5"}, Case{',', "0.0"}, Case{'.', "abc"}}) {
        // The other rows are written in the notation in force, so row 2, at 380 + 2 * 10 = 400 nm,
        // is the only one that can fail.
        Entry e = NewEntry(380, 420, 10, c.sep == ',' ? "0,1" : "0.1");
        e.Rows[2].Value = c.bad;
        Specimen s;
        const StoreResult r = StoreEntry(e, c.sep, Color(), false, s);
        EXPECT_FALSE(r.Stored) << c.bad;
        EXPECT_EQ(Texts(r), std::vector<std::string>{"A numeric format error was discovered for 400 nm."}) << c.bad;
        EXPECT_EQ(r.BadRow, 2);
        EXPECT_DOUBLE_EQ(s.DataOriginal[1], 0.1);  // rows before it were taken
    }
}

TEST(EditDataStore, AValueNoDocumentCanStoreIsRefusedAtItsRowAsATextThatIsNoNumberIs)
{
    // A saved sample is a single: up to about 3.4e38, against 0-1 or, divided
    // by 100, against 0-100.
    struct Case {
        const char* value;
        bool percent, stored;
    };
    // The limit applies after the percent division: 3.5e40 becomes 3.5e38 and is still too large,
    // while 3.4e38 becomes 3.4e36 and fits. Values too small for a single are stored, so only the
    // upper end is refused.
    const Case cases[] = {
        {"1e308", false, false},       {"1.7976931348623157e308", false, false}, {"3.41e38", false, false},
        {"3.5e40", true, false},       {"3.4e38", false, true},                   {"3.4e38", true, true},
        {"5e-324", false, true},       {"1e-308", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Entry e = NewEntry(380, 420, 10, "0.1");
        e.Percent = c.percent;
        e.Rows[3].Value = c.value;
        Specimen s;
        s.Id1 = "before";
        const StoreResult r = StoreEntry(e, '.', Color(), false, s);
        EXPECT_EQ(r.Stored, c.stored);
        if (c.stored) {
            EXPECT_TRUE(r.Notices.empty());
            // The comparison is exact, so percent values have to be multiplied by 0.01; dividing
            // by 100 can differ in the last bit.
            EXPECT_EQ(s.DataOriginal[3], std::strtod(c.value, nullptr) * (c.percent ? 0.01 : 1.0));
            continue;
        }
        EXPECT_EQ(Texts(r), std::vector<std::string>{"The value at 410 nm is too large to hold."});
        EXPECT_TRUE(r.Notices[0].Beep);
        EXPECT_EQ(r.BadRow, 3);
        // What came before the row is written, as before a numeric format error.
        EXPECT_EQ(s.Id1, "Typed");
        EXPECT_DOUBLE_EQ(s.DataOriginal[2], c.percent ? 0.001 : 0.1);
        // The refused value itself must not reach the specimen; its sample keeps the initial 0.
        EXPECT_EQ(s.DataOriginal[3], 0.0);
    }
}

TEST(EditDataStore, TheFirstBadRowIsTheOneNamed)
{
    // Rows 380 to 420 nm; a text that is no number and a value too large, in
    // either order, with a negative value nowhere.
    struct Case {
        std::size_t nonNumber, tooLarge;
        const char* message;
    };
    const Case cases[] = {
        {1, 3, "A numeric format error was discovered for 390 nm."},
        {3, 1, "The value at 390 nm is too large to hold."},
        {0, 4, "A numeric format error was discovered for 380 nm."},
        {4, 0, "The value at 380 nm is too large to hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Entry e = NewEntry(380, 420, 10, "0.1");
        e.Rows[c.nonNumber].Value = "n/a";
        e.Rows[c.tooLarge].Value = "1e308";
        Specimen s;
        const StoreResult r = StoreEntry(e, '.', Color(), false, s);
        EXPECT_FALSE(r.Stored);
        EXPECT_EQ(Texts(r), std::vector<std::string>{c.message});
        // Both kinds of error are looked for in the same pass over the rows, so the lower index
        // wins whatever its kind. With rows 3 and 1 bad, row 1 (390 nm) is named.
        EXPECT_EQ(r.BadRow, static_cast<int64_t>(std::min(c.nonNumber, c.tooLarge)));
    }
    // A negative value later still comes first: the scan for it reads every row.
    Entry e = NewEntry(380, 420, 10, "0.1");
    e.Rows[1].Value = "1e308";
    e.Rows[3].Value = "-0.2";
    Specimen s;
    EXPECT_EQ(Texts(StoreEntry(e, '.', Color(), false, s)),
              (std::vector<std::string>{"Error found. Spectral values cannot be negative.", kSummary}));
}

TEST(EditDataStore, TheRowsMustStillBeTheOnesTheFieldsDescribe)
{
    // Fields changed after Enter built the list: the stored wavelengths would
    // not be the listed ones, or samples would fall beyond DataEnd.
    struct Case {
        const char* name;
        const char *start, *end, *inc;
        RangeField field;
    };
    // The first three ranges are valid by themselves, so BadField stays None and only the
    // comparison with the 41 listed rows fails: a step of 5 would need 81 rows, an end of 700 only
    // 33. The other three already fail the range check, which names the field.
    const Case cases[] = {
        {"start moved", "390", "780", "10", RangeField::None},
        {"step changed", "380", "780", "5", RangeField::None},
        {"end shortened", "380", "700", "10", RangeField::None},
        {"step 6", "380", "780", "6", RangeField::Inc},
        {"step 0", "380", "780", "0", RangeField::Inc},
        {"start too low", "150", "780", "10", RangeField::Start},
    };
    for (const Case& c : cases) {
        Entry e = NewEntry(380, 780, 10, "0.1");
        e.StartText = c.start;
        e.EndText = c.end;
        e.IncText = c.inc;
        Specimen s;
        const StoreResult r = StoreEntry(e, '.', Color(), false, s);
        EXPECT_FALSE(r.Stored) << c.name;
        ASSERT_EQ(r.Notices.size(), 1u) << c.name;
        EXPECT_TRUE(r.Notices[0].Beep);
        EXPECT_EQ(r.BadField, c.field) << c.name;
        if (c.field == RangeField::None) {
            EXPECT_NE(r.Notices[0].Text.find("no longer match the spectral data list"), std::string::npos) << c.name;
        }
        EXPECT_EQ(s.NumData, 0) << c.name;
    }
}

TEST(EditDataStore, AnExistingSpecimenKeepsItsOwnRangeButNotAnUnresampledStep)
{
    // An edited copy: the hidden fields hold the specimen's own range, which
    // may lie outside what Enter offers and whose end need not fit the count.
    Entry e;
    e.Type = 0;
    // With this off, the limits of 200 and 1100 and the match with the rows are not enforced: 100
    // to 2000 by 5 describes 381 rows, but all 3001 are stored.
    e.FieldsEditable = false;
    e.StartText = "100";
    e.EndText = "2000";
    e.IncText = "5";
    for (int i = 0; i < 3001; ++i)
        e.Rows.push_back({std::to_string(100 + 5 * i), "1"});
    Specimen s;
    const StoreResult r = StoreEntry(e, '.', Color(), false, s);
    ASSERT_TRUE(r.Stored);
    EXPECT_EQ(s.NumData, 3001);
    EXPECT_EQ(s.DataEnd, 2000);

    // Row number 3002, one more than a specimen can hold. The count is checked before anything is
    // copied, so NumData stays 0.
    e.Rows.push_back({"15105", "1"});
    Specimen tooMany;
    const StoreResult over = StoreEntry(e, '.', Color(), false, tooMany);
    EXPECT_FALSE(over.Stored);
    EXPECT_EQ(Texts(over), std::vector<std::string>{"Error found. The spectral data list cannot hold more than 3001 values."});
    EXPECT_EQ(tooMany.NumData, 0);

    Entry eight;
    eight.Type = 3;
    eight.FieldsEditable = false;
    eight.StartText = "380";
    eight.EndText = "780";
    // 380 to 780 divides evenly into 50 steps of 8 and lies within the limits, so the step alone
    // causes the refusal. It is checked even for fields that cannot be edited, since 1 nm
    // resampling has no rule for it.
    eight.IncText = "8";
    for (int nm = 380; nm <= 780; nm += 8)
        eight.Rows.push_back({std::to_string(nm), "0.5"});
    Specimen s8;
    const StoreResult r8 = StoreEntry(eight, '.', Color(), false, s8);
    EXPECT_FALSE(r8.Stored);
    EXPECT_EQ(Texts(r8), std::vector<std::string>{RangeMessage(RangeField::Inc)});
}

} // namespace EditDataEntryTests
