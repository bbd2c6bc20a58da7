/*
 * Checks how typed RGB components become swatch values from 0 to 255 and how a patch name is put
 * together from the field texts.
 */
#include "measure/MonitorPatch.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorPatch, TypedComponentIsTruncatedAndHeldToTheSwatchRange)
{
    // The fraction is cut before the limits apply: 12.9 gives 12, while 300 and 1e30 give 255.
    // Empty or unreadable text gives 0.
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"128", 128}, {"abc", 0},  {"", 0},      {"12.7", 12}, {"12.9", 12},  {"300", 255},
        {"255", 255}, {"256", 255}, {"-3.5", 0}, {"0", 0},     {"1e30", 255}, {" 7", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonitorPatch::ComponentFromText(c.text), c.value) << c.text;
}

TEST(MonitorPatch, SwatchComponentIsEightBits)
{
    EXPECT_EQ(MonitorPatch::SwatchComponent(-1), 0);
    EXPECT_EQ(MonitorPatch::SwatchComponent(128), 128);
    EXPECT_EQ(MonitorPatch::SwatchComponent(1000), 255);
}

TEST(MonitorPatch, RgbNameJoinsTheFieldTextsUnpadded)
{
    auto a = MonitorPatch::ComposeRgbName("255", "128", "0", "-", "");
    EXPECT_EQ(a.name, "R255-G128B0");
    EXPECT_EQ(a.red, "R255");
    EXPECT_EQ(a.green, "G128");
    EXPECT_EQ(a.blue, "B0");
    // The fourth argument goes between red and green, the fifth between green and blue.
    EXPECT_EQ(MonitorPatch::ComposeRgbName("255", "0", "12", "_", "").name, "R255_G0B12");
    EXPECT_EQ(MonitorPatch::ComposeRgbName("5", "0", "0", " ", "--").name, "R5 G0--B0");
}

} // namespace
