// The CGATS.17 ASCII export: header, data format and records, byte for byte.
#include "formats/Cgats17Export.h"

#include "common/NumberFormat.h"
#include "formats/SpecimenFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

// Both are macros so that a failure is reported at the line of the test that uses them, and they
// print the whole text, as EXPECT_TRUE alone would show only that the condition was false.
#define EXPECT_STARTS(text, prefix) EXPECT_TRUE((text).starts_with(prefix)) << (text)
#define EXPECT_ENDS(text, suffix) EXPECT_TRUE((text).ends_with(suffix)) << (text)

namespace {

// Observer index 1 is written as "10 degree" and illuminant index 4 as "D65". Today is the date
// for CREATED when the first exported specimen has no acquisition date.
ExportHeaderInfo D65TenDegree()
{
    ExportHeaderInfo h;
    h.observerindex = 1;
    h.illuminantindex = 4;
    h.Today = "2026-12-17";
    return h;
}

// The spectrum is on by default and the other groups are off, so without it SAMPLE_ID is the only
// field left. This keeps header tests short and lets specimens of different ranges be exported
// together.
Cgats17ExportOptions NoContent()
{
    Cgats17ExportOptions o;
    o.withSpectrum = false;
    return o;
}

// The data half of an export: the field-count line, the names, the set-count
// line and the records.
struct DataHalf {
    std::string fieldCount, names, setCount;
    std::vector<std::string> records;
};

DataHalf Data(const std::string& text)
{
    const auto lines = CrLfLines(text);
    const auto at = [&lines](const char* line) {
        // A marker that is not found gives lines.size(), one past the last valid index.
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    };
    DataHalf d;
    const std::size_t format = at("BEGIN_DATA_FORMAT"), data = at("BEGIN_DATA"), end = at("END_DATA");
    // Without END_DATA, or without BEGIN_DATA before it, the result stays empty and the caller's
    // comparisons fail on empty texts.
    if (format == 0 || data + 1 > end || end >= lines.size())
        return d;
    d.fieldCount = lines[format - 1];
    d.names = lines[format + 1];
    d.setCount = lines[data - 1];
    d.records.assign(lines.begin() + static_cast<long>(data) + 1, lines.begin() + static_cast<long>(end));
    return d;
}

// Uses EXPECT rather than ASSERT because googletest's fatal assertions need a function returning
// void; after a refusal the test goes on with an empty text.
std::string Build(const std::vector<std::shared_ptr<Specimen>>& set, const Cgats17ExportOptions& o,
                  const ExportHeaderInfo& h = D65TenDegree())
{
    std::string text, message;
    EXPECT_TRUE(BuildCGATS17Text(Pointers(set), o, h, text, message)) << message;
    return text;
}

TEST(Cgats17Export, HeaderComesFromTheFirstExportedSpecimen)
{
    // A light source is not exported, so although it comes first neither its instrument nor its
    // originator may reach the header, and the set count is 2.
    auto light = MakeSpectrum("lamp", 0, 380, 780, 5, [](int64_t) { return 1.0; });
    light->Instrument = "PR-655";
    light->Originator = "not me";
    auto first = MakeSpectrum("p1", 4, 380, 730, 10, Ramp);
    first->Instrument = "i1Pro";
    first->Geometry = "45/0";
    first->InstrIlluminant = "M1 (D50)";
    first->Manufacturer = "Acme \"Inks\"";
    first->ProductionDate = "2024-01-02";
    // Only the first exported specimen counts: its own originator is empty and stays so, and
    // CREATED falls back to Today, despite the originator and date given here.
    auto second = MakeSpectrum("p2", 3, 380, 730, 10, Ramp);
    second->Originator = "someone else";
    second->AcquireDate = "2020-01-01 10:00:00";

    const auto lines = CrLfLines(Build({light, first, second}, NoContent()));
    const std::vector<std::string> expected = {
        "CGATS.17",
        "ORIGINATOR\t\"\"",
        "CREATED\t\"2026-12-17\"",
        "MANUFACTURER\t\"Acme 'Inks'\"",
        "PROD_DATE\t\"2024-01-02\"",
        "INSTRUMENTATION\t\"i1Pro\"",
        "MEASUREMENT_GEOMETRY\t\"45/0\"",
        "MEASUREMENT_SOURCE\t\"M1 (D50)\"",
        "WEIGHTING_FUNCTION\t\"OBSERVER,10 degree\"",
        "WEIGHTING_FUNCTION\t\"ILLUMINANT,D65\"",
        "NUMBER_OF_FIELDS\t1",
        "BEGIN_DATA_FORMAT",
        "SAMPLE_ID\t",
        "END_DATA_FORMAT",
        "NUMBER_OF_SETS\t2",
        "BEGIN_DATA",
        "\"p1\"\t",
        "\"p2\"\t",
        "END_DATA",
        ""};
    EXPECT_EQ(lines, expected);
}

TEST(Cgats17Export, HeaderOptionalLinesAndIlluminantNames)
{
    auto s = MakeSpectrum("x", 3, 380, 730, 10, Ramp);
    s->Originator = "Lab 2";
    s->AcquireDate = "2021-03-04 12:13:14";
    ExportHeaderInfo h = D65TenDegree();
    // The carriage return and the line feed each become a blank, which is why two stand between
    // "Two" and "lines" in the expected line.
    h.Description = "Two\r\nlines\tand a \"quote\"";
    h.observerindex = 0;

    const struct {
        int64_t illuminant;
        const char* line;  // the illuminant's WEIGHTING_FUNCTION line, "" for none
    } cases[] = {{0, "WEIGHTING_FUNCTION\t\"ILLUMINANT,A\""},     {2, "WEIGHTING_FUNCTION\t\"ILLUMINANT,D50\""},
                 {18, "WEIGHTING_FUNCTION\t\"ILLUMINANT,F12\""},  {19, "WEIGHTING_FUNCTION\t\"ILLUMINANT,LEDB1\""},
                 {25, "WEIGHTING_FUNCTION\t\"ILLUMINANT,LEDRGB1\""}, {29, "WEIGHTING_FUNCTION\t\"ILLUMINANT,ID65\""},
                 {30, ""}};
    for (const auto& c : cases) {
        h.illuminantindex = c.illuminant;
        const auto lines = CrLfLines(Build({s}, NoContent(), h));
        EXPECT_EQ(lines[1], "ORIGINATOR\t\"Lab 2\"");
        // Line breaks and TABs become blanks, double quotes apostrophes.
        EXPECT_EQ(lines[2], "FILE_DESCRIPTOR\t\"Two  lines and a 'quote'\"");
        EXPECT_EQ(lines[3], "CREATED\t\"2021-03-04 12:13:14\"");
        EXPECT_EQ(lines[7], "WEIGHTING_FUNCTION\t\"OBSERVER,2 degree\"");
        // Illuminant 30 has no name to write, so its line is left out and the field count moves up
        // into its place.
        EXPECT_EQ(lines[8], *c.line ? std::string(c.line) : "NUMBER_OF_FIELDS\t1") << c.illuminant;
    }
}

TEST(Cgats17Export, ColorimetricGroupsInTableOrder)
{
    // sRGB red and blue under D65 (IEC 61966-2-1 primaries; CIELAB from them).
    auto red = MakeSpectrum("red", 3, 380, 730, 10, Ramp);
    // The colour values are set by hand and have nothing to do with the ramp spectrum, so the test
    // shows that the export writes what the specimen stores.
    red->Xt = 41.24, red->Yt = 21.26, red->Zt = 1.93;
    red->Derived().Lstar = 53.2408, red->Derived().astar = 80.0925, red->Derived().bstar = 67.2032;
    auto blue = MakeSpectrum("blue", 3, 380, 730, 10, Ramp);
    blue->Xt = 18.05, blue->Yt = 7.22, blue->Zt = 95.05;
    blue->Derived().Lstar = 32.2970, blue->Derived().astar = 79.1875, blue->Derived().bstar = -107.8602;

    Cgats17ExportOptions o = NoContent();
    o.withXYZ = o.withLab = true;
    const DataHalf d = Data(Build({red, blue}, o));
    EXPECT_EQ(d.fieldCount, "NUMBER_OF_FIELDS\t7");
    EXPECT_EQ(d.names, "SAMPLE_ID\tXYZ_X\tXYZ_Y\tXYZ_Z\tLAB_L\tLAB_A\tLAB_B\t");
    EXPECT_EQ(d.setCount, "NUMBER_OF_SETS\t2");
    // Two decimals, rounded: 32.2970 becomes 32.30 and -107.8602 becomes -107.86.
    EXPECT_EQ(d.records, (std::vector<std::string>{"\"red\"\t41.24\t21.26\t1.93\t53.24\t80.09\t67.20\t",
                                                   "\"blue\"\t18.05\t7.22\t95.05\t32.30\t79.19\t-107.86\t"}));
}

TEST(Cgats17Export, FieldCountMatchesNamesForEveryOptionSet)
{
    auto s = MakeSpectrum("s", 3, 380, 730, 10, Ramp);
    s->Xt = 95.047, s->Yt = 100, s->Zt = 108.883, s->Derived().xc = 0.3127, s->Derived().yc = 0.329;
    s->Derived().Lstar = 100, s->Derived().astar = -3.456, s->Derived().bstar = 0, s->Derived().Cstarab = 4.5, s->Derived().hab = 359.996;
    // Six bits drive seven options: the first and the last member share bit 32, the other five
    // have a bit each, so the 64 masks try every combination of those five with the shared pair on
    // and off.
    for (int mask = 0; mask < 64; ++mask) {
        const Cgats17ExportOptions o{(mask & 32) != 0, (mask & 1) != 0, (mask & 2) != 0,
                                     (mask & 4) != 0,  (mask & 8) != 0, (mask & 16) != 0,
                                     (mask & 32) != 0};
        const DataHalf d = Data(Build({s}, o));
        ASSERT_EQ(d.records.size(), 1u);
        const std::string& names = d.names;
        const std::string& record = d.records[0];
        const auto count = std::stoul(d.fieldCount.substr(d.fieldCount.find('\t') + 1));
        // Each name and each value is followed by a tab, the last one too, so the number of tabs
        // is the number of fields.
        EXPECT_EQ(static_cast<std::size_t>(std::count(names.begin(), names.end(), '\t')), count) << mask;
        EXPECT_EQ(static_cast<std::size_t>(std::count(record.begin(), record.end(), '\t')), count) << mask;
    }
    Cgats17ExportOptions all{true, true, true, true, true, true, true};
    const DataHalf d = Data(Build({s}, all));
    // SAMPLE_ID, 17 colorimetric fields (3 + 3 + 3 + 3 + 5) and 36 spectral pairs: 1 + 17 + 72 =
    // 90.
    EXPECT_EQ(d.fieldCount, "NUMBER_OF_FIELDS\t90");
    // L* three times, a*, b*, C* and h twice, each with its mask.
    EXPECT_STARTS(d.records.at(0), "\"s\"\t95.05\t100.00\t108.88\t0.31270\t0.32900\t100.00\t100.00\t-3.46\t0.00\t"
                                        "100.00\t4.50\t360.00\t100.00\t-3.46\t0.00\t4.50\t360.00\t380\t0.050000\t");
}

TEST(Cgats17Export, SpectralPairsInDecimalAndPercent)
{
    // The first sample differs from the rest, so a shift of the values against their wavelengths
    // would show.
    auto s = MakeSpectrum("half", 3, 380, 730, 10, [](int64_t nm) { return nm == 380 ? 0.5 : 0.4567; });
    Cgats17ExportOptions o;
    DataHalf d = Data(Build({s}, o));
    // 380 to 730 nm in steps of 10 is 36 wavelengths, and 1 + 2 * 36 = 73.
    EXPECT_EQ(d.fieldCount, "NUMBER_OF_FIELDS\t73");
    std::string names = "SAMPLE_ID\t";
    for (int k = 0; k < 36; ++k)
        names += "SPECTRAL_NM\tSPECTRAL_DEC\t";
    EXPECT_EQ(d.names, names);
    const std::string& record = d.records.at(0);
    EXPECT_STARTS(record, "\"half\"\t380\t0.500000\t390\t0.456700\t400\t0.45");
    EXPECT_ENDS(record, "\t730\t0.456700\t");

    o.asDecimal = false;
    d = Data(Build({s}, o));
    EXPECT_STARTS(d.names, "SAMPLE_ID\tSPECTRAL_NM\tSPECTRAL_PCT\t");
    EXPECT_STARTS(d.records.at(0), "\"half\"\t380\t50.0000\t390\t45.6700\t");
}

TEST(Cgats17Export, NumbersUseAPointInEveryLocale)
{
    auto s = MakeSpectrum("s", 3, 380, 730, 10, Ramp);
    s->Derived().Lstar = 52.3456, s->Derived().astar = -3.2104, s->Derived().bstar = 0;
    Cgats17ExportOptions o;
    o.withLab = true;
    SetDecimalSeparator(',');
    const std::string text = Build({s}, o);
    // The separator is shared by the whole program, so the point is put back before the second
    // build, which provides the text to compare with, and before other tests run.
    SetDecimalSeparator('.');
    EXPECT_EQ(text, Build({s}, o));
    EXPECT_NE(text.find("\t52.35\t-3.21\t0.00\t380\t0.050000\t"), std::string::npos);
}

TEST(Cgats17Export, WavelengthsAreTheFirstSpecimens)
{
    // From 360 nm: 360 and 370 lie below the 1 nm grid and come from the samples.
    auto first = MakeSpectrum("wide", 3, 360, 730, 10, Ramp);
    // Measured at 5 nm: its own 1 nm spectrum gives the values at 380, 390 ...
    auto fine = MakeSpectrum("fine", 4, 360, 780, 5, [](int64_t nm) { return nm / 1000.0; });
    const DataHalf d = Data(Build({first, fine}, Cgats17ExportOptions{}));
    // 360 to 730 nm in steps of 10 is 38 wavelengths, so 1 + 2 * 38 = 77 fields.
    EXPECT_EQ(d.fieldCount, "NUMBER_OF_FIELDS\t77");
    ASSERT_EQ(d.records.size(), 2u);
    EXPECT_STARTS(d.records[0], "\"wide\"\t360\t0.007500\t370\t0.028750\t380\t0.050000\t390\t");
    EXPECT_STARTS(d.records[1], "\"fine\"\t360\t0.360000\t370\t0.370000\t380\t0.380000\t390\t0.390000\t400\t");
    // The second specimen was measured up to 780 nm, but its record stops where the first one's
    // wavelengths do, so all records fit the one data format.
    EXPECT_ENDS(d.records[1], "\t730\t0.730000\t");
    const auto tabs = [](const std::string& l) { return std::count(l.begin(), l.end(), '\t'); };
    EXPECT_EQ(tabs(d.records[0]), 77);
    EXPECT_EQ(tabs(d.records[1]), 77);

    // A first specimen of 400 to 700 nm: the pairs run 400 to 700.
    auto narrow = MakeSpectrum("narrow", 3, 400, 700, 10, Ramp);
    const DataHalf n = Data(Build({narrow, first}, Cgats17ExportOptions{}));
    // 31 wavelengths give 1 + 2 * 31 = 63 fields. The wider specimen now comes second and loses
    // its samples below 400 nm.
    EXPECT_EQ(n.fieldCount, "NUMBER_OF_FIELDS\t63");
    EXPECT_STARTS(n.records.at(1), "\"wide\"\t400\t");
}

TEST(Cgats17Export, Refusals)
{
    auto light = MakeSpectrum("lamp", 0, 380, 780, 5, [](int64_t) { return 1.0; });
    auto wide = MakeSpectrum("wide", 3, 380, 730, 10, Ramp);
    auto narrow = MakeSpectrum("narrow", 3, 400, 700, 10, Ramp);
    // The marker text shows whether a refused export leaves the caller's text alone.
    std::string text = "unchanged", message;

    EXPECT_FALSE(BuildCGATS17Text({}, Cgats17ExportOptions{}, D65TenDegree(), text, message));
    EXPECT_EQ(message, kCgatsNoReflectiveOrTransmissive);
    // A set with nothing but a light source is refused with the same message as an empty one.
    EXPECT_FALSE(BuildCGATS17Text(Pointers({light}), Cgats17ExportOptions{}, D65TenDegree(), text, message));
    EXPECT_EQ(message, kCgatsNoReflectiveOrTransmissive);

    // A later specimen that does not cover the first one's wavelengths.
    EXPECT_FALSE(BuildCGATS17Text(Pointers({wide, narrow}), Cgats17ExportOptions{}, D65TenDegree(), text, message));
    EXPECT_EQ(message, "The spectrum of specimen \"narrow\" does not cover 380 to 730 nm, the wavelengths of the "
                       "first specimen exported. No export file will be created.");
    // This has to be checked before the last build, which succeeds and replaces the text.
    EXPECT_EQ(text, "unchanged");
    // Without spectral fields it is written.
    EXPECT_TRUE(BuildCGATS17Text(Pointers({wide, narrow}), NoContent(), D65TenDegree(), text, message));
}

} // namespace
