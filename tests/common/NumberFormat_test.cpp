/*
 * Checks number formatting by mask and the reading of numbers from text, separately and against
 * each other. A table fixes the text for each mask, and other tables fix what the readers make of
 * broken, huge or very long input. The last tests join the two: a number is formatted, read back,
 * and compared within a rounding bound or bit for bit. The decimal separator is shared state, so a
 * test that depends on it sets it first and the fixture puts the old one back.
 */
#include "common/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

// One row: the value formatted with the mask must give exactly the expected text while the
// separator is a point.
struct FormatCase {
    double value;
    const char* mask;
    const char* expected;
};

// Every mask the application uses, with the values its texts and files quote
// where they give one.
const FormatCase kFormatCases[] = {
    // Fixed decimals.
    {95.047, "#0.00", "95.05"},
    {0.5, "#0.00", "0.50"},
    {2, "#0.00", "2.00"},
    {0.125, "#0.00", "0.13"},   // exact half, away from zero
    {-0.125, "#0.00", "-0.13"},
    {1.005, "#0.00", "1.01"},   // rounded on the shortest decimal form
    {9.995, "#0.00", "10.00"},
    {-5, "#0.00", "-5.00"},     // the minus sign stays without "-" in the mask
    {-0.004, "#0.00", "0.00"},  // rounds to zero: no minus sign
    {-12.3, "-#0.00", "-12.30"},
    {12.3, "-#0.00", "12.30"},
    {-3.2104, "-#0.000", "-3.210"},
    {52.3456, "-0.000", "52.346"},
    {-3.2104, "-0.000", "-3.210"},
    {0, "-0.000", "0.000"},
    {-0.04, "-#0.0", "0.0"},
    {7.25, "-#0.0", "7.3"},
    {0.3127, "0.00000", "0.31270"},
    {-0.00001, "-#0.00000", "-0.00001"},
    {0.5, "0.000000", "0.500000"},
    {0.4567 * 100, "##0.0000", "45.6700"},
    {1.23456, "#0.000", "1.235"},
    {0.05, "#0.0", "0.1"},
    {12.34567, "-#0.0000", "12.3457"},
    {3.14159, "#0.0000", "3.1416"},
    {0.000004, "#0.00000", "0.00000"},
    {1.1, "0.0", "1.1"},
    {10, "0.0", "10.0"},
    {-0.06, "-0.0", "-0.1"},
    {99.96, "-0.0", "100.0"},
    {0.31, "0.00", "0.31"},
    {0.12345, "0.0000", "0.1235"},
    {-1.234565, "-0.00000", "-1.23457"},
    {180.04, "##0.0", "180.0"},
    {45.678, "##0.00", "45.68"},
    // Optional integer digits.
    {0.5, "#.00", ".50"},
    {-0.25, "-#.00", "-.25"},
    {1.25, "#.0", "1.3"},
    {12.34, "###.0", "12.3"},
    {0, "###.0", ".0"},
    {-150.06, "-###.0", "-150.1"},
    // Optional decimals.
    {2, "0.0####", "2.0"},
    {0.123456, "0.0####", "0.12346"},
    {0.1, "0.0####", "0.1"},
    {-0.00123, "-0.0###", "-0.0012"},
    {-2, "-0.0###", "-2.0"},
    {1.45, "-0.####", "1.45"},
    {-1.35, "-0.####", "-1.35"},
    {2, "-0.####", "2"},        // no decimals left: no separator
    {-0.456, "-0.##", "-0.46"},
    {0.5, "-0.##", "0.5"},
    {12.5, "##0.0#####", "12.5"},
    {0.1234567, "##0.0#####", "0.123457"},
    // Whole numbers.
    {380, "###", "380"},
    {1000, "###", "1000"},
    {81, "###", "81"},
    {0, "###", "0"},
    {0.4, "###", "0"},
    {-0.4, "###", "0"},
    {-12, "###", "-12"},
    {2.5, "#", "3"},
    {-2.5, "#", "-3"},
    {0, "#", "0"},
    {29, "##", "29"},
    {0, "##", "0"},
    {-12.5, "-##", "-13"},
    {1234.4, "####", "1234"},
    {0, "#####", "0"},
    {7, "#0", "7"},
    {0, "##0", "0"},
    {42.5, "####0", "43"},
    {5, "0", "5"},
    {-5, "-0", "-5"},
    {1, "0#", "01"},
    {99, "0#", "99"},
    {5, "00", "05"},
    {12345, "00", "12345"},
    {50, "000", "050"},
    {95, "000", "095"},
    {1000, "000", "1000"},
    {7, "0000", "0007"},
    {42, "00000", "00042"},
    {5, "\\-00", "-05"},
    {12, "\\-00", "-12"},
    // Percent.
    {0.4, "-0%", "40%"},
    {-0.4, "-0%", "-40%"},
    {0.285, "-0%", "29%"},
    // Grouping only where the mask asks for it.
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {123, "#,##0", "123"},
    {-1234, "#,##0", "-1,234"},
    {1234567, "#0", "1234567"},
    // Exponents.
    {0.0123, "0.000000E+", "1.230000E-2"},
    {123.4, "0.000000E+", "1.234000E+2"},
    {0.0123, "0.000000E", "1.230000E-2"},
    {123.4, "0.000000E", "1.234000E+2"},
    {123.4, "##0.000000E", "1.234000E+2"},
    {0.08, "##0.000000E", "8.000000E-2"},
    {0.0512, "0.00000000E+", "5.12000000E-2"},
    {1.25, "0.00000000E+", "1.25000000E+0"},
    {0, "0.00000000E+", "0.00000000E+0"},
    {0.05, "0.000000E-00", "5.000000E-02"},
    {123.4, "0.000000E-00", "1.234000E02"},
    {0, "0.000000E-00", "0.000000E00"},
    {-1.5e-12, "0.000000E-00", "-1.500000E-12"},
    {0.5, "0.0#######E-##", "5.0E-1"},
    {0.000123, "0.0#######E-##", "1.23E-4"},
    {0.0125, "0.0#######E-##", "1.25E-2"},
    {1.5, "0.0#######E-##", "1.5E0"},
    {12.5, "0.0#######E-##", "1.25E1"},
    {0.123456789, "0.0#######E-##", "1.23456789E-1"},
    {1, "0.0#####E+", "1.0E+0"},
    {0.15, "0.0#####E+", "1.5E-1"},
    {2.1234567, "0.0#####E+", "2.123457E+0"},
    {9.9999999, "0.0#####E+", "1.0E+1"}, // the carry moves the exponent
    {0.25, "-0.0e-0", "2.5e-1"},
    {1500, "-0.0e-0", "1.5e3"},
    {-0.002, "-0.0e-0", "-2.0e-3"},
    {12345, "-0.00e-0", "1.23e4"},
    {0, "-0.00e-0", "0.00e0"},
};

// The separator outlives a single test, so it is saved before and restored after each one; without
// that, a test that sets the comma would change the results of those run later.
class NumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = DecimalSeparator(); }
    void TearDown() override { SetDecimalSeparator(saved_); }
    char saved_ = '.';
};

} // namespace

TEST_F(NumberFormatTest, EveryMaskInUseFormatsAsDocumented)
{
    SetDecimalSeparator('.');
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(Format(c.value, c.mask), c.expected) << "value " << c.value << " mask " << c.mask;
}

TEST_F(NumberFormatTest, CommaSeparatorReplacesThePointAndSwapsGrouping)
{
    SetDecimalSeparator(',');
    EXPECT_EQ(Format(1.1, "0.0"), "1,1");
    EXPECT_EQ(Format(0.0512, "0.00000000E+"), "5,12000000E-2");
    // With a comma as decimal separator the point takes over the grouping. The mask itself stays
    // written with "," for groups and "." for decimals.
    EXPECT_EQ(Format(1234567.891, "#,##0.00"), "1.234.567,89");
    EXPECT_EQ(Format(2, "-0.####"), "2");
    // A separator passed as an argument wins over the one set above.
    EXPECT_EQ(Format(1.5, "#0.00", '.'), "1.50");
}

TEST_F(NumberFormatTest, NonFiniteValuesGiveFixedTexts)
{
    // The mask has no influence here: neither its decimals nor its exponent part leave a trace in
    // the text.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Format(std::nan(""), "#0.00"), "NaN");
    EXPECT_EQ(Format(inf, "0.000000E+"), "Inf");
    EXPECT_EQ(Format(-inf, "###"), "-Inf");
}

TEST_F(NumberFormatTest, ExtremeValuesStayWhole)
{
    // 1e20 is beyond the range of a 64-bit integer, so whole digits must not be produced through
    // one.
    EXPECT_EQ(Format(1e20, "#"), "100000000000000000000");
    EXPECT_EQ(Format(1e-320, "0.00"), "0.00");
    // The double nearest to 1e-320 is really about 9.99989e-321. The zeros show that the digits
    // come from the shortest decimal form, not from the stored value.
    EXPECT_EQ(Format(-1e-320, "0.000000E+"), "-1.000000E-320");
    // Rounding up gives a text above the largest double, so this one reads back as infinity.
    EXPECT_EQ(Format(1.7976931348623157e308, "0.00E+"), "1.80E+308");
}

TEST_F(NumberFormatTest, ValReadsTheLeadingNumber)
{
    // The column point is what Val must give, which knows only the point; any is for
    // ValAnySeparator, which takes a comma as well. For "5,12000000E-2" Val stops at the comma
    // with 5 and never reaches the exponent.
    struct Case {
        const char* text;
        double point, any;
    };
    const Case cases[] = {
        {"12.5abc", 12.5, 12.5},
        {"abc", 0, 0},
        {"", 0, 0},
        {"  \t-3.2e2x", -320, -320},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"2E-3", 0.002, 0.002},
        {".5", 0.5, 0.5},
        {"-.5", -0.5, -0.5},
        {"+7", 7, 7},
        {"5.", 5, 5},
        {"1.2.3", 1.2, 1.2},
        {"1,5", 1, 1.5},
        {"-", 0, 0},
        {".", 0, 0},
        {"x12", 0, 0},
        {"1e-999", 0, 0},
        {"0.000000E00", 0, 0},
        {"5,12000000E-2", 5, 0.0512},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Val(c.text), c.point) << c.text;
        EXPECT_DOUBLE_EQ(ValAnySeparator(c.text), c.any) << c.text;
    }
    EXPECT_EQ(Val("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("-1e999"), -std::numeric_limits<double>::infinity());
    // 400 digits exceed the largest double, which has 309; the next line's 1e-401 lies below the
    // smallest one. Both must come out as limits and not as errors.
    EXPECT_EQ(Val(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("0." + std::string(400, '0') + "1"), 0.0);

    // Exponents of 19 digits and more (the preferences file and the clipboard
    // reach this) give an infinity or a zero with the number's sign.
    const double inf = std::numeric_limits<double>::infinity();
    // The first rows sit at the edge of a signed 64-bit exponent. In "10e9223372036854775807" the
    // extra digit of the 10 would push a sum of exponent and digit count past that edge, and the
    // 0.001 does the same at the lower end.
    const struct {
        const char* text;
        double value;
    } extreme[] = {
        {"10e9223372036854775807", inf},
        {"-10e9223372036854775807", -inf},
        {"10e-9223372036854775808", 0.0},
        {"0.001e-9223372036854775808", 0.0},
        {"123e+9223372036854775806", inf},
        {"1e99999999999999999999999", inf},
        {"1e-99999999999999999999999", 0.0},
    };
    for (const auto& c : extreme)
        EXPECT_EQ(Val(c.text), c.value) << c.text;
    // Needs a check of its own because 0.0 == -0.0 holds, so EXPECT_EQ would not notice a lost
    // sign.
    EXPECT_TRUE(std::signbit(Val("-1e-9223372036854775808")));
}

TEST_F(NumberFormatTest, ValRoundsANumberOfAnyLengthAsTheCLibraryDoes)
{
    // 2^53 + 1 lies halfway between two doubles: a digit a thousand places on
    // decides the rounding, and leading zeros or a long exponent change nothing.
    const std::string halfway = "9007199254740993";
    const std::string zeros(1000, '0');
    const std::string fraction = "0." + std::string(300, '3') + std::string(700, '7') + "5";
    std::string integer;
    // Digits 1 to 9 repeated to a length of 305, which is about 1.2e304 and so still finite.
    for (int i = 0; i < 305; ++i)
        integer += static_cast<char>('1' + i % 9);
    // The last text puts 2000 zeros before its digits and an exponent of 2001 - 324 = 1677 after
    // them. Together that is 4.94e-324, the smallest double above zero.
    const std::string texts[] = {
        halfway,
        halfway + "." + zeros + "1",
        "-" + halfway + "." + zeros + "1",
        halfway + zeros.substr(0, 290) + "1",
        zeros + "1.5",
        "1.5e" + zeros + "2",
        fraction,
        fraction + "e-300",
        integer,
        integer.substr(0, 290) + "," + integer,
        "0." + zeros + zeros + "4940656458412465441765687928682213723651e" + std::to_string(2001 - 324),
    };
    for (const std::string& text : texts) {
        std::string point = text;
        // strtod in the C locale ends at a comma, so it gets the same number written with a point.
        std::replace(point.begin(), point.end(), ',', '.');
        // Exact equality is meant here, because a single unit in the last place is just the error
        // being looked for. The message shows 60 characters, as some texts run to thousands.
        EXPECT_EQ(ValAnySeparator(text), std::strtod(point.c_str(), nullptr)) << text.substr(0, 60);
    }
    EXPECT_EQ(Val(halfway + "." + zeros + "1"), 9007199254740994.0);
    EXPECT_EQ(Val(halfway + "." + zeros), 9007199254740992.0);
    // About 21 million zeros: a reader that recursed per digit or copied into a fixed buffer would
    // not survive this.
    EXPECT_EQ(Val(std::string(20 << 20, '0') + "2.5"), 2.5);
    // The 1 stands at decimal place 20971521 and the exponent is the same number, so they cancel
    // to exactly 1.
    EXPECT_EQ(Val("0." + std::string(20 << 20, '0') + "1e" + std::to_string((20 << 20) + 1)), 1.0);
}

TEST_F(NumberFormatTest, ValLocalUsesTheStartUpSeparator)
{
    SetDecimalSeparator(',');
    EXPECT_DOUBLE_EQ(ValLocal("1,5"), 1.5);
    // Once the comma is set, the point is no separator any more and ends the number after the 1.
    EXPECT_DOUBLE_EQ(ValLocal("1.5"), 1.0);
    SetDecimalSeparator('.');
    EXPECT_DOUBLE_EQ(ValLocal("1,5"), 1.0);
    EXPECT_DOUBLE_EQ(ValLocal("1.5"), 1.5);
}

TEST_F(NumberFormatTest, FormattedTextReadsBack)
{
    // The mask keeps up to eight decimals of a mantissa between 1 and 10, so rounding costs at
    // most 0.5e-8 of the value; the bound allows twice that.
    for (double v : {0.0512, -123.456, 1e-7, 6504.0})
        EXPECT_NEAR(Val(Format(v, "0.0#######E-##")), v, std::fabs(v) * 1e-8);
}

TEST_F(NumberFormatTest, AKeptValueIsShownAsATextThatReadsBackAsIt)
{
    // The field's own look where it reads back, else the shortest exact digits.
    struct Case {
        // The number kept, the text the field shows for it, the separator in force, and the text
        // that must result.
        double value;
        std::string shown;
        char sep;
        std::string expected;
    };
    // 1.50 keeps its trailing zero because it reads back as 1.5. For 0.1 + 0.2 the shown 0.3 is a
    // different double, so all 17 digits appear instead. "0.0000000" has lost 1e-8 altogether and
    // is replaced too.
    const Case cases[] = {
        {2.5, "2.5", '.', "2.5"},
        {1.5, "1.50", '.', "1.50"},
        {0.64, "0.6400", '.', "0.6400"},
        {1e-100, "0", '.', "1e-100"},
        {1e308, "1" + std::string(308, '0') + ".00", '.', "1" + std::string(308, '0') + ".00"},
        {1e-8, "0.00000001", '.', "0.00000001"},
        {1e21, "1000000000000000000000", '.', "1000000000000000000000"},
        {1e-8, "0.0000000", '.', "1e-08"},
        {1e21, "", '.', "1e+21"},
        {1e308, "", '.', "1e+308"},
        {0.1 + 0.2, "0.3", '.', "0.30000000000000004"},
        {0.001, "0.00", '.', "0.001"},
        {-2.5e-9, "-0", '.', "-2.5e-09"},
        {123456.78901234567, "123456.7890123457", ',', "123456,78901234567"},
        {5e-324, "0", '.', "5e-324"},
        {1.7976931348623157e308, "inf", '.', "1.7976931348623157e+308"},
        {0.0, "0", '.', "0"},
    };
    for (const Case& c : cases) {
        // Must come before both calls below, as KeptValueText writes with this separator and
        // ValLocal reads with it.
        SetDecimalSeparator(c.sep);
        const std::string text = KeptValueText(c.value, c.shown);
        EXPECT_EQ(text, c.expected) << c.value;
        // The promise itself: whichever text was chosen, reading it returns the same double, not
        // merely a close one.
        EXPECT_EQ(ValLocal(text), c.value) << text;
    }
}

TEST(TruncateToInt64, CutsTowardZeroAndSaturates)
{
    EXPECT_EQ(TruncateToInt64(2.9), 2);
    EXPECT_EQ(TruncateToInt64(-2.9), -2);
    // Converting NaN or a number out of range with a plain cast is undefined in C++, so these
    // results are fixed by the function: 0 for NaN, the nearest limit for the rest.
    EXPECT_EQ(TruncateToInt64(std::nan("")), 0);
    EXPECT_EQ(TruncateToInt64(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TruncateToInt64(-std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::min());
}

TEST_F(NumberFormatTest, RoundedTextIsWithinHalfALastPlaceOfTheValue)
{
    // Val below understands just the point, so the texts have to be written with it.
    SetDecimalSeparator('.');
    // Here decimals is the most places the mask can show, optional ones included; "0.0####"
    // therefore counts 5. With scientific set they are places of the mantissa.
    struct MaskPlaces {
        const char* mask;
        int decimals;
        bool scientific;
    };
    const MaskPlaces masks[] = {{"#0.00", 2, false},  {"-#0.000", 3, false},    {"0.0####", 5, false},
                                {"###", 0, false},    {"-0.0###", 4, false},    {"0.000000E+", 6, true},
                                {"0.0#######E-##", 8, true}, {"-0.00e-0", 2, true}};
    uint64_t seed = 12345;
    auto next = [&seed] {
        // Overflow wraps and is part of the generator. The shift leaves 53 bits, which a double
        // holds exactly, and dividing by 2^53 brings them below 1.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0; // [0, 1)
    };
    for (int i = 0; i < 2000; ++i) {
        // Spreads the exponent evenly from -6 to 6, so small numbers turn up as often as large
        // ones.
        const double magnitude = std::pow(10.0, next() * 12.0 - 6.0);
        const double v = (next() < 0.5 ? -1.0 : 1.0) * magnitude;
        for (const MaskPlaces& m : masks) {
            const std::string text = Format(v, m.mask);
            const double back = Val(text);
            double exponent = 0;
            if (m.scientific) {
                const std::size_t e = text.find_first_of("Ee");
                ASSERT_NE(e, std::string::npos) << text;
                // Starts after the letter; Val accepts the sign that may follow, so "E+2" gives 2
                // and "e-3" gives -3.
                exponent = Val(text.substr(e + 1));
            }
            // The worth of the last place. "#0.00" gives 0.01 and so an error of at most 0.005;
            // "1.234000E+2" with six decimals gives 10^(2 - 6) = 0.0001.
            const double place = std::pow(10.0, exponent - m.decimals);
            // The factor just above 1 absorbs the rounding of pow and of the subtraction, which
            // would otherwise fail values lying on a half.
            EXPECT_LE(std::fabs(back - v), place * 0.5 * (1 + 1e-9)) << v << " " << m.mask << " -> " << text;
        }
    }
}

// A mask's ShownValue is what its text reads back as, to the bit: on the
// halves its rounding decides (each side of them by a unit in the last
// place), whole numbers, values that round to zero, the largest and the
// non-finite, and masks with literal text, grouping, percent or an exponent
// (read through the text), with either separator.
TEST_F(NumberFormatTest, AShownValueIsWhatTheTextReadsBackAsToTheBit)
{
    // The value shown need not be near the value given. 0.4 under "0.0%" reads as 40, and 6504
    // under "#,##0.00" reads as 6, because the reader stops at the group separator with either
    // setting.
    const char* const masks[] = {"#0.00", "-#0.00", "#0.00000", "-#0.0", "#0.0", "#0.000", "-#0.000", "#0", "###",
                                 "0.0####", "#,##0.00", "0.0%", "0.000E+", "#0.00 nm", "\\1#0.0"};
    std::vector<double> values = {0.0,    -0.0,   0.005,  -0.005, 0.004999, 1.005,     2.675,   -2.675,  0.125,
                                  -0.125, 99.995, 1e-320, 6504.0, -6504.5,  255.0,     254.5,   1e15,    4.5e15,
                                  1e21,   -1e300, 1.7976931348623157e308,  std::nan(""), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // Every half and hundredth of a half between -50 and 50, and the doubles
    // beside them.
    for (int k = -20000; k <= 20000; ++k) {
        // Steps of 0.0025, so that both 0.005, the half of a hundredth, and 0.05, the half of a
        // tenth, are met.
        const double half = k / 400.0;
        // The two neighbours are the closest doubles above and below, where rounding on the binary
        // value and on the decimal text could part ways.
        values.insert(values.end(), {half, std::nextafter(half, 1e9), std::nextafter(half, -1e9)});
    }
    uint64_t seed = 97;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Random numbers of both signs, scaled by powers of ten from 1e-8 to 1e15 in turn.
        values.push_back((static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5) * std::pow(10.0, i % 24 - 8));
    }
    for (char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        for (const char* mask : masks) {
            // One object serves all the values, so nothing from one call may carry over into the
            // next.
            const NumberMask m(mask);
            for (double v : values) {
                // The left side goes the long way through the text, the right side may take any
                // shorter way, and the two must agree.
                const double read = ValLocal(m.Format(v)), shown = m.ShownValue(v);
                // Bits are compared so that a zero's sign counts: -0.004 under "#0.00" is written
                // "0.00", so the shown value has to be +0.0. Stopping at the first mismatch keeps
                // a fault from printing millions of lines.
                ASSERT_EQ(std::bit_cast<uint64_t>(shown), std::bit_cast<uint64_t>(read))
                    << mask << " " << v << " -> " << m.Format(v) << " " << separator;
            }
        }
    }
}
