// A document read checks its records and lays their grids; the values a row
// shows are computed when its swatch is made, every other value the first
// time it is asked for, under the conditions of the read, and each is then
// what computing it all at the read gave, to the bit.
#include "ChartCollection.h"
#include "collection/ChromaticityPoints.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionModel.h"
#include "collection/DifferenceRows.h"
#include "collection/DisplayItems.h"
#include "specimen/CollectionConditions.h"
#include "specimen/SpecModule.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The bits of the values beyond a row's, arrays included, as a reader asks for them.
std::vector<uint64_t> DerivedBits(const Specimen& s)
{
    s.CompleteColorimetry();
    std::vector<uint64_t> bits;
    for (double v : {s.MaxVal1nm, s.NmMax1nm, s.Derived().MaxVal, s.Derived().NmMax, s.Derived().SumSpectrum, s.Derived().Photometric, s.Derived().xc, s.Derived().yc, s.Derived().uprime,
                     s.Derived().Lstar, s.Derived().astar, s.Derived().bstar, s.Derived().hab, s.Derived().Cstaruv, s.Derived().JCAM02, s.Derived().HCAM02, s.Derived().bCAM02, s.Derived().domwave, s.Derived().pe,
                     s.Derived().AdensR, s.Derived().TdensB, s.Derived().Vdens, s.Derived().ISO2dens, s.Derived().SNI, s.Derived().CIEWI, s.Derived().CIETI, s.Derived().CCT, s.Derived().duv, s.Derived().CRI8, s.Derived().CRI14,
                     s.Derived().TMRf, s.Derived().TMRg, s.Derived().TMSPDRefMax, s.Derived().TMSPDTstMax, s.CIECAM02La})
        bits.push_back(std::bit_cast<uint64_t>(v));
    for (const auto* a : {&s.Derived().CRIR, &s.Derived().CRIdEab})
        for (double v : *a)
            bits.push_back(std::bit_cast<uint64_t>(v));
    for (double v : s.Derived().TMRfces)
        bits.push_back(std::bit_cast<uint64_t>(v));
    bits.push_back(s.Derived().CRIAvailable + 2 * s.Derived().TMAvailable + 4 * s.Derived().CIEWIAvailable + 8 * s.Data1nmLinear);
    bits.push_back((uint64_t{s.SpecColor.r} << 16) | (uint64_t{s.SpecColor.g} << 8) | s.SpecColor.b);
    return bits;
}

std::vector<uint64_t> RowBits(const Specimen& s)
{
    s.CompleteRowValues();
    std::vector<uint64_t> bits;
    for (double v : {s.Xt, s.Yt, s.Zt, s.Xn, s.Yn, s.Zn})
        bits.push_back(std::bit_cast<uint64_t>(v));
    return bits;
}

// What `work` gives with this thread on the first of its cores alone.
template <class Work>
auto OnOneCore(Work work)
{
    cpu_set_t saved, first;
    EXPECT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &first);
            break;
        }
    EXPECT_EQ(sched_setaffinity(0, sizeof first, &first), 0);
    auto got = work();
    sched_setaffinity(0, sizeof saved, &saved);
    return got;
}

class ValuesWhenAsked : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTables();
        ChartCollection::Options chart;
        chart.Reflective = 300;
        chart.Emissive = 30;
        specimens_ = ChartCollection::MakeSpecimens(chart);
        std::string error;
        ASSERT_TRUE(WriteCollectionDocument(50, specimens_, {"when asked"}, bytes_, error)) << error;
        conditions_ = ChartCollection::Conditions(0, 2);
    }

    CollectionDocument Read() const
    {
        CollectionReadOptions options;
        options.Conditions = &conditions_;
        CollectionDocument doc;
        std::string error;
        EXPECT_TRUE(ReadCollectionDocument(bytes_, doc, error, options)) << error;
        return doc;
    }

    // The same specimens computed at once, as the read's conditions give them.
    std::vector<std::shared_ptr<Specimen>> Computed() const
    {
        const CollectionDocument doc = Read();
        std::vector<std::shared_ptr<Specimen>> at;
        for (const auto& s : doc.Specimens) {
            auto copy = std::make_shared<Specimen>(*s);
            CollectionConditions c = conditions_;
            ApplyConditions(*copy, c);
            at.push_back(copy);
        }
        return at;
    }

    std::vector<std::shared_ptr<Specimen>> specimens_;
    std::vector<uint8_t> bytes_;
    CollectionConditions conditions_;
};

TEST_F(ValuesWhenAsked, TheRowsValuesComeWithTheSwatchAndTheRestWhenAskedAlike)
{
    const CollectionDocument doc = Read();
    const std::vector<std::shared_ptr<Specimen>> at = Computed();
    ASSERT_EQ(doc.Specimens.size(), at.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        const Specimen& s = *doc.Specimens[i];
        SCOPED_TRACE(s.Id1);
        EXPECT_TRUE(s.ColorimetryPending());
        EXPECT_EQ(SpecModule::SwatchColor(s, {95.047, 100.0, 108.883}, IdentityMatrix(), 1.0),
                  SpecModule::SwatchColor(*at[i], {95.047, 100.0, 108.883}, IdentityMatrix(), 1.0));
        EXPECT_EQ(RowBits(s), RowBits(*at[i]));
        EXPECT_TRUE(s.ColorimetryPending());
        // Nothing beyond the row's values is held until asked for.
        EXPECT_FALSE(s.HoldsDerived());
    }
    // Asked for from several threads at once, each specimen is computed once, whole.
    std::vector<std::thread> askers;
    for (int t = 0; t < 6; ++t)
        askers.emplace_back([&doc, t] {
            for (std::size_t i = 0; i < doc.Specimens.size(); ++i)
                doc.Specimens[(i * 7 + static_cast<std::size_t>(t) * 13) % doc.Specimens.size()]->CompleteColorimetry();
        });
    for (std::thread& a : askers)
        a.join();
    for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(at[i]->Id1);
        EXPECT_FALSE(doc.Specimens[i]->ColorimetryPending());
        EXPECT_TRUE(doc.Specimens[i]->HoldsDerived());
        EXPECT_EQ(DerivedBits(*doc.Specimens[i]), DerivedBits(*at[i]));
    }
}

// Each part of a row (its sums, its display colour, its grid's peak and
// linearity) asked for alone and in any order is what computing it all at
// once gives: spectra whose resampling raises a value to 0, too short for
// it, at a step of 1, 3 and 5, partly outside the grid and black.
TEST_F(ValuesWhenAsked, EachPartOfARowAskedAloneIsWhatComputingAtOnceGives)
{
    struct Case {
        const char* name;
        int64_t start, step, count;
        double (*value)(int64_t nm);
    };
    const Case cases[] = {
        {"smooth", 380, 10, 41, [](int64_t nm) { return 0.2 + 0.6 * static_cast<double>(nm - 380) / 400.0; }},
        {"spike", 380, 10, 41, [](int64_t nm) { return nm == 550 ? 0.9 : 0.01; }},
        {"short", 400, 10, 5, [](int64_t nm) { return 0.1 * static_cast<double>(nm - 390) / 10.0; }},
        {"step 1", 380, 1, 401, [](int64_t nm) { return 0.5 + 0.3 * std::sin(static_cast<double>(nm) / 40.0); }},
        {"step 3 from 350", 350, 3, 144, [](int64_t nm) { return 0.3 + 0.2 * std::cos(static_cast<double>(nm) / 25.0); }},
        {"step 5 notch", 380, 5, 81, [](int64_t nm) { return nm >= 600 && nm <= 610 ? 0.0 : 0.8; }},
        {"black", 380, 10, 41, [](int64_t) { return 0.0; }},
    };
    std::vector<std::shared_ptr<Specimen>> made;
    for (int order = 0; order < 5; ++order)
        for (const Case& c : cases) {
            auto s = std::make_shared<Specimen>();
            s->Id1 = std::string(c.name) + " " + std::to_string(order);
            s->Type = SpectrumType::Reflective;
            s->DataStart = c.start;
            s->DataInc = c.step;
            s->NumData = c.count;
            s->DataEnd = c.start + c.step * (c.count - 1);
            for (int64_t j = 0; j < c.count; ++j)
                s->DataOriginal[static_cast<std::size_t>(j)] = c.value(c.start + j * c.step);
            made.push_back(s);
        }
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(50, made, {"parts"}, bytes_, error)) << error;
    const CollectionDocument doc = Read();
    // Built afresh from the samples read and computed whole: no part of the
    // read's road.
    std::vector<std::shared_ptr<Specimen>> at;
    for (const auto& r : doc.Specimens) {
        auto s = std::make_shared<Specimen>();
        s->Type = r->Type;
        s->DataStart = r->DataStart;
        s->DataEnd = r->DataEnd;
        s->DataInc = r->DataInc;
        s->NumData = r->NumData;
        for (int64_t j = 0; j < r->NumData; ++j)
            s->DataOriginal[static_cast<std::size_t>(j)] = r->DataOriginal[static_cast<std::size_t>(j)];
        CollectionConditions c = conditions_;
        ApplyConditions(*s, c);
        at.push_back(s);
    }
    ASSERT_EQ(doc.Specimens.size(), at.size());
    const auto sums = [](const Specimen& s) {
        s.CompleteTristimulus();
        std::vector<uint64_t> bits{s.Data1nmLinear};
        for (double v : {s.Xt, s.Yt, s.Zt, s.Xn, s.Yn, s.Zn})
            bits.push_back(std::bit_cast<uint64_t>(v));
        return bits;
    };
    const auto colour = [](const Specimen& s) {
        s.CompleteDisplayColor();
        return std::pair{s.SpecColor, s.RGBClipped};
    };
    const auto peak = [](const Specimen& s) {
        s.CompleteGridPeak();
        return std::pair{std::bit_cast<uint64_t>(s.MaxVal1nm), std::bit_cast<uint64_t>(s.NmMax1nm)};
    };
    const auto lstar = [](const Specimen& s) { return std::bit_cast<uint64_t>(s.ValueOf(&SpecimenValues::Lstar)); };
    // The sums and L* in one visit, as a column of L* asks for them.
    const auto lstarWithSums = [](const Specimen& s) {
        double v = 0;
        const bool shown = s.TristimulusValueOf(&SpecimenValues::Lstar, v);
        return std::pair{shown, std::bit_cast<uint64_t>(v)};
    };
    for (std::size_t i = 0; i < at.size(); ++i) {
        const Specimen& s = *doc.Specimens[i];
        const Specimen& want = *at[i];
        SCOPED_TRACE(s.Id1);
        ASSERT_TRUE(s.ColorimetryPending());
        // The first part asked for differs from one copy of the cases to the next.
        switch (i / std::size(cases)) {
        case 0: EXPECT_EQ(peak(s), peak(want)); break;
        case 1: EXPECT_EQ(colour(s), colour(want)); break;
        case 2: EXPECT_EQ(lstar(s), lstar(want)); break;
        case 3: EXPECT_EQ(lstarWithSums(s), std::pair(true, lstar(want))); break;
        default: EXPECT_EQ(sums(s), sums(want)); break;
        }
        EXPECT_EQ(sums(s), sums(want));
        EXPECT_EQ(lstar(s), lstar(want));
        EXPECT_EQ(lstarWithSums(s), std::pair(true, lstar(want)));
        EXPECT_EQ(colour(s), colour(want));
        EXPECT_EQ(peak(s), peak(want));
        EXPECT_EQ(DerivedBits(s), DerivedBits(want));
    }
}

// A text that repeats from record to record is held once by the read; a
// specimen's text changed later is its own.
TEST_F(ValuesWhenAsked, TextsThatRepeatAreHeldOnceAndChangedApart)
{
    const CollectionDocument doc = Read();
    const Specimen& first = *doc.Specimens[0];
    Specimen& second = *doc.Specimens[1];
    EXPECT_EQ(first.Originator, "Print lab");
    EXPECT_TRUE(second.Originator.SharesWith(first.Originator));
    EXPECT_TRUE(second.Material.SharesWith(first.Material));
    EXPECT_FALSE(second.Id1.SharesWith(first.Id1));
    second.Originator = "Another lab";
    EXPECT_EQ(first.Originator, "Print lab");
    EXPECT_EQ(second.Originator, "Another lab");
    EXPECT_EQ(doc.Specimens[2]->Originator, "Print lab");
}

// A copy, by value or by CopySpecimen, holds the read's values without
// depending on its source; the source keeps none of them.
TEST_F(ValuesWhenAsked, ACopyHoldsTheValuesOfTheRead)
{
    const CollectionDocument doc = Read();
    const std::vector<std::shared_ptr<Specimen>> at = Computed();
    const std::size_t light = doc.Specimens.size() - 10, patch = 3;
    for (const std::size_t i : {patch, light}) {
        SCOPED_TRACE(at[i]->Id1);
        const Specimen copy = *doc.Specimens[i];
        EXPECT_FALSE(copy.ColorimetryPending());
        EXPECT_TRUE(doc.Specimens[i]->ColorimetryPending());
        EXPECT_FALSE(doc.Specimens[i]->HoldsDerived());
        EXPECT_EQ(DerivedBits(copy), DerivedBits(*at[i]));
    }
    Specimen into;
    SpecModule::CopySpecimen(*doc.Specimens[light + 1], into);
    EXPECT_EQ(into.Derived().CRI8, at[light + 1]->Derived().CRI8);
    EXPECT_EQ(into.Derived().TMRf, at[light + 1]->Derived().TMRf);
    EXPECT_FALSE(doc.Specimens[light + 1]->HoldsDerived());
}

// A light whose type becomes reflective keeps the rendering values of the
// light, as it does when they were computed at the read; a recalculation
// of the conditions alone gives what it gives to specimens computed at once.
TEST_F(ValuesWhenAsked, ALaterComputationGivesWhatItGaveAfterAComputationAtTheRead)
{
    const CollectionDocument doc = Read();
    const std::vector<std::shared_ptr<Specimen>> at = Computed();
    CollectionConditions changed = ChartCollection::Conditions(1, 0);
    changed.SpectraAsComputed = true;
    PrepareWeights(changed);
    const std::size_t light = doc.Specimens.size() - 12;
    ASSERT_EQ(doc.Specimens[light]->Type, SpectrumType::Light);
    for (Specimen* s : {doc.Specimens[light].get(), at[light].get()}) {
        s->Type = SpectrumType::Reflective;
        s->ComputeColorimetry(conditions_);
    }
    EXPECT_EQ(DerivedBits(*doc.Specimens[light]), DerivedBits(*at[light]));
    EXPECT_NE(doc.Specimens[light]->Derived().CRI8, 0.0);
    for (std::size_t i = 0; i < at.size(); ++i) {
        doc.Specimens[i]->ComputeColorimetry(changed);
        at[i]->ComputeColorimetry(changed);
        doc.Specimens[i]->CompleteColorimetry();
        EXPECT_EQ(RowBits(*doc.Specimens[i]), RowBits(*at[i])) << at[i]->Id1;
        EXPECT_EQ(DerivedBits(*doc.Specimens[i]), DerivedBits(*at[i])) << at[i]->Id1;
    }
}

// A collection's change of conditions leaves the values nobody asked for to
// be computed under the new ones: then what computing them all gave.
TEST_F(ValuesWhenAsked, AChangeOfConditionsLeavesWhatWasNotAskedForToTheNewConditions)
{
    const std::vector<std::shared_ptr<Specimen>> at = Computed();
    CollectionModel model;
    model.Conditions = conditions_;
    model.spec = Read().Specimens;
    for (std::size_t i = 0; i < model.spec.size(); ++i)
        model.AddRow(static_cast<int64_t>(i));
    model.spec[5]->CompleteColorimetry();  // one asked for already
    for (const auto& [observer, row] : {std::pair{1, 0}, std::pair{0, 4}}) {
        CollectionConditions next = ChartCollection::Conditions(observer, row);
        next.LuminanceAmbient = 64;
        const ConditionsChange change = model.ChangeConditions(next);
        EXPECT_TRUE(change.Recalculated);
        EXPECT_TRUE(change.Failure.empty()) << change.Failure;
        CollectionConditions kept = next;
        kept.SpectraAsComputed = true;
        PrepareWeights(kept);
        for (std::size_t i = 0; i < at.size(); ++i) {
            at[i]->ComputeColorimetry(kept);
            SCOPED_TRACE(at[i]->Id1);
            EXPECT_EQ(model.spec[i]->ColorimetryPending(), i != 5);
            EXPECT_EQ(RowBits(*model.spec[i]), RowBits(*at[i]));
        }
    }
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_EQ(DerivedBits(*model.spec[i]), DerivedBits(*at[i])) << at[i]->Id1;
}

// A reader that asks for no computation first gets the values computed,
// and the specimen keeps none of them.
TEST_F(ValuesWhenAsked, AReaderThatAsksForNothingFirstGetsComputedValues)
{
    const CollectionDocument doc = Read();
    const std::vector<std::shared_ptr<Specimen>> at = Computed();
    const SpecimenQuantity asked[] = {&SpecimenValues::Lstar, &SpecimenValues::CCT, &SpecimenValues::AdensR,
                                      &SpecimenValues::TMRf, &SpecimenValues::JCAM02, &SpecimenValues::CIEWI};
    for (std::size_t i = 0; i < at.size(); ++i) {
        const Specimen& s = *doc.Specimens[i];
        SCOPED_TRACE(s.Id1);
        ASSERT_TRUE(s.ColorimetryPending());
        // Each specimen is first asked for another of them.
        for (std::size_t k = 0; k < std::size(asked); ++k) {
            const SpecimenQuantity q = asked[(i + k) % std::size(asked)];
            EXPECT_EQ(std::bit_cast<uint64_t>(q.Of(s)), std::bit_cast<uint64_t>(q.Of(*at[i])));
        }
        EXPECT_TRUE(s.ColorimetryPending());
        EXPECT_FALSE(s.HoldsDerived());
    }
}

// Completing on the pool computes the values of the type of the read and
// writes none of the fields the read set: another thread reading them meanwhile
// sees what a user set since, all along.
TEST_F(ValuesWhenAsked, CompletingOnThePoolWritesNoFieldTheReadSet)
{
    ChartCollection::Options chart;
    chart.Reflective = 6000;  // enough to be completed side by side
    chart.Emissive = 0;
    specimens_ = ChartCollection::MakeSpecimens(chart);
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(50, specimens_, {"on the pool"}, bytes_, error)) << error;
    const CollectionDocument doc = Read();
    const std::vector<std::shared_ptr<Specimen>> at = Computed();
    ASSERT_EQ(doc.Specimens[0]->Type, SpectrumType::Reflective);
    constexpr double kLa = 12.5;
    constexpr int64_t kObserver = 7;
    for (const auto& s : doc.Specimens) {
        s->Type = SpectrumType::Transmissive;
        s->observer = kObserver;
        s->CIECAM02La = kLa;
    }
    std::atomic<bool> started{false}, done{false};
    std::atomic<int64_t> seen{0};
    std::thread reader([&] {
        while (!done.load()) {
            int64_t changed = 0;
            for (const auto& s : doc.Specimens)
                changed += s->Type != SpectrumType::Transmissive || s->observer != kObserver || s->CIECAM02La != kLa;
            seen += changed;
            started = true;
        }
    });
    while (!started.load())
        std::this_thread::yield();
    CompleteColorimetry(doc.Specimens);
    done = true;
    reader.join();
    EXPECT_EQ(seen.load(), 0);
    for (std::size_t i = 0; i < at.size(); i += 997) {
        const Specimen& s = *doc.Specimens[i];
        EXPECT_FALSE(s.ColorimetryPending());
        EXPECT_EQ(s.Type, SpectrumType::Transmissive);
        EXPECT_EQ(s.observer, kObserver);
        EXPECT_EQ(s.CIECAM02La, kLa);
        // A reflective specimen's values, whiteness included.
        EXPECT_EQ(s.Derived().CIEWIAvailable, at[i]->Derived().CIEWIAvailable);
        for (const SpecimenQuantity q : {SpecimenQuantity(&SpecimenValues::CIEWI), SpecimenQuantity(&SpecimenValues::Lstar),
                                         SpecimenQuantity(&SpecimenValues::HCAM02), SpecimenQuantity(&SpecimenValues::TdensB)})
            EXPECT_EQ(std::bit_cast<uint64_t>(q.Of(s)), std::bit_cast<uint64_t>(q.Of(*at[i]))) << s.Id1;
    }
}

// The averages of a selection a read left to compute are those of the
// specimens computed at once, to the bit, on one thread or many; what they
// computed is not kept.
TEST_F(ValuesWhenAsked, AveragesComputeAsideTheSameWhateverTheThreads)
{
    ChartCollection::Options chart;
    chart.Reflective = 5000;  // enough to be averaged side by side
    chart.Emissive = 40;
    specimens_ = ChartCollection::MakeSpecimens(chart);
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(50, specimens_, {"averaged"}, bytes_, error)) << error;
    const auto quantities = [](const std::vector<std::shared_ptr<Specimen>>& specimens) {
        std::vector<const Specimen*> selection;
        for (const auto& s : specimens)
            selection.push_back(s.get());
        const PanelQuantities q = MeanQuantities(selection);
        std::vector<uint64_t> bits;
        for (const std::optional<double>* v : {&q.SumSpectrum, &q.Xt, &q.Zt, &q.xc, &q.Lstar, &q.bstar, &q.Cstarab,
                                               &q.vstar, &q.suv, &q.JCAM02, &q.Hab, &q.Huv, &q.HCAM02, &q.uprime,
                                               &q.SNI, &q.Photometric, &q.Vdens, &q.ISO2dens, &q.AdensR, &q.TdensB,
                                               &q.MdensG, &q.CCT})
            bits.push_back(v->has_value() ? std::bit_cast<uint64_t>(**v) : 1);
        return bits;
    };
    const std::vector<uint64_t> want = quantities(Computed());
    const CollectionDocument many = Read(), one = Read();
    EXPECT_EQ(quantities(many.Specimens), want);
    const std::vector<uint64_t> alone = OnOneCore([&] { return quantities(one.Specimens); });
    EXPECT_EQ(alone, want);
    for (const CollectionDocument* doc : {&many, &one})
        for (const auto& s : doc->Specimens) {
            EXPECT_TRUE(s->ColorimetryPending()) << s->Id1;
            EXPECT_FALSE(s->HoldsDerived()) << s->Id1;
        }
}

// The averages panel of a selection a read left to compute, for each mix of
// types, shows what the specimens computed at once show, whichever type
// decides its groups, on many threads and on one.
TEST_F(ValuesWhenAsked, AveragesPanelShowsWhatTheSpecimensComputedAtOnceShow)
{
    using namespace SpectrumType;
    struct Mix {
        const char* Name;
        int64_t Patches, Lights;
        std::vector<int64_t> Types;  // given in turn, specimen after specimen
    };
    const Mix mixes[] = {
        {"reflective", 2500, 0, {Reflective}},
        {"transmissive", 2500, 0, {Transmissive}},
        {"emissive", 0, 2100, {Light, Monitor}},
        {"mixed", 1500, 700, {Reflective, Transmissive, Light, Reflective, Monitor}},
    };
    const auto texts = [](const std::vector<std::shared_ptr<Specimen>>& specimens, std::size_t count,
                          const std::vector<int64_t>& types) {
        std::vector<const Specimen*> selection;
        for (std::size_t i = 0; i < count; ++i)
            selection.push_back(specimens[i].get());
        const PanelQuantities q = MeanQuantities(selection);
        std::vector<std::string> shown;
        for (const bool relative : {false, true}) {
            CollectionViewSettings view;
            view.RelCalculate = relative;
            for (const int64_t type : types) {
                const auto deciding = std::find_if(selection.begin(), selection.end(),
                                                   [&](const Specimen* s) { return s->Type == type; });
                for (const PanelRow& row : PanelRows(PanelKind::Averages, q, *deciding, view, DisplayItems{}))
                    shown.insert(shown.end(), row.Cells.begin(), row.Cells.end());
            }
        }
        return shown;
    };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.Name);
        ChartCollection::Options chart;
        chart.Reflective = mix.Patches;
        chart.Emissive = mix.Lights;
        specimens_ = ChartCollection::MakeSpecimens(chart);
        for (std::size_t i = 0; i < specimens_.size(); ++i)
            specimens_[i]->Type = mix.Types[i % mix.Types.size()];
        std::string error;
        ASSERT_TRUE(WriteCollectionDocument(50, specimens_, {mix.Name}, bytes_, error)) << error;
        const std::vector<std::shared_ptr<Specimen>> at = Computed();
        // Few are averaged one after another, many side by side.
        for (const std::size_t count : {std::size_t{100}, at.size()}) {
            SCOPED_TRACE(count);
            const std::vector<std::string> want = texts(at, count, mix.Types);
            ASSERT_GT(want.size(), 100u);
            const CollectionDocument many = Read(), one = Read();
            EXPECT_EQ(texts(many.Specimens, count, mix.Types), want);
            const std::vector<std::string> alone = OnOneCore([&] { return texts(one.Specimens, count, mix.Types); });
            EXPECT_EQ(alone, want);
            for (const CollectionDocument* doc : {&many, &one})
                for (const auto& s : doc->Specimens)
                    EXPECT_FALSE(s->HoldsDerived()) << s->Id1;
        }
    }
}

// A selection's a*b* points, many worked out side by side and few alone:
// each point the one a specimen computed at once gives, nothing kept.
TEST_F(ValuesWhenAsked, PointsComputeAsideTheSameAsComputedAtOnce)
{
    ChartCollection::Options chart;
    chart.Reflective = 5000;  // enough to be worked out side by side
    chart.Emissive = 40;
    specimens_ = ChartCollection::MakeSpecimens(chart);
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(50, specimens_, {"points"}, bytes_, error)) << error;
    const auto points = [](const std::vector<std::shared_ptr<Specimen>>& specimens, std::size_t count) {
        std::vector<const Specimen*> selection;
        for (std::size_t i = 0; i < count; ++i)
            selection.push_back(specimens[i].get());
        std::vector<uint64_t> bits;
        for (const G2DPoint& p : ChromaticityGroup(selection, false).Group) {
            bits.push_back(std::bit_cast<uint64_t>(p.X));
            bits.push_back(std::bit_cast<uint64_t>(p.Y));
            bits.push_back((uint64_t{p.FillColor.r} << 16) | (uint64_t{p.FillColor.g} << 8) | p.FillColor.b);
        }
        return bits;
    };
    const std::vector<std::shared_ptr<Specimen>> at = Computed();
    for (std::size_t count : {std::size_t{100}, at.size()}) {
        SCOPED_TRACE(count);
        const CollectionDocument doc = Read();
        const std::vector<uint64_t> got = points(doc.Specimens, count);
        EXPECT_EQ(got.size(), 3 * std::min<std::size_t>(count, 5000));
        EXPECT_EQ(got, points(at, count));
        for (const auto& s : doc.Specimens)
            EXPECT_FALSE(s->HoldsDerived()) << s->Id1;
    }
}

} // namespace
