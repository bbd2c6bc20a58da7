/*
 * Checks how light sources are read from clipboard text. Records are written with ClipboardRecord,
 * altered where a test needs it, and read back through ReadLightSources, which keeps emissive
 * lights and computes their chromaticity, CCT and rendering indices. A text with one bad record is
 * refused as a whole and leaves the caller's list alone.
 */
#include "LightSources.h"
#include "collection/ClipboardRecord.h"
#include "lighting/LightSourcePaste.h"

#include <gtest/gtest.h>

namespace {

bool Paste(const std::string& text, std::vector<std::shared_ptr<Specimen>>& out, std::string& message)
{
    // The illuminant, matrix and last two numbers are those LightFromIlluminant computes with, so
    // pasted lights can be compared with the ones built there.
    return ReadLightSources(text, Illuminant(4), Array2D<double>(3, 3), 1, 0, out, message);
}

// The record of a specimen with its type and observer words replaced.
std::string Record(const Specimen& s, int64_t type, int64_t observer)
{
    // Works on a copy, so one light can supply several records of different type and observer.
    Specimen copy = s;
    copy.Type = type;
    copy.observer = observer;
    return ClipboardRecord::WriteRecord(copy);
}

} // namespace

TEST(LightSourcePaste, ATenDegreeRecordGetsItsIndicesFromTheTwoDegreeChromaticityItShows)
{
    const auto f2 = LightFromIlluminant(8, "F2");
    std::vector<std::shared_ptr<Specimen>> out;
    std::string message;
    // The same light is pasted twice, first with observer 1 and then with 0, so the two results
    // can be compared directly.
    ASSERT_TRUE(Paste(Record(*f2, 0, 1) + Record(*f2, 0, 0), out, message)) << message;
    ASSERT_EQ(out.size(), 2u);
    const Specimen& ten = *out[0];
    const Specimen& two = *out[1];
    EXPECT_EQ(ten.observer, 1);
    // The published F2 values: 4224 K, Ra 64.125, R9 -84, Rf 70.12, Rg 86.42.
    EXPECT_EQ(ten.Derived().CCT, 4224);
    EXPECT_NEAR(ten.Derived().xc, two.Derived().xc, 1e-6); // clipboard values keep seven digits
    EXPECT_EQ(ten.Derived().CCT, two.Derived().CCT);
    EXPECT_DOUBLE_EQ(ten.Derived().CRI8, 64.125);
    EXPECT_EQ(ten.Derived().CRIR[8], -84);
    EXPECT_NEAR(ten.Derived().TMRf, 70.12, 0.005);
    EXPECT_NEAR(ten.Derived().TMRg, 86.42, 0.005);
    EXPECT_NEAR(ten.Derived().duv, two.Derived().duv, 1e-6);
}

TEST(LightSourcePaste, OnlyEmissiveLightRecordsAreKept)
{
    const auto a = LightFromIlluminant(0, "A");
    std::string text;
    // Of these seven types two are 0, the emissive light, hence two lights kept; -1 and the others
    // are passed over without an error.
    for (int64_t type : {3, 0, 1, 4, 2, -1, 0})
        text += Record(*a, type, 0);
    std::vector<std::shared_ptr<Specimen>> out;
    std::string message;
    ASSERT_TRUE(Paste(text, out, message));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->Derived().CCT, 2856);
}

TEST(LightSourcePaste, AnUnsoundTextIsRefusedWhole)
{
    const auto a = LightFromIlluminant(0, "A");
    std::string bad = Record(*a, 0, 0);
    // NumData 401 -> 5000: more samples than a specimen holds.
    const std::size_t at = bad.find("\t401\t");
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, 5, "\t5000\t");
    // The list starts with one light, and a sound record comes before the bad one, so a reader
    // that added records as it went would leave two.
    std::vector<std::shared_ptr<Specimen>> out{a};
    std::string message;
    EXPECT_FALSE(Paste(Record(*a, 0, 0) + bad, out, message));
    EXPECT_FALSE(message.empty());
    ASSERT_EQ(out.size(), 1u); // left as it was
    EXPECT_FALSE(Paste("no form feed here", out, message));
}

TEST(LightSourcePaste, ADarkSpectrumHasZeroChromaticity)
{
    Specimen dark;
    dark.Type = 0;
    dark.DataStart = 380;
    dark.DataEnd = 780;
    dark.DataInc = 5;
    // From 380 to 780 nm in steps of 5: 400 / 5 + 1 = 81 samples, all left at zero.
    dark.NumData = 81;
    std::vector<std::shared_ptr<Specimen>> out;
    std::string message;
    // Needed here because this specimen is not built by LightFromIlluminant, which fills the
    // tables for the other tests.
    FillTables();
    ASSERT_TRUE(Paste(ClipboardRecord::WriteRecord(dark), out, message)) << message;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Yt, 0);
    EXPECT_EQ(out[0]->Derived().xc, 0);
    EXPECT_EQ(out[0]->Derived().uprime, 0);
    // A CCT of -1 stands for no temperature; with Y at 0 there is no chromaticity to find one
    // from.
    EXPECT_EQ(out[0]->Derived().CCT, -1);
}
