/*
 * Checks the colour rendering export as text and as a file. Light sources built from standard
 * illuminants go through CRIExportText, and the result is split into lines and TAB-separated
 * fields for comparison. Lights that lack tristimulus values or have no light at all must give
 * empty quoted fields instead of numbers. The file writer is held to the same text.
 */
#include "LightSources.h"
#include "lighting/CriExport.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// F2 carries a TAB and quotes in its ids, which would break a TAB-separated, quoted field if
// written as they are. The last source has no name, to show that an empty id is still written.
std::vector<std::shared_ptr<Specimen>> ThreeSources()
{
    auto f2 = LightFromIlluminant(8, "F2");
    f2->Id2 = "cool\twhite";
    f2->Id3 = "say \"hi\"";
    return {f2, LightFromIlluminant(24, "LED-BH1"), LightFromIlluminant(0, "")};
}

} // namespace

TEST(CriExport, ThreeSourcesReadBackLineByLine)
{
    const auto sources = ThreeSources();
    const std::vector<std::string> lines = CheckedCrLfLines(CRIExportText(sources, true));
    // Seven lines up to BEGIN_DATA, one for each of the three sources, and END_DATA.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Vantorel 5 CRI");
    EXPECT_EQ(lines[1], "NUMBER_OF_SETS\t3");
    // Six leading fields and a pair, index and colour difference, for each of 14 samples: 6 + 2 *
    // 14 = 34.
    EXPECT_EQ(lines[2], "NUMBER_OF_FIELDS\t34");
    EXPECT_EQ(lines[3], "BEGIN_DATA_FORMAT");
    const std::vector<std::string> names = Fields(lines[4]);
    ASSERT_EQ(names.size(), 34u);
    EXPECT_EQ(names[5], "CRI-14");
    EXPECT_EQ(names[6], "TC01");
    EXPECT_EQ(names[7], "dE_TC01");
    EXPECT_EQ(names[33], "dE_TC14");
    EXPECT_EQ(lines[5], "END_DATA_FORMAT");
    EXPECT_EQ(lines[6], "BEGIN_DATA");
    EXPECT_EQ(lines[10], "END_DATA");

    // F2: 4224 K, Ra 64 (64.125), R9 -84; the values cleaned of TAB and quotes.
    const std::vector<std::string> f2 = Fields(lines[7]);
    ASSERT_EQ(f2.size(), 34u);
    EXPECT_EQ(f2[0], "\"F2\"");
    EXPECT_EQ(f2[1], "\"cool white\"");
    EXPECT_EQ(f2[2], "\"say 'hi'\"");
    EXPECT_EQ(f2[3], "4224");
    EXPECT_EQ(f2[4], "64");
    // Sample n, counted from 0, has its index at 6 + 2n and its colour difference at 7 + 2n, so R9
    // is field 22.
    EXPECT_EQ(f2[6 + 2 * 8], "-84");
    // The colour difference of each sample, two decimals; R = 100 - 4.6 dE.
    for (int n = 0; n < 14; ++n) {
        const double R = std::stod(f2[6 + 2 * n]);
        const double dE = std::stod(f2[7 + 2 * n]);
        // Two decimals put the point three characters from the end, as in "1.25", where it is at 4
        // - 3 = 1.
        EXPECT_EQ(f2[7 + 2 * n].find('.'), f2[7 + 2 * n].size() - 3);
        EXPECT_NEAR(100 - 4.6 * dE, R, 0.5 + 4.6 * 0.005) << "TC" << n + 1;
    }
    EXPECT_EQ(Fields(lines[8])[0], "\"LED-BH1\"");
    const std::vector<std::string> a = Fields(lines[9]);
    EXPECT_EQ(a[0], "\"\"");
    EXPECT_EQ(a[3], "2856");
    EXPECT_EQ(a[4], "100");
}

TEST(CriExport, ALightWithoutTristimulusValuesHasNoValueWritten)
{
    const std::vector<std::string> lines = CheckedCrLfLines(CRIExportText({LightWithoutTristimulusValues()}, true));
    ASSERT_EQ(lines.size(), 9u);
    const std::vector<std::string> fields = Fields(lines[7]);
    ASSERT_EQ(fields.size(), 34u);
    EXPECT_EQ(fields[0], "\"A\"");
    // Fields 0 to 2 are the ids and are still written; from the CCT on, each is an empty quoted
    // string.
    for (std::size_t k = 3; k < fields.size(); ++k)
        EXPECT_EQ(fields[k], "\"\"") << k;
}

TEST(CriExport, ABlackLightHasNoTemperatureAndNoRendering)
{
    // No light at all: Y is 0, so there is no chromaticity to find a CCT from.
    const auto black = LightOfSpectrum("black", std::vector<double>(401, 0.0));
    // Confirms that the light really has Y = 0 before the export is judged on it.
    ASSERT_EQ(black->Yt, 0.0);
    const std::vector<std::string> lines = CheckedCrLfLines(CRIExportText({black}, true));
    ASSERT_EQ(lines.size(), 9u);
    const std::vector<std::string> fields = Fields(lines[7]);
    ASSERT_EQ(fields.size(), 34u);
    for (std::size_t k = 3; k < fields.size(); ++k)
        EXPECT_EQ(fields[k], "\"\"") << k;
}

TEST(CriExport, WithoutSamplesSixFields)
{
    const std::vector<std::string> lines = CheckedCrLfLines(CRIExportText(ThreeSources(), false));
    EXPECT_EQ(lines[2], "NUMBER_OF_FIELDS\t6");
    EXPECT_EQ(lines[4], "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tCCT\tCRI\tCRI-14");
    for (int i = 7; i < 10; ++i)
        EXPECT_EQ(Fields(lines[static_cast<std::size_t>(i)]).size(), 6u);
}

TEST(CriExport, AFailedWriteLeavesNoFileAndSaysSo)
{
    const TempFolder temp("cri_export");
    // The folder is never created, so the file cannot be opened; the writer must not create the
    // folder either.
    const std::filesystem::path dir = temp / "missing";
    std::string message;
    EXPECT_FALSE(WriteCRIExport((dir / "out.txt").string(), ThreeSources(), true, message));
    // Just the first line is compared, as further detail may follow it.
    EXPECT_EQ(message.substr(0, message.find('\n')), kCRIExportFailed);
    EXPECT_FALSE(std::filesystem::exists(dir));

    const std::filesystem::path ok = temp / "cri.txt";
    ASSERT_TRUE(WriteCRIExport(ok.string(), ThreeSources(), false, message));
    EXPECT_EQ(Slurp(ok), CRIExportText(ThreeSources(), false));
}
