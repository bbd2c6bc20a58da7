// A specimen's text fields: each reads and changes as a text of its own,
// whether it is the specimen's or lies in the block its reader shares among
// the specimens whose repeated texts are equal.
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every field, with a text of its own for each.
const std::vector<std::pair<SpecimenTextField Specimen::*, std::string>>& EveryField()
{
    static const std::vector<std::pair<SpecimenTextField Specimen::*, std::string>> fields = {
        {&Specimen::Id1, "A1"},
        {&Specimen::Id2, "C40 M0 Y85 K0"},
        {&Specimen::Id3, "third"},
        {&Specimen::Note, "Slight scratch near the patch edge"},
        {&Specimen::AcquireNote, "Strip reading, row A"},
        {&Specimen::AcquireDate, "2024-05-01 12:34:56"},
        {&Specimen::SerialNumber, "L100001"},
        {&Specimen::ProductionDate, "2024-04-30"},
        {&Specimen::Originator, "Print lab"},
        {&Specimen::Manufacturer, "Osram"},
        {&Specimen::Model, "Halogen"},
        {&Specimen::Material, "Coated paper 115 g/m2"},
        {&Specimen::Surface, "Matt"},
        {&Specimen::Backing, "White"},
        {&Specimen::Instrument, "i1Pro 3"},
        {&Specimen::InstrSerNum, "1200345"},
        {&Specimen::Geometry, "45/0"},
        {&Specimen::Aperture, "Ambient"},
        {&Specimen::Filter, "UV-Cut"},
        {&Specimen::InstrIlluminant, "None"},
        {&Specimen::Reference, "Paper white"},
    };
    return fields;
}

} // namespace

TEST(SpecimenTexts, EachFieldHoldsItsOwnTextThroughCopiesAndChanges)
{
    Specimen s;
    EXPECT_EQ(s.RepeatedIdentity(), nullptr);
    for (const auto& [field, text] : EveryField())
        EXPECT_TRUE((s.*field).empty());
    // An empty repeated text makes no block.
    s.Material = "";
    EXPECT_EQ(s.RepeatedIdentity(), nullptr);

    for (const auto& [field, text] : EveryField())
        s.*field = text;
    for (const auto& [field, text] : EveryField()) {
        SCOPED_TRACE(text);
        EXPECT_EQ(s.*field, text);
        EXPECT_EQ((s.*field).size(), text.size());
        EXPECT_EQ(std::string(s.*field), text);
    }

    // A copy shares the block; a change to one is its own.
    Specimen copy = s;
    EXPECT_EQ(copy.RepeatedIdentity(), s.RepeatedIdentity());
    copy.Instrument = "Spectrolino";
    copy.Id1 = "B7";
    EXPECT_NE(copy.RepeatedIdentity(), s.RepeatedIdentity());
    EXPECT_EQ(s.Instrument, "i1Pro 3");
    EXPECT_EQ(s.Id1, "A1");
    EXPECT_EQ(copy.Instrument, "Spectrolino");
    EXPECT_EQ(copy.Material, "Coated paper 115 g/m2");

    // Assigned and moved whole, a field from another specimen, and clearing.
    Specimen other;
    other = copy;
    EXPECT_EQ(other.Instrument, "Spectrolino");
    Specimen moved = std::move(other);
    EXPECT_EQ(moved.Instrument, "Spectrolino");
    EXPECT_EQ(moved.Id1, "B7");
    moved.Model = s.Model;
    EXPECT_EQ(moved.Model, "Halogen");
    moved.Model.clear();
    moved.Filter += " filter";
    EXPECT_TRUE(moved.Model.empty());
    EXPECT_EQ(moved.Filter, "UV-Cut filter");
    EXPECT_EQ(s.Filter, "UV-Cut");
}

TEST(SpecimenTexts, ARunSharesTheBlockOfEqualRepeatedTexts)
{
    SpecimenTexts::Repeated last;
    const auto make = [&](const char* material, const char* id) {
        Specimen s;
        s.Id1 = id;
        s.Material = material;
        s.Instrument = "i1Pro 3";
        s.ShareRepeatedTexts(last);
        return s;
    };
    // Runs of equal texts share one block a run, each record its own names.
    std::vector<Specimen> run;
    const char* kinds[] = {"Halogen", "Halogen", "Halogen", "Luxeon", "Luxeon", "Halogen"};
    for (int i = 0; i < 6; ++i)
        run.push_back(make(kinds[i], std::to_string(i).c_str()));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(run[static_cast<std::size_t>(i)].Id1, std::to_string(i));
    EXPECT_EQ(run[1].RepeatedIdentity(), run[0].RepeatedIdentity());
    EXPECT_EQ(run[2].RepeatedIdentity(), run[0].RepeatedIdentity());
    EXPECT_EQ(run[4].RepeatedIdentity(), run[3].RepeatedIdentity());
    EXPECT_NE(run[3].RepeatedIdentity(), run[0].RepeatedIdentity());
    EXPECT_NE(run[5].RepeatedIdentity(), run[4].RepeatedIdentity());

    // A specimen of the run that changes copies the block first.
    run[1].Material = "Tungsten";
    EXPECT_EQ(run[0].Material, "Halogen");
    EXPECT_EQ(run[2].Material, "Halogen");
    EXPECT_EQ(run[1].Material, "Tungsten");
    EXPECT_EQ(run[1].Instrument, "i1Pro 3");
    EXPECT_EQ(run[2].RepeatedIdentity(), run[0].RepeatedIdentity());

    // One without repeated texts shares nothing.
    Specimen bare;
    bare.Id1 = "x";
    bare.ShareRepeatedTexts(last);
    EXPECT_EQ(bare.RepeatedIdentity(), nullptr);
}
