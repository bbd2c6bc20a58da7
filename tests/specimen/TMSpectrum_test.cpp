// A light's TM-30 spectra made when they are read: the values TM-30 gives for
// the light's CCT and grid by every way of reading, kept as made when the
// light's samples change, kept as written, and a few bytes a light.
#include "collection/CollectionDocument.h"
#include "colour/LightMetrics.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenStorage.h"
#include "support/Illuminants.h"
#include "support/ReadBack.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

struct Light {
    const char* name;
    int illuminant;  // row of the illuminant table
    int64_t step;
};

// Planckian (A), blended (F2, about 4200 K) and daylight (D65) references,
// on grids made from samples 1, 5 and 10 nm apart.
const Light kLights[] = {
    {"A at 5 nm", 0, 5},
    {"F2 at 5 nm", 8, 5},
    {"D65 at 10 nm", 4, 10},
    {"F2 at 1 nm", 8, 1},
};

std::shared_ptr<Specimen> Make(const Light& l)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = l.name;
    s->Type = SpectrumType::Light;
    s->DataStart = 380;
    s->DataEnd = 780;
    s->DataInc = l.step;
    s->NumData = 400 / l.step + 1;
    const std::vector<double> spd = Illuminant(l.illuminant);
    for (int64_t k = 0; k < s->NumData; ++k)
        s->DataOriginal[static_cast<std::size_t>(k)] = spd[static_cast<std::size_t>(k * l.step)];
    return s;
}

struct Spectra {
    std::vector<double> ref = std::vector<double>(401), tst = std::vector<double>(401);
};

// What TM-30 gives for the light's CCT and grid.
Spectra TM30Of(const Specimen& s)
{
    Spectra out;
    double refMax = 0, tstMax = 0, Rf = 0, Rg = 0;
    std::vector<double> samples(99), dE(99);
    std::vector<std::vector<double>> bins(11, std::vector<double>(16));
    const Spectrum1nm::Values grid = s.Data1nm.Read();
    EXPECT_TRUE(ColorModule::TM30(s.Derived().CCT, grid, out.ref, out.tst, refMax, tstMax, Rf, Rg, samples, dE, bins[0],
                                  bins[1], bins[2], bins[3], bins[4], bins[5], bins[6], bins[7], bins[8], bins[9],
                                  bins[10]));
    EXPECT_TRUE(SameBits(refMax, s.Derived().TMSPDRefMax));
    EXPECT_TRUE(SameBits(tstMax, s.Derived().TMSPDTstMax));
    return out;
}

// Read whole, indexed and iterated, one spectrum after another and all
// read side by side (more than the thread keeps): the same bits.
void ExpectReads(const std::vector<const TMSpectrum*>& spectra, const std::vector<const std::vector<double>*>& values,
                 const std::string& what)
{
    std::vector<std::unique_ptr<TMSpectrum::Values>> all;
    for (const TMSpectrum* s : spectra)
        all.push_back(std::make_unique<TMSpectrum::Values>(*s));
    for (std::size_t k = 0; k < TMSpectrum::kSize; ++k)
        for (std::size_t i = 0; i < spectra.size(); ++i)
            ASSERT_TRUE(SameBits((*all[i])[k], (*values[i])[k])) << what << " " << i << " at " << k;
    for (std::size_t i = 0; i < spectra.size(); ++i) {
        std::size_t k = 0;
        for (double v : spectra[i]->Read()) {
            ASSERT_TRUE(SameBits(v, (*values[i])[k])) << what << " " << i << " iterated at " << k;
            ++k;
        }
    }
}

TEST(TMSpectrum, ALightsSpectraReadAsTM30GivesThemAndHoldAFewBytes)
{
    const CollectionConditions c = PlainReadConditions();
    std::vector<std::shared_ptr<Specimen>> lights;
    for (const Light& l : kLights) {
        lights.push_back(Make(l));
        lights.back()->ComputeColorimetry(c);
    }
    CollectionDocument doc;
    std::string error;
    ASSERT_TRUE(ReadBack(lights, c, doc, error)) << error;
    ASSERT_EQ(doc.Specimens.size(), lights.size());
    std::vector<const TMSpectrum*> spectra;
    std::vector<Spectra> expected;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        for (const Specimen* s : {lights[i].get(), doc.Specimens[i].get()}) {
            ASSERT_TRUE(s->Derived().TMAvailable) << kLights[i].name;
            EXPECT_TRUE(s->Derived().TMSPDRef.IsMade() && s->Derived().TMSPDTst.IsMade()) << kLights[i].name;
            // The grid's samples where the grid reads them: a document's in its storage.
            EXPECT_LE(s->Derived().TMSPDRef.HeapBytes() + s->Derived().TMSPDTst.HeapBytes(), 256 + s->Data1nm.HeapBytes())
                << kLights[i].name;
            expected.push_back(TM30Of(*s));
            spectra.push_back(&s->Derived().TMSPDRef);
            spectra.push_back(&s->Derived().TMSPDTst);
        }
    }
    std::vector<const std::vector<double>*> values;
    for (const Spectra& e : expected) {
        values.push_back(&e.ref);
        values.push_back(&e.tst);
    }
    ExpectReads(spectra, values, "read");
}

// The spectra stay those TM-30 made until it runs again: after the samples
// and the grid changed without it, in copies and moves that outlive the
// document, and in a copy made by CopySpecimen.
TEST(TMSpectrum, ASpectrumStaysAsMadeUntilTM30RunsAgain)
{
    const CollectionConditions c = PlainReadConditions();
    auto light = Make(kLights[1]);
    light->ComputeColorimetry(c);
    Specimen copied, edited;
    TMSpectrum moved;
    Spectra before;
    {
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadBack({light}, c, doc, error)) << error;
        Specimen& s = *doc.Specimens[0];
        before = TM30Of(s);
        for (std::size_t k = 0; k < static_cast<std::size_t>(s.NumData); ++k)
            s.DataOriginal[k] = 2.0 * std::as_const(s.DataOriginal)[k] + 1.0;
        s.Init1nmData();
        ASSERT_FALSE(SameBits(s.Data1nm.Read()[200], light->Data1nm.Read()[200]));
        ExpectReads({&s.Derived().TMSPDRef, &s.Derived().TMSPDTst}, {&before.ref, &before.tst}, "samples changed");
        copied = s;
        SpecModule::CopySpecimen(s, edited);
        moved = std::move(s.Derived().TMSPDTst);
        s.ComputeColorimetry(c);
        const Spectra after = TM30Of(s);
        ExpectReads({&s.Derived().TMSPDRef, &s.Derived().TMSPDTst}, {&after.ref, &after.tst}, "computed again");
        EXPECT_FALSE(SameBits(s.Derived().TMSPDTst.Read()[200], before.tst[200]));
    }
    EXPECT_EQ(SpecimenStorage::Alive(), 0);
    ExpectReads({&copied.Derived().TMSPDRef, &copied.Derived().TMSPDTst, &edited.Derived().TMSPDRef, &edited.Derived().TMSPDTst, &moved},
                {&before.ref, &before.tst, &before.ref, &before.tst, &before.tst}, "kept");
}

// Written values are kept; a write into a made spectrum keeps its other
// values; +0 everywhere holds nothing.
TEST(TMSpectrum, ASpectrumIsKeptAsWritten)
{
    const CollectionConditions c = PlainReadConditions();
    auto light = Make(kLights[0]);
    light->ComputeColorimetry(c);
    Spectra made = TM30Of(*light);
    light->Derived().TMSPDRef[100] = 3.0;
    made.ref[100] = 3.0;
    light->Derived().TMSPDTst.Assign(std::vector<double>{1.5, 2.5}, 399);
    made.tst[399] = 1.5;
    made.tst[400] = 2.5;
    EXPECT_FALSE(light->Derived().TMSPDRef.IsMade());
    ExpectReads({&light->Derived().TMSPDRef, &light->Derived().TMSPDTst}, {&made.ref, &made.tst}, "written");
    EXPECT_THROW(light->Derived().TMSPDTst.Assign(std::vector<double>{1.0, 2.0}, 400), std::out_of_range);
    EXPECT_THROW(light->Derived().TMSPDTst.at(401) = 1.0, std::out_of_range);

    TMSpectrum fresh;
    EXPECT_EQ(fresh.HeapBytes(), 0u);
    fresh[7] = -0.0;
    EXPECT_TRUE(std::signbit(fresh.Read()[7]));
    fresh.fill(0.0);
    EXPECT_EQ(fresh.HeapBytes(), 0u);
    for (double v : fresh.Read())
        ASSERT_TRUE(SameBits(v, 0.0));
}

} // namespace
