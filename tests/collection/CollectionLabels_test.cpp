/*
 * Pins the collection's caption, count and tolerance helpers by plain calls with expected results,
 * mostly at the values where the answer switches.
 */
#include "collection/CollectionLabels.h"

#include <gtest/gtest.h>

TEST(CollectionLabels, ObsIllumCaptionJoinsObserverAndIlluminant)
{
    struct Case {
        int64_t observer, illuminant;
        const char* expected;
    };
    // An observer other than 0 or 1 loses its part and the slash, so {5, 4} gives "D65"; an
    // illuminant outside the list keeps the slash, so {0, 31} ends in it.
    const Case cases[] = {
        {0, 4, "2\u00B0/D65"},    {1, 30, "10\u00B0/Cust."}, {1, 29, "10\u00B0/ID65"}, {0, 20, "2\u00B0/LEDB2"},
        {0, 0, "2\u00B0/A"},      {1, 24, "10\u00B0/LEDBH1"}, {5, 4, "D65"},           {-1, 30, "Cust."},
        {0, 31, "2\u00B0/"},      {1, -1, "10\u00B0/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObsIllumCaption(c.observer, c.illuminant), c.expected) << c.observer << "/" << c.illuminant;
}

TEST(CollectionLabels, SpecimenCountUsesSingularOnlyForOne)
{
    EXPECT_EQ(SpecimenCountText(0), "0 specimens");
    EXPECT_EQ(SpecimenCountText(1), "1 specimen");
    EXPECT_EQ(SpecimenCountText(2), "2 specimens");
}

TEST(CollectionLabels, WideScreensGetTheLargerPickTolerances)
{
    EXPECT_EQ(PickTolerancesForScreen(1999).Spectrum, 5);
    EXPECT_EQ(PickTolerancesForScreen(1999).Chromaticity, 3);
    EXPECT_EQ(PickTolerancesForScreen(2000).Spectrum, 9);
    EXPECT_EQ(PickTolerancesForScreen(2000).Chromaticity, 6);
}
