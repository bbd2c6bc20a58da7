/*
 * Checks which specimens become points in the chromaticity plot and what each point carries.
 * Coloured builds specimens with known coordinates and colour, and ChromaticityGroup turns a list
 * of them into a group, filtered by its relative flag and by sample count.
 */
#include "collection/ChromaticityPoints.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The colour repeats a and b, so they must lie within 0 to 255 for the casts. The samples stay
// unset: NumData alone makes the specimen count as measured.
Specimen Coloured(const std::string& id, int64_t type, double a, double b)
{
    Specimen s;
    s.Id1 = id;
    s.Type = type;
    s.NumData = 36;
    s.Derived().astar = a;
    s.Derived().bstar = b;
    s.SpecColor = Color{static_cast<uint8_t>(a), static_cast<uint8_t>(b), 7};
    return s;
}

} // namespace

TEST(ChromaticityGroup, AbsoluteModePlotsOnlyReflectiveAndTransmissiveInListOrder)
{
    const Specimen refl = Coloured("r", 3, 10, 20), light = Coloured("l", 0, 1, 2), trans = Coloured("t", 4, 30, 40);
    const Specimen monitor = Coloured("m", 1, 3, 4), observer = Coloured("o", 2, 5, 6);
    // Types 3 and 4 pass; 0, 1 and 2 are dropped without leaving gaps, so "t" moves up to index 1.
    const G2DGroup abs = ChromaticityGroup({&refl, &light, &trans, &monitor, &observer}, false);
    ASSERT_EQ(abs.Group.size(), 2u);
    EXPECT_EQ(abs.Group[0].Name, "r");
    EXPECT_EQ(abs.Group[0].X, 10);
    EXPECT_EQ(abs.Group[0].Y, 20);
    EXPECT_EQ(abs.Group[0].Size, 10);
    EXPECT_EQ(abs.Group[0].FillColor, (Color{10, 20, 7}));
    EXPECT_EQ(abs.Group[1].Name, "t");
    EXPECT_FALSE(abs.Connect);

    const G2DGroup rel = ChromaticityGroup({&refl, &light, &trans, &monitor, &observer}, true);
    EXPECT_EQ(rel.Group.size(), 5u);

    // A specimen without samples has no point, in either mode.
    Specimen empty = Coloured("e", 3, 0, 0);
    empty.NumData = 0;
    EXPECT_EQ(ChromaticityGroup({&empty, &refl}, false).Group.size(), 1u);
    EXPECT_EQ(ChromaticityGroup({&empty, &refl}, true).Group.size(), 1u);
    EXPECT_TRUE(ChromaticityGroup({}, false).Group.empty());
}
