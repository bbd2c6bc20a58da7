#include "measure/AcquisitionGrids.h"

#include <gtest/gtest.h>

namespace {

using namespace AcquisitionGrids;

TEST(AcquisitionGrids, EachAcquisitionHasItsGridAndScale)
{
    const struct {
        Acquisition Which;
        int64_t Start, End, Inc, Count;
        double Divisor;
    } cases[] = {
        {Acquisition::FD7Light, 360, 730, 5, 75, 1000.0},   {Acquisition::FD7Reflective, 380, 730, 10, 36, 1.0},
        {Acquisition::XTH, 360, 750, 10, 40, 1.0},          {Acquisition::eXact, 400, 700, 10, 31, 1.0},
        {Acquisition::RemoteMYIRO, 380, 730, 10, 36, 1.0},
    };
    for (const auto& c : cases) {
        const Grid g = GridOf(c.Which);
        EXPECT_EQ(g.Start, c.Start);
        EXPECT_EQ(g.End, c.End);
        EXPECT_EQ(g.Inc, c.Inc);
        EXPECT_EQ(g.Count, c.Count);
        EXPECT_EQ((g.End - g.Start) / g.Inc + 1, g.Count);
        EXPECT_EQ(g.Divisor, c.Divisor);
    }
    // An FD-7 light value of 250 enters the series as 0.25.
    EXPECT_DOUBLE_EQ(250.0 / GridOf(Acquisition::FD7Light).Divisor, 0.25);
}

TEST(AcquisitionGrids, ReflectiveConditionFollowsIlluminantThenFilter)
{
    const struct {
        const char* Illuminant;
        const char* Filter;
        int64_t Condition;
    } cases[] = {
        {"M0", "None", 0}, {"A", "None", 0},    {"A", "D50", 1},    {"A", "UV-Cut", 2},  {"M0", "", 0},
        {"a", "uv-cut", 2}, {"M0", "Polarizer", 0}, {"M1", "UV-Cut", 1}, {"D50", "None", 1}, {"D50", "UV-Cut", 1},
        {"M2", "None", 2}, {"UV-Cut", "None", 2}, {"M0+M1+M2", "None", 0}, {"D65", "UV-Cut", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReflectiveCondition(c.Illuminant, c.Filter), c.Condition) << c.Illuminant << " / " << c.Filter;
}

TEST(AcquisitionGrids, UVCutTestsTheFilterAndWhereAskedTheIlluminant)
{
    EXPECT_TRUE(CutsUV("M0", "UV-Cut", true));
    EXPECT_TRUE(CutsUV("M0", "UV-Cut", false));
    EXPECT_TRUE(CutsUV("M2", "None", true));
    EXPECT_FALSE(CutsUV("M2", "None", false)); // the light window tests the filter alone
    EXPECT_FALSE(CutsUV("UV-Cut", "None", true));
    EXPECT_FALSE(CutsUV("M0+M1+M2", "None", true));
    EXPECT_FALSE(CutsUV("M1", "None", true));

    std::vector<double> reading{0.3, 0.4, 0.5};
    CutUV(reading);
    EXPECT_EQ(reading, (std::vector<double>{0.0, 0.0, 0.5}));
}

TEST(AcquisitionGrids, XTHCodesAndTheSetsOfTheirReplies)
{
    const struct {
        const char* Geometry;
        const char* Aperture;
        int64_t Code;
        std::vector<int64_t> Modes;
    } cases[] = {
        {"Sphere-SCI", "5 mm", 2, {0}},      {"Sphere-SCI", "10 mm", 4, {0}},
        {"Sphere-SCE", "5 mm", 1, {1}},      {"Sphere-SCE", "10 mm", 8, {1}},
        {"Sphere-SCI+SCE", "5 mm", 3, {0, 1}}, {"Sphere-SCI+SCE", "10 mm", 12, {0, 1}},
        {"Sphere-SCI", "3.5 mm", -1, {}},    {"45:0", "10 mm", -1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XTHCode(c.Geometry, c.Aperture), c.Code) << c.Geometry << " " << c.Aperture;
        EXPECT_EQ(XTHModes(c.Code), c.Modes) << c.Code;
    }
    EXPECT_EQ(XTHSuffix(0), " SCI");
    EXPECT_EQ(XTHSuffix(1), " SCE");
    EXPECT_EQ(XTHSuffix(7), " SCE");
    EXPECT_EQ(XTHGeometry(0), "Sphere-SCI");
    EXPECT_EQ(XTHGeometry(1), "Sphere-SCE");
}

TEST(AcquisitionGrids, eXactConditionChoosesTheSetOrTheThreeSetReading)
{
    const struct {
        const char* Illuminant;
        const char* Filter;
        eXactCall::Kind What;
        int64_t Set;
    } cases[] = {
        {"A", "None", eXactCall::OneSet, 0},     {"A", "UV-Cut", eXactCall::OneSet, 1},
        {"A", "Polarizer", eXactCall::OneSet, 2}, {"D50", "None", eXactCall::OneSet, 0},
        {"D50", "UV-Cut", eXactCall::OneSet, 0}, {"M0+M2+M3", "None", eXactCall::ThreeSets, -1},
        {"A", "", eXactCall::None, -1},          {"A", "D65", eXactCall::None, -1},
        {"M0", "None", eXactCall::None, -1},     {"", "", eXactCall::None, -1},
    };
    for (const auto& c : cases) {
        const eXactCall call = eXactDispatch(c.Illuminant, c.Filter);
        EXPECT_EQ(call.What, c.What) << c.Illuminant << " / " << c.Filter;
        EXPECT_EQ(call.Set, c.Set) << c.Illuminant << " / " << c.Filter;
    }
}

} // namespace
