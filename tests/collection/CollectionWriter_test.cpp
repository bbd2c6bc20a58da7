#include "collection/CollectionDocument.h"
#include "collection/CollectionSession.h"
#include "collection/CollectionRecords.h"
#include "collection/DocumentBytes.h"
#include "common/BinaryIO.h"
#include "common/ShownText.h"
#include "support/EveryLoss.h"
#include "support/Files.h"
#include "support/SampledSpectrum.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

using Specimens = std::vector<std::shared_ptr<Specimen>>;

std::vector<uint8_t> Write(int version, const Specimens& specimens, const std::string& description = "",
                           std::vector<std::string>* warnings = nullptr)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(WriteCollectionDocument(version, specimens, {description}, bytes, error, warnings)) << error;
    return bytes;
}

CollectionDocument DocumentOf(const std::vector<uint8_t>& bytes)
{
    CollectionDocument doc;
    std::string error;
    EXPECT_TRUE(ReadCollectionDocument(bytes, doc, error)) << error;
    return doc;
}

std::shared_ptr<Specimen> FirstOf(const std::vector<uint8_t>& bytes)
{
    const CollectionDocument doc = DocumentOf(bytes);
    return doc.Specimens.empty() ? std::make_shared<Specimen>() : doc.Specimens[0];
}

double AsSingle(double v) { return static_cast<double>(static_cast<float>(v)); }

std::vector<uint8_t> FileContents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(CollectionWriter, EmptyCollectionsAndTheOneSpecimenExampleByteForByte)
{
    EXPECT_EQ(Write(50, {}), (std::vector<uint8_t>{0, 0x32, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Write(50, {}, "abc"), (std::vector<uint8_t>{0, 0x32, 0, 0, 0, 0, 3, 0x61, 0x62, 0x63}));
    EXPECT_EQ(Write(32, {}), (std::vector<uint8_t>{0, 0x20, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Write(2, {}, "dropped"), (std::vector<uint8_t>{0, 2, 0, 0, 0, 0}));

    auto s = std::make_shared<Specimen>();
    s->Id1 = "A";
    s->Type = 3;
    s->NMeasurements = 1;
    s->DataStart = 380;
    s->DataEnd = 390;
    s->DataInc = 10;
    s->NumData = 2;
    s->DataOriginal[0] = 0.5;
    s->DataOriginal[1] = 0.25;
    DocumentBytes want;
    want.raw({0, 0x32, 0, 0, 0, 1, 0, 1, 0x41});
    for (int i = 0; i < 13; ++i)
        want.raw({0});
    want.raw({0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0x7C, 1, 0x86, 0, 0x0A, 0, 2,
              0x3F, 0, 0, 0, 0x3E, 0x80, 0, 0});
    EXPECT_EQ(Write(50, {s}), want.b);
}

TEST(CollectionWriter, SamplesGoOutAsSinglePrecision)
{
    auto s = Spectrum(3, 380, 10, 1);
    s->DataOriginal[0] = 0.1;
    const std::vector<uint8_t> bytes = Write(50, {s});
    const std::vector<uint8_t> tail(bytes.end() - 4, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x3D, 0xCC, 0xCC, 0xCD}));
    EXPECT_EQ(DocumentOf(bytes).Specimens.at(0)->DataOriginal[0], 0.10000000149011612);

    // The largest singles, and what rounds to them, are stored.
    auto wide = Spectrum(3, 380, 10, 3);
    wide->DataOriginal[0] = std::numeric_limits<float>::max();
    wide->DataOriginal[1] = -std::nextafter(kSingleOverflow, 0.0);
    wide->DataOriginal[2] = std::numeric_limits<float>::denorm_min();
    const std::vector<uint8_t> out = Write(50, {wide});
    EXPECT_EQ(std::vector<uint8_t>(out.end() - 12, out.end()),
              (std::vector<uint8_t>{0x7F, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0, 0, 0, 1}));
}

// A value no finite single holds would come back infinite: every version
// refuses it, in every sample array it writes, naming the specimen, the
// field and its wavelength, and makes no bytes.
TEST(CollectionWriter, AValueNoFiniteSingleHoldsRefusesTheDocument)
{
    using Array = Specimen::RawArray Specimen::*;
    const std::pair<const char*, Array> fields[] = {{"spectral value", &Specimen::DataOriginal},
                                                   {"minimum", &Specimen::DataMin},
                                                   {"maximum", &Specimen::DataMax},
                                                   {"standard deviation", &Specimen::DataStdDev}};
    const double values[] = {1e39, -1e39, 1e300, kSingleOverflow, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (int version : {50, 32, 2})
        for (const auto& [field, array] : fields)
            for (double v : values) {
                if (version == 50 && array != &Specimen::DataOriginal)
                    continue;  // version 50 keeps no statistics
                SCOPED_TRACE(testing::Message() << version << " " << field << " " << v);
                auto good = Spectrum(3, 380, 10, 4);
                auto bad = Spectrum(3, 380, 10, 4);
                bad->Id1 = "P0";
                ((*bad).*array)[2] = v;
                std::vector<uint8_t> bytes{1, 2, 3};
                std::string error;
                EXPECT_FALSE(WriteCollectionDocument(version, {good, bad}, {}, bytes, error));
                EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
                const std::string named = "** Error ** The collection cannot be saved: the " + std::string(field)
                                          + " at 400 nm of specimen \"P0\" (";
                EXPECT_EQ(error.rfind(named, 0), 0u) << error;
            }

    std::vector<uint8_t> bytes;
    std::string error;
    auto bad = Spectrum(3, 380, 10, 4);
    bad->Id1 = "P0";
    bad->DataOriginal[1] = 1e39;
    EXPECT_FALSE(WriteCollectionDocument(50, {bad}, {}, bytes, error));
    EXPECT_EQ(error, "** Error ** The collection cannot be saved: the spectral value at 390 nm of specimen \"P0\" "
                     "(1e+39) is outside the range the document can store (-3.40282e+38 to 3.40282e+38).");
    bad->DataOriginal[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(WriteCollectionDocument(32, {bad}, {}, bytes, error));
    EXPECT_EQ(error, "** Error ** The collection cannot be saved: the spectral value at 390 nm of specimen \"P0\" "
                     "(nan) is not a number the document can store.");

    // Version 2 stores these emissive spectra 1000 times over, and brings
    // any step but 10 nm to 10 nm first.
    auto light = Spectrum(0, 380, 10, 4, "EyeOne");
    light->Id1 = "L";
    light->DataMax[3] = 1e36;
    EXPECT_FALSE(WriteCollectionDocument(2, {light}, {}, bytes, error));
    EXPECT_EQ(error, "** Error ** The collection cannot be saved: the maximum at 410 nm of specimen \"L\" "
                     "(1e+36) is outside the range the document can store (-3.40282e+35 to 3.40282e+35).");
    EXPECT_TRUE(WriteCollectionDocument(50, {light}, {}, bytes, error)) << error;
    auto fine = Spectrum(3, 380, 5, 81);
    fine->DataOriginal[40] = 1e39;
    EXPECT_FALSE(WriteCollectionDocument(2, {fine}, {}, bytes, error));
    EXPECT_NE(error.find("the spectral value at "), std::string::npos) << error;
}

// Just beyond the largest single, six digits would print the refused value
// as the bound itself.
TEST(CollectionWriter, ARefusalPrintsTheValueApartFromItsBound)
{
    struct Case {
        int Version;
        int64_t Type;
        double Value;
        const char* Said;
    };
    const Case cases[] = {
        {50, 3, 3.4028236e38, "(3.402824e+38) is outside the range the document can store (-3.402823e+38 to 3.402823e+38)."},
        {50, 3, -3.4028236e38, "(-3.402824e+38) is outside the range the document can store (-3.402823e+38 to 3.402823e+38)."},
        {32, 3, kSingleOverflow, "(3.402824e+38) is outside the range the document can store (-3.402823e+38 to 3.402823e+38)."},
        // Version 2 stores lights 1000 times over.
        {2, 0, 3.4028236e35, "(3.402824e+35) is outside the range the document can store (-3.402823e+35 to 3.402823e+35)."},
        // Far from the bound, the usual digits.
        {50, 3, 2e39, "(2e+39) is outside the range the document can store (-3.40282e+38 to 3.40282e+38)."},
        {50, 3, std::numeric_limits<double>::infinity(), "(inf) is outside the range the document can store (-3.40282e+38 to 3.40282e+38)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Said);
        auto bad = Spectrum(c.Type, 380, 10, 4, c.Type == 0 ? "EyeOne" : "");
        bad->Id1 = "P0";
        bad->DataOriginal[1] = c.Value;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(WriteCollectionDocument(c.Version, {bad}, {}, bytes, error));
        EXPECT_EQ(error, std::string("** Error ** The collection cannot be saved: the spectral value at 390 nm of "
                                     "specimen \"P0\" ") + c.Said);
    }
}

TEST(CollectionWriter, LongTextsAreCutAtACharacterBoundary)
{
    auto s = Spectrum(3, 380, 10, 2);
    s->Id1 = std::string(255, 'x');                        // stored whole
    s->Id2 = std::string(254, 'y') + "\xC3\xA9" + "tail";  // the two-byte é would straddle byte 255
    s->Note = "\xE2\x82\xAC" + std::string(300, 'n');      // euro sign, then too much
    for (int version : {50, 32, 2}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = Write(version, {s});
        const std::size_t header = version == 2 ? 6 : 7;
        EXPECT_EQ(bytes[header], 0xFF);
        const auto read = FirstOf(bytes);
        const Specimen& got = *read;
        EXPECT_EQ(got.Id1, s->Id1);
        EXPECT_EQ(got.Id2, std::string(254, 'y'));
        EXPECT_EQ(got.Note, "\xE2\x82\xAC" + std::string(252, 'n'));
    }
}

// Every text a field cuts is named before it is lost, field by field, with
// how many specimens and the first of them; a text of 255 bytes is not.
TEST(CollectionWriter, EveryVersionNamesTheTextsItCuts)
{
    using Text = SpecimenTextField Specimen::*;
    const struct {
        Text field;
        const char* name;
        bool inVersion2;
    } fields[] = {{&Specimen::Id1, "first identifier", true},
                  {&Specimen::Id2, "second identifier", true},
                  {&Specimen::Id3, "third identifier", true},
                  {&Specimen::Material, "material", true},
                  {&Specimen::Manufacturer, "manufacturer", true},
                  {&Specimen::Model, "model", false},
                  {&Specimen::SerialNumber, "serial number", true},
                  {&Specimen::ProductionDate, "production date", true},
                  {&Specimen::Surface, "surface", true},
                  {&Specimen::Originator, "originator", true},
                  {&Specimen::AcquireDate, "acquisition date", true},
                  {&Specimen::Note, "note", true},
                  {&Specimen::Instrument, "instrument", true},
                  {&Specimen::InstrSerNum, "instrument serial number", false},
                  {&Specimen::Filter, "filter", true},
                  {&Specimen::Geometry, "geometry", true},
                  {&Specimen::Aperture, "aperture", false},
                  {&Specimen::Reference, "reference", true},
                  {&Specimen::InstrIlluminant, "instrument illuminant", true},
                  {&Specimen::Backing, "backing", true},
                  {&Specimen::AcquireNote, "acquisition note", true}};
    for (int version : {50, 32, 2}) {
        for (const auto& f : fields) {
            SCOPED_TRACE(std::to_string(version) + " " + f.name);
            Specimens specimens;
            for (const char* id : {"a", "b", "c", "d"}) {
                auto s = Spectrum(3, 380, 10, 2);
                s->Id1 = id;
                specimens.push_back(s);
            }
            // The first at the field's size, the others past it; a long
            // first identifier is named by its start and the mark, and the
            // line names no more of them than a short line holds.
            specimens[0].get()->*f.field = std::string(255, 'k');
            for (std::size_t i = 1; i < specimens.size(); ++i)
                specimens[i].get()->*f.field = std::string(256, 'a' + static_cast<char>(i));
            std::vector<std::string> warnings;
            Write(version, specimens, "", &warnings);
            const bool written = version != 2 || f.inVersion2;
            const bool dropped = (version == 32 && f.field == &Specimen::InstrSerNum) || !written;
            const std::string named = f.field == &Specimen::Id1 ? "\"" + std::string(40, 'b') + "…\", ..."
                                                                : "\"b\", \"c\", \"d\"";
            std::vector<std::string> want;
            if (!dropped)
                want.push_back(std::string("the ") + f.name + " past its first 255 bytes of 3 specimens (" + named + ")");
            if (dropped)
                EXPECT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);  // said as before
            else
                EXPECT_EQ(warnings, want);
        }
    }
    // The collection note is named where a version keeps it, as it was where not.
    for (int version : {50, 32, 2}) {
        std::vector<std::string> warnings;
        Write(version, {}, std::string(300, 'n'), &warnings);
        EXPECT_EQ(warnings, std::vector<std::string>{version == 2 ? "the collection note"
                                                                  : "the collection note past its first 255 bytes"})
            << version;
        warnings.clear();
        Write(version, {}, std::string(255, 'n'), &warnings);
        EXPECT_EQ(warnings.size(), version == 2 ? 1u : 0u) << version;
    }
}

// However many kinds of loss and however long the names, the message before
// a save fits what a message box lays out, every line of it, and each line
// is short: names are cut to their first 40 characters and the mark.
TEST(CollectionWriter, EveryKindOfLossFitsOneMessageBox)
{
    const auto chars = [](const std::string& text) {
        return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    for (int version : {50, 32, 2}) {
        SCOPED_TRACE(version);
        std::vector<std::string> lines;
        Write(version, everyloss::Specimens(), everyloss::Description(), &lines);
        EXPECT_EQ(lines.size(), everyloss::Kinds(version));
        for (const std::string& line : lines) {
            EXPECT_LE(chars(line), 170u) << line;
            EXPECT_EQ(line.find(std::string(41, 'A')), std::string::npos) << line;
        }
        EXPECT_EQ(lines.back(), version == 2 ? "the spectrum, whose step cannot be brought to 10 nm (saved as zeros) "
                                               "of 1 specimen (\"" + std::string(40, 'F') + "…\")"
                                             : "the acquisition note past its first 255 bytes of 6 specimens (\""
                                                   + std::string(40, 'A') + "…\", ...)");
        const std::string text = DocumentLossesText(version, lines);
        EXPECT_EQ(ShownPart(text), text) << text.size() << " bytes";
    }
}

TEST(CollectionWriter, IntegersOutsideTheirFieldsRefuseTheDocument)
{
    struct Case {
        const char* what;
        void (*spoil)(Specimen&);
        std::vector<int> versions;
    };
    const Case cases[] = {
        {"type", [](Specimen& s) { s.Type = 40000; }, {50, 32}},
        {"readings", [](Specimen& s) { s.NMeasurements = -40000; }, {50, 32, 2}},
        {"start", [](Specimen& s) { s.DataStart = 70000; }, {50, 32, 2}},
        {"end", [](Specimen& s) { s.DataEnd = -32769; }, {50, 32, 2}},
        {"step", [](Specimen& s) { s.DataInc = 1LL << 40; }, {50, 32}},
        {"samples", [](Specimen& s) { s.NumData = 3002; }, {50, 32, 2}},
        {"samples beyond Int16", [](Specimen& s) { s.NumData = 40000; }, {50, 32, 2}},
    };
    for (const Case& c : cases) {
        for (int version : c.versions) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(version));
            auto good = Spectrum(3, 380, 10, 4);
            auto bad = Spectrum(3, 380, 10, 4);
            c.spoil(*bad);
            std::vector<uint8_t> bytes{1, 2, 3};
            std::string error;
            EXPECT_FALSE(WriteCollectionDocument(version, {good, bad}, {}, bytes, error));
            EXPECT_EQ(error.rfind("** Error ** ", 0), 0u) << error;
            EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
        }
    }
    // The limits themselves are stored.
    auto edge = Spectrum(3, -32768, 10, 3001);
    edge->DataEnd = 32767;
    edge->NMeasurements = 32767;
    const auto read = FirstOf(Write(50, {edge}));
        const Specimen& got = *read;
    EXPECT_EQ(got.DataStart, -32768);
    EXPECT_EQ(got.DataEnd, 32767);
    EXPECT_EQ(got.NMeasurements, 32767);
    EXPECT_EQ(got.NumData, 3001);

    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(WriteCollectionDocument(51, {}, {}, bytes, error));
    EXPECT_FALSE(WriteCollectionDocument(50, {nullptr}, {}, bytes, error));
}

// Every spectrum type with every metadata field, through each version.
TEST(CollectionWriter, RoundTripsKeepWhatEachVersionHolds)
{
    Specimens all;
    for (int64_t type = 0; type <= 4; ++type) {
        auto s = Spectrum(type, 380, 10, 41, type == 0 ? "EyeOne" : "i1Pro");
        const std::string t = std::to_string(type);
        s->Id1 = "Grün " + t + std::string(280, 'g');  // longer than a field
        s->Id2 = "日本語 " + t;
        s->Id3 = "id3 " + t;
        s->Material = "material " + t;
        s->Manufacturer = "manufacturer " + t;
        s->Model = "model " + t;
        s->SerialNumber = "serial " + t;
        s->ProductionDate = "2021-03-0" + t;
        s->Surface = "Gloss";
        s->Originator = "originator " + t;
        s->AcquireDate = "2024-05-06 07:08:0" + t;
        s->Note = "note " + t;
        s->InstrSerNum = "instr serial " + t;
        s->Filter = "UV-Cut";
        s->Geometry = "45/0";
        s->Aperture = "8 mm";
        s->Reference = "reference " + t;
        s->InstrIlluminant = "D50";
        s->Backing = "White";
        s->AcquireNote = "acquire note " + t;
        all.push_back(s);
    }
    // A 5 nm light source of an instrument whose values version 2 does not scale.
    auto fine = Spectrum(0, 380, 5, 81, "Spectro 1");
    fine->Id1 = "fine";
    all.push_back(fine);

    for (int version : {50, 32, 2}) {
        SCOPED_TRACE(version);
        std::vector<std::string> warnings;
        const CollectionDocument doc = DocumentOf(Write(version, all, "Notes – ü", &warnings));
        EXPECT_EQ(doc.Version, version);
        EXPECT_EQ(doc.Settings.Description, version == 2 ? "" : "Notes – ü");
        ASSERT_EQ(doc.Specimens.size(), all.size());
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
            const Specimen& want = *all[i];
            const Specimen& got = *doc.Specimens[i];
            EXPECT_EQ(got.Id1, want.Id1.substr(0, 255));
            EXPECT_EQ(got.Id2, want.Id2);
            EXPECT_EQ(got.Id3, want.Id3);
            EXPECT_EQ(got.Material, want.Material);
            EXPECT_EQ(got.Manufacturer, want.Manufacturer);
            EXPECT_EQ(got.Model, version == 2 ? "" : want.Model.view());
            EXPECT_EQ(got.SerialNumber, want.SerialNumber);
            EXPECT_EQ(got.ProductionDate, want.ProductionDate);
            EXPECT_EQ(got.Surface, want.Surface);
            EXPECT_EQ(got.Originator, want.Originator);
            EXPECT_EQ(got.AcquireDate, want.AcquireDate);
            EXPECT_EQ(got.Note, want.Note);
            EXPECT_EQ(got.Instrument, want.Instrument);
            EXPECT_EQ(got.InstrSerNum, version == 50 ? want.InstrSerNum.view() : "");
            EXPECT_EQ(got.Type, version == 2 && want.Type == 1 ? 0 : want.Type);
            EXPECT_EQ(got.Filter, want.Filter);
            EXPECT_EQ(got.Geometry, want.Geometry);
            EXPECT_EQ(got.Aperture, version == 2 ? "" : want.Aperture.view());
            EXPECT_EQ(got.Reference, want.Reference);
            EXPECT_EQ(got.InstrIlluminant, want.InstrIlluminant);
            EXPECT_EQ(got.Backing, want.Backing);
            EXPECT_EQ(got.NMeasurements, want.NMeasurements);
            EXPECT_EQ(got.AcquireNote, want.AcquireNote);
            EXPECT_EQ(got.DataStart, want.DataStart);
            EXPECT_EQ(got.DataEnd, want.DataEnd);
            EXPECT_EQ(got.DataInc, want.DataInc);
            EXPECT_EQ(got.NumData, want.NumData);
            const bool stats = version != 50;
            // Scaled values are stored ×1000 in single precision: as close as that allows.
            const bool scaled = version == 2 && want.Type == 0;
            const double tol = scaled ? 1e-8 : 0.0;
            auto expect = [&](double v) { return scaled ? v : AsSingle(v); };
            for (int k = 0; k < want.NumData; ++k) {
                EXPECT_NEAR(got.DataOriginal[k], expect(want.DataOriginal[k]), tol);
                EXPECT_NEAR(got.DataMin[k], stats ? expect(want.DataMin[k]) : 0.0, tol);
                EXPECT_NEAR(got.DataMax[k], stats ? expect(want.DataMax[k]) : 0.0, tol);
                EXPECT_NEAR(got.DataStdDev[k], stats ? expect(want.DataStdDev[k]) : 0.0, tol);
            }
        }
        // The 5 nm light keeps its own grid except in version 2, which takes
        // it onto 380..780 nm at 10 nm from its 1 nm spectrum, unscaled.
        const Specimen& got = *doc.Specimens.back();
        if (version == 2) {
            EXPECT_EQ(got.DataStart, 380);
            EXPECT_EQ(got.DataEnd, 780);
            EXPECT_EQ(got.DataInc, 10);
            EXPECT_EQ(got.NumData, 41);
            EXPECT_EQ(got.NMeasurements, 1);
            for (int j = 0; j <= 40; ++j) {
                EXPECT_NEAR(got.DataOriginal[j], fine->DataOriginal[2 * j], 1e-6);
                EXPECT_EQ(got.DataMin[j], got.DataOriginal[j]);
                EXPECT_EQ(got.DataMax[j], got.DataOriginal[j]);
                EXPECT_EQ(got.DataStdDev[j], 0.0);
            }
            // Everything version 2 cannot hold is named, kind by kind, each
            // specimen by the start of its long first identifier, as many
            // as a short line holds.
            const auto name = [](char type) { return "\"Grün " + std::string(1, type) + std::string(34, 'g') + "…\""; };
            EXPECT_EQ(warnings, (std::vector<std::string>{
                                    "the collection note",
                                    "the model of 5 specimens (" + name('0') + ", ...)",
                                    "the instrument serial number of 5 specimens (" + name('0') + ", ...)",
                                    "the aperture of 5 specimens (" + name('0') + ", ...)",
                                    "the first identifier past its first 255 bytes of 5 specimens (" + name('0')
                                        + ", ...)",
                                    "the type emissive-monitor (read back as emissive-light) of 1 specimen ("
                                        + name('1') + ")",
                                    "the spectrum's own wavelengths, number of readings and statistics "
                                    "(saved at 10 nm from 380 to 780 nm) of 1 specimen (\"fine\")"}));
        } else {
            EXPECT_EQ(got.NumData, 81);
            EXPECT_EQ(got.DataOriginal[80], AsSingle(fine->DataOriginal[80]));
            // Version 32 has no instrument serial number; version 50 keeps
            // everything but the end of the long first identifiers.
            ASSERT_EQ(warnings.size(), version == 32 ? 2u : 1u);
            if (version == 32) {
                EXPECT_TRUE(warnings[0].starts_with("the instrument serial number of 5 specimens ("))
                    << warnings[0];
            }
            EXPECT_TRUE(warnings.back().starts_with("the first identifier past its first 255 bytes of 5 specimens ("))
                << warnings.back();
        }
    }
    EXPECT_FALSE(fine->Data1nmAvailable);  // saving did not touch the specimen
}

// Version 2 multiplies by 1000 exactly the emissive spectra that its reader
// divides by 1000, so every spectrum reads back at its own scale.
TEST(CollectionWriter, VersionTwoScalesOnlyWhatItsReaderUnscales)
{
    struct Case {
        int64_t type;
        const char* instrument;
        std::vector<uint8_t> stored;  // the first sample, 0.5
    };
    const Case cases[] = {
        {0, "EyeOne", {0x43, 0xFA, 0, 0}},
        {0, "SPECTROLINO", {0x43, 0xFA, 0, 0}},
        {1, "eyeone", {0x43, 0xFA, 0, 0}},
        {0, "i1Pro3", {0x3F, 0, 0, 0}},
        {1, "PR-655", {0x3F, 0, 0, 0}},
        {3, "EyeOne", {0x3F, 0, 0, 0}},
        {2, "Spectrolino", {0x3F, 0, 0, 0}},
        // No version-2 type: read back as emissive light, so scaled like one.
        {-1, "EyeOne", {0x43, 0xFA, 0, 0}},
        {9, "spectrolino", {0x43, 0xFA, 0, 0}},
        {5, "i1Pro", {0x3F, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        auto s = Spectrum(c.type, 380, 10, 3, c.instrument);
        s->DataOriginal[0] = 0.5;
        const std::vector<uint8_t> bytes = Write(2, {s});
        // Header 6, 19 texts of which only Id1 "S<n>" and the instrument are not empty, 6 integers.
        const std::size_t first = 6 + 19 + s->Id1.size() + std::string(c.instrument).size() + 12;
        ASSERT_GT(bytes.size(), first + 4);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + first, bytes.begin() + first + 4), c.stored);
        const auto read = FirstOf(bytes);
        const Specimen& got = *read;
        EXPECT_EQ(got.Type, c.type == 1 || c.type < 0 || c.type > 4 ? 0 : c.type);
        for (int k = 0; k < 3; ++k) {
            const double want = k == 0 ? 0.5 : s->DataOriginal[k];
            EXPECT_NEAR(got.DataOriginal[k], want, 1e-7);
            EXPECT_NEAR(got.DataStdDev[k], s->DataStdDev[k], 1e-9);
        }
    }
}

// A pasted "Unknown" specimen (type -1) of an EyeOne, as a 51-byte version-50
// document, saved as version 2 and read back keeps its sample 0.5.
TEST(CollectionWriter, AnUnknownTypeEyeOneSpecimenSurvivesVersionTwo)
{
    const std::vector<uint8_t> v50 = {
        0x00, 0x32, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x75, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x45, 0x79, 0x65, 0x4f, 0x6e,
        0x65, 0x00, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x01, 0x7c, 0x01, 0x7c, 0x00, 0x0a, 0x00, 0x01, 0x3f, 0x00, 0x00, 0x00};
    ASSERT_EQ(v50.size(), 51u);
    const CollectionDocument doc = DocumentOf(v50);
    ASSERT_EQ(doc.Specimens.size(), 1u);
    EXPECT_EQ(doc.Specimens[0]->Type, -1);
    EXPECT_EQ(doc.Specimens[0]->Instrument, "EyeOne");
    const auto back = FirstOf(Write(2, doc.Specimens));
    EXPECT_EQ(back->NumData, 1);
    EXPECT_DOUBLE_EQ(back->DataOriginal[0], 0.5);
}

TEST(CollectionWriter, VersionTwoWarnsOfWhatItCannotHoldInsteadOfWritingStaleData)
{
    // A 6 nm step has no 1 nm spectrum to take the 10 nm samples from; a left-over
    // 1 nm spectrum must not be written in its place.
    auto odd = Spectrum(3, 380, 6, 60);
    odd->Id1 = "six";
    odd->Data1nmAvailable = true;
    std::fill(odd->Data1nm.begin(), odd->Data1nm.end(), 0.77);
    auto monitor = Spectrum(1, 380, 10, 41, "i1Pro");
    monitor->Id1 = "screen";
    auto strange = Spectrum(9, 380, 10, 41);
    strange->Id1 = "nine";
    std::vector<std::string> warnings;
    const CollectionDocument doc = DocumentOf(Write(2, {odd, monitor, strange}, "", &warnings));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "the spectrum, whose step cannot be brought to 10 nm (saved as zeros) of 1 specimen (\"six\")",
                            "the type emissive-monitor (read back as emissive-light) of 1 specimen (\"screen\")",
                            "a spectrum type outside 0 to 4 (read back as emissive-light) of 1 specimen (\"nine\")"}));
    const Specimen& six = *doc.Specimens.at(0);
    EXPECT_EQ(six.NumData, 41);
    for (int j = 0; j <= 40; ++j)
        EXPECT_EQ(six.DataOriginal[j], 0.0);
    EXPECT_EQ(doc.Specimens.at(1)->Type, 0);
    EXPECT_EQ(doc.Specimens.at(1)->DataOriginal[0], AsSingle(monitor->DataOriginal[0]));
    EXPECT_EQ(doc.Specimens.at(2)->Type, 0);

    // A 5 nm spectrum never resampled is resampled on the side.
    auto fresh = Spectrum(4, 380, 5, 81);
    warnings.clear();
    const auto read = FirstOf(Write(2, {fresh}, "", &warnings));
    const Specimen& got = *read;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("the spectrum's own wavelengths")) << warnings[0];
    EXPECT_NEAR(got.DataOriginal[40], fresh->DataOriginal[80], 1e-6);
    EXPECT_FALSE(fresh->Data1nmAvailable);
}

TEST(CollectionWriter, ListOrderIsRecordOrderAndOldFilesReadAsBefore)
{
    // A version-2 emissive EyeOne document written byte by byte: stored ×1000.
    DocumentBytes d;
    d.header(2, 1);
    d.strs({"lamp", "", "", "", "", "", "", "", "", "", "", "", "EyeOne"}).i16(0);
    d.strs({"", "", "", "", ""}).i16(1).str("").i16(380).i16(390).i16(10).i16(2);
    d.f32(500.0f).f32(400.0f).f32(600.0f).f32(10.0f);
    d.f32(250.0f).f32(200.0f).f32(300.0f).f32(5.0f);
    const CollectionDocument old = DocumentOf(d.b);
    const Specimen& lamp = *old.Specimens.at(0);
    EXPECT_DOUBLE_EQ(lamp.DataOriginal[0], 0.5);
    EXPECT_DOUBLE_EQ(lamp.DataStdDev[1], 0.005);
    // Saved again as version 2 it gives the same bytes.
    EXPECT_EQ(Write(2, old.Specimens), d.b);

    Specimens order{Spectrum(3, 380, 10, 2), Spectrum(4, 380, 10, 2), Spectrum(2, 380, 10, 2)};
    const CollectionDocument back = DocumentOf(Write(50, order));
    EXPECT_EQ(back.Specimens.at(0)->Type, 3);
    EXPECT_EQ(back.Specimens.at(1)->Type, 4);
    EXPECT_EQ(back.Specimens.at(2)->Type, 2);
}

TEST(CollectionWriter, AFailedSaveLeavesTheOldFileByteForByte)
{
    namespace fs = std::filesystem;
    const TempFolder temp("writer");
    const fs::path& dir = temp.Path();
    const fs::path target = dir / "Set.vantorel";
    std::string error;

    Specimens first{Spectrum(3, 380, 10, 36)};
    ASSERT_TRUE(SaveCollectionDocument(target.string(), 50, first, {"old"}, error)) << error;
    const std::vector<uint8_t> old = FileContents(target);
    EXPECT_EQ(old, Write(50, first, "old"));

    // A document the writer refuses never reaches the disk.
    auto bad = Spectrum(3, 380, 10, 36);
    bad->DataStart = 100000;
    EXPECT_FALSE(SaveCollectionDocument(target.string(), 50, {bad}, {"new"}, error));
    EXPECT_EQ(FileContents(target), old);

    // The target is read-only.
    fs::permissions(target, fs::perms::owner_read);
    error.clear();
    EXPECT_FALSE(SaveCollectionDocument(target.string(), 32, {Spectrum(4, 380, 10, 2)}, {"new"}, error));
    EXPECT_EQ(error.rfind("** Error ** ", 0), 0u) << error;
    EXPECT_EQ(FileContents(target), old);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);

    // Targets whose folder is missing or is a file.
    Put(dir / "plain", "\x01");
    EXPECT_FALSE(SaveCollectionDocument((dir / "missing" / "x.vantorel").string(), 50, first, {}, error));
    EXPECT_FALSE(SaveCollectionDocument((dir / "plain" / "x.vantorel").string(), 50, first, {}, error));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // A shorter document replaces a longer one completely.
    Specimens shorter{Spectrum(3, 380, 10, 2)};
    ASSERT_TRUE(SaveCollectionDocument(target.string(), 2, shorter, {}, error)) << error;
    EXPECT_EQ(FileContents(target), Write(2, shorter));
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();  // no temporary file left
}

// Every field of the record table, in every version a save writes: a text
// the version holds comes back as its first 255 bytes with a losses line by
// the table's name, one it does not hold is named as lost; a number comes
// back as written, and one outside an Int16 refuses the save by that name.
TEST(CollectionWriter, EveryFieldOfTheRecordTableIsWrittenReadBackAndNamed)
{
    using CollectionFormat::FieldKind;
    for (const int version : {50, 32, 2}) {
        const unsigned layout = CollectionFormat::LayoutOf(version);
        for (const CollectionFormat::RecordField& f : CollectionFormat::RecordFields()) {
            if (f.Kind == FieldKind::SpareText)
                continue;
            SCOPED_TRACE(std::to_string(version) + " " + f.Name);
            const bool held = (f.Layouts & layout) != 0;
            auto s = Spectrum(3, 400, 10, 3);
            s->Id1 = "s";
            std::vector<std::string> warnings;
            if (f.Kind == FieldKind::Text) {
                const std::string text = std::string(f.Name) + std::string(300, '+');
                s.get()->*f.Text = text;
                const auto back = FirstOf(Write(version, {s}, "", &warnings));
                const std::string line = std::string("the ") + f.Name
                                         + (held ? " past its first 255 bytes" : "") + " of 1 specimen (\""
                                         + (f.Text == &Specimen::Id1 ? text.substr(0, 40) + "\u2026" : "s") + "\")";
                EXPECT_EQ(std::count(warnings.begin(), warnings.end(), line), 1) << testing::PrintToString(warnings);
                EXPECT_EQ(back.get()->*f.Text, held ? text.substr(0, 255) : "");
                continue;
            }
            // The numbers the version holds: each its own value, read back
            // through the version's own code.
            if (!held)
                continue;
            s->NMeasurements = 7;
            s->DataStart = 400;
            s->DataEnd = 420;
            const auto back = FirstOf(Write(version, {s}, "", &warnings));
            EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
            EXPECT_EQ(back.get()->*f.Number, s.get()->*f.Number);
            // Out of range: version 2's type goes out as a code, a count of
            // samples is refused as samples the specimen does not hold, and
            // version 2 moves any step but 10 nm to the 10 nm grid.
            if (f.Kind != FieldKind::Int16 || f.Number == &Specimen::NumData
                || (version == 2 && f.Number == &Specimen::DataInc))
                continue;
            s.get()->*f.Number = 40000;
            std::vector<uint8_t> bytes;
            std::string error;
            EXPECT_FALSE(WriteCollectionDocument(version, {s}, {}, bytes, error));
            EXPECT_NE(error.find(std::string("the ") + f.Name + " of specimen \"s\" (40000)"), std::string::npos)
                << error;
        }
    }
}
