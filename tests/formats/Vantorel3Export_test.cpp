/*
 * Checks the tab-separated text export at three levels: the metadata block, a single data row, and
 * the whole text built from a list of specimens. Small helpers render one block or row into a
 * fresh string, then read back its field names or its declared field count, so a test can compare
 * exact text or just the shape. Format names, declared count and row values must agree for a
 * reader to parse the result, and many expectations here pin that agreement. The export tests add
 * row selection and the grouping of neighbouring rows into blocks.
 */
#include "formats/Vantorel3Text.h"
#include "formats/LineTokenizer.h"
#include "formats/Vantorel3Fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Vantorel3::ExportConditions;
using Vantorel3::ExportOptions;

// Baseline conditions with a fixed time, so that CREATED can be compared literally. Observer index
// 0 is written as "2 degree" and illuminant index 4 as "D65".
ExportConditions Plain()
{
    ExportConditions c;
    c.observerindex = 0;
    c.illuminantindex = 4;
    c.RGBspace = "sRGB";
    c.Now = "2026-12-17 22:00:00";
    return c;
}

std::string Vantorel3BlockText(const Specimen& s, const ExportConditions& c, const ExportOptions& o)
{
    std::string out;
    Vantorel3::WriteMetadataBlock(out, s, c, o);
    return out;
}

// Takes the spectral count from the specimen itself, as if it were the first of its block. Tests
// that need a row under another block's count call WriteDataRow directly.
std::string Row(const Specimen& s, const ExportConditions& c, const ExportOptions& o)
{
    std::string out;
    Vantorel3::WriteDataRow(out, s, c, o, Vantorel3::SpectralCount(s, c.DrawWithOriginalData));
    return out;
}

// The field names of a block's data format.
std::vector<std::string> FormatNames(const std::string& block)
{
    // The names stand on the single line after BEGIN_DATA_FORMAT. The block must contain that
    // marker, because the iterator is dereferenced without a check for end. The TAB after the last
    // name adds no empty field: the three ids alone give a size of 3.
    const std::vector<std::string> lines = SplitOn(block, "\r\n");
    const auto at = std::find(lines.begin(), lines.end(), "BEGIN_DATA_FORMAT");
    return SplitFields(*(at + 1));
}

// Parses the digits between the key's TAB and the next CR. The key must be present, since the find
// result is used unchecked; std::stoll throws if no number follows it.
int64_t DeclaredFields(const std::string& block)
{
    const std::string key = "NUMBER_OF_FIELDS\t";
    const std::size_t at = block.find(key) + key.size();
    return std::stoll(block.substr(at, block.find('\r', at) - at));
}

TEST(Vantorel3Block, SpecimenWithoutTextsWritesTheAlwaysLines)
{
    Specimen s;
    s.Type = 3;
    // Compares the entire block, so order, the TAB between key and value, CR LF endings and empty
    // quoted values are all pinned. NUMBER_OF_SETS is absent because it belongs to the head of the
    // export, not to a block.
    EXPECT_EQ(Vantorel3BlockText(s, Plain(), {}),
              "ORIGINATOR\t\"\"\r\n"
              "CREATED\t\"2026-12-17 22:00:00\"\r\n"
              "SPECTRUM_TYPE\t\"Reflective\"\r\n"
              "INSTRUMENTATION\t\"\"\r\n"
              "MEASUREMENT_GEOMETRY\t\"\"\r\n"
              "MEASUREMENT_SOURCE\t\"\"\r\n"
              "MEASUREMENT_APERTURE\t\"\"\r\n"
              "MEASUREMENT_FILTER\t\"\"\r\n"
              "NMEASUREMENTS\t0\r\n"
              "OBSERVER\t\"2 degree\"\r\n"
              "ILLUMINANT\t\"D65\"\r\n"
              "RGB_SPACE\t\"sRGB\"\r\n"
              "NUMBER_OF_FIELDS\t3\r\n"
              "BEGIN_DATA_FORMAT\r\n"
              "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\t\r\n"
              "END_DATA_FORMAT\r\n"
              "BEGIN_DATA\r\n");
}

// Guards the declared count against drifting from the names actually written, over types, masks
// and spectrum sizes.
TEST(Vantorel3Block, FieldCountEqualsTheNamesDeclared)
{
    ExportOptions spectrum;
    spectrum.ChkSpectrum = true;
    ExportOptions lchuv;
    lchuv.ChkLChuv = true;
    ExportOptions luvchs;
    luvchs.ChkLuvChs = true;
    struct Case {
        int64_t type;
        ExportOptions options;
        bool original;
        int64_t numData;
        int64_t fields;
    };
    // A spectrum adds start, end and step to the three ids, then its values: 3 + 3 + 401 = 407 on
    // the 1 nm grid, 3 + 3 + 36 = 42 on the original one. With no data the three grid fields
    // remain, giving 6. A count of 5000 is cut to 3001, hence 3007.
    std::vector<Case> cases = {
        {3, {}, false, 36, 3},          {3, spectrum, false, 36, 407}, {3, spectrum, true, 36, 42},
        {3, spectrum, true, 0, 6},      {3, spectrum, true, 5000, 3007},
        {0, ExportOptions::All(), false, 36, 458}, {1, ExportOptions::All(), false, 36, 458},
        {2, ExportOptions::All(), false, 36, 458}, {3, ExportOptions::All(), false, 36, 469},
        {4, ExportOptions::All(), false, 36, 463},
    };
    // These two masks add the same number of names whatever the type: three for LChuv, giving 6,
    // and six for LuvChs, giving 9.
    for (int64_t t = 0; t < 5; ++t) {
        cases.push_back({t, lchuv, true, 36, 6});
        cases.push_back({t, luvchs, true, 36, 9});
    }
    for (const Case& c : cases) {
        Specimen s;
        s.Type = c.type;
        s.NumData = c.numData;
        ExportConditions cond = Plain();
        cond.DrawWithOriginalData = c.original;
        const std::string block = Vantorel3BlockText(s, cond, c.options);
        EXPECT_EQ(DeclaredFields(block), c.fields) << "type " << c.type << " N " << c.numData;
        EXPECT_EQ(static_cast<int64_t>(FormatNames(block).size()), c.fields) << "type " << c.type;
    }
}

TEST(Vantorel3Block, ConditionsAndTheTypesOwnLines)
{
    ExportConditions c = Plain();
    c.observerindex = 1;
    c.illuminantindex = 19;
    Specimen s;
    s.Type = 0;
    EXPECT_NE(Vantorel3BlockText(s, c, {}).find("OBSERVER\t\"10 degree\"\r\nILLUMINANT\t\"LEDB1\"\r\n"), std::string::npos);

    // Index 30 selects the custom name, which is still empty here, so the line is written with an
    // empty value. Once a name is set, its double quotes become apostrophes to keep the quoted
    // field intact.
    c.illuminantindex = 30;
    EXPECT_NE(Vantorel3BlockText(s, c, {}).find("ILLUMINANT\t\"\"\r\n"), std::string::npos);
    c.CustomIlluminantName = "Lamp \"7\"";
    EXPECT_NE(Vantorel3BlockText(s, c, {}).find("ILLUMINANT\t\"Lamp '7'\"\r\n"), std::string::npos);
    // The custom name is still set, yet index 31 gives an empty value: an index past 30 does not
    // fall back to it.
    c.illuminantindex = 31;
    EXPECT_NE(Vantorel3BlockText(s, c, {}).find("ILLUMINANT\t\"\"\r\n"), std::string::npos);

    ExportOptions rgb;
    rgb.ChkRGB = true;
    // Type 0 gets the RGB_SPACE line when its RGB columns are chosen, type 2 goes without it even
    // then, and types 1, 3 and 4 have it even without those columns.
    const struct {
        int64_t type;
        bool withRgb;
        bool written;
    } spaces[] = {{0, false, false}, {0, true, true}, {1, false, true}, {2, true, false},
                  {3, false, true},  {4, false, true}};
    for (const auto& sp : spaces) {
        s.Type = sp.type;
        EXPECT_EQ(Vantorel3BlockText(s, c, sp.withRgb ? rgb : ExportOptions{}).find("RGB_SPACE\t\"sRGB\"") != std::string::npos,
                  sp.written)
            << "type " << sp.type;
    }

    // Optional lines appear only with a value; a value of blanks is a value.
    s.Type = 4;
    s.Note = " ";
    // Covers both replacements in one value: quotes become apostrophes and the TAB becomes a
    // space, since a raw TAB would split the field.
    s.Material = "Film \"A\"\tcut";
    const std::string block = Vantorel3BlockText(s, c, {});
    EXPECT_NE(block.find("SPECTRUM_TYPE\t\"Transmissive\"\r\nMATERIAL\t\"Film 'A' cut\"\r\nNOTE\t\" \"\r\n"),
              std::string::npos)
        << block;
    EXPECT_EQ(block.find("MANUFACTURER"), std::string::npos);
}

TEST(Vantorel3Row, ValuesFollowTheirMasksAndKeepTheirSigns)
{
    Specimen s;
    s.Id1 = "A \"1\"";
    s.Id2 = "tab\there";
    s.Xt = 12.345;
    s.Yt = 5;
    s.Zt = 0;
    s.Derived().xc = 0.312713;
    s.Derived().yc = 0.329016;
    s.Derived().JCAM02 = 40;
    s.Derived().aCAM02 = -3.456;
    // Rounds to zero at two decimals and must come out as "0.00", not "-0.00", while -3.456 keeps
    // its sign as "-3.46".
    s.Derived().bCAM02 = -0.004;
    s.Derived().uprime = -0.1234567;
    // An exact tie at one decimal: -495.25 is expected as -495.3, so halves go away from zero.
    // Plain printf rounding to even would typically give -495.2.
    s.Derived().domwave = -495.25;
    s.SpecColor = {0, 128, 255};
    s.RGBClipped = true;
    ExportOptions o;
    o.ChkXYZ = o.ChkxyY = o.ChkJab = o.Chkuv = o.Chknmpe = o.ChkRGB = true;
    // The masks alone decide the columns of a row here, so the three types must yield identical
    // text. Yt shows up twice as 5.00, once in the XYZ group and once in xyY.
    for (int64_t type : {0, 3, 4}) {
        s.Type = type;
        EXPECT_EQ(Row(s, Plain(), o),
                  "\"A '1'\"\t\"tab here\"\t\"\"\t"
                  "12.35\t5.00\t0.00\t0.31271\t0.32902\t5.00\t"
                  "40.00\t-3.46\t0.00\t"
                  "-0.12346\t0.00000\t-495.3\t0.00\t"
                  "0\t128\t255\t\"True\"\t\r\n")
            << "type " << type;
    }
}

TEST(Vantorel3Row, LuminanceAndCctByLightUnits)
{
    Specimen s;
    s.Yt = 100;  // a light with a chromaticity, so its CCT is written
    s.Derived().Photometric = 123.45;
    s.Derived().Radiometric = 0.12345;
    s.Derived().CCT = 6504.4;
    ExportOptions o;
    o.ChkICCT = true;
    ExportConditions c = Plain();
    // Units choose both the value and its column name: photometric with one decimal (123.45 to
    // 123.5) or radiometric with three (0.12345 to 0.123). A CCT of -1 or 0 is written as 0, which
    // keeps the column filled and the row aligned with its names.
    const struct {
        int64_t units;
        double cct;
        std::string values;
        std::string name;
    } cases[] = {
        {0, 6504.4, "123.5\t6504\t", "LUX"},
        {1, 6504.4, "0.123\t6504\t", "WATTS"},
        {7, -1, "123.5\t0\t", "LUX"},  // outside 0 and 1: still a pair, photometric
        {0, 0, "123.5\t0\t", "LUX"},
    };
    for (const auto& k : cases) {
        c.LightUnits = k.units;
        s.Derived().CCT = k.cct;
        s.Type = 0;
        EXPECT_EQ(Row(s, c, o), "\"\"\t\"\"\t\"\"\t" + k.values + "\r\n");
        const std::vector<std::string> names = FormatNames(Vantorel3BlockText(s, c, o));
        EXPECT_EQ(names, (std::vector<std::string>{"SAMPLE_ID1", "SAMPLE_ID2", "SAMPLE_ID3", k.name, "CCT"}));
    }
    // With photometric units the name of the first column depends on the type: LUX for 0, CD for 1
    // and POWER for 2.
    c.LightUnits = 0;
    s.Type = 1;
    EXPECT_EQ(FormatNames(Vantorel3BlockText(s, c, o))[3], "CD");
    s.Type = 2;
    EXPECT_EQ(FormatNames(Vantorel3BlockText(s, c, o))[3], "POWER");
    // Surfaces have no "I,CCT" group.
    s.Type = 3;
    EXPECT_EQ(Row(s, c, o), "\"\"\t\"\"\t\"\"\t\r\n");
}

TEST(Vantorel3Row, SpectrumOnEitherGridWithTheBlocksCount)
{
    Specimen s;
    s.Type = 3;
    // The grid is consistent with its count: (730 - 360) / 5 + 1 = 75 values. Each array holds a
    // ramp, so the last field reveals which array was read and how far.
    s.DataStart = 360;
    s.DataEnd = 730;
    s.DataInc = 5;
    s.NumData = 75;
    for (int k = 0; k < 75; ++k)
        s.DataOriginal[k] = k / 100.0;
    for (int k = 0; k < 401; ++k)
        s.Data1nm[k] = k / 1000.0;
    ExportOptions o;
    o.ChkSpectrum = true;
    ExportConditions c = Plain();

    // The 1 nm grid is fixed at 380 to 780, whatever the specimen's own range. Its last value is
    // element 400, 400 / 1000 = 0.400000.
    c.DrawWithOriginalData = false;
    std::vector<std::string> f = SplitFields(ConvertLine(Row(s, c, o)));
    ASSERT_EQ(f.size(), 3u + 3u + 401u);
    EXPECT_EQ(f[3], "380");
    EXPECT_EQ(f[4], "780");
    EXPECT_EQ(f[5], "1");
    EXPECT_EQ(f[6], "0.000000");
    EXPECT_EQ(f.back(), "0.400000");
    EXPECT_EQ(Row(s, c, o).substr(Row(s, c, o).size() - 10), "0.400000\r\n");  // no TAB before CR LF

    // Now the specimen's own start, end and step are written, and the last value is element 74, 74
    // / 100 = 0.740000.
    c.DrawWithOriginalData = true;
    f = SplitFields(ConvertLine(Row(s, c, o)));
    ASSERT_EQ(f.size(), 3u + 3u + 75u);
    EXPECT_EQ(f[3] + " " + f[4] + " " + f[5], "360 730 5");
    EXPECT_EQ(f.back(), "0.740000");

    // A row carries exactly the block's count, whatever its own NumData says.
    std::string row;
    Vantorel3::WriteDataRow(row, s, c, o, 12);
    EXPECT_EQ(SplitFields(ConvertLine(row)).size(), 3u + 3u + 12u);
    // WriteDataRow appends to its output, so the string must be emptied before it is used again.
    row.clear();
    Vantorel3::WriteDataRow(row, s, c, o, 0);
    EXPECT_EQ(row, "\"\"\t\"\"\t\"\"\t360\t730\t5\r\n");
}

// Specimens share a block while neighbours in the list agree in type and metadata; the spectral
// count is left out of that comparison.
TEST(Vantorel3Export, RunsBlocksAndRowsInListOrder)
{
    const CollectionConditions cc = D65SrgbConditions();
    std::vector<std::shared_ptr<Specimen>> spec;
    for (int i = 0; i < 6; ++i)
        spec.push_back(Sample(3, "P" + std::to_string(i), cc));
    spec[1]->Material = "other";  // rows 1, 3 and 4 break the run of 0, 2 and 5
    spec[3]->Type = 4;
    spec[4]->Type = -1;           // a pasted record of unknown type
    spec[5]->NumData = 12;        // not compared: stays in the run, keeps the block's count
    ExportOptions o;
    o.ChkSpectrum = true;
    ExportConditions c = ExportConditionsOf(cc);

    // The requested order is kept rather than sorted, and row 4 drops out because of its type -1.
    const std::vector<int64_t> rows = Vantorel3::ExportableRows(spec, {2, 0, 4, 5});
    EXPECT_EQ(rows, (std::vector<int64_t>{2, 0, 5}));
    const std::string text = Vantorel3::ExportText(spec, rows, c, o);
    const std::vector<std::string> lines = SplitOn(text, "\r\n");
    EXPECT_EQ(lines[0], "Vantorel\t3.0");
    EXPECT_EQ(lines[1], "FILE_DESCRIPTOR\t\"Note 'with' quotes and  breaks\"");
    EXPECT_EQ(lines[2], "NUMBER_OF_SETS\t3");
    EXPECT_EQ(lines[3].rfind("ORIGINATOR", 0), 0u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "BEGIN_DATA"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "END_DATA"), 1);
    EXPECT_EQ(lines.end()[-2], "END_DATA");
    EXPECT_EQ(lines.back(), "");
    // Counts back from END_DATA over the three rows. Row 5 has a NumData of 12 but still carries
    // 36 values, the count taken for the block.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(SplitFields(ConvertLine(lines.end()[-2 - k])).size(), 3u + 3u + 36u);

    // A change of metadata or type closes the block and opens another.
    const std::string all = Vantorel3::ExportText(spec, Vantorel3::ExportableRows(spec, {0, 1, 2, 3}), c, o);
    // Splitting yields one piece more than there are separators, hence the minus one. Rows 0 and 2
    // match but row 1 lies between them, so they are not merged: four rows make four blocks. The
    // CR LF in the separator keeps BEGIN_DATA_FORMAT from matching.
    EXPECT_EQ(SplitOn(all, "BEGIN_DATA\r\n").size() - 1, 4u);
    EXPECT_EQ(SplitOn(all, "END_DATA\r\n").size() - 1, 4u);
    EXPECT_NE(all.find("END_DATA\r\nORIGINATOR"), std::string::npos);

    // No description: the set count is the second line.
    c.Description.clear();
    EXPECT_EQ(SplitOn(Vantorel3::ExportText(spec, rows, c, o), "\r\n")[1], "NUMBER_OF_SETS\t3");
    // The list holds six specimens, so 5 is the last valid index and 6 must throw rather than be
    // skipped like a row of unknown type.
    EXPECT_THROW(Vantorel3::ExportableRows(spec, {6}), std::out_of_range);
}

TEST(Vantorel3Export, OptionsReachOnlyTheTypesThatHaveThem)
{
    ExportOptions o;
    o.ChkLab = o.ChkJCh = o.ChkICCT = o.ChkStatusE = o.ChkStatusI = o.ChkStatusT = o.ChkStatusM = true;
    // Filters the options for the type first, then returns the column names after the three ids,
    // which are present for any type.
    const auto names = [&](int64_t type, bool relative) {
        Specimen s;
        s.Type = type;
        std::vector<std::string> n = FormatNames(Vantorel3BlockText(s, Plain(), Vantorel3::OptionsForType(o, type, relative)));
        return std::vector<std::string>(n.begin() + 3, n.end());
    };
    using V = std::vector<std::string>;
    // For types 0 and 1 the Lab and JCh columns vanish when the data is not relative; type 0
    // regains them when it is, while type 2 has them even without it.
    EXPECT_EQ(names(0, false), (V{"LUX", "CCT"}));
    EXPECT_EQ(names(1, false), (V{"CD", "CCT"}));
    EXPECT_EQ(names(0, true), (V{"LAB_L", "LAB_A", "LAB_B", "JCH_J", "JCH_C", "JCH_H", "LUX", "CCT"}));
    EXPECT_EQ(names(2, false), (V{"LAB_L", "LAB_A", "LAB_B", "JCH_J", "JCH_C", "JCH_H", "POWER", "CCT"}));
    EXPECT_EQ(names(3, false), (V{"LAB_L", "LAB_A", "LAB_B", "JCH_J", "JCH_C", "JCH_H", "STATUS_E_R", "STATUS_E_G",
                                  "STATUS_E_B", "STATUS_I_R", "STATUS_I_G", "STATUS_I_B", "STATUS_T_R",
                                  "STATUS_T_G", "STATUS_T_B"}));
    EXPECT_EQ(names(4, false), (V{"LAB_L", "LAB_A", "LAB_B", "JCH_J", "JCH_C", "JCH_H", "STATUS_M_R", "STATUS_M_G",
                                  "STATUS_M_B"}));
}

} // namespace
