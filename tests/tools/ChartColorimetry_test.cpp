// Every value the colorimetry computes for the generated chart (10,000
// patches and 500 light sources), read as a document and recalculated under a
// second set of conditions, compared bit for bit with the values the code
// gave before its kernels were reworked for speed and memory. A digest per
// field names the field that moved.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdlib>
#include <cstdio>
#include <map>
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
        const auto& c = a;
        for (std::size_t i = 0; i < c.size(); ++i)
            Add(static_cast<double>(c[i]));
    }
};

using Digests = std::map<std::string, Digest>;

void AddSpecimen(Digests& d, const Specimen& s)
{
    std::map<std::string, Digest> f;
#define SCALAR(name) f[#name].Add(static_cast<double>(s.name))
    SCALAR(DataVStart); SCALAR(DataVEnd); SCALAR(DataVNumData); SCALAR(MaxVal1nm); SCALAR(NmMax1nm);
    SCALAR(MaxVal); SCALAR(NmMax); SCALAR(SumSpectrum); SCALAR(Radiometric); SCALAR(Photometric);
    SCALAR(Xt); SCALAR(Yt); SCALAR(Zt); SCALAR(Xn); SCALAR(Yn); SCALAR(Zn); SCALAR(xc); SCALAR(yc);
    SCALAR(uprime); SCALAR(vprime); SCALAR(Lstar); SCALAR(astar); SCALAR(bstar); SCALAR(Cstarab); SCALAR(hab);
    SCALAR(ustar); SCALAR(vstar); SCALAR(Cstaruv); SCALAR(huv); SCALAR(suv);
    SCALAR(JCAM02); SCALAR(CCAM02); SCALAR(HCAM02); SCALAR(aCAM02); SCALAR(bCAM02);
    SCALAR(domwave); SCALAR(pe);
    SCALAR(AdensR); SCALAR(AdensG); SCALAR(AdensB); SCALAR(EdensR); SCALAR(EdensG); SCALAR(EdensB);
    SCALAR(IdensR); SCALAR(IdensG); SCALAR(IdensB); SCALAR(MdensR); SCALAR(MdensG); SCALAR(MdensB);
    SCALAR(TdensR); SCALAR(TdensG); SCALAR(TdensB); SCALAR(Vdens); SCALAR(ISO1dens); SCALAR(ISO2dens);
    SCALAR(SNI); SCALAR(CIEWI); SCALAR(CIETI); SCALAR(CIEWIAvailable); SCALAR(CCT); SCALAR(duv);
    SCALAR(CRI8); SCALAR(CRI14); SCALAR(TMRf); SCALAR(TMRg); SCALAR(TMSPDRefMax); SCALAR(TMSPDTstMax);
    SCALAR(RGBClipped); SCALAR(SpecColor.r); SCALAR(SpecColor.g); SCALAR(SpecColor.b);
#undef SCALAR
#define ARRAY(name) f[#name].AddAll(s.name)
    ARRAY(DataOriginal); ARRAY(DataVOriginal); ARRAY(Data1nm); ARRAY(CRIR); ARRAY(TMRfces); ARRAY(TMdEJab);
    ARRAY(TMhbinaref); ARRAY(TMhbinbref); ARRAY(TMhbinatest); ARRAY(TMhbinbtest); ARRAY(TMxref); ARRAY(TMyref);
    ARRAY(TMxtst); ARRAY(TMytst); ARRAY(TMrcs); ARRAY(TMrhs); ARRAY(TMlcf); ARRAY(TMSPDRef); ARRAY(TMSPDTst);
#undef ARRAY
    for (const auto& [name, digest] : f)
        d[name].Add(digest.h);
}

CollectionConditions Conditions(int64_t observer, int64_t illuminant)
{
    CollectionConditions c;
    c.observerindex = observer;
    c.illuminantindex = illuminant;
    const double* row = ColorModule::gcillum.row(static_cast<std::size_t>(illuminant));
    c.CurrentIlluminant.assign(row, row + Specimen::kGridSize);
    double invGamma = 0;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, c.matXYZtoRGB, invGamma);
    c.minvgamma = invGamma;
    c.compand = 1;
    return c;
}

// Read under D50 and the 2-degree observer as a window opens the document,
// then every specimen recalculated under illuminant A and the 10-degree
// observer as a change of the window's conditions does.
std::map<std::string, Digests> ChartDigests()
{
    FillTables();
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(WriteCollectionDocument(50, ChartCollection::MakeSpecimens(), {ChartCollection::Description()}, bytes,
                                        error));
    const CollectionConditions opened = Conditions(0, 2);
    CollectionReadOptions options;
    options.Conditions = &opened;
    CollectionDocument doc;
    EXPECT_TRUE(ReadCollectionDocument(bytes, doc, error, options)) << error;

    std::map<std::string, Digests> result;
    for (const auto& s : doc.Specimens)
        AddSpecimen(result["opened"], *s);
    const CollectionConditions changed = Conditions(1, 0);
    for (const auto& s : doc.Specimens) {
        s->ComputeColorimetry(changed.observerindex, changed.CurrentIlluminant, false, nullptr, false, nullptr,
                              changed.LuminanceAmbient, changed.Ccoef, changed.ChromInductFactor, changed.DegreeOfAdapt,
                              changed.matXYZtoRGB, changed.minvgamma, changed.compand);
        AddSpecimen(result["recalculated"], *s);
    }
    return result;
}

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
    const CollectionConditions opened = Conditions(0, 2);
    for (const CollectionConditions& next : {Conditions(1, 0), Conditions(0, 0)}) {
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
    const auto got = ChartDigests();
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

} // namespace
