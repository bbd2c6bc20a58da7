/*
 * Checks the rules behind the Preferences window's fields: difference zone limits, numbers typed
 * as text, chromaticities, widths and the surround row. The zone and chromaticity checks return an
 * empty string for accepted input and the message to show for refused input. The decimal separator
 * is a setting shared by the whole process, so a test that depends on it sets it first, and the
 * tests that switch to a comma put the point back.
 */
#include "common/NumberFormat.h"
#include "preferences/PreferencesRules.h"

#include <gtest/gtest.h>

#include <limits>

// A namespace of its own: in a batch of files the using reaches no other.
namespace PreferencesRulesTests {
using namespace PreferencesRules;

TEST(PreferencesZones, AnAcceptedLimitPushesTheLimitsItReachesAndKeepsTheirGaps)
{
    struct Case {
        int K;
        double V;
        std::array<double, 4> From, To;
    };
    // Raising limit 1 from 2 to 3 reaches the next limit, so that one moves to 3 + 1 = 4 and the
    // last to 4 + 1 = 5. Raising it only to 2.5 reaches nothing, and the limits above stay.
    const Case cases[] = {
        {0, 2.5, {1, 2, 3, 4}, {2.5, 3.5, 4.5, 5.5}},
        {1, 3, {1, 2, 3, 4}, {1, 3, 4, 5}},
        {1, 2.5, {1, 2, 3, 4}, {1, 2.5, 3, 4}},
        {0, 2, {1, 2, 3, 4}, {2, 3, 4, 5}},   // equal to the next limit pushes it
        {1, 2, {0, 0, 0, 0}, {0, 2, 2, 2}},   // limits with no gap stay together
        {3, 1e6, {1, 2, 3, 4}, {1, 2, 3, 1e6}},
    };
    for (const Case& c : cases) {
        // PushZones changes the array in place, so each case works on a copy.
        std::array<double, 4> limits = c.From;
        EXPECT_EQ(PushZones(limits, c.K, c.V), "") << c.K << " " << c.V;
        EXPECT_EQ(limits, c.To) << c.K << " " << c.V;
    }
}

TEST(PreferencesZones, ALimitNotAboveTheOneBelowIsRefusedWithItsMessage)
{
    SetDecimalSeparator('.');
    std::array<double, 4> limits{1, 2, 3, 4};
    EXPECT_EQ(PushZones(limits, 2, 1.5), "The difference zone value must be greater than 2.00");
    // The lowest limit has no neighbour below and is held against 0 instead, with a message of its
    // own. Equality is refused in both forms.
    EXPECT_EQ(PushZones(limits, 0, 0), "The difference zone value must be greater than 0.");
    EXPECT_EQ(PushZones(limits, 0, -1), "The difference zone value must be greater than 0.");
    EXPECT_EQ(PushZones(limits, 3, 3), "The difference zone value must be greater than 3.00");
    // Checked once after all four refusals, as none of them may have moved a limit.
    EXPECT_EQ(limits, (std::array<double, 4>{1, 2, 3, 4}));
}

TEST(PreferencesFields, OnlyTextThatIsWhollyANumberReads)
{
    SetDecimalSeparator('.');
    double v = -1;
    // Blanks around the number and a missing digit on one side of the point are accepted, but at
    // least one digit is required.
    for (const char* good : {"0.3127", " 0.64 ", "-0.5", "1e-3", ".5", "2."}) {
        EXPECT_TRUE(ReadWholeNumber(good, v)) << good;
    }
    EXPECT_TRUE(ReadWholeNumber("0.3127", v));
    EXPECT_DOUBLE_EQ(v, 0.3127);
    for (const char* bad : {"", "abc", "0.3x", "1,5", "0.3.1", "1e", "-", "."})
        EXPECT_FALSE(ReadWholeNumber(bad, v)) << bad;
    SetDecimalSeparator(',');
    EXPECT_TRUE(ReadWholeNumber("1,5", v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    SetDecimalSeparator('.');
}

TEST(PreferencesFields, AMonitorNumberTakesACommaAsItsDecimalMark)
{
    // Both separators are tried because a comma must read the same under either setting, unlike in
    // ReadWholeNumber.
    for (char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        // With "0,31,27" the expected value is 3127 / 10^5, where 5 is the number of characters
        // after the first comma, the second comma included. "0,3127" has four there and gives
        // 0.3127.
        const std::pair<const char*, double> cases[] = {
            {"0,3127", 0.3127}, {"2,2", 2.2}, {"0,31,27", 0.03127}, {"12,", 12}, {",5", 0.5}, {"-0,5", -0.5},
        };
        for (const auto& [text, expected] : cases) {
            double v = -1;
            EXPECT_TRUE(ReadMonitorNumber(text, v)) << text << " " << separator;
            EXPECT_DOUBLE_EQ(v, expected) << text << " " << separator;
        }
        double v = -1;
        EXPECT_FALSE(ReadMonitorNumber("0,3x", v));
        EXPECT_FALSE(ReadMonitorNumber(",", v));
    }
    SetDecimalSeparator('.');
    double v = -1;
    EXPECT_TRUE(ReadMonitorNumber("0.3127", v));
    EXPECT_DOUBLE_EQ(v, 0.3127);
}

TEST(PreferencesFields, ChromaticitiesAreCheckedAsAPointOfTheDiagram)
{
    // The third argument is the value under test and the fourth its partner; the flag is true when
    // the tested value is y. Only the white y must be above 0. A sum of exactly 1 passes, while
    // 0.7 + 0.4 = 1.1 does not.
    EXPECT_EQ(CheckChromaticity(0, false, 0.3127, 0.329), "");
    EXPECT_EQ(CheckChromaticity(1, false, 0.0, 0.33), ""); // 0 is a chromaticity
    EXPECT_EQ(CheckChromaticity(1, true, -0.01, 0.64), "The red y value must be greater than or equal to 0");
    EXPECT_EQ(CheckChromaticity(0, true, 0.0, 0.3127), "The white y value must be greater than 0");
    EXPECT_EQ(CheckChromaticity(3, false, 0.7, 0.4), "The blue x and y values must not add up to more than 1");
    EXPECT_EQ(CheckChromaticity(2, true, 0.5, 0.5), "");
}

TEST(PreferencesFields, WidthsAreHeldWithinTheirBounds)
{
    SetDecimalSeparator('.');
    EXPECT_EQ(WholeClamped("5", 1, 9), 5);
    // The fraction is cut off, not rounded, and text that is no number falls to the lower bound.
    EXPECT_EQ(WholeClamped("2.9", 1, 9), 2);
    EXPECT_EQ(WholeClamped("-4", 1, 99), 1);
    EXPECT_EQ(WholeClamped("letters", 1, 99), 1);
    EXPECT_EQ(WholeClamped("1e300", 1, 9), 9); // beyond 64 bits is clamped like any other
}

TEST(PreferencesSurround, TheRowShowsTheStoredFactorF)
{
    EXPECT_EQ(SurroundRowForF(0.8), 0);
    EXPECT_EQ(SurroundRowForF(0.9), 1);
    EXPECT_EQ(SurroundRowForF(1.0), 2);
    // A factor of 0 matches none of the rows and gets the same row as 1.0.
    EXPECT_EQ(SurroundRowForF(0.0), 2);
}

} // namespace PreferencesRulesTests
