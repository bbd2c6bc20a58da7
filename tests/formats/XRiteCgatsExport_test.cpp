// The X-Rite flavoured CGATS.17 export: header, patch names, records and the
// relative spectra.
#include "formats/XRiteCgatsExport.h"

#include "common/NumberFormat.h"
#include "formats/SpecimenFixtures.h"
#include "formats/SpectralExport.h"

#include <gtest/gtest.h>

namespace {

// Index 0 gives the 2 degree observer and index 2 gives D50, as the header lines in ChartHeader
// show. Today is the date written when the specimens bring none.
ExportHeaderInfo D50TwoDegree()
{
    ExportHeaderInfo h;
    h.observerindex = 0;
    h.illuminantindex = 2;
    h.Today = "2026-12-17";
    return h;
}

// Specimens p0, p1 and so on, of type 3, the type this export writes. Both ends are included, so
// 380 to 730 nm in steps of 10 makes 36 values.
std::vector<std::shared_ptr<Specimen>> Patches(int n, int64_t start = 380, int64_t end = 730)
{
    std::vector<std::shared_ptr<Specimen>> v;
    for (int i = 0; i < n; ++i)
        v.push_back(MakeSpectrum("p" + std::to_string(i), 3, start, end, 10, Ramp));
    return v;
}

std::string BuildXRite(const std::vector<std::shared_ptr<Specimen>>& set, const XRiteExportOptions& o,
                  const ExportHeaderInfo& h = D50TwoDegree(), const Specimen* reference = nullptr)
{
    std::string text, message;
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After a
    // failure the text is still returned, and the caller's checks run on whatever it holds.
    EXPECT_TRUE(BuildXRiteCGATSText(Pointers(set), o, h, reference, text, message)) << message;
    return text;
}

TEST(XRiteCgatsExport, ChartHeader)
{
    auto set = Patches(24);
    set[0]->Instrument = "eXact";
    // Two different dates: CREATED must take the first specimen's, neither the earliest one nor
    // Today.
    set[0]->AcquireDate = "2024-05-06";
    set[1]->AcquireDate = "1999-01-01";
    // 24 patches in 6 columns give the LGOROWLENGTH of 4 expected below.
    const auto lines = CrLfLines(BuildXRite(set, {false, "Chart", 24, 6}));
    std::string names = "SAMPLE_ID\tSAMPLE_NAME\tLAB_L\tLAB_A\tLAB_B";
    // 36 wavelength columns after the five fixed ones make the 41 of NUMBER_OF_FIELDS.
    for (int nm = 380; nm <= 730; nm += 10)
        names += "\tSPECTRAL_NM" + std::to_string(nm);
    const std::vector<std::string> expected = {"CGATS.17",
                                               "ORIGINATOR\t\"Vantorel 5\"",
                                               "LGOROWLENGTH\t4",
                                               "CREATED\t\"2024-05-06\"",
                                               "INSTRUMENTATION\t\"eXact\"",
                                               "MEASUREMENT_SOURCE\t\"WhiteBase=Absolute Filter=No\"",
                                               "ILLUMINATION_NAME\t\"D50\"",
                                               "OBSERVER_ANGLE\t\"2\"",
                                               "WEIGHTING_FUNCTION\t\"OBSERVER,2 degree\"",
                                               "WEIGHTING_FUNCTION\t\"ILLUMINANT,D50\"",
                                               "KEYWORD\t\"SAMPLE_NAME\"",
                                               "NUMBER_OF_FIELDS\t41",
                                               "BEGIN_DATA_FORMAT",
                                               names,
                                               "END_DATA_FORMAT",
                                               "NUMBER_OF_SETS\t24",
                                               "BEGIN_DATA"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 17), expected);
    EXPECT_EQ(lines.size(), 17u + 24u + 2u);
    EXPECT_EQ(lines[17 + 24], "END_DATA");
}

TEST(XRiteCgatsExport, ObserverCustomIlluminantAndSpot)
{
    ExportHeaderInfo h = D50TwoDegree();
    h.observerindex = 1;
    h.illuminantindex = 30;
    const auto lines = CrLfLines(BuildXRite(Patches(3), {false, "Spot", 3, 0}, h));
    // A spot export with no columns has a row length of 1.
    EXPECT_EQ(lines[2], "LGOROWLENGTH\t1");
    EXPECT_EQ(lines[3], "CREATED\t\"2026-12-17\"");
    EXPECT_EQ(lines[6], "OBSERVER_ANGLE\t\"10\"");
    EXPECT_EQ(lines[7], "WEIGHTING_FUNCTION\t\"OBSERVER,10 degree\"");
    EXPECT_EQ(lines[8], "KEYWORD\t\"SAMPLE_NAME\"");
}

TEST(XRiteCgatsExport, PatchNames)
{
    // With a row length the letter is (number - 1) / rowLength and the digits are the remainder
    // plus 1: for length 6, sample 24 gives 23 / 6 = 3, the letter D, and remainder 5, so D6. A
    // row length of 0 leaves every sample in group A.
    const struct {
        int64_t rowLength, columnCount;
        // The column count does not limit the letters: with length 2 and 4 columns, sample 10
        // still goes on to E2. A length of -3 names sample 4 as a length of 3 would: 3 / 3 = 1,
        // remainder 0, so B1.
        std::vector<std::pair<int64_t, const char*>> names;  // sample number, name
    } cases[] = {
        {6, 4, {{1, "A1"}, {6, "A6"}, {7, "B1"}, {24, "D6"}}},
        {0, 0, {{1, "A1"}, {3, "A3"}, {40, "A40"}}},
        {0, 5, {{1, "A1"}, {12, "A12"}}},  // more columns than specimens
        {2, 4, {{1, "A1"}, {2, "A2"}, {3, "B1"}, {10, "E2"}}},
        // Past Z the groups go on with letter pairs, never "[".
        {1, 1, {{26, "Z1"}, {27, "AA1"}, {28, "AB1"}, {52, "AZ1"}, {53, "BA1"}, {702, "ZZ1"}, {703, "AAA1"}}},
        {-3, 2, {{4, "B1"}}},
    };
    for (const auto& c : cases)
        for (const auto& [number, name] : c.names)
            EXPECT_EQ(XRitePatchName(number, c.rowLength, c.columnCount), name) << number;
}

TEST(XRiteCgatsExport, RecordsSkipOtherTypesAndUseTheMasks)
{
    auto set = Patches(2);
    set[0]->Derived().Lstar = 52.3456, set[0]->Derived().astar = -3.2104, set[0]->Derived().bstar = 0;
    // The lamp comes first and runs to 780 nm in steps of 5, yet it must not set the wavelength
    // columns, because it is not exported.
    auto light = MakeSpectrum("lamp", 0, 380, 780, 5, [](int64_t) { return 1.0; });
    auto film = MakeSpectrum("film", 4, 380, 730, 10, Ramp);
    // The separator is shared by the whole program. A comma here shows that the file keeps to
    // points whatever the setting, and it is put back before the ASSERT, which could leave the
    // test early and pass the comma on to later tests.
    SetDecimalSeparator(',');
    const auto lines = CrLfLines(BuildXRite({light, set[0], film, set[1]}, {false, "Spot", 2, 0}));
    SetDecimalSeparator('.');
    ASSERT_EQ(lines.size(), 17u + 2u + 2u);
    EXPECT_EQ(lines[15], "NUMBER_OF_SETS\t2");
    // CIELAB values are rounded to three decimals and spectral values written with six. Ramp rises
    // by 0.02125 every 10 nm, from 0.05 at 380 nm to 0.05 + 35 * 0.02125 = 0.79375 at 730.
    EXPECT_TRUE(lines[17].starts_with("1\tA1\t52.346\t-3.210\t0.000\t0.050000\t0.071250\t")) << lines[17];
    EXPECT_TRUE(lines[17].ends_with("\t0.793750")) << lines[17];
    // The fourth specimen in the list is numbered 2 and named A2: skipped specimens use up neither
    // numbers nor names.
    EXPECT_TRUE(lines[18].starts_with("2\tA2\t")) << lines[18];
    // 40 tabs separate 41 fields, so there are still 36 wavelengths.
    EXPECT_EQ(std::count(lines[18].begin(), lines[18].end(), '\t'), 40);
}

TEST(XRiteCgatsExport, RelativeSpectraAreDividedByTheReference)
{
    auto set = Patches(1);
    auto white = MakeSpectrum("white", 3, 380, 730, 10, [](int64_t) { return 0.5; });
    std::string text, message;

    // No reference: refused.
    EXPECT_FALSE(BuildXRiteCGATSText(Pointers(set), {true, "Spot", 1, 0}, D50TwoDegree(), nullptr, text, message));
    EXPECT_EQ(message, kXRiteRelativeWithoutReference);

    const auto lines = CrLfLines(BuildXRite(set, {true, "Spot", 1, 0}, D50TwoDegree(), white.get()));
    EXPECT_EQ(lines[5], "MEASUREMENT_SOURCE\t\"WhiteBase=Relative Filter=No\"");
    // Ramp / 0.5; the CIELAB values are those of the absolute export.
    EXPECT_TRUE(lines[17].ends_with("\t0.100000\t0.142500\t0.185000\t0.227500\t0.270000\t0.312500\t0.355000\t"
                                    "0.397500\t0.440000\t0.482500\t0.525000\t0.567500\t0.610000\t0.652500\t"
                                    "0.695000\t0.737500\t0.780000\t0.822500\t0.865000\t0.907500\t0.950000\t"
                                    "0.992500\t1.035000\t1.077500\t1.120000\t1.162500\t1.205000\t1.247500\t"
                                    "1.290000\t1.332500\t1.375000\t1.417500\t1.460000\t1.502500\t1.545000\t"
                                    "1.587500"))
        << lines[17];
    const auto absolute = CrLfLines(BuildXRite(set, {false, "Spot", 1, 0}));
    // Compares what stands before the first spectral value, which is 0.100000 in the relative
    // record and 0.050000 in the absolute one: number, name and CIELAB.
    EXPECT_EQ(lines[17].substr(0, lines[17].find("\t0.1")), absolute[17].substr(0, absolute[17].find("\t0.05")));

    // A reference that does not cover the wavelengths, or is 0 at one of them.
    auto shortWhite = MakeSpectrum("short", 3, 400, 700, 10, [](int64_t) { return 0.5; });
    EXPECT_FALSE(BuildXRiteCGATSText(Pointers(set), {true, "Spot", 1, 0}, D50TwoDegree(), shortWhite.get(), text,
                                     message));
    EXPECT_EQ(message, NotCoveredMessage(*shortWhite, {380, 730}));
    // Covers the whole range, so only the zero can be the reason for the refusal.
    auto dark = MakeSpectrum("dark", 3, 380, 730, 10, [](int64_t nm) { return nm == 400 ? 0.0 : 0.5; });
    EXPECT_FALSE(BuildXRiteCGATSText(Pointers(set), {true, "Spot", 1, 0}, D50TwoDegree(), dark.get(), text, message));
    EXPECT_EQ(message, "The relative reference specimen \"dark\" is 0 at 400 nm, so no spectrum can be divided by "
                       "it. No export file will be created.");
}

TEST(XRiteCgatsExport, WavelengthsEveryTenNanometresFromTheStart)
{
    // 360 to 730 nm at 5 nm: columns every 10 nm from 360, below the 1 nm grid too.
    auto first = MakeSpectrum("five", 3, 360, 730, 5, Ramp);
    // 38 wavelengths from 360 to 730 nm and the five fixed fields make 43. Below, 400 to 700 nm
    // gives 31 + 5 = 36.
    auto lines = CrLfLines(BuildXRite({first}, {false, "Spot", 1, 0}));
    EXPECT_EQ(lines[11], "NUMBER_OF_FIELDS\t43");
    EXPECT_TRUE(lines[13].ends_with("\tLAB_B\tSPECTRAL_NM360\tSPECTRAL_NM370\tSPECTRAL_NM380\tSPECTRAL_NM390\t"
                                    "SPECTRAL_NM400\tSPECTRAL_NM410\t"
                                    "SPECTRAL_NM420\tSPECTRAL_NM430\tSPECTRAL_NM440\tSPECTRAL_NM450\t"
                                    "SPECTRAL_NM460\tSPECTRAL_NM470\tSPECTRAL_NM480\tSPECTRAL_NM490\t"
                                    "SPECTRAL_NM500\tSPECTRAL_NM510\tSPECTRAL_NM520\tSPECTRAL_NM530\t"
                                    "SPECTRAL_NM540\tSPECTRAL_NM550\tSPECTRAL_NM560\tSPECTRAL_NM570\t"
                                    "SPECTRAL_NM580\tSPECTRAL_NM590\tSPECTRAL_NM600\tSPECTRAL_NM610\t"
                                    "SPECTRAL_NM620\tSPECTRAL_NM630\tSPECTRAL_NM640\tSPECTRAL_NM650\t"
                                    "SPECTRAL_NM660\tSPECTRAL_NM670\tSPECTRAL_NM680\tSPECTRAL_NM690\t"
                                    "SPECTRAL_NM700\tSPECTRAL_NM710\tSPECTRAL_NM720\tSPECTRAL_NM730"));
    lines = CrLfLines(BuildXRite(Patches(1, 400, 700), {false, "Spot", 1, 0}));
    EXPECT_EQ(lines[11], "NUMBER_OF_FIELDS\t36");

    // A later specimen that does not reach the first one's last wavelength.
    auto set = Patches(1);
    // The first specimen fixes the columns at 380 to 730 nm. This one ends at 700, and the whole
    // export is refused rather than its record left short.
    set.push_back(MakeSpectrum("narrow", 3, 380, 700, 10, Ramp));
    std::string text, message;
    EXPECT_FALSE(BuildXRiteCGATSText(Pointers(set), {false, "Spot", 2, 0}, D50TwoDegree(), nullptr, text, message));
    EXPECT_EQ(message, NotCoveredMessage(*set[1], {380, 730}));
}

TEST(XRiteCgatsExport, NoReflectiveSpecimenEndsWithoutMessage)
{
    auto film = MakeSpectrum("film", 4, 380, 730, 10, Ramp);
    std::string text, message;
    // The film is skipped, which leaves nothing to write. The result is false as for an error, so
    // a caller can tell the two apart only by the empty message.
    EXPECT_FALSE(BuildXRiteCGATSText(Pointers({film}), {false, "Spot", 1, 0}, D50TwoDegree(), nullptr, text, message));
    EXPECT_EQ(message, "");
}

} // namespace
