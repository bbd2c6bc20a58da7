// The data-only and horizontal spreadsheet exports.
#include "formats/SpectrumTextExport.h"
#include "support/DecimalSeparator.h"

#include "common/NumberFormat.h"
#include "formats/SpecimenFixtures.h"
#include "formats/SpectralExport.h"

#include <gtest/gtest.h>

namespace {

// Fills in samples and sampling without computing any colour, so the texts depend on the given
// values alone. DataEnd follows from the count: two values from 95 in steps of 5 end at 100. With
// no values it falls one step below the start, 370 for a start of 380, and NumData is 0.
std::shared_ptr<Specimen> Raw(const std::string& id, int64_t type, int64_t start, int64_t inc,
                              const std::vector<double>& values)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = id;
    s->Type = type;
    s->DataStart = start;
    s->DataInc = inc;
    s->NumData = static_cast<int64_t>(values.size());
    s->DataEnd = start + inc * (s->NumData - 1);
    s->DataOriginal.Assign(values);
    return s;
}

TEST(DataOnlyExport, BlocksOfWavelengthAndValueLines)
{
    auto a = Raw("a", 0, 95, 5, {0.0512, 1.25});
    auto b = Raw("b", 3, 1000, 10, {0});
    auto empty = Raw("none", 2, 380, 10, {});
    std::string text, message;

    // The 5 is the size of the collection, not the number of specimens passed. Above one, a blank
    // line follows each block, so the specimen without samples still leaves its blank line.
    // Wavelengths are padded to three digits, as in 095, and longer ones stay whole.
    ASSERT_TRUE(BuildDataOnlyText(Pointers({a, b, empty}), 5, text, message));
    EXPECT_EQ(text, "095\t5.12000000E-2\r\n100\t1.25000000E+0\r\n\r\n"
                    "1000\t0.00000000E+0\r\n\r\n"
                    "\r\n");
    // One specimen in the collection: no separator line.
    ASSERT_TRUE(BuildDataOnlyText(Pointers({a}), 1, text, message));
    EXPECT_EQ(text, "095\t5.12000000E-2\r\n100\t1.25000000E+0\r\n");
    // The user's decimal separator.
    {
        // The comma is set for this block; the text it produced is kept and checked after the
        // block has ended.
        const ScopedDecimalSeparator comma(',');
        ASSERT_TRUE(BuildDataOnlyText(Pointers({a}), 1, text, message));
    }
    EXPECT_EQ(text, "095\t5,12000000E-2\r\n100\t1,25000000E+0\r\n");
}

TEST(SpreadsheetExport, CommaAndTabVariants)
{
    auto a = Raw("first", 3, 400, 10, {0.5, 0.000123, 0.0125});
    auto b = Raw("lamp, warm \"A\"", 0, 400, 10, {1.5, 12.5, 0.123456789});
    auto c = Raw("", 4, 400, 10, {0, 0, 0});
    c->DataEnd = 900;  // DataEnd is not compared
    std::string text, message;

    // In force for both calls below. With "," between fields a decimal comma would split each
    // value in two, so that variant must ignore it, while the TAB variant must follow it. The name
    // with quotes is likewise rewritten in the comma variant and left as it stands in the TAB one.
    const ScopedDecimalSeparator comma(',');
    ASSERT_TRUE(BuildSpreadsheetHText(Pointers({a, b, c}), ",", text, message));
    EXPECT_EQ(message, "");
    // Comma-separated: "." decimals whatever the locale, a name with the separator quoted.
    EXPECT_EQ(text, "ID,400,410,420\r\n"
                    "first,5.0E-1,1.23E-4,1.25E-2\r\n"
                    "\"lamp, warm 'A'\",1.5E0,1.25E1,1.23456789E-1\r\n"
                    ",0.0E0,0.0E0,0.0E0\r\n");
    ASSERT_TRUE(BuildSpreadsheetHText(Pointers({a, b}), "\t", text, message));
    EXPECT_EQ(text, "ID\t400\t410\t420\r\n"
                    "first\t5,0E-1\t1,23E-4\t1,25E-2\r\n"
                    "lamp, warm \"A\"\t1,5E0\t1,25E1\t1,23456789E-1\r\n");
}

TEST(SpreadsheetExport, StopsAtAnotherSampling)
{
    auto a = Raw("a", 3, 380, 10, std::vector<double>(36, 0.5));
    auto b = Raw("b", 3, 400, 10, std::vector<double>(31, 0.5));
    auto c = Raw("c", 3, 380, 10, std::vector<double>(36, 0.5));
    std::string text, message;
    // A differing sampling is not a failure: the call returns true, the text keeps what was
    // written before specimen b, and the message tells of the stop.
    ASSERT_TRUE(BuildSpreadsheetHText(Pointers({a, b, c}), ",", text, message));
    EXPECT_EQ(message, "Specimen b has a different sampling than the previous specimens. The export will cease.");
    const auto lines = CrLfLines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].starts_with("a,"));
}

TEST(SpectrumTextExports, NothingChosenWritesNothingAndSaysSo)
{
    std::string text = "unchanged", message;
    EXPECT_FALSE(BuildDataOnlyText({}, 3, text, message));
    EXPECT_EQ(message, kNothingToExport);
    // Cleared so that the next check cannot pass on the message left by the call before.
    message.clear();
    EXPECT_FALSE(BuildSpreadsheetHText({}, ",", text, message));
    EXPECT_EQ(message, kNothingToExport);
    EXPECT_EQ(text, "unchanged");
}

} // namespace
