// Every value the colorimetry computes for the generated chart (10,000
// patches and 500 light sources), read as a document and recalculated under a
// second set of conditions. With the sums taken over the 1 nm grid every value
// is compared bit for bit with the values the code gave before its kernels
// were reworked for speed and memory (a digest per field names the field that
// moved). With the sums taken over the samples, the values those sums give are
// compared with the grid's within 1e-12 relative, and every other value bit
// for bit.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "formats/Cgats17Export.h"
#include "formats/Vantorel3Text.h"
#include "formats/Vantorel5Export.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// FNV-1a over the bit patterns of the values, in order.
struct Digest {
    uint64_t h = 0xcbf29ce484222325ull;
    void Add(uint64_t bits)
    {
        for (int b = 0; b < 8; ++b) {
            h ^= (bits >> (8 * b)) & 0xff;
            h *= 0x100000001b3ull;
        }
    }
    void Add(double v) { Add(std::bit_cast<uint64_t>(v)); }
    template <class A>
    void AddAll(const A& a)
    {
        if constexpr (requires { a.Read(); }) {
            AddAll(a.Read());
        } else {
            for (std::size_t i = 0; i < a.size(); ++i)
                Add(static_cast<double>(a[i]));
        }
    }
};

using Digests = std::map<std::string, Digest>;
// Every specimen's value of each scalar field, in order.
using Values = std::map<std::string, std::vector<double>>;

void AddSpecimen(Digests& d, const Specimen& s, Values* values = nullptr)
{
    s.CompleteColorimetry();
    std::map<std::string, Digest> f;
    const auto scalar = [&](const char* name, double v) {
        f[name].Add(v);
        if (values)
            (*values)[name].push_back(v);
    };
#define SCALAR(name) scalar(#name, static_cast<double>(s.name))
#define VALUE(name) scalar(#name, static_cast<double>(s.Derived().name))
    SCALAR(DataVStart); SCALAR(DataVEnd); SCALAR(DataVNumData); SCALAR(MaxVal1nm); SCALAR(NmMax1nm);
    VALUE(MaxVal); VALUE(NmMax); VALUE(SumSpectrum); VALUE(Radiometric); VALUE(Photometric);
    SCALAR(Xt); SCALAR(Yt); SCALAR(Zt); SCALAR(Xn); SCALAR(Yn); SCALAR(Zn); VALUE(xc); VALUE(yc);
    VALUE(uprime); VALUE(vprime); VALUE(Lstar); VALUE(astar); VALUE(bstar); VALUE(Cstarab); VALUE(hab);
    VALUE(ustar); VALUE(vstar); VALUE(Cstaruv); VALUE(huv); VALUE(suv);
    VALUE(JCAM02); VALUE(CCAM02); VALUE(HCAM02); VALUE(aCAM02); VALUE(bCAM02);
    VALUE(domwave); VALUE(pe);
    VALUE(AdensR); VALUE(AdensG); VALUE(AdensB); VALUE(EdensR); VALUE(EdensG); VALUE(EdensB);
    VALUE(IdensR); VALUE(IdensG); VALUE(IdensB); VALUE(MdensR); VALUE(MdensG); VALUE(MdensB);
    VALUE(TdensR); VALUE(TdensG); VALUE(TdensB); VALUE(Vdens); VALUE(ISO1dens); VALUE(ISO2dens);
    VALUE(SNI); VALUE(CIEWI); VALUE(CIETI); VALUE(CIEWIAvailable); VALUE(CCT); VALUE(duv);
    VALUE(CRI8); VALUE(CRI14); VALUE(TMRf); VALUE(TMRg); VALUE(TMSPDRefMax); VALUE(TMSPDTstMax);
    SCALAR(RGBClipped); SCALAR(SpecColor.r); SCALAR(SpecColor.g); SCALAR(SpecColor.b);
#undef SCALAR
#undef VALUE
#define ARRAY(name) f[#name].AddAll(s.name)
#define VALUES(name) f[#name].AddAll(s.Derived().name)
    ARRAY(DataOriginal); ARRAY(DataVOriginal); ARRAY(Data1nm); VALUES(CRIR); VALUES(TMRfces); VALUES(TMdEJab);
    VALUES(TMhbinaref); VALUES(TMhbinbref); VALUES(TMhbinatest); VALUES(TMhbinbtest); VALUES(TMxref); VALUES(TMyref);
    VALUES(TMxtst); VALUES(TMytst); VALUES(TMrcs); VALUES(TMrhs); VALUES(TMlcf); VALUES(TMSPDRef); VALUES(TMSPDTst);
#undef ARRAY
#undef VALUES
    for (const auto& [name, digest] : f)
        d[name].Add(digest.h);
}

struct Stages {
    std::map<std::string, Digests> digests;
    std::map<std::string, Values> values;
};

// Read under D50 and the 2-degree observer as a window opens the document,
// then every specimen recalculated under illuminant A and the 10-degree
// observer as a change of the window's conditions does.
Stages ChartValues()
{
    Stages result;
    FillTables();
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(WriteCollectionDocument(50, ChartCollection::MakeSpecimens(), {ChartCollection::Description()}, bytes,
                                        error));
    const CollectionConditions opened = ChartCollection::Conditions(0, 2);
    CollectionReadOptions options;
    options.Conditions = &opened;
    CollectionDocument doc;
    EXPECT_TRUE(ReadCollectionDocument(bytes, doc, error, options)) << error;

    for (const auto& s : doc.Specimens)
        AddSpecimen(result.digests["opened"], *s, &result.values["opened"]);
    const CollectionConditions changed = ChartCollection::Conditions(1, 0);
    for (const auto& s : doc.Specimens) {
        s->ComputeColorimetry(changed.observerindex, changed.CurrentIlluminant, false, nullptr, false, nullptr,
                              changed.LuminanceAmbient, changed.Ccoef, changed.ChromInductFactor, changed.DegreeOfAdapt,
                              changed.matXYZtoRGB, changed.minvgamma, changed.compand);
        AddSpecimen(result.digests["recalculated"], *s, &result.values["recalculated"]);
    }
    return result;
}

// Sums over the 1 nm grid (folding off) for the life of the object.
struct GridSums {
    GridSums() { ColorModule::SetBandFolding(false); }
    ~GridSums() { ColorModule::SetBandFolding(true); }
};

// A change of the conditions alone keeps what reads the spectra alone: every
// value the same to the bit as computed afresh under the new conditions, for a
// change of illuminant and observer and for one of the illuminant alone (where
// the whiteness is kept too).
TEST(ChartColorimetry, AChangeOfConditionsGivesTheValuesComputedAfresh)
{
    FillTables();
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(50, ChartCollection::MakeSpecimens(), {ChartCollection::Description()},
                                        bytes, error));
    const auto read = [&bytes](const CollectionConditions& conditions) {
        CollectionReadOptions options;
        options.Conditions = &conditions;
        CollectionDocument doc;
        std::string message;
        EXPECT_TRUE(ReadCollectionDocument(bytes, doc, message, options)) << message;
        return doc;
    };
    const CollectionConditions opened = ChartCollection::Conditions(0, 2);
    for (const CollectionConditions& next : {ChartCollection::Conditions(1, 0), ChartCollection::Conditions(0, 0)}) {
        SCOPED_TRACE(next.observerindex);
        Digests afresh, changed;
        for (const auto& s : read(next).Specimens)
            AddSpecimen(afresh, *s);
        CollectionConditions c = next;
        c.SpectraAsComputed = true;
        PrepareWeights(c);
        for (const auto& s : read(opened).Specimens) {
            s->ComputeColorimetry(c);
            AddSpecimen(changed, *s);
        }
        for (const auto& [name, digest] : afresh)
            EXPECT_EQ(changed[name].h, digest.h) << name << " differs";
    }
}

// Taken from the code as it was before (commit 59fadb6), on x86-64.
const std::map<std::string, std::map<std::string, uint64_t>>& Expected()
{
    static const std::map<std::string, std::map<std::string, uint64_t>> expected = {
#include "ChartColorimetry_expected.inc"
    };
    return expected;
}

TEST(ChartColorimetry, EveryValueIsTheSameToTheLastBit)
{
    const auto got = [] {
        GridSums grid;
        return ChartValues().digests;
    }();
    if (std::getenv("VANTOREL_PRINT_DIGESTS")) {
        for (const auto& [stage, digests] : got) {
            std::printf("{\"%s\", {\n", stage.c_str());
            for (const auto& [name, digest] : digests)
                std::printf("    {\"%s\", 0x%016" PRIx64 "ull},\n", name.c_str(), digest.h);
            std::printf("}},\n");
        }
    }
    for (const auto& [stage, digests] : Expected()) {
        ASSERT_TRUE(got.contains(stage)) << stage;
        for (const auto& [name, h] : digests) {
            ASSERT_TRUE(got.at(stage).contains(name)) << stage << " " << name;
            EXPECT_EQ(got.at(stage).at(name).h, h) << stage << ": " << name << " changed";
        }
    }
}

// What the sums give: the sums themselves, the tristimulus values and all
// that is built on them, the densities, the non-uniformity and the whiteness.
const std::set<std::string>& FromTheSums()
{
    static const std::set<std::string> fields = {
        "SumSpectrum", "Radiometric", "Photometric", "Xt", "Yt", "Zt", "xc", "yc", "uprime", "vprime",
        "Lstar", "astar", "bstar", "Cstarab", "hab", "ustar", "vstar", "Cstaruv", "huv", "suv",
        "JCAM02", "CCAM02", "HCAM02", "aCAM02", "bCAM02", "domwave", "pe",
        "AdensR", "AdensG", "AdensB", "EdensR", "EdensG", "EdensB", "IdensR", "IdensG", "IdensB",
        "MdensR", "MdensG", "MdensB", "TdensR", "TdensG", "TdensB", "Vdens", "ISO1dens", "ISO2dens",
        "SNI", "CIEWI", "CIETI", "CIEWIAvailable", "RGBClipped", "SpecColor.r", "SpecColor.g", "SpecColor.b"};
    return fields;
}

// Values that come out near zero as the difference of nearly equal numbers:
// the chroma coordinates of near-neutral colours, hue angles near 0 degrees,
// the tint, the non-uniformity and the purity near zero. Their rounding is
// that of the numbers they are the difference of.
const std::set<std::string>& NearZeroByCancellation()
{
    static const std::set<std::string> fields = {"astar", "bstar", "ustar", "vstar", "aCAM02", "bCAM02",
                                                 "hab", "huv", "HCAM02", "CIETI", "SNI", "pe"};
    return fields;
}

// Within `tolerance` of the larger magnitude, or of `floor` where that is larger.
bool WithinRelative(double a, double b, double floor, double tolerance)
{
    if (std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b)))
        return true;
    return std::fabs(a - b) <= tolerance * std::max({std::fabs(a), std::fabs(b), floor});
}

// Sums over the samples instead of the grid: what they give agrees with the
// grid's values within 1e-12 relative (the swatch's whole RGB levels and the
// flags exactly; a value near zero by cancellation within 1e-12 of its field's
// largest magnitude), and everything else is the same to the bit.
TEST(ChartColorimetry, SumsOverTheSamplesAgreeWithTheGrid)
{
    const Stages grid = [] {
        GridSums sums;
        return ChartValues();
    }();
    ASSERT_TRUE(ColorModule::BandFolding());
    const Stages folded = ChartValues();
    for (const auto& [stage, digests] : grid.digests) {
        SCOPED_TRACE(stage);
        for (const auto& [name, digest] : digests) {
            if (!FromTheSums().contains(name)) {
                EXPECT_EQ(folded.digests.at(stage).at(name).h, digest.h) << name << " differs";
                continue;
            }
            const auto& want = grid.values.at(stage).at(name);
            const auto& got = folded.values.at(stage).at(name);
            ASSERT_EQ(got.size(), want.size()) << name;
            // A difference of nearly equal numbers is taken relative to the field's largest magnitude.
            double floor = 0;
            if (NearZeroByCancellation().contains(name))
                for (double v : want)
                    if (std::isfinite(v))
                        floor = std::max(floor, std::fabs(v));
            int off = 0;
            for (std::size_t i = 0; i < want.size(); ++i) {
                if (!WithinRelative(got[i], want[i], floor, 1e-12) && ++off <= 3)
                    ADD_FAILURE() << name << " of specimen " << i << ": " << got[i] << " against " << want[i];
            }
            EXPECT_EQ(off, 0) << name;
        }
    }
    // The patches are summed over their samples: at least their sums differ somewhere in the last bits.
    EXPECT_NE(folded.digests.at("opened").at("Xt").h, grid.digests.at("opened").at("Xt").h);
}

// The text exports with every value group, made from the chart as computed.
std::map<std::string, std::string> Exports()
{
    const auto spec = ChartCollection::MakeSpecimensWithColorimetry();
    std::vector<int64_t> rows(spec.size());
    std::vector<const Specimen*> chosen;
    for (std::size_t i = 0; i < spec.size(); ++i) {
        rows[i] = static_cast<int64_t>(i);
        chosen.push_back(spec[i].get());
    }
    std::map<std::string, std::string> texts;
    Vantorel5::ExportConditions conditions;
    conditions.RGBspace = "sRGB";
    for (const bool own : {true, false}) {
        conditions.DrawWithOriginalData = own;
        std::string message;
        Vantorel5::ExportText(spec, rows, conditions, TextExportOptions::All(), texts[own ? "v5 own" : "v5 grid"],
                              message);
        texts[own ? "v3 own" : "v3 grid"] = Vantorel3::ExportText(spec, rows, conditions, TextExportOptions::All());
    }
    Cgats17ExportOptions cgats;
    cgats.withXYZ = cgats.withxyY = cgats.withLab = cgats.withLCHab = cgats.withLabCh = true;
    std::string message;
    BuildCGATS17Text(chosen, cgats, {"Chart", 0, 4, "2026-01-01"}, texts["cgats"], message);
    return texts;
}

// The first line where two texts differ, for the message.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    const auto from = a.rfind('\n', static_cast<std::size_t>(at));
    const std::size_t start = from == std::string::npos ? 0 : from + 1;
    return a.substr(start, a.find('\n', static_cast<std::size_t>(at)) - start);
}

// The files a user takes away are the same, byte for byte, with the sums over the samples.
TEST(ChartColorimetry, ExportsAreTheSameByteForByte)
{
    const auto grid = [] {
        GridSums sums;
        return Exports();
    }();
    const auto folded = Exports();
    for (const auto& [name, text] : grid) {
        EXPECT_GT(text.size(), 100000u) << name;
        EXPECT_TRUE(folded.at(name) == text) << name << ": " << FirstDifference(folded.at(name), text);
    }
}

} // namespace
