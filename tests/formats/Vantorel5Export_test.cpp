/*
 * Checks the text that the Vantorel5 functions write, from single block headers and records up to
 * whole exports, against names, counts and lines worked out beforehand. The tests build specimens
 * with Sample, wrap them in a Coll with CollectionOf, and reach the code under test through Block,
 * Record, Fields or Export. The text that comes back is split into lines and read with
 * DeclarationOf, FieldsOf or Outline. The rule behind much of this is that the field count a block
 * declares, its names line and the fields of its records agree.
 */
#include "formats/Vantorel5Export.h"

#include "formats/LineTokenizer.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

namespace {

using Vantorel5::ExportConditions;
using Vantorel5::ExportOptions;

// A collection: its specimens, the rows chosen for export (indices into
// spec, in list order) and its settings.
struct Coll : ExportConditions {
    // Entries may be null: the refusal test puts a nullptr here. Block, Record and Fields
    // dereference their entry, so they are for lists without nulls.
    std::vector<std::shared_ptr<Specimen>> spec;
    // Positions, not a flag per specimen: {2, 0, 1} exports the third specimen first. CollectionOf
    // chooses every specimen, and tests that need another order or a gap overwrite this
    // afterwards.
    std::vector<int64_t> Rows;
};

// Returns the header of the block that specimen k would open, down to BEGIN_DATA. OptionsForType
// first fits the options to the specimen's type and to RelCalculate; Record and Fields do the
// same, which keeps the three results comparable.
std::string Block(const Coll& c, int64_t k, const ExportOptions& o)
{
    std::string out;
    const Specimen& s = *c.spec.at(k);
    Vantorel5::WriteMetadataBlock(out, s, c, OptionsForType(o, s.Type, c.RelCalculate));
    return out;
}

// Returns one whole record: the column line and, if the spectrum is chosen, the spectral lines
// after it. k indexes spec directly, so Rows plays no part.
std::string Record(const Coll& c, int64_t k, const ExportOptions& o)
{
    std::string out;
    const Specimen& s = *c.spec.at(k);
    Vantorel5::WriteDataRecord(out, s, c, OptionsForType(o, s.Type, c.RelCalculate));
    return out;
}

int64_t Fields(const Coll& c, int64_t k, const ExportOptions& o)
{
    const Specimen& s = *c.spec.at(k);
    return Vantorel5::FieldCount(s, c, OptionsForType(o, s.Type, c.RelCalculate));
}

// Unlike the three helpers above, this hands the options over unadjusted: ExportText has to fit
// them to each specimen itself, since one list can mix types.
bool Export(const Coll& c, const ExportOptions& o, std::string& text, std::string& message)
{
    return Vantorel5::ExportText(c.spec, c.Rows, c, o, text, message);
}

// Fields of physical lines read back as the importer reads them.
std::size_t FieldsOf(const std::vector<std::string>& lines)
{
    // One record can span several physical lines, 32 of them with 31 own samples, so the converted
    // lines are joined before the fields are counted.
    std::string joined;
    for (const std::string& l : lines)
        joined += ConvertLine(l);
    return CountFields(joined);
}

// A specimen whose stored values are round numbers, so lines can be worked out by hand.
std::shared_ptr<Specimen> Sample(int64_t type)
{
    // Id3 is left unset, so records begin with two filled identifiers and one empty quoted field.
    // Many of the values change when printed: 41.246 becomes 41.25, 139.999 becomes 140.00.
    auto s = std::make_shared<Specimen>();
    s->Type = type;
    s->Id1 = "Patch 1";
    s->Id2 = "Chart A";
    s->Xt = 41.246; s->Yt = 21.267; s->Zt = 1.933;
    s->Derived().xc = 0.64; s->Derived().yc = 0.33;
    s->Derived().SumSpectrum = 123.456;
    s->Derived().Lstar = 53.2408; s->Derived().astar = -80.0925; s->Derived().bstar = 67.2032;
    s->Derived().Cstarab = 104.5518; s->Derived().hab = 139.999;
    s->Derived().ustar = -175.0151; s->Derived().vstar = 37.7564;
    s->Derived().Cstaruv = 179.0414; s->Derived().huv = 167.826; s->Derived().suv = 3.3629;
    s->Derived().JCAM02 = 46.934; s->Derived().CCAM02 = 111.305; s->Derived().HCAM02 = 32.154; s->Derived().aCAM02 = 94.2; s->Derived().bCAM02 = -59.255;
    s->Derived().uprime = 0.4507; s->Derived().vprime = 0.52289;
    s->Derived().domwave = -495.46; s->Derived().pe = 0.5;
    s->SpecColor = Color(255, 128, 0);
    s->RGBClipped = true;
    // The stored indices are printed only while CIEWIAvailable, or TMAvailable and CRIAvailable
    // further down, is true. The test for missing indices clears the flags and leaves the numbers
    // in place.
    s->Derived().SNI = 0.0123; s->Derived().CIEWI = 85.1234; s->Derived().CIETI = -1.5; s->Derived().CIEWIAvailable = true;
    s->Derived().Vdens = 0.5;
    s->Derived().AdensR = 0.1; s->Derived().AdensG = 0.2; s->Derived().AdensB = 0.3;
    s->Derived().EdensR = 1.1; s->Derived().EdensG = 1.2; s->Derived().EdensB = 1.3;
    s->Derived().IdensR = 2.1; s->Derived().IdensG = 2.2; s->Derived().IdensB = 2.3;
    s->Derived().TdensR = 3.1; s->Derived().TdensG = 3.2; s->Derived().TdensB = -0.0123;
    s->Derived().MdensR = 4.1; s->Derived().MdensG = 4.2; s->Derived().MdensB = 4.3;
    s->Derived().Photometric = 512.345; s->Derived().Radiometric = 1.23456;
    s->Derived().CCT = 2855.6;
    s->Derived().TMRf = 99.6; s->Derived().TMRg = 100.2; s->Derived().CRI8 = 99.5;
    s->Derived().TMAvailable = true; s->Derived().CRIAvailable = true;
    // Start, step, count and end agree: (700 - 400) / 10 + 1 = 31 samples. Some tests change only
    // NumData or DataInc afterwards, and so give up that agreement.
    s->DataStart = 400; s->DataInc = 10; s->NumData = 31; s->DataEnd = 700;
    // Each own sample differs from its neighbours, from 0.01 at 400 nm to 0.31 at 700 nm, so a
    // shifted value shows up in the output.
    for (int k = 0; k < 31; ++k)
        s->DataOriginal[k] = 0.01 * (k + 1);
    // 401 values cover 380 to 780 nm in steps of 1 nm. They are flat at 0.5, a value no own sample
    // has, so the two spectral forms cannot be confused.
    for (int k = 0; k < 401; ++k)
        s->Data1nm[k] = 0.5;
    return s;
}

// Chooses all specimens in list order and sets starting conditions: illuminant 4, which prints as
// D65, and the spectrum taken from the 1 nm grid. RelCalculate is not set here, so a test that
// wants every emissive group has to set it.
Coll CollectionOf(std::vector<std::shared_ptr<Specimen>> specimens)
{
    Coll c;
    for (std::size_t i = 0; i < specimens.size(); ++i)
        c.Rows.push_back(static_cast<int64_t>(i));
    // The move comes after the loop, which still needs the size of the parameter.
    c.spec = std::move(specimens);
    c.illuminantindex = 4;
    c.RGBspace = "sRGB";
    c.DrawWithOriginalData = false;
    return c;
}

ExportOptions AllOptions()
{
    ExportOptions o;
    // An option missing from this list stays off, and the "every option" counts would then not
    // cover it. RdoAll is left out because it adds no fields.
    for (bool* b : {&o.ChkSpectrum, &o.ChkXYZ, &o.ChkxyY, &o.ChkSpectralSum, &o.ChkLab, &o.ChkLCHab, &o.ChkLabCh, &o.ChkLuv, &o.ChkLChuv,
                    &o.ChkLuvChs, &o.ChkJCh, &o.ChkJab, &o.ChkJChab, &o.Chkuv, &o.Chknmpe, &o.ChkRGB, &o.ChkICCT, &o.ChkIndices, &o.ChkRI,
                    &o.ChkStatusV, &o.ChkStatusA, &o.ChkStatusE, &o.ChkStatusI, &o.ChkStatusM, &o.ChkStatusT})
        *b = true;
    return o;
}

// The declaration of a block: its NUMBER_OF_FIELDS line and its names line.
struct Declaration {
    // Stays -1 if the block has no NUMBER_OF_FIELDS line, so a missing declaration fails the
    // comparison and cannot pass as zero fields.
    int64_t Count = -1;
    std::string Names;
};
// Finds the NUMBER_OF_FIELDS line and takes the names from two lines below it. The order of the
// lines around the names is checked here, so callers need to compare only the count and the names.
Declaration DeclarationOf(const std::string& block)
{
    const std::vector<std::string> lines = CheckedCrLfLines(block);
    Declaration d;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("NUMBER_OF_FIELDS\t", 0) == 0) {
            // 17 is the length of NUMBER_OF_FIELDS and its tab; the number after it has no quotes.
            d.Count = std::stoll(lines[i].substr(17));
            EXPECT_EQ(lines[i + 1], "BEGIN_DATA_FORMAT");
            d.Names = lines[i + 2];
            EXPECT_EQ(lines[i + 3], "END_DATA_FORMAT");
            EXPECT_EQ(lines[i + 4], "BEGIN_DATA");
            EXPECT_EQ(i + 5, lines.size()) << "the declaration ends the block header";
        }
    return d;
}

std::string Repeat(const std::string& text, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += text;
    return s;
}

} // namespace

TEST(Vantorel5Declaration, CountEqualsTheNamesForEveryTypeAndOptionSet)
{
    const std::string ids = "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\t";
    // The last of the 401 pairs has no trailing tab. A names line that ends with the spectrum ends
    // in SPECTRAL_VAL, while one without the spectrum keeps its final tab, as ids does.
    const std::string pairs401 = Repeat("SPECTRAL_NM\tSPECTRAL_VAL\t", 400) + "SPECTRAL_NM\tSPECTRAL_VAL";
    ExportOptions none;
    ExportOptions spectrum;
    spectrum.ChkSpectrum = true;
    ExportOptions lchuv;
    lchuv.ChkLChuv = true;
    ExportOptions luvchs;
    luvchs.ChkLuvChs = true;
    ExportOptions lab3;
    // These groups overlap, and the common columns are repeated, not merged: 3 + 3 + 5 fields
    // after the three identifiers make 14, with LAB_L listed three times.
    lab3.ChkLab = lab3.ChkLCHab = lab3.ChkLabCh = true;
    ExportOptions example;
    example.ChkXYZ = example.ChkLChuv = example.ChkSpectrum = true;
    ExportOptions icct;
    icct.ChkICCT = true;
    ExportOptions statusAM;
    statusAM.ChkStatusV = statusAM.ChkStatusA = statusAM.ChkStatusM = true;
    ExportOptions indicesRI;
    indicesRI.ChkIndices = indicesRI.ChkRI = true;

    struct Case {
        const char* what;
        int64_t type;
        ExportOptions options;
        bool ownSampling;
        // A value of 1 selects the radiometric column, WATTS for light and monitor. The cases with
        // -1, 0 and 2 all expect the photometric one, LUX or CD.
        int64_t lightUnits;
        int64_t count;
        std::string names;  // empty: not checked beyond the count
    };
    // With every option, a reflective specimen has 3 identifiers, 49 shared colour fields, 16
    // fields of its own and 802 spectral fields, 870 in all. The other totals differ only in the
    // type's own fields: 7 for transmissive, 5 for light, 2 for monitor and observer, which gives
    // 861, 859 and 856.
    const Case cases[] = {
        {"nothing", 3, none, false, 0, 3, ids},
        {"spectrum, 1 nm", 3, spectrum, false, 0, 805, ids + pairs401},
        {"spectrum, own sampling of 31 points", 3, spectrum, true, 0, 65, ""},
        {"L*C*h(uv), light", 0, lchuv, false, 0, 6, ids + "LUV_L\tLUV_C\tLUV_H\t"},
        {"L*C*h(uv), monitor", 1, lchuv, false, 0, 6, ""},
        {"L*C*h(uv), observer", 2, lchuv, false, 0, 6, ""},
        {"L*C*h(uv), reflective", 3, lchuv, false, 0, 6, ""},
        {"L*C*h(uv), transmissive", 4, lchuv, false, 0, 6, ""},
        {"L*u*v*C*hs, light", 0, luvchs, false, 0, 9, ids + "LUV_L\tLUV_U\tLUV_V\tLUV_C\tLUV_H\tLUV_S\t"},
        {"L*u*v*C*hs, transmissive", 4, luvchs, false, 0, 9, ""},
        {"three L*a*b* groups", 3, lab3, false, 0, 14,
         ids + "LAB_L\tLAB_A\tLAB_B\tLAB_L\tLAB_C\tLAB_H\tLAB_L\tLAB_A\tLAB_B\tLAB_C\tLAB_H\t"},
        {"XYZ, L*C*h(uv), spectrum", 3, example, false, 0, 811,
         ids + "XYZ_X\tXYZ_Y\tXYZ_Z\tLUV_L\tLUV_C\tLUV_H\t" + pairs401},
        {"every option, reflective", 3, AllOptions(), false, 0, 870, ""},
        {"every option, transmissive", 4, AllOptions(), false, 0, 861, ""},
        {"every option, observer", 2, AllOptions(), false, 0, 856, ""},
        {"every option, monitor", 1, AllOptions(), false, 0, 856, ""},
        {"every option, light", 0, AllOptions(), false, 0, 859, ""},
        {"I,CCT light, photometric", 0, icct, false, 0, 5, ids + "LUX\tCCT\t"},
        {"I,CCT light, radiometric", 0, icct, false, 1, 5, ids + "WATTS\tCCT\t"},
        {"I,CCT monitor, photometric", 1, icct, false, 0, 5, ids + "CD\tCCT\t"},
        {"I,CCT monitor, radiometric", 1, icct, false, 1, 5, ids + "WATTS\tCCT\t"},
        {"I,CCT observer", 2, icct, false, 1, 5, ids + "POWER\tCCT\t"},
        {"I,CCT light, no light units chosen", 0, icct, false, -1, 5, ids + "LUX\tCCT\t"},
        {"I,CCT monitor, light units 2", 1, icct, false, 2, 5, ids + "CD\tCCT\t"},
        {"status V, A, M, transmissive", 4, statusAM, false, 0, 10,
         ids + "STATUS_V\tSTATUS_A_R\tSTATUS_A_G\tSTATUS_A_B\tSTATUS_M_R\tSTATUS_M_G\tSTATUS_M_B\t"},
        {"status M is not reflective", 3, statusAM, false, 0, 7, ""},
        {"indices are reflective only", 4, indicesRI, false, 0, 3, ids},
        {"RI is emissive light only", 1, indicesRI, false, 0, 3, ids},
        {"I,CCT is not reflective", 3, icct, false, 0, 3, ids},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Coll coll = CollectionOf({Sample(c.type)});
        coll.RelCalculate = true;  // so every option reaches the emissive writers
        coll.DrawWithOriginalData = c.ownSampling;
        coll.LightUnits = c.lightUnits;
        const std::string block = Block(coll, 0, c.options);
        const Declaration d = DeclarationOf(block);
        EXPECT_EQ(d.Count, c.count);
        EXPECT_EQ(Fields(coll, 0, c.options), c.count);
        // A tab at the end does not open another field: ids ends in a tab and still counts as 3.
        EXPECT_EQ(static_cast<int64_t>(FieldsOf({d.Names})), c.count);
        if (!c.names.empty()) {
            EXPECT_EQ(d.Names, c.names);
        }

        // The record of the same specimen has exactly the declared fields.
        EXPECT_EQ(static_cast<int64_t>(FieldsOf(CheckedCrLfLines(Record(coll, 0, c.options)))), c.count);
    }
}

// Fixes the column order as well as the count: 52 names common to the five types come first, then
// the type's own. The spectrum is switched off to keep the line short enough to spell out.
TEST(Vantorel5Declaration, SharedGroupsKeepTheirOrderInEveryType)
{
    ExportOptions o = AllOptions();
    o.ChkSpectrum = false;
    const std::string shared =
        "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tXYZ_X\tXYZ_Y\tXYZ_Z\tXYY_X\tXYY_Y\tXYY_CAPY\tSPECTRAL_SUM\t"
        "LAB_L\tLAB_A\tLAB_B\tLAB_L\tLAB_C\tLAB_H\tLAB_L\tLAB_A\tLAB_B\tLAB_C\tLAB_H\t"
        "LUV_L\tLUV_U\tLUV_V\tLUV_L\tLUV_C\tLUV_H\tLUV_L\tLUV_U\tLUV_V\tLUV_C\tLUV_H\tLUV_S\t"
        "JCH_J\tJCH_C\tJCH_H\tJCH_J\tJCH_A\tJCH_B\tJCH_J\tJCH_C\tJCH_H\tJCH_A\tJCH_B\t"
        "UV_U\tUV_V\tDOM_NM\tPE\tRGB_R\tRGB_G\tRGB_B\tRGB_OUT_OF_GAMUT\t";
    const std::string own[5] = {
        "LUX\tCCT\tRf\tRg\tCRI\t",
        "CD\tCCT\t",
        "POWER\tCCT\t",
        "SNI\tWI\tTI\tSTATUS_V\tSTATUS_A_R\tSTATUS_A_G\tSTATUS_A_B\tSTATUS_E_R\tSTATUS_E_G\tSTATUS_E_B\t"
        "STATUS_I_R\tSTATUS_I_G\tSTATUS_I_B\tSTATUS_T_R\tSTATUS_T_G\tSTATUS_T_B\t",
        "STATUS_V\tSTATUS_A_R\tSTATUS_A_G\tSTATUS_A_B\tSTATUS_M_R\tSTATUS_M_G\tSTATUS_M_B\t"};
    for (int64_t type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        Coll coll = CollectionOf({Sample(type)});
        coll.RelCalculate = true;
        EXPECT_EQ(DeclarationOf(Block(coll, 0, o)).Names, shared + own[type]);
    }
}

// With zero own samples the spectrum option adds nothing. The count is 3 identifiers plus 3 XYZ
// fields, the names hold no SPECTRAL_NM, and the record ends after its column line without an
// empty spectral line.
TEST(Vantorel5Declaration, NoSamplesDeclaresNoPairs)
{
    auto s = Sample(3);
    s->NumData = 0;
    Coll coll = CollectionOf({s});
    coll.DrawWithOriginalData = true;
    ExportOptions o;
    o.ChkSpectrum = o.ChkXYZ = true;
    const std::string block = Block(coll, 0, o);
    const std::string record = Record(coll, 0, o);
    EXPECT_EQ(DeclarationOf(block).Count, 6);
    EXPECT_EQ(DeclarationOf(block).Names, "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tXYZ_X\tXYZ_Y\tXYZ_Z\t");
    EXPECT_EQ(record, "\"Patch 1\"\t\"Chart A\"\t\"\"\t41.25\t21.27\t1.93\t\r\n");
}

TEST(Vantorel5Record, ColumnLinesWorkedByHand)
{
    struct Case {
        const char* what;
        int64_t type;
        ExportOptions options;
        int64_t lightUnits;
        std::string line;  // the column line without its CR LF
    };
    // The unset Id3 still takes up a quoted empty field, so the columns after it do not shift.
    const std::string ids = "\"Patch 1\"\t\"Chart A\"\t\"\"\t";
    ExportOptions colour;
    colour.ChkXYZ = colour.ChkxyY = colour.ChkSpectralSum = colour.ChkLab = colour.ChkLCHab = true;
    ExportOptions luvcam;
    luvcam.ChkLuvChs = luvcam.ChkJChab = true;
    ExportOptions tail;
    tail.Chkuv = tail.Chknmpe = tail.ChkRGB = true;
    ExportOptions reflective;
    reflective.ChkIndices = reflective.ChkStatusV = reflective.ChkStatusA = reflective.ChkStatusE = reflective.ChkStatusI =
        reflective.ChkStatusT = true;
    ExportOptions transmissive;
    transmissive.ChkStatusV = transmissive.ChkStatusA = transmissive.ChkStatusM = true;
    ExportOptions light;
    // Also used for monitor and observer, where the ChkRI part must vanish: their lines end after
    // CCT.
    light.ChkICCT = light.ChkRI = true;
    ExportOptions xyzLight = light;
    xyzLight.ChkXYZ = true;

    // The number of decimals goes by column: two for XYZ, L*a*b*, L*u*v* and JCh values, five for
    // x, y, u' and v', three for densities, reflective indices and radiometric values, one for
    // photometric values, none for CCT and the rendering indices. So 2855.6 prints as 2856, and
    // 99.6, 100.2 and 99.5 all print as 100.
    const Case cases[] = {
        {"identifiers only", 3, ExportOptions{}, 0, ids},
        {"XYZ, xyY, sum, L*a*b*, L*C*h(ab)", 3, colour, 0,
         ids + "41.25\t21.27\t1.93\t0.64000\t0.33000\t21.27\t123.46\t53.24\t-80.09\t67.20\t53.24\t104.55\t140.00\t"},
        {"L*u*v*C*hs, JChab", 4, luvcam, 0,
         ids + "53.24\t-175.02\t37.76\t179.04\t167.83\t3.36\t46.93\t111.31\t32.15\t94.20\t-59.26\t"},
        {"u'v', nm,pe, RGB", 2, tail, 0, ids + "0.45070\t0.52289\t-495.5\t0.50\t255\t128\t0\t\"True\"\t"},
        {"reflective groups", 3, reflective, 0,
         ids + "0.012\t85.123\t-1.500\t0.500\t0.100\t0.200\t0.300\t1.100\t1.200\t1.300\t2.100\t2.200\t2.300\t"
               "3.100\t3.200\t-0.012\t"},
        {"transmissive groups", 4, transmissive, 0,
         ids + "0.500\t0.100\t0.200\t0.300\t4.100\t4.200\t4.300\t"},
        {"light, photometric", 0, light, 0, ids + "512.3\t2856\t100\t100\t100\t"},
        {"light, radiometric, with XYZ", 0, xyzLight, 1, ids + "41.25\t21.27\t1.93\t1.235\t2856\t100\t100\t100\t"},
        {"monitor, radiometric", 1, light, 1, ids + "1.235\t2856\t"},
        {"observer, photometric", 2, light, 0, ids + "512.3\t2856\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Coll coll = CollectionOf({Sample(c.type)});
        coll.LightUnits = c.lightUnits;
        // Compares the whole record, so the tab after the last column and the absence of further
        // lines are checked too.
        EXPECT_EQ(Record(coll, 0, c.options), c.line + "\r\n");
    }
}

// A value that was not computed keeps its column as a quoted empty field. If it were left out, the
// values after it would move under the wrong names and the record would fall short of the declared
// count.
TEST(Vantorel5Record, IndicesNotComputedAreQuotedEmptyFields)
{
    auto light = Sample(0);
    light->Derived().CCT = -1;  // no temperature found, so no rendering indices either
    light->Derived().TMAvailable = false;
    light->Derived().CRIAvailable = false;
    light->Derived().TMRf = 87;  // stale values of an earlier computation
    auto observer = Sample(2);
    observer->Derived().CCT = 0;  // never computed for an observer
    auto paper = Sample(3);
    // SNI does not depend on this flag: the expected record keeps 0.012 and empties only WI and
    // TI.
    paper->Derived().CIEWIAvailable = false;

    ExportOptions o;
    o.ChkXYZ = o.ChkICCT = o.ChkRI = o.ChkIndices = true;
    Coll coll = CollectionOf({light, observer, paper});
    coll.LightUnits = 1;
    const std::string ids = "\"Patch 1\"\t\"Chart A\"\t\"\"\t";

    // The radiometric value is still there; the four empty fields are CCT, Rf, Rg and CRI. The
    // stale 87 must not appear, because the flag decides and not the stored number.
    EXPECT_EQ(Record(coll, 0, o), ids + "41.25\t21.27\t1.93\t1.235\t\"\"\t\"\"\t\"\"\t\"\"\t\r\n");
    // A CCT of 0 is treated like -1: neither is a temperature, so the field is empty.
    EXPECT_EQ(Record(coll, 1, o), ids + "41.25\t21.27\t1.93\t1.235\t\"\"\t\r\n");
    EXPECT_EQ(Record(coll, 2, o), ids + "41.25\t21.27\t1.93\t0.012\t\"\"\t\"\"\t\r\n");

    // Read back, each still holds one field per declared name.
    for (int64_t k : {0, 1, 2})
        EXPECT_EQ(static_cast<int64_t>(FieldsOf(CheckedCrLfLines(Record(coll, k, o)))), Fields(coll, k, o));
}

TEST(Vantorel5Record, SpectralPairsInBothForms)
{
    ExportOptions o;
    o.ChkSpectrum = true;
    Coll coll = CollectionOf({Sample(4)});
    const std::string ids = "\"Patch 1\"\t\"Chart A\"\t\"\"\t";

    // The 1 nm grid: one line of 401 pairs after the column line.
    const std::string grid = Record(coll, 0, o);
    std::vector<std::string> lines = CheckedCrLfLines(grid);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], ids);
    // 26 characters reach into the second pair. The value has one digit before the point and six
    // after it, and its exponent is not padded.
    EXPECT_EQ(lines[1].substr(0, 26), "380\t5.000000E-1\t381\t5.0000");
    // 401 pairs are 802 fields, so 801 tabs stand between them and none follows the last.
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '\t'), 801);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 16), "\t780\t5.000000E-1");

    // The own sampling: 400 to 700 nm at 10 nm, one pair a line.
    coll.DrawWithOriginalData = true;
    const std::string own = Record(coll, 0, o);
    lines = CheckedCrLfLines(own);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[1], "400\t1.000000E-2");
    EXPECT_EQ(lines[2], "410\t2.000000E-2");
    EXPECT_EQ(lines[31], "700\t3.100000E-1");

    // Setting the spectrum never changes the column line.
    EXPECT_EQ(Record(coll, 0, ExportOptions{}), ids + "\r\n");
}

TEST(Vantorel5Record, IdentifiersCannotBreakTheRecord)
{
    auto s = Sample(3);
    s->Id1 = "say \"hi\"";
    s->Id2 = "two\tcolumns";
    s->Id3 = " line\r\nbreak ";
    Coll coll = CollectionOf({s});
    // A double quote becomes an apostrophe, and tab, CR and LF become one space each, so CR LF
    // leaves two. Spaces at either end are kept. An unreplaced quote or line end would close the
    // field or the line early.
    EXPECT_EQ(Record(coll, 0, ExportOptions{}), "\"say 'hi'\"\t\"two columns\"\t\" line  break \"\t\r\n");
}

TEST(Vantorel5Export, ARowThatNamesNoSpecimenIsRefused)
{
    Coll coll = CollectionOf({Sample(3), nullptr});
    std::string text, message;
    // Position 2 lies past the end of a list of two, while position 1 exists but holds null; the
    // two give different exceptions. An export that is merely refused returns false and fills
    // message instead.
    coll.Rows = {0, 2};
    EXPECT_THROW(Export(coll, ExportOptions{}, text, message), std::out_of_range);
    coll.Rows = {0, 1};
    EXPECT_THROW(Export(coll, ExportOptions{}, text, message), std::invalid_argument);
    // Row 0 is a valid specimen, yet nothing of it may have reached text when the exception is
    // thrown.
    EXPECT_TRUE(text.empty());
}

TEST(Vantorel5Metadata, EmptyReflectiveSpecimenGivesFourteenLines)
{
    auto s = std::make_shared<Specimen>();
    s->Type = 3;
    Coll coll = CollectionOf({s});
    coll.observerindex = 0;
    coll.illuminantindex = 4;
    coll.RGBspace = "sRGB";
    std::vector<std::string> lines = CheckedCrLfLines(Block(coll, 0, ExportOptions{}));
    // Fourteen metadata lines, CREATED among them, then the five lines from NUMBER_OF_FIELDS to
    // BEGIN_DATA. Some empty values, such as the manufacturer or the note, get no line at all;
    // others, such as the originator and the instrument, are written with empty quotes.
    ASSERT_EQ(lines.size(), 14u + 5u);
    // "CREATED", TAB, the time of writing as "YYYY-MM-DD HH:MM:SS" in quotes.
    const std::string form = "CREATED\t\"0000-00-00 00:00:00\"";
    // Must hold before the loop, which indexes the line by positions in form. A 0 in form stands
    // for any digit; other characters have to match exactly.
    ASSERT_EQ(lines[1].size(), form.size());
    for (std::size_t i = 0; i < form.size(); ++i)
        EXPECT_TRUE(form[i] == '0' ? std::isdigit(static_cast<unsigned char>(lines[1][i])) != 0
                                   : lines[1][i] == form[i])
            << lines[1];
    // CREATED changes with the clock, so it is removed once its shape is checked. The next 14
    // lines, ORIGINATOR to NUMBER_OF_FIELDS, can then be compared literally.
    lines.erase(lines.begin() + 1);
    const std::vector<std::string> expected = {
        "ORIGINATOR\t\"\"", "SPECTRUM_TYPE\t\"Reflective\"", "INSTRUMENTATION\t\"\"",
        "INSTRUMENT_SERIAL_NUMBER\t\"\"", "MEASUREMENT_GEOMETRY\t\"\"", "MEASUREMENT_SOURCE\t\"\"",
        "MEASUREMENT_APERTURE\t\"\"", "MEASUREMENT_FILTER\t\"\"", "SAMPLE_BACKING\t\"\"", "NMEASUREMENTS\t0",
        "OBSERVER\t\"2 degree\"", "ILLUMINANT\t\"D65\"", "RGB_SPACE\t\"sRGB\"", "NUMBER_OF_FIELDS\t3"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 14), expected);
}

TEST(Vantorel5Metadata, EveryTextValueWrittenWhereItsTypeHasIt)
{
    // Fills every text value, so the optional lines appear as well. The quotes in Originator and
    // the CR LF and tab in Note show that metadata text gets the same replacements as the
    // identifiers.
    auto full = [](int64_t type) {
        auto s = Sample(type);
        s->Originator = "Lab \"North\"";
        s->AcquireDate = "2024-05-06 07:08:09";
        s->Manufacturer = "Acme";
        s->ProductionDate = "2024-01";
        s->Material = "Paper";
        s->Model = "M1";
        s->SerialNumber = "S1";
        s->Surface = "Matte";
        s->Note = "two\r\nlines\tand a tab";
        s->Instrument = "i1Pro 3";
        s->InstrSerNum = "1234";
        s->Geometry = "45/0";
        s->InstrIlluminant = "M1 (D50)";
        s->Aperture = "8 mm";
        s->Filter = "UV cut";
        s->Backing = "White";
        s->NMeasurements = 12;
        s->AcquireNote = "Gr\u00fcn";
        return s;
    };
    const std::string head = "ORIGINATOR\t\"Lab 'North'\"\r\nCREATED\t\"2024-05-06 07:08:09\"\r\nMANUFACTURER\t\"Acme\"\r\n"
                             "PROD_DATE\t\"2024-01\"\r\n";
    const std::string middle = "MATERIAL\t\"Paper\"\r\nMODEL\t\"M1\"\r\nSERIAL\t\"S1\"\r\nSURFACE\t\"Matte\"\r\n"
                               "NOTE\t\"two  lines and a tab\"\r\nINSTRUMENTATION\t\"i1Pro 3\"\r\n"
                               "INSTRUMENT_SERIAL_NUMBER\t\"1234\"\r\nMEASUREMENT_GEOMETRY\t\"45/0\"\r\n";
    const std::string source = "MEASUREMENT_SOURCE\t\"M1 (D50)\"\r\n";
    const std::string filter = "MEASUREMENT_APERTURE\t\"8 mm\"\r\nMEASUREMENT_FILTER\t\"UV cut\"\r\n";
    const std::string backing = "SAMPLE_BACKING\t\"White\"\r\n";
    const std::string tail = "NMEASUREMENTS\t12\r\nACQUIRE_NOTE\t\"Gr\u00fcn\"\r\nOBSERVER\t\"10 degree\"\r\n"
                             "ILLUMINANT\t\"Office LED\"\r\n";
    const std::string rgb = "RGB_SPACE\t\"Adobe RGB\"\r\n";
    const auto type = [](const char* word) { return "SPECTRUM_TYPE\t\"" + std::string(word) + "\"\r\n"; };

    struct Case {
        int64_t type;
        bool rgbChosen;
        std::string lines;
    };
    // MEASUREMENT_SOURCE is absent for light and monitor, and SAMPLE_BACKING is there for
    // reflective only. RGB_SPACE appears for monitor, reflective and transmissive even without the
    // RGB option, for light only with it, and for the observer not even then.
    const Case cases[] = {
        {0, false, head + type("Emissive-light") + middle + filter + tail},
        {0, true, head + type("Emissive-light") + middle + filter + tail + rgb},
        {1, false, head + type("Emissive-monitor") + middle + filter + tail + rgb},
        {2, true, head + type("Observer") + middle + source + filter + tail},
        {3, false, head + type("Reflective") + middle + source + filter + backing + tail + rgb},
        {4, false, head + type("Transmissive") + middle + source + filter + tail + rgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Coll coll = CollectionOf({full(c.type)});
        coll.observerindex = 1;
        // At index 30 the ILLUMINANT line takes its text from CustomIlluminantName and not from a
        // built-in word.
        coll.illuminantindex = 30;
        coll.CustomIlluminantName = "Office LED";
        coll.RGBspace = "Adobe RGB";
        ExportOptions o;
        o.ChkRGB = c.rgbChosen;
        const std::string block = Block(coll, 0, o);
        EXPECT_EQ(block.substr(0, c.lines.size()), c.lines);
        // The field count must come next; an extra metadata line at the end would slip past the
        // prefix comparison alone.
        EXPECT_EQ(block.substr(c.lines.size(), 17), "NUMBER_OF_FIELDS\t");
    }
}

TEST(Vantorel5Metadata, IlluminantWords)
{
    struct Case {
        int64_t code;
        const char* word;
    };
    // Indices outside the known range, here 31 and -1, still produce an ILLUMINANT line, with an
    // empty word. Index 30 is the custom one, and no custom name is set in this test.
    const Case cases[] = {{0, "A"}, {19, "LEDB1"}, {25, "LEDRGB1"}, {29, "ID65"}, {30, ""}, {31, ""}, {-1, ""}};
    for (const Case& c : cases) {
        // An observer has no RGB_SPACE line, so NUMBER_OF_FIELDS directly follows ILLUMINANT and a
        // single search string can fix both ends of the word.
        Coll coll = CollectionOf({Sample(2)});
        coll.illuminantindex = c.code;
        EXPECT_NE(Block(coll, 0, ExportOptions{}).find("\r\nILLUMINANT\t\"" + std::string(c.word) + "\"\r\nNUMBER_OF_FIELDS"), std::string::npos)
            << c.code;
    }
}

namespace {

// The file in outline: header lines as they are, "block <type> <fields>" for
// a block header, "record <Id1>" for a record's column line, END_DATA lines;
// spectral lines are left out.
std::vector<std::string> Outline(const std::string& text)
{
    std::vector<std::string> out;
    const std::vector<std::string> lines = CheckedCrLfLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("ORIGINATOR\t", 0) == 0) {
            std::string type, fields;
            // Moves the outer index along, so the whole header, names included, shrinks to one
            // entry; the outer ++i then steps over BEGIN_DATA. The whole line is compared, so
            // BEGIN_DATA_FORMAT does not stop the loop early.
            for (; i < lines.size() && lines[i] != "BEGIN_DATA"; ++i) {
                if (lines[i].rfind("SPECTRUM_TYPE\t", 0) == 0)
                    type = GetQuotedString(ConvertLine(lines[i]));
                if (lines[i].rfind("NUMBER_OF_FIELDS\t", 0) == 0)
                    fields = lines[i].substr(17);
            }
            out.push_back("block " + type + " " + fields);
        } else if (!l.empty() && l[0] == '"') {
            // Takes the text between the first two quotes. That is all of Id1, because quotes
            // inside an identifier are replaced when it is written.
            out.push_back("record " + l.substr(1, l.find('"', 1) - 1));
        } else if (l.empty() || !std::isdigit(static_cast<unsigned char>(l[0]))) {
            // Spectral lines start with a digit and match no branch. Anything else, even an empty
            // line, is kept, so unexpected output fails the comparison.
            out.push_back(l);
        }
    }
    return out;
}

std::shared_ptr<Specimen> Named(const char* id, int64_t type)
{
    auto s = Sample(type);
    s->Id1 = id;
    // Without a date, CREATED would hold the time of writing. A fixed one keeps the metadata of
    // these specimens equal, so that they can share a block.
    s->AcquireDate = "2024-05-06 07:08:09";
    return s;
}

} // namespace

// Neighbouring chosen rows share a block while their metadata agree, and a change opens a new one.
// Equal specimens with a different one between them are not brought together.
TEST(Vantorel5Export, BlocksFollowTheListAndTheMetadata)
{
    ExportOptions xyzSpectrum;
    xyzSpectrum.ChkXYZ = xyzSpectrum.ChkSpectrum = true;
    ExportOptions xyz;
    xyz.ChkXYZ = true;
    ExportOptions selected = xyz;
    selected.RdoAll = false;

    auto a = Named("A", 3), b = Named("B", 3), c = Named("C", 4);
    auto laterSameDay = Named("D", 3);
    laterSameDay->AcquireDate = "2024-05-06 23:59:59";
    auto nextDay = Named("E", 3);
    nextDay->AcquireDate = "2024-05-07 07:08:09";
    auto otherNote = Named("F", 3);
    otherNote->Note = "different";
    auto unknown = Named("U", -1);

    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Specimen>> spec;
        std::vector<int64_t> rows;  // chosen rows, in list order
        ExportOptions options;
        std::vector<std::string> outline;
    };
    const std::string header = "Vantorel\t5.0";
    // NUMBER_OF_SETS counts records, not blocks: the first case has 3 sets in two blocks. Its 808
    // fields are 3 identifiers, 3 XYZ values and 802 spectral fields. Rows that are not chosen, or
    // are of unknown type, do not separate the specimens on either side of them.
    const Case cases[] = {
        {"two reflective with equal metadata, then a transmissive", {a, b, c}, {0, 1, 2},
         xyzSpectrum,
         {header, "NUMBER_OF_SETS\t3", "block Reflective 808", "record A", "record B", "END_DATA",
          "block Transmissive 808", "record C", "END_DATA"}},
        {"list order, not array order", {a, b, c}, {2, 0, 1}, xyz,
         {header, "NUMBER_OF_SETS\t3", "block Transmissive 6", "record C", "END_DATA", "block Reflective 6",
          "record A", "record B", "END_DATA"}},
        {"an unselected row between equal specimens", {a, otherNote, b}, {0, 2},
         selected, {header, "NUMBER_OF_SETS\t2", "block Reflective 6", "record A", "record B", "END_DATA"}},
        {"the first selected row is not the first row", {otherNote, a}, {1}, selected,
         {header, "NUMBER_OF_SETS\t1", "block Reflective 6", "record A", "END_DATA"}},
        {"same day, other time: one block; next day: a new one", {a, laterSameDay, nextDay},
         {0, 1, 2}, xyz,
         {header, "NUMBER_OF_SETS\t3", "block Reflective 6", "record A", "record D", "END_DATA",
          "block Reflective 6", "record E", "END_DATA"}},
        {"equal specimens that are not neighbours", {a, otherNote, b}, {0, 1, 2}, xyz,
         {header, "NUMBER_OF_SETS\t3", "block Reflective 6", "record A", "END_DATA", "block Reflective 6",
          "record F", "END_DATA", "block Reflective 6", "record B", "END_DATA"}},
        {"a row of unknown type is neither counted nor written", {a, unknown, b},
         {0, 1, 2}, xyz,
         {header, "NUMBER_OF_SETS\t2", "block Reflective 6", "record A", "record B", "END_DATA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Coll coll = CollectionOf(c.spec);
        coll.Rows = c.rows;
        std::string text, message;
        ASSERT_TRUE(Export(coll, c.options, text, message)) << message;
        EXPECT_EQ(Outline(text), c.outline);
    }
}

TEST(Vantorel5Export, NothingToExportWritesNothing)
{
    ExportOptions selected;
    selected.RdoAll = false;
    Coll coll = CollectionOf({Named("A", 3)});
    coll.Rows.clear();
    // The starting text shows that a refused export leaves the caller's string as it was and does
    // not clear it.
    std::string text = "untouched", message;
    EXPECT_FALSE(Export(coll, selected, text, message));
    EXPECT_EQ(message, "There is nothing to export: no specimen is selected.");
    EXPECT_EQ(text, "untouched");

    // Rows are chosen here, but types 7 and -1 both lie outside 0 to 4, so the message differs
    // from the one for an empty choice.
    Coll unknown = CollectionOf({Named("U", 7), Named("V", -1)});
    EXPECT_FALSE(Export(unknown, ExportOptions{}, text, message));
    EXPECT_EQ(message, "There is nothing to export: none of the chosen specimens is of a spectrum type the file can hold.");
    EXPECT_EQ(text, "untouched");
}

TEST(Vantorel5Export, CollectionNoteIsTheFileDescription)
{
    Coll coll = CollectionOf({Named("A", 3)});
    coll.Description = "Line one\r\nsays \"two\"";
    std::string text, message;
    ASSERT_TRUE(Export(coll, ExportOptions{}, text, message));
    // The description stands between the header and NUMBER_OF_SETS, with the same replacements as
    // other text. The other exports have no such line, as they set no description.
    EXPECT_EQ(text.substr(0, text.find("ORIGINATOR")),
              "Vantorel\t5.0\r\nFILE_DESCRIPTOR\t\"Line one  says 'two'\"\r\nNUMBER_OF_SETS\t1\r\n");
    EXPECT_EQ(text.substr(text.size() - 10), "END_DATA\r\n");
}

TEST(Vantorel5Export, EmissiveGroupsNeedRelativeColorimetry)
{
    ExportOptions o;
    o.ChkLab = o.ChkJCh = o.ChkICCT = true;
    Coll coll = CollectionOf({Named("L", 0), Named("M", 1), Named("O", 2), Named("R", 3)});
    std::string text, message;
    ASSERT_TRUE(Export(coll, o, text, message));
    // Without RelCalculate, light and monitor lose the L*a*b* and JCh groups and keep 3 + 2
    // fields. The observer keeps both groups, 3 + 3 + 3 + 2 = 11, and reflective has 9 because
    // I,CCT does not apply to it.
    EXPECT_EQ(Outline(text),
              (std::vector<std::string>{"Vantorel\t5.0", "NUMBER_OF_SETS\t4", "block Emissive-light 5", "record L",
                                        "END_DATA", "block Emissive-monitor 5", "record M", "END_DATA",
                                        "block Observer 11", "record O", "END_DATA", "block Reflective 9",
                                        "record R", "END_DATA"}));
    coll.RelCalculate = true;
    ASSERT_TRUE(Export(coll, o, text, message));
    // Each block takes three outline entries here (block, record, END_DATA) after two header
    // lines, so the first two blocks are at 2 and 5.
    EXPECT_EQ(Outline(text)[2], "block Emissive-light 11");
    EXPECT_EQ(Outline(text)[5], "block Emissive-monitor 11");
}

TEST(Vantorel5Export, OwnSamplingNeverWritesMorePairsThanItsBlockDeclares)
{
    // Same start, end and step (so the metadata are equal), one sample fewer.
    auto shorter = Named("B", 3);
    shorter->NumData = 30;
    Coll coll = CollectionOf({Named("A", 3), shorter, Named("C", 3)});
    coll.DrawWithOriginalData = true;
    ExportOptions o;
    o.ChkSpectrum = true;
    std::string text, message;
    ASSERT_TRUE(Export(coll, o, text, message)) << message;
    // 31 samples declare 3 + 62 = 65 fields and 30 declare 63, so B needs a block of its own. C
    // matches A again but is not next to it, so it opens a third.
    EXPECT_EQ(Outline(text),
              (std::vector<std::string>{"Vantorel\t5.0", "NUMBER_OF_SETS\t3", "block Reflective 65", "record A",
                                        "END_DATA", "block Reflective 63", "record B", "END_DATA",
                                        "block Reflective 65", "record C", "END_DATA"}));

    // Without the spectrum the sample count does not matter.
    ASSERT_TRUE(Export(coll, ExportOptions{}, text, message));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') - std::count(text.begin(), text.end(), '\r'), 0);
    EXPECT_EQ(Outline(text),
              (std::vector<std::string>{"Vantorel\t5.0", "NUMBER_OF_SETS\t3", "block Reflective 3", "record A",
                                        "record B", "record C", "END_DATA"}));
}

TEST(Vantorel5Export, OwnSamplingThatCannotBeWrittenIsRefused)
{
    ExportOptions o;
    o.ChkSpectrum = true;
    struct Case {
        int64_t numData, inc;
        const char* message;
    };
    // The first two cases go past either end of the range 0 to 3001; the third has a valid count,
    // so only its step can be the cause.
    const Case cases[] = {
        {3002, 1,
         "** Error ** Nothing was exported: specimen \"A\" has 3002 spectral samples; a specimen holds 0 to 3001."},
        {-1, 10, "** Error ** Nothing was exported: specimen \"A\" has -1 spectral samples; a specimen holds 0 to 3001."},
        {31, 0, "** Error ** Nothing was exported: specimen \"A\" has a wavelength step of 0 nm; the step must be at "
                "least 1 nm."},
    };
    for (const Case& c : cases) {
        auto s = Named("A", 3);
        s->NumData = c.numData;
        s->DataInc = c.inc;
        // The valid specimen comes first, so the empty text checked below shows that a bad one
        // further down the list stops the whole export, not just its own record.
        Coll coll = CollectionOf({Named("Good", 3), s});
        coll.DrawWithOriginalData = true;
        std::string text, message;
        EXPECT_FALSE(Export(coll, o, text, message));
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(text.empty());
        // On the 1 nm grid the own sampling is not written, so nothing is refused.
        coll.DrawWithOriginalData = false;
        EXPECT_TRUE(Export(coll, o, text, message));
    }
}
