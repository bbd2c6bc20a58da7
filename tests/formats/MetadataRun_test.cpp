#include "formats/MetadataRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::shared_ptr<Specimen> Base()
{
    auto s = std::make_shared<Specimen>();
    s->Type = 3;
    s->Material = "Coated paper";
    s->Model = "Chart";
    s->Surface = "Matte";
    s->AcquireDate = "2024-05-06 07:08:09";
    s->ProductionDate = "2024-01-02";
    s->DataStart = 380;
    s->DataEnd = 730;
    s->DataInc = 10;
    s->NumData = 36;
    return s;
}

struct MetadataCase {
    const char* what;
    std::function<void(Specimen&)> change;
    bool changed;
};

TEST(MetadataChanged, ComparesMetadataSamplingAndTypeOnly)
{
    const std::vector<MetadataCase> cases = {
        {"nothing", [](Specimen&) {}, false},
        {"letter case of a text", [](Specimen& s) { s.Surface = "MATTE"; }, false},
        {"a trailing blank", [](Specimen& s) { s.Model = "Chart "; }, true},
        {"time of day", [](Specimen& s) { s.AcquireDate = "2024-05-06 18:00:00"; }, false},
        {"day", [](Specimen& s) { s.AcquireDate = "2024-05-07 07:08:09"; }, true},
        {"production date after a blank", [](Specimen& s) { s.ProductionDate = "2024-01-02 x"; }, true},
        {"readings, samples, identifiers, colour",
         [](Specimen& s) {
             s.NMeasurements = 4;
             s.NumData = 12;
             s.Id1 = "other";
             s.Id2 = "x";
             s.Id3 = "y";
             s.Derived().Lstar = 50;
         },
         false},
        {"backing", [](Specimen& s) { s.Backing = "white"; }, true},
        {"instrument serial number", [](Specimen& s) { s.InstrSerNum = "1"; }, true},
        {"reference", [](Specimen& s) { s.Reference = "paper"; }, true},
        {"step", [](Specimen& s) { s.DataInc = 5; }, true},
        {"type", [](Specimen& s) { s.Type = 4; }, true},
    };
    for (const MetadataCase& c : cases) {
        auto b = Base();
        c.change(*b);
        const std::vector<std::shared_ptr<Specimen>> spec = {Base(), b};
        EXPECT_EQ(MetadataChanged(spec, 0, 1), c.changed) << c.what;
    }
}

TEST(MetadataChanged, FirstRowOpensARunAndBadIndicesThrow)
{
    const std::vector<std::shared_ptr<Specimen>> spec = {Base(), nullptr};
    EXPECT_TRUE(MetadataChanged(spec, -1, 99));  // the array is not read
    EXPECT_FALSE(MetadataChanged(spec, 0, 0));
    EXPECT_THROW(MetadataChanged(spec, 0, 2), std::out_of_range);
    EXPECT_THROW(MetadataChanged(spec, 0, -1), std::out_of_range);
    EXPECT_THROW(MetadataChanged(spec, 0, 1), std::invalid_argument);
}

} // namespace
