#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionReadSteps.h"
#include "collection/CollectionReadThreads.h"
#include "collection/CollectionRecords.h"
#include "collection/CollectionSideBySide.h"
#include "collection/DocumentBytes.h"
#include "common/FreedMemory.h"
#include "formats/AllocationFailure.h"
#include "common/ThreadPool.h"
#include "common/Sanitizers.h"
#include "specimen/SpecimenMemory.h"
#include "specimen/SpecimenStorage.h"
#include "support/Tables.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <bit>
#include <thread>
#include <tuple>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A specimen whose every text names its field, so a field read into the wrong
// place shows at once.
Specimen Labelled(const std::string& tag)
{
    Specimen s;
    s.Id1 = tag + "-Id1";
    s.Id2 = tag + "-Id2";
    s.Id3 = tag + "-Id3";
    s.Material = tag + "-Material";
    s.Manufacturer = tag + "-Manufacturer";
    s.Model = tag + "-Model";
    s.SerialNumber = tag + "-SerialNumber";
    s.ProductionDate = tag + "-ProductionDate";
    s.Surface = tag + "-Surface";
    s.Originator = tag + "-Originator";
    s.AcquireDate = tag + "-AcquireDate";
    s.Note = tag + "-Note";
    s.Instrument = tag + "-Instrument";
    s.InstrSerNum = tag + "-InstrSerNum";
    s.Filter = tag + "-Filter";
    s.Geometry = tag + "-Geometry";
    s.Aperture = tag + "-Aperture";
    s.Reference = tag + "-Reference";
    s.InstrIlluminant = tag + "-InstrIlluminant";
    s.Backing = tag + "-Backing";
    s.AcquireNote = tag + "-AcquireNote";
    s.Type = 3;
    s.NMeasurements = 7;
    s.DataStart = 400;
    s.DataEnd = 420;
    s.DataInc = 10;
    s.NumData = 3;
    return s;
}

float Mean(int k) { return 0.25f + 0.125f * static_cast<float>(k); }

// Records laid out field by field from the document's tables.
void RecordV50(DocumentBytes& d, const Specimen& s, float scale = 1)
{
    d.strs({s.Id1, s.Id2, s.Id3, s.Material, s.Manufacturer, s.Model, s.SerialNumber,
            s.ProductionDate, s.Surface, s.Originator, s.AcquireDate, s.Note, s.Instrument,
            s.InstrSerNum});
    d.i16(static_cast<int>(s.Type));
    d.strs({s.Filter, s.Geometry, s.Aperture, s.Reference, s.InstrIlluminant, s.Backing});
    d.i16(static_cast<int>(s.NMeasurements)).str(s.AcquireNote);
    d.i16(static_cast<int>(s.DataStart)).i16(static_cast<int>(s.DataEnd));
    d.i16(static_cast<int>(s.DataInc)).i16(static_cast<int>(s.NumData));
    for (int k = 0; k < s.NumData; ++k)
        d.f32(Mean(k) * scale);
}

void FourValues(DocumentBytes& d, int k)
{
    d.f32(Mean(k)).f32(Mean(k) - 0.0625f).f32(Mean(k) + 0.0625f).f32(0.03125f);
}

// Versions 2, 3, 31 and 32; `typeField` is what the type field holds.
void RecordV2To32(DocumentBytes& d, int version, const Specimen& s, int typeField,
                  std::string_view spare = "spare text that nobody reads")
{
    d.strs({s.Id1, s.Id2, s.Id3, s.Material, s.Manufacturer});
    if (version == 31 || version == 32)
        d.str(s.Model);
    d.strs({s.SerialNumber, s.ProductionDate, s.Surface, s.Originator, s.AcquireDate});
    if (version == 2)
        d.str(spare);
    d.strs({s.Note, s.Instrument}).i16(typeField).strs({s.Filter, s.Geometry});
    if (version == 32)
        d.str(s.Aperture);
    d.strs({s.Reference, s.InstrIlluminant, s.Backing});
    d.i16(static_cast<int>(s.NMeasurements)).str(s.AcquireNote);
    d.i16(static_cast<int>(s.DataStart)).i16(static_cast<int>(s.DataEnd));
    d.i16(static_cast<int>(s.DataInc)).i16(static_cast<int>(s.NumData));
    for (int k = 0; k < s.NumData; ++k)
        FourValues(d, k);
}

void RecordV1(DocumentBytes& d, const Specimen& s, int typeCode, int filterCode, int geometryCode)
{
    d.strs({s.Id1, s.AcquireDate, s.Material, s.Surface, s.Manufacturer, s.ProductionDate,
            s.SerialNumber, s.Originator, s.Note, s.Instrument});
    d.i16(typeCode).i16(filterCode).i16(geometryCode);
    d.strs({s.Reference, s.InstrIlluminant, s.Backing, s.AcquireNote});
    d.i16(static_cast<int>(s.NMeasurements));
    d.i16(static_cast<int>(s.DataStart)).i16(static_cast<int>(s.DataEnd));
    d.i16(static_cast<int>(s.DataInc)).i16(static_cast<int>(s.NumData));
    for (int k = 0; k < s.NumData; ++k)
        d.f32(Mean(k));
}

// A record of the version with every text empty and no sample.
void EmptyRecord(DocumentBytes& d, int version)
{
    Specimen s;
    switch (version) {
    case 1: RecordV1(d, s, 0, 0, 0); break;
    case 2: RecordV2To32(d, 2, s, 0, ""); break;
    case 3:
    case 31:
    case 32: RecordV2To32(d, version, s, 0); break;
    default: RecordV50(d, s); break;
    }
}

// Reads a document; one that fails must keep exactly `kept` complete records.
CollectionDocument Read(const std::vector<uint8_t>& bytes, bool expectOk = true, std::size_t kept = 0)
{
    CollectionDocument doc;
    std::string error;
    const bool ok = ReadCollectionDocument(bytes, doc, error);
    EXPECT_EQ(ok, expectOk) << error;
    if (!ok) {
        EXPECT_EQ(error, kCollectionReadError);
        EXPECT_EQ(doc.Specimens.size(), kept);
    }
    return doc;
}

// Conditions under D50 and the 2-degree observer, the tables filled.
CollectionConditions UnderD50()
{
    FillTables();
    CollectionConditions c;
    c.CurrentIlluminant.assign(ColorModule::gcillum.row(2), ColorModule::gcillum.row(2) + Specimen::kGridSize);
    c.matXYZtoRGB.fill(0.01);
    c.minvgamma = 1 / 2.2;
    return c;
}

// A record's wavelength range.
struct Range {
    int start, end, step, count;
};

} // namespace

TEST(CollectionReader, TheFortyNineByteExampleOpensAsOneReflectiveSpecimen)
{
    for (int version : {50, 5, 51}) {
        DocumentBytes d;
        d.i16(version).raw({0, 0, 0, 1, 0, 1, 0x41});
        for (int i = 0; i < 13; ++i)
            d.raw({0});
        d.raw({0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0x7C, 1, 0x86, 0, 0x0A, 0, 2,
               0x3F, 0, 0, 0, 0x3E, 0x80, 0, 0});
        ASSERT_EQ(d.b.size(), 49u);
        const CollectionDocument doc = Read(d.b);
        EXPECT_EQ(doc.Version, version);
        ASSERT_EQ(doc.Specimens.size(), 1u);
        const Specimen& s = *doc.Specimens[0];
        EXPECT_EQ(s.Id1, "A");
        EXPECT_EQ(s.Id2, "");
        EXPECT_EQ(s.Type, 3);
        EXPECT_EQ(s.NMeasurements, 1);
        EXPECT_EQ(s.DataStart, 380);
        EXPECT_EQ(s.DataEnd, 390);
        EXPECT_EQ(s.DataInc, 10);
        EXPECT_EQ(s.NumData, 2);
        EXPECT_EQ(s.DataOriginal[0], 0.5);
        EXPECT_EQ(s.DataOriginal[1], 0.25);
        EXPECT_EQ(s.DataOriginal[2], 0.0);
        EXPECT_EQ(s.DataMax[0], 0.0);
        EXPECT_FALSE(s.Data1nmAvailable);
    }
}

// Which fields each version carries, checked on two records per document.
TEST(CollectionReader, EveryVersionFillsTheFieldsItHoldsAndLeavesTheRestEmpty)
{
    struct Case {
        int version;
        bool id23, model, instrSerNum, aperture, statistics, description;
    };
    const Case cases[] = {
        {1, false, false, false, false, false, false},
        {2, true, false, false, false, true, false},
        {3, true, false, false, false, true, true},
        {31, true, true, false, false, true, true},
        {32, true, true, false, true, true, true},
        {5, true, true, true, true, false, true},
        {50, true, true, true, true, false, true},
        {51, true, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Specimen first = Labelled("a");
        Specimen second = Labelled("b\xC3\xA9");
        second.Type = 4;
        second.DataInc = 10;
        second.NumData = 2;
        DocumentBytes d;
        d.header(c.version, 2, "Collection note");
        for (const Specimen* s : std::initializer_list<const Specimen*>{&first, &second}) {
            if (c.version == 1)
                RecordV1(d, *s, s->Type == 3 ? 1 : 2, 1, 3);
            else if (c.version == 2)
                RecordV2To32(d, 2, *s, s->Type == 3 ? 2 : 3);
            else if (c.version == 3 || c.version == 31 || c.version == 32)
                RecordV2To32(d, c.version, *s, static_cast<int>(s->Type));
            else
                RecordV50(d, *s);
        }
        const CollectionDocument doc = Read(d.b);
        ASSERT_EQ(doc.Specimens.size(), 2u);
        EXPECT_EQ(doc.Settings.Description, c.description ? "Collection note" : "");
        for (int i = 0; i < 2; ++i) {
            const Specimen& want = i == 0 ? first : second;
            const Specimen& got = *doc.Specimens[i];
            EXPECT_EQ(got.Id1, want.Id1);
            EXPECT_EQ(got.Id2, c.id23 ? want.Id2.view() : "");
            EXPECT_EQ(got.Id3, c.id23 ? want.Id3.view() : "");
            EXPECT_EQ(got.Material, want.Material);
            EXPECT_EQ(got.Manufacturer, want.Manufacturer);
            EXPECT_EQ(got.Model, c.model ? want.Model.view() : "");
            EXPECT_EQ(got.SerialNumber, want.SerialNumber);
            EXPECT_EQ(got.ProductionDate, want.ProductionDate);
            EXPECT_EQ(got.Surface, want.Surface);
            EXPECT_EQ(got.Originator, want.Originator);
            EXPECT_EQ(got.AcquireDate, want.AcquireDate);
            EXPECT_EQ(got.Note, want.Note);
            EXPECT_EQ(got.Instrument, want.Instrument);
            EXPECT_EQ(got.InstrSerNum, c.instrSerNum ? want.InstrSerNum.view() : "");
            EXPECT_EQ(got.Type, want.Type);
            if (c.version == 1) {
                EXPECT_EQ(got.Filter, "D65");
                EXPECT_EQ(got.Geometry, "0/d");
            } else {
                EXPECT_EQ(got.Filter, want.Filter);
                EXPECT_EQ(got.Geometry, want.Geometry);
            }
            EXPECT_EQ(got.Aperture, c.aperture ? want.Aperture.view() : "");
            EXPECT_EQ(got.Reference, want.Reference);
            EXPECT_EQ(got.InstrIlluminant, want.InstrIlluminant);
            EXPECT_EQ(got.Backing, want.Backing);
            EXPECT_EQ(got.AcquireNote, want.AcquireNote);
            EXPECT_EQ(got.NMeasurements, 7);
            EXPECT_EQ(got.DataStart, 400);
            EXPECT_EQ(got.DataEnd, 420);
            EXPECT_EQ(got.DataInc, 10);
            EXPECT_EQ(got.NumData, want.NumData);
            for (int k = 0; k < want.NumData; ++k) {
                EXPECT_EQ(got.DataOriginal[k], Mean(k));
                EXPECT_EQ(got.DataMin[k], c.statistics ? Mean(k) - 0.0625f : 0.0);
                EXPECT_EQ(got.DataMax[k], c.statistics ? Mean(k) + 0.0625f : 0.0);
                EXPECT_EQ(got.DataStdDev[k], c.statistics ? 0.03125 : 0.0);
            }
            EXPECT_EQ(got.DataOriginal[want.NumData], 0.0);
        }
    }
}

TEST(CollectionReader, VersionOneCodesAndSpectrolinoScaling)
{
    struct Case {
        int typeCode, filterCode, geometryCode;
        const char* instrument;
        int64_t type;
        const char* filter;
        const char* geometry;
        bool scaled;
    };
    const Case cases[] = {
        {0, 0, 0, "Spectrolino", 0, "None", "45/0", true},
        {1, 1, 1, "Spectrolino", 3, "D65", "0/45", false},
        {2, 2, 2, "x", 4, "Polarizer", "d/0", false},
        {3, 3, 3, "sPECTROLINO", 0, "UV-Cut", "0/d", true},
        {5, 4, 7, "SPECTROLINO", 0, "", "", true},
        {-1, -1, -1, "EyeOne", 0, "", "", false},  // EyeOne was never scaled in version 1
        {0, 0, 0, "Spectrolino 2", 0, "None", "45/0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument + std::string(" ") + std::to_string(c.typeCode));
        Specimen s = Labelled("v1");
        s.Instrument = c.instrument;
        s.NumData = 2;
        DocumentBytes d;
        d.header(1, 1);
        RecordV1(d, s, c.typeCode, c.filterCode, c.geometryCode);
        const CollectionDocument doc = Read(d.b);
        ASSERT_EQ(doc.Specimens.size(), 1u);
        const Specimen& got = *doc.Specimens[0];
        EXPECT_EQ(got.Type, c.type);
        EXPECT_EQ(got.Filter, c.filter);
        EXPECT_EQ(got.Geometry, c.geometry);
        const double factor = c.scaled ? 0.001 : 1.0;
        EXPECT_EQ(got.DataOriginal[0], static_cast<double>(Mean(0)) * factor);
        EXPECT_EQ(got.DataOriginal[1], static_cast<double>(Mean(1)) * factor);
    }
}

TEST(CollectionReader, VersionTwoTypeCodesAndEmissiveScaling)
{
    struct Case {
        int code;
        const char* instrument;
        int64_t type;
        bool scaled;
    };
    const Case cases[] = {
        {0, "EYEONE", 0, true},
        {0, "spectrolino", 0, true},
        {0, "EyeOne 2", 0, false},
        {0, "i1Pro", 0, false},
        {1, "EyeOne", 2, false},
        {2, "Spectrolino", 3, false},
        {3, "EyeOne", 4, false},
        {9, "EyeOne", 0, true},  // no entry: type stays 0, and type 0 of EyeOne is scaled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.instrument) + " " + std::to_string(c.code));
        Specimen s = Labelled("v2");
        s.Instrument = c.instrument;
        DocumentBytes d;
        d.header(2, 1);
        RecordV2To32(d, 2, s, c.code);
        const CollectionDocument doc = Read(d.b);
        ASSERT_EQ(doc.Specimens.size(), 1u);
        const Specimen& got = *doc.Specimens[0];
        EXPECT_EQ(got.Type, c.type);
        const double f = c.scaled ? 0.001 : 1.0;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(got.DataOriginal[k], static_cast<double>(Mean(k)) * f);
            EXPECT_EQ(got.DataMin[k], static_cast<double>(Mean(k) - 0.0625f) * f);
            EXPECT_EQ(got.DataMax[k], static_cast<double>(Mean(k) + 0.0625f) * f);
            EXPECT_EQ(got.DataStdDev[k], 0.03125 * f);
        }
    }
}

TEST(CollectionReader, RecordsWithoutSamplesAreFollowedDirectlyByTheNext)
{
    for (int numData : {0, -5}) {
        Specimen empty = Labelled("e");
        empty.NumData = numData;
        const Specimen next = Labelled("n");
        DocumentBytes d;
        d.header(50, 2, "");
        RecordV50(d, empty);
        RecordV50(d, next);
        const CollectionDocument doc = Read(d.b);
        ASSERT_EQ(doc.Specimens.size(), 2u);
        EXPECT_EQ(doc.Specimens[0]->NumData, numData);
        EXPECT_EQ(doc.Specimens[0]->DataOriginal[0], 0.0);
        EXPECT_EQ(doc.Specimens[1]->Id1, "n-Id1");
        EXPECT_EQ(doc.Specimens[1]->DataOriginal[2], Mean(2));
    }
}

// Our writer stores a specimen without samples as such a record, whatever
// its step: it opens with its metadata, computed to nothing.
TEST(CollectionReader, RecordsWithoutSamplesOpenUnderTheWindowsConditions)
{
    FillTables();
    CollectionConditions c;
    c.CurrentIlluminant.assign(Specimen::kGridSize, 100.0);
    CollectionReadOptions options;
    options.Conditions = &c;
    for (int step : {10, 0}) {
        Specimen empty = Labelled("e");
        empty.NumData = 0;
        empty.DataInc = step;
        DocumentBytes d;
        d.header(50, 2, "");
        RecordV50(d, empty);
        RecordV50(d, Labelled("n"));
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadCollectionDocument(d.b, doc, error, options)) << step << ": " << error;
        ASSERT_EQ(doc.Specimens.size(), 2u);
        EXPECT_EQ(doc.Specimens[0]->Material, "e-Material");
        EXPECT_EQ(doc.Specimens[0]->Yt, 0.0);
        EXPECT_TRUE(doc.Specimens[0]->Data1nmAvailable);
        EXPECT_EQ(doc.Specimens[1]->Id1, "n-Id1");
    }
}

TEST(CollectionReader, EmptyCollectionsKeepTheirDescription)
{
    EXPECT_EQ(Read(DocumentBytes().header(32, 0, "note").b).Settings.Description, "note");
    EXPECT_TRUE(Read(DocumentBytes().header(2, 0).b).Specimens.empty());
    const CollectionDocument doc = Read(DocumentBytes().header(50, 0, "").b);
    EXPECT_TRUE(doc.Specimens.empty());
}

TEST(CollectionReader, BytesAfterTheLastRecordAreIgnored)
{
    DocumentBytes d;
    d.header(50, 1, "x");
    RecordV50(d, Labelled("only"));
    RecordV50(d, Labelled("left over from a longer file"));
    const CollectionDocument doc = Read(d.b);
    ASSERT_EQ(doc.Specimens.size(), 1u);
    EXPECT_EQ(doc.Specimens[0]->Id1, "only-Id1");
}

TEST(CollectionReader, SampleCountsAboveTheArraySizeEndTheReadingAfterTheRecordsBefore)
{
    for (int numData : {3001, 3002, 32767}) {
        SCOPED_TRACE(numData);
        Specimen s = Labelled("big");
        s.NumData = numData;
        DocumentBytes d;
        d.header(50, 3, "kept note");
        RecordV50(d, Labelled("before"));
        RecordV50(d, s);
        RecordV50(d, Labelled("after"));
        const CollectionDocument doc = Read(d.b, numData <= 3001, numData <= 3001 ? 3 : 1);
        EXPECT_EQ(doc.Settings.Description, "kept note");
        EXPECT_EQ(doc.Specimens.at(0)->Id1, "before-Id1");
        EXPECT_EQ(doc.Specimens.at(0)->DataOriginal[2], Mean(2));
        if (numData <= 3001) {
            EXPECT_EQ(doc.Specimens[1]->DataOriginal[3000], Mean(3000));
        }
    }
    // Four values per point in the older layouts, with the scaled version 2 as well.
    for (int version : {2, 32}) {
        Specimen s = Labelled("big");
        s.NumData = 3002;
        s.Instrument = "EyeOne";
        DocumentBytes d;
        d.header(version, 1, "");
        RecordV2To32(d, version, s, 0);
        Read(d.b, false);
    }
}

TEST(CollectionReader, UnknownVersionsAndImpossibleCountsOpenNothing)
{
    for (int version : {0, 4, 52, -1, 33}) {
        SCOPED_TRACE(version);
        DocumentBytes d;
        d.header(version, 1, "note");
        RecordV50(d, Labelled("x"));
        Read(d.b, false);
    }
    // A ten-byte file asking for two billion specimens, and one record under
    // such a count: each is read no further than its bytes go, and what it
    // holds at its peak is nowhere near what the count would need.
    DocumentBytes one;
    one.header(50, 0x7FFFFFFF, "");
    RecordV50(one, Labelled("only"));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::size_t kept;
    } counted[] = {
        {"version 50, two billion", DocumentBytes().i16(50).i32(0x7FFFFFFF).str("abc").b, 0},
        {"version 1, two billion", DocumentBytes().i16(1).i32(0x7FFFFFFF).raw({1, 2, 3, 4}).b, 0},
        {"one record of two billion", one.b, 1},
    };
    for (const auto& c : counted) {
        SCOPED_TRACE(c.name);
        int64_t progressCalls = 0;
        CollectionReadOptions options;
        options.Progress = [&](int64_t, int64_t) { ++progressCalls; };
        const AllocationFailure::PeakBytes peak;
        CollectionDocument doc;
        std::string error;
        EXPECT_FALSE(ReadCollectionDocument(c.bytes, doc, error, options));
        EXPECT_EQ(doc.Specimens.size(), c.kept);
        // Progress comes before each record read: no more calls than records, and the try at one more.
        EXPECT_LE(progressCalls, static_cast<int64_t>(c.kept) + 1);
        // Bounded whatever the count: the pointers alone to two billion specimens would be 16 GiB.
        EXPECT_LT(peak.Bytes(), 64u << 20);
    }
    Read(DocumentBytes().header(50, -1, "").b, false);
    Read(DocumentBytes().header(2, -2).b, false);
}

// A crafted document of a million one-sample records would take gigabytes
// once read: on a machine without them it is refused before any specimen is
// made, and a small document still opens.
TEST(CollectionReader, SpecimensTheMachineHasNoMemoryForAreRefusedBeforeAnyIsMade)
{
    DocumentBytes crafted;
    crafted.header(50, 1000000, "").oneSampleRecordsV50(1000000);
    ASSERT_EQ(crafted.b.size(), 7u + 37000000u);
    DocumentBytes small;
    small.header(50, 3, "").oneSampleRecordsV50(3);

    const CollectionReadThreads machine{.MemoryBytes = uint64_t{1} << 30};
    CollectionReadOptions options;
    options.Threads = &machine;
    int64_t progressCalls = 0;
    options.Progress = [&](int64_t, int64_t) { ++progressCalls; };
    const int stored = SpecimenStorage::Alive();
    CollectionDocument doc;
    std::string error;
    {
        const AllocationFailure::PeakBytes peak;
        EXPECT_FALSE(ReadCollectionDocument(crafted.b, doc, error, options));
        // Not one record read, no storage made, and nothing held beside the document's bytes.
        EXPECT_EQ(progressCalls, 0);
        EXPECT_EQ(SpecimenStorage::Alive(), stored);
        EXPECT_LT(peak.Bytes(), 1u << 20);
    }
    EXPECT_EQ(error, SpecimenMemory::kStorageMessage);
    EXPECT_TRUE(doc.Specimens.empty());
    // Each of the million takes over a kilobyte and a half once read, together
    // more than the 1 GiB.
    EXPECT_GT(SpecimenMemory::NeededBytes(1000000, 1000000, 0, true), uint64_t{1} << 30);

    options.Progress = nullptr;
    EXPECT_TRUE(ReadCollectionDocument(small.b, doc, error, options)) << error;
    EXPECT_EQ(doc.Specimens.size(), 3u);
}

// The chart's patches as a version-50 document's bytes.
std::vector<uint8_t> ChartDocument(int64_t patches)
{
    ChartCollection::Options options;
    options.Reflective = patches;
    options.Emissive = 0;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(WriteCollectionDocument(50, ChartCollection::MakeSpecimens(options),
                                        {ChartCollection::Description(options)}, bytes, error))
        << error;
    return bytes;
}

// The chart's patches as a document whose count is damaged to two billion:
// its size alone would allow eleven times the records it holds.
std::vector<uint8_t> ChartWithDamagedCount(int64_t patches)
{
    std::vector<uint8_t> bytes = ChartDocument(patches);
    // The count follows the version's two bytes.
    bytes[2] = 0x7F;
    bytes[3] = bytes[4] = bytes[5] = 0xFF;
    return bytes;
}

// A machine with room for the records a damaged count's document holds, though
// not for all its size would allow, keeps them as one without a limit does; one
// without room for them refuses them, in turn and side by side.
TEST(CollectionReader, ADamagedCountKeepsTheRecordsBeforeTheDamageWhereverTheyFit)
{
    const std::vector<uint8_t> bytes = ChartWithDamagedCount(10000);
    const CollectionConditions c = UnderD50();
    for (const bool computed : {false, true}) {
        // 10,000 computed specimens take about 27 MB, the 113,000 the size allows 310 MB.
        for (const auto& [machine, kept] : {std::pair{uint64_t{256} << 20, true}, std::pair{uint64_t{16} << 20, false}}) {
            SCOPED_TRACE(testing::Message() << (computed ? "computed, " : "") << (machine >> 20) << " MB");
            const CollectionReadThreads four{.Threads = 4, .MemoryBytes = machine};
            CollectionReadOptions options;
            options.Threads = &four;
            if (computed)
                options.Conditions = &c;
            CollectionDocument doc;
            std::string error;
            EXPECT_FALSE(ReadCollectionDocument(bytes, doc, error, options));
            if (kept) {
                EXPECT_EQ(error, kCollectionReadError);
                ASSERT_EQ(doc.Specimens.size(), 10000u);
                EXPECT_EQ(doc.Specimens.back()->Data1nmAvailable, computed);
            } else {
                EXPECT_EQ(error, SpecimenMemory::kStorageMessage);
                EXPECT_TRUE(doc.Specimens.empty());
            }
        }
    }
}

// What the `count` records of a version-50 document, all of its records,
// are asked of the memory together.
SpecimenMemory::Asked RecordsAsked(const std::vector<uint8_t>& bytes, int count)
{
    BinaryReader r(bytes.data(), bytes.size());
    r.ReadInt16();
    r.ReadInt32();
    r.ReadPString();
    SpecimenMemory::Asked asked;
    // A text equal to the record before's is counted once, within the guard's runs.
    CollectionFormat::SkippedTexts before;
    for (int i = 0; i < count; ++i) {
        if (i % SpecimenMemory::kSharedTextRun == 0)
            before = {};
        asked.Add(CollectionFormat::SkipRecord(r, 50, &before));
    }
    EXPECT_EQ(r.remaining(), 0u);
    return asked;
}

// A damaged count's records are read side by side where each, asked for in
// turn, fits: kept where the memory holds exactly what they are asked for,
// refused as a whole one byte below that, on one thread and on four alike.
TEST(CollectionReader, ADamagedCountsRecordsAreKeptExactlyWhereTheirMemoryFits)
{
    const std::vector<uint8_t> bytes = ChartWithDamagedCount(3000);
    // The document's bytes are given back after the read, before the steps
    // counted for its rows.
    const SpecimenMemory::Asked records = RecordsAsked(bytes, 3000);
    const uint64_t asked = records.Least(bytes.size());
    const CollectionConditions c = UnderD50();
    for (const std::size_t threads : {std::size_t{1}, std::size_t{4}})
        for (const uint64_t machine : {asked, asked - 1}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << (machine == asked ? "room" : "a byte short"));
            std::atomic<int> running{0};
            const CollectionReadThreads spread{.Threads = threads, .Running = &running, .MemoryBytes = machine};
            CollectionReadOptions options;
            options.Conditions = &c;
            options.Threads = &spread;
            CollectionDocument doc;
            std::string error;
            EXPECT_FALSE(ReadCollectionDocument(bytes, doc, error, options));
            if (machine == asked) {
                EXPECT_EQ(error, kCollectionReadError);
                ASSERT_EQ(doc.Specimens.size(), 3000u);
                // Texts shared with the record before counted once, within the guard's runs.
                uint64_t counted = 0;
                for (std::size_t i = 0; i < doc.Specimens.size(); ++i)
                    counted += i % SpecimenMemory::kSharedTextRun == 0
                                   ? SpecimenMemory::SpecimenBytes(*doc.Specimens[i], true)
                                   : SpecimenMemory::SpecimenBytes(*doc.Specimens[i], true, *doc.Specimens[i - 1]);
                EXPECT_EQ(counted, records.bytes);
            } else {
                EXPECT_EQ(error, SpecimenMemory::kStorageMessage);
                EXPECT_TRUE(doc.Specimens.empty());
            }
        }
}

// A whole document of patches and lights, whose metrics a light is asked
// for too, is read where the memory holds exactly what its records are asked
// for, and refused, keeping none, one byte below that: in turn and side by
// side, where the records are found ahead of their reading.
TEST(CollectionReader, ADocumentsRecordsAreReadExactlyWhereTheirMemoryFits)
{
    ChartCollection::Options chart;
    chart.Reflective = 1000;
    chart.Emissive = 2000;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(50, ChartCollection::MakeSpecimens(chart),
                                        {ChartCollection::Description(chart)}, bytes, error))
        << error;
    const uint64_t asked = RecordsAsked(bytes, 3000).Least(bytes.size());
    const CollectionConditions c = UnderD50();
    for (const std::size_t threads : {std::size_t{1}, std::size_t{4}})
        for (const uint64_t machine : {asked, asked - 1}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << (machine == asked ? "room" : "a byte short"));
            const CollectionReadThreads spread{.Threads = threads, .MemoryBytes = machine};
            CollectionReadOptions options;
            options.Conditions = &c;
            options.Threads = &spread;
            CollectionDocument doc;
            EXPECT_EQ(ReadCollectionDocument(bytes, doc, error, options), machine == asked) << error;
            if (machine == asked) {
                ASSERT_EQ(doc.Specimens.size(), 3000u);
                doc.Specimens.back()->CompleteColorimetry();
                EXPECT_TRUE(doc.Specimens.back()->Derived().TMAvailable);
            } else {
                EXPECT_EQ(error, SpecimenMemory::kStorageMessage);
                EXPECT_TRUE(doc.Specimens.empty());
            }
        }
}

// What the guard counts for each computed specimen of a document, lights
// with their metrics and patches alike, is what reading it takes of the
// process's memory, within a tenth either way (the thread's cache of locus
// points among what the lights' read takes). Measured in a process of its
// own: the heap that other tests left behind, in holes no trim gives back,
// would hold part of the read without its pages showing.
TEST(CollectionReader, WhatTheGuardCountsForEachKindIsWhatItsReadTakes)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator takes memory of its own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork of this one
    const auto measure = [] {
        const CollectionConditions c = UnderD50();
        const CollectionReadThreads one{.Threads = 1};
        CollectionReadOptions options;
        options.Conditions = &c;
        options.Threads = &one;
        bool within = true;
        for (const auto& [reflective, emissive] : {std::pair{20000, 0}, std::pair{0, 20000}}) {
            ChartCollection::Options chart;
            chart.Reflective = reflective;
            chart.Emissive = emissive;
            std::vector<uint8_t> bytes;
            std::string error;
            if (!WriteCollectionDocument(50, ChartCollection::MakeSpecimens(chart),
                                         {ChartCollection::Description(chart)}, bytes, error)) {
                std::fprintf(stderr, "not written: %s\n", error.c_str());
                std::exit(2);
            }
            // The heap freed before goes back, so that the read's own shows.
            CollectionDocument doc;
            ReturnFreedMemory();
            const double before = ResidentMegabytes();
            if (!ReadCollectionDocument(bytes, doc, error, options)) {
                std::fprintf(stderr, "not read: %s\n", error.c_str());
                std::exit(2);
            }
            const double taken = (ResidentMegabytes() - before) * 1e6;
            // Without the window's list row and its array's place, which a read
            // makes none of, nor what the window's steps take.
            // Texts shared with the specimen before are counted once, as the guard counts them.
            double counted = 0;
            const Specimen* previous = nullptr;
            for (const auto& s : doc.Specimens) {
                const uint64_t bytes = previous ? SpecimenMemory::SpecimenBytes(*s, true, *previous)
                                                : SpecimenMemory::SpecimenBytes(*s, true);
                counted += static_cast<double>(bytes - SpecimenMemory::kListRowBytes
                                               - sizeof(std::shared_ptr<Specimen>) - SpecimenMemory::StepsBytes(s->Type));
                previous = s.get();
            }
            if (counted < 0.9 * taken || counted > 1.1 * taken) {
                std::fprintf(stderr, "%s: the guard counts %.0f bytes, the read takes %.0f\n",
                             reflective ? "patches" : "lights", counted, taken);
                within = false;
            }
        }
        std::exit(within ? 0 : 1);
    };
    EXPECT_EXIT(measure(), testing::ExitedWithCode(0), "");
}

// Versions 32 and 2 lay their records' samples in the document's storage as
// version 50 does, statistics only where they hold a value other than +0;
// a grid made from the visible samples holds nothing of its own.
TEST(CollectionReader, OlderVersionsSamplesLieWhereVersion50sDo)
{
    ChartCollection::Options chart;
    chart.Reflective = 2000;
    chart.Emissive = 20;
    std::vector<std::shared_ptr<Specimen>> specimens = ChartCollection::MakeSpecimens(chart);
    // Statistics of a few readings on one patch: the last one 0, one -0, and
    // the minimum's last before it -0 (held, though equal to 0).
    Specimen& measured = *specimens[7];
    for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(measured.NumData); ++k) {
        measured.DataMin[k] = k + 2 == static_cast<std::size_t>(measured.NumData)
                                  ? -0.0
                                  : std::as_const(measured.DataOriginal)[k] - 0.01;
        measured.DataMax[k] = std::as_const(measured.DataOriginal)[k] + 0.01;
        measured.DataStdDev[k] = k == 4 ? -0.0 : 0.005;
    }
    const CollectionConditions c = UnderD50();
    for (const int version : {50, 32, 2}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WriteCollectionDocument(version, specimens, {}, bytes, error)) << error;
        const CollectionReadThreads four{.Threads = 4};
        CollectionReadOptions options;
        options.Conditions = &c;
        options.Threads = &four;
        CollectionDocument doc;
        ASSERT_TRUE(ReadCollectionDocument(bytes, doc, error, options)) << error;
        ASSERT_EQ(doc.Specimens.size(), specimens.size());
        for (std::size_t i = 0; i < doc.Specimens.size(); ++i) {
            const Specimen& s = *doc.Specimens[i];
            ASSERT_TRUE(s.DataOriginal.Laid()) << i;
            ASSERT_EQ(s.Data1nm.HeapBytes(), 0u) << i;
            // The chart's lights carry statistics, which version 50 does not keep.
            if ((i != 7 && s.Type == SpectrumType::Reflective) || version == 50) {
                ASSERT_EQ(s.DataMin.held() + s.DataMax.held() + s.DataStdDev.held(), 0u) << i;
            }
        }
        if (version != 50) {
            const Specimen& s = *doc.Specimens[7];
            const auto n = static_cast<std::size_t>(measured.NumData);
            EXPECT_EQ(s.DataMin.held(), n - 1);
            EXPECT_EQ(s.DataStdDev.held(), n - 1);
            EXPECT_TRUE(s.DataStdDev.Laid());
            EXPECT_TRUE(std::signbit(s.DataStdDev[4]));
            EXPECT_TRUE(std::signbit(s.DataMin[n - 2]));
            for (std::size_t k = 0; k < n; ++k) {
                EXPECT_EQ(s.DataMin[k], static_cast<double>(static_cast<float>(measured.DataMin[k]))) << k;
                EXPECT_EQ(s.DataMax[k], static_cast<double>(static_cast<float>(measured.DataMax[k]))) << k;
            }
        }
    }
}

namespace {

constexpr char kDamagedDocument[] = "VANTOREL_DAMAGED_DOCUMENT";

} // namespace

// The 100,000 patches with a damaged count, read as a window opens them in a
// process of its own under an address-space limit of 1.5 GB beyond what it
// has: their 600 MB fit, the 1.13 million records the size allows do not.
TEST(CollectionReader, ALargeDocumentWithADamagedCountKeepsItsRecordsUnderAMemoryLimit)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
    if (const char* file = std::getenv(kDamagedDocument)) {
        unsigned long long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%llu", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        const rlimit cap{pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) + (uint64_t{1536} << 20),
                         RLIM_INFINITY};
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &cap), 0);
        const CollectionConditions c = UnderD50();
        CollectionReadOptions options;
        options.Conditions = &c;
        CollectionDocument doc;
        std::string error;
        EXPECT_FALSE(ReadCollectionDocumentFile(file, doc, error, options));
        EXPECT_EQ(error, kCollectionReadError);
        ASSERT_EQ(doc.Specimens.size(), 100000u);
        EXPECT_TRUE(doc.Specimens.back()->Data1nmAvailable);
        return;
    }
    const TempFolder temp("damaged");
    const std::filesystem::path file = temp / "chart.vantorel";
    const std::vector<uint8_t> bytes = ChartWithDamagedCount(100000);
    Put(file, std::string(bytes.begin(), bytes.end()));
    // A fresh program: no threads nor memory of the tests before it, and one
    // malloc arena, so that each helper thread does not reserve 64 MB more.
    const std::string filter = "--gtest_filter=CollectionReader.ALargeDocumentWithADamagedCountKeepsItsRecordsUnderAMemoryLimit";
    const std::string variable = std::string(kDamagedDocument) + "=" + file.string();
    std::vector<std::string> env{variable, "MALLOC_ARENA_MAX=1"};
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::vector<char*> argv{program.data(), const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A count of minimal records that exactly fills the file opens; one more does not.
TEST(CollectionReader, CountCheckAllowsDocumentsOfNothingButEmptyRecords)
{
    for (int version : {1, 2, 3, 31, 32, 5, 50, 51}) {
        SCOPED_TRACE(version);
        for (int count : {3, 4}) {
            DocumentBytes d;
            d.header(version, count, "");
            for (int i = 0; i < 3; ++i)
                EmptyRecord(d, version);
            const CollectionDocument doc = Read(d.b, count == 3, 3);
            EXPECT_EQ(doc.Specimens.size(), 3u);
        }
    }
}

TEST(CollectionReader, ADocumentCutShortAnywhereKeepsTheRecordsCompletedBeforeTheCut)
{
    for (int version : {1, 2, 32, 50}) {
        SCOPED_TRACE(version);
        DocumentBytes d;
        d.header(version, 2, "note");
        std::size_t firstEnds = 0;
        for (const char* tag : {"first", "second"}) {
            const Specimen s = Labelled(tag);
            if (version == 1)
                RecordV1(d, s, 1, 1, 1);
            else if (version == 2 || version == 32)
                RecordV2To32(d, version, s, 2);
            else
                RecordV50(d, s);
            if (firstEnds == 0)
                firstEnds = d.b.size();
        }
        Read(d.b);
        for (std::size_t cut = 0; cut < d.b.size(); ++cut) {
            const std::vector<uint8_t> part(d.b.begin(), d.b.begin() + static_cast<std::ptrdiff_t>(cut));
            CollectionDocument doc;
            doc.Specimens.push_back(std::make_shared<Specimen>());  // stale content is cleared
            std::string error;
            ASSERT_FALSE(ReadCollectionDocument(part, doc, error)) << "cut at " << cut;
            EXPECT_EQ(error, kCollectionReadError);
            ASSERT_EQ(doc.Specimens.size(), cut >= firstEnds ? 1u : 0u) << "cut at " << cut;
            if (cut >= firstEnds) {
                EXPECT_EQ(doc.Specimens[0]->Id1, "first-Id1");
                EXPECT_EQ(doc.Specimens[0]->DataOriginal[2], Mean(2));
            }
        }
    }
}

// A document's specimens share storage that lasts as long as any of them,
// whichever of them is kept and however the reading ended.
TEST(CollectionReader, TheSpecimensStorageLastsAsLongAsAnyOfThem)
{
    const int before = SpecimenStorage::Alive();
    for (int version : {1, 50}) {
        SCOPED_TRACE(version);
        DocumentBytes d;
        d.header(version, 2, "note");
        for (const char* tag : {"first", "second"}) {
            if (version == 1)
                RecordV1(d, Labelled(tag), 1, 1, 1);
            else
                RecordV50(d, Labelled(tag));
        }
        std::shared_ptr<Specimen> kept;
        {
            CollectionDocument doc = Read(d.b);
            ASSERT_EQ(doc.Specimens.size(), 2u);
            EXPECT_EQ(SpecimenStorage::Alive(), before + 1);
            kept = doc.Specimens[1];
        }
        EXPECT_EQ(SpecimenStorage::Alive(), before + 1);
        EXPECT_EQ(kept->Id1, "second-Id1");
        EXPECT_EQ(kept->DataOriginal[2], Mean(2));
        kept.reset();
        EXPECT_EQ(SpecimenStorage::Alive(), before);

        for (std::size_t cut = 0; cut < d.b.size(); cut += 7) {
            CollectionDocument doc;
            std::string error;
            ReadCollectionDocument(std::vector<uint8_t>(d.b.begin(), d.b.begin() + static_cast<std::ptrdiff_t>(cut)),
                                   doc, error);
        }
        EXPECT_EQ(SpecimenStorage::Alive(), before);
    }
}

TEST(CollectionReader, ConditionsAreCopiedAndColorimetryComputedAsRecordsAreRead)
{
    FillTables();
    Specimen s = Labelled("c");
    s.DataStart = 380;
    s.DataEnd = 780;
    s.NumData = 41;
    DocumentBytes d;
    d.header(50, 2, "");
    RecordV50(d, s);
    RecordV50(d, s);

    CollectionConditions c;
    c.observerindex = 1;
    c.illuminantindex = 6;
    c.CurrentIlluminant.assign(Specimen::kGridSize, 100.0);  // equal energy
    c.LuminanceAmbient = 64;
    c.Ccoef = 0.59;
    c.ChromInductFactor = 0.9;
    c.DegreeOfAdapt = 0.8;
    c.matXYZtoRGB.fill(0.01);
    c.minvgamma = 1 / 2.2;
    c.DrawWithSpecColor = true;
    std::vector<int64_t> progress;
    CollectionReadOptions options;
    options.Conditions = &c;
    options.Progress = [&](int64_t i, int64_t count) {
        EXPECT_EQ(count, 2);
        progress.push_back(i);
    };
    CollectionDocument doc;
    std::string error;
    ASSERT_TRUE(ReadCollectionDocument(d.b, doc, error, options)) << error;
    EXPECT_EQ(progress, (std::vector<int64_t>{0, 1, 2}));
    for (const auto& got : doc.Specimens) {
        EXPECT_EQ(got->observer, 1);
        EXPECT_EQ(got->IlluminantIndex, 6);
        EXPECT_EQ(got->CIECAM02La, 64);
        EXPECT_EQ(got->CIECAM02ccoef, 0.59);
        EXPECT_EQ(got->CIECAM02Nc, 0.9);
        EXPECT_EQ(got->CIECAM02F, 0.8);
        EXPECT_TRUE(got->DrawWithSpecColor);
        EXPECT_TRUE(got->Data1nmAvailable);
        // The values, as a reader asks for them.
        got->CompleteColorimetry();
        EXPECT_GT(got->Yt, 0.0);
        EXPECT_NEAR(got->Data1nm.Read()[0], Mean(0), 1e-12);
    }
}

// Specimens read with the window's conditions lie in the document's storage
// with their samples and grid spectra, and compute as a specimen of their own
// does; a copy taken out of the document keeps its values once it is gone.
TEST(CollectionReader, SpecimensReadIntoStorageComputeAsSpecimensOfTheirOwn)
{
    const CollectionConditions c = UnderD50();
    CollectionReadOptions options;
    options.Conditions = &c;
    // Inside the grid, reaching past both of its ends, at 5 nm, a single sample.
    const Range ranges[] = {{380, 730, 10, 36}, {360, 800, 10, 45}, {400, 700, 5, 61}, {500, 500, 10, 1}};
    DocumentBytes d;
    d.header(50, static_cast<int>(std::size(ranges)), "");
    std::vector<Specimen> own;
    for (const Range& r : ranges) {
        Specimen s = Labelled("r" + std::to_string(r.start));
        s.DataStart = r.start;
        s.DataEnd = r.end;
        s.DataInc = r.step;
        s.NumData = r.count;
        RecordV50(d, s);
        for (int k = 0; k < r.count; ++k)
            s.DataOriginal[static_cast<std::size_t>(k)] = Mean(k);
        s.ComputeColorimetry(c);
        own.push_back(s);
    }
    Specimen copy;
    {
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadCollectionDocument(d.b, doc, error, options)) << error;
        ASSERT_EQ(doc.Specimens.size(), own.size());
        CompleteColorimetry(doc.Specimens);
        for (std::size_t i = 0; i < own.size(); ++i) {
            const Specimen& got = *doc.Specimens[i];
            const Specimen& want = own[i];
            SCOPED_TRACE(want.Id1);
            ASSERT_EQ(got.DataVOriginal.held(), want.DataVOriginal.held());
            EXPECT_TRUE(std::ranges::equal(got.DataVOriginal.values(), want.DataVOriginal.values()));
            EXPECT_EQ(got.Data1nm, want.Data1nm);
            EXPECT_EQ(got.DataVNumData, want.DataVNumData);
            EXPECT_EQ(got.MaxVal1nm, want.MaxVal1nm);
            EXPECT_EQ(got.Xt, want.Xt);
            EXPECT_EQ(got.Derived().Lstar, want.Derived().Lstar);
            EXPECT_EQ(got.Derived().bstar, want.Derived().bstar);
        }
        copy = *doc.Specimens[1];
    }
    EXPECT_EQ(copy.DataVOriginal[0], Mean(2));  // 380 nm is the third sample from 360
    EXPECT_EQ(copy.Data1nm, own[1].Data1nm);
    EXPECT_EQ(copy.Derived().Lstar, own[1].Derived().Lstar);
}

namespace {

// Each specimen kept has the texts, spectra and colorimetry, bit for bit, of
// the one wanted in its place.
void ExpectSameSpecimens(const CollectionDocument& doc, const CollectionDocument& wanted)
{
    // Every value, as a reader asks for it.
    CompleteColorimetry(doc.Specimens);
    CompleteColorimetry(wanted.Specimens);
    ASSERT_EQ(doc.Specimens.size(), wanted.Specimens.size());
    for (std::size_t i = 0; i < doc.Specimens.size(); ++i) {
        const Specimen& got = *doc.Specimens[i];
        const Specimen& want = *wanted.Specimens[i];
        SCOPED_TRACE(want.Id1);
        ASSERT_EQ(got.Id1, want.Id1);
        EXPECT_EQ(got.Data1nmAvailable, want.Data1nmAvailable);
        EXPECT_EQ(got.Data1nm, want.Data1nm);
        EXPECT_TRUE(std::ranges::equal(got.DataVOriginal.values(), want.DataVOriginal.values()));
        for (const auto& [name, value] : {std::pair<const char*, SpecimenQuantity>{"Xt", &Specimen::Xt}, {"Yt", &Specimen::Yt},
                                          {"Zt", &Specimen::Zt}, {"Lstar", &SpecimenValues::Lstar},
                                          {"bstar", &SpecimenValues::bstar}, {"JCAM02", &SpecimenValues::JCAM02},
                                          {"HCAM02", &SpecimenValues::HCAM02}, {"domwave", &SpecimenValues::domwave},
                                          {"Vdens", &SpecimenValues::Vdens}, {"CIEWI", &SpecimenValues::CIEWI}})
            EXPECT_EQ(std::bit_cast<uint64_t>(value.Of(got)), std::bit_cast<uint64_t>(value.Of(want))) << name;
        EXPECT_EQ(got.SpecColor, want.SpecColor);
    }
}

// However many records a document holds, and wherever it is damaged, each
// specimen kept has the values it has when read alone and computed on the
// reading thread, the records after the damage are gone, and the progress
// names every record read in turn from the reading thread.
void EveryCaseComputesAsOneReadAndComputedInTurn(CollectionReadThreads spread, int version, bool damagedCount)
{
    const CollectionConditions c = UnderD50();
    // The last has no samples, which no step can fail.
    const Range ranges[] = {{380, 730, 10, 36}, {360, 800, 10, 45}, {400, 700, 5, 61}, {500, 500, 10, 1},
                            {400, 700, 10, 0}};
    enum class Damage { None, CutShort, NoStep };
    struct Case {
        int records;
        int damagedAt;  // the first record not kept
        Damage damage;
        int alsoCutAt = -1;  // a record further on where the document is also cut short
    };
    const Case cases[] = {
        {300, 300, Damage::None},      {300, 120, Damage::NoStep},     {5000, 5000, Damage::None},
        {3000, 2500, Damage::CutShort}, {3000, 1700, Damage::NoStep},  {3000, 256, Damage::NoStep},
        {3000, 2998, Damage::NoStep},   {1024, 0, Damage::NoStep},     {2000, 1, Damage::CutShort},
        {3000, 700, Damage::NoStep, 2500}, {3000, 512, Damage::CutShort},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.records << " records, damaged at " << k.damagedAt);
        DocumentBytes d;
        d.header(version, k.records, "");
        std::size_t cut = 0;
        for (int i = 0; i < k.records; ++i) {
            const Range& r = ranges[static_cast<std::size_t>(i) % std::size(ranges)];
            Specimen s = Labelled("r" + std::to_string(i));
            s.DataStart = r.start;
            s.DataEnd = r.end;
            s.DataInc = i == k.damagedAt && k.damage == Damage::NoStep ? 0 : r.step;
            s.NumData = r.count;
            if ((i == k.damagedAt && k.damage == Damage::CutShort) || i == k.alsoCutAt)
                cut = d.b.size() + 40;
            if (version == 50)
                RecordV50(d, s, 1 + static_cast<float>(i % 89) / 64);
            else
                RecordV2To32(d, version, s, 3);
        }
        const bool cutShort = k.damage == Damage::CutShort || k.alsoCutAt >= 0;
        if (cutShort)
            d.b.resize(cut);

        CollectionDocument alone;
        std::string error;
        EXPECT_EQ(ReadCollectionDocument(d.b, alone, error), !cutShort);
        // A count beyond what the file holds: every record read in turn.
        if (damagedCount)
            d.b[2] = 0x7F;
        ASSERT_GE(alone.Specimens.size(), static_cast<std::size_t>(k.damagedAt));
        alone.Specimens.resize(static_cast<std::size_t>(k.damagedAt));
        for (const auto& s : alone.Specimens)
            ApplyConditions(*s, c);

        std::vector<int64_t> progress;
        bool elsewhere = false;
        std::size_t ahead = 0;  // values given beyond the specimens computed
        std::atomic<std::size_t> computed{0};
        spread.Computed = &computed;
        const auto reader = std::this_thread::get_id();
        const int64_t counted = damagedCount ? k.records + (int64_t{0x7F} << 24) : k.records;
        CollectionReadOptions options;
        options.Conditions = &c;
        options.Threads = &spread;
        options.Progress = [&](int64_t i, int64_t count) {
            EXPECT_EQ(count, counted);
            elsewhere |= std::this_thread::get_id() != reader;
            ahead += i > static_cast<int64_t>(computed.load());
            progress.push_back(i);
        };
        CollectionDocument doc;
        const bool complete = ReadCollectionDocument(d.b, doc, error, options);
        EXPECT_EQ(complete, k.damage == Damage::None && !damagedCount) << error;
        if (!complete) {
            EXPECT_EQ(error, kCollectionReadError);
        }
        EXPECT_FALSE(elsewhere);
        // From nothing done, never more than the specimens computed when
        // given, and the count at the end of a complete read.
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), 0);
        EXPECT_TRUE(std::ranges::is_sorted(progress));
        EXPECT_EQ(ahead, 0u);
        if (complete) {
            EXPECT_EQ(progress.back(), k.records);
        }
        ExpectSameSpecimens(doc, alone);
    }
}

} // namespace

// On one thread, on four of the process's pool, on a pool of no threads (the
// reader takes every piece) and of three, version 50 whole and with a count
// the file cannot hold, and version 32 (both read in turn, computed side by
// side): every path of the read on any machine, with the earliest failure kept.
// Each way of spreading a read over threads, a test of its own: each reads
// and computes every case, which the sanitizers make long.
class CollectionReaderSpread : public testing::TestWithParam<const char*> {};

TEST_P(CollectionReaderSpread, EverySpecimenOfADocumentComputesAsOneReadAndComputedInTurn)
{
    ThreadPool none(0);
    ThreadPool three(3);
    const std::map<std::string, CollectionReadThreads> spreads = {
        {"one thread", {.Threads = 1}},
        {"four threads", {.Threads = 4}},
        {"a pool of no threads", {.Threads = 4, .Pool = &none}},
        {"a pool of three", {.Threads = 8, .Pool = &three}},
    };
    const std::string name = GetParam();
    const CollectionReadThreads& spread = spreads.at(name);
    for (const auto& [version, damagedCount] : {std::pair{50, false}, std::pair{50, true}, std::pair{32, false}}) {
        SCOPED_TRACE(testing::Message() << name << ", version " << version << (damagedCount ? ", count damaged" : ""));
        EveryCaseComputesAsOneReadAndComputedInTurn(spread, version, damagedCount);
    }
}

INSTANTIATE_TEST_SUITE_P(EachSpread, CollectionReaderSpread,
                         testing::Values("one thread", "four threads", "a pool of no threads", "a pool of three"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(CollectionReader, MissingAndUnreadableFiles)
{
    CollectionDocument doc;
    std::string error;
    EXPECT_FALSE(ReadCollectionDocumentFile("/nonexistent/dir/set.vantorel", doc, error));
    EXPECT_EQ(error, kCollectionMissingFile);

    const TempFolder temp("reader");
    const auto path = temp / "set.vt3";
    DocumentBytes d;
    d.header(32, 1, "from disk");
    RecordV2To32(d, 32, Labelled("f"), 3);
    Put(path, std::string(d.b.begin(), d.b.end()));
    ASSERT_TRUE(ReadCollectionDocumentFile(path.string(), doc, error)) << error;
    EXPECT_EQ(doc.Settings.Description, "from disk");
    EXPECT_EQ(doc.Specimens.at(0)->Aperture, "f-Aperture");
}

namespace {

// The chart's patches as a version-50 document in `folder`.
std::filesystem::path ChartFile(const TempFolder& folder, int64_t patches)
{
    const auto path = folder / "chart.vantorel";
    const std::vector<uint8_t> chart = ChartDocument(patches);
    Put(path, std::string(chart.begin(), chart.end()));
    return path;
}

// Waits for `reached`, failing after far longer than any machine needs.
template <class Reached>
bool WaitFor(Reached&& reached, std::chrono::seconds most = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + most;
    while (!reached()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Holds every thread of `pool` at once: true once all are held, so that no
// task of an earlier read is still running on any of them.
bool EveryThreadFree(ThreadPool& pool)
{
    const std::size_t threads = pool.Size();
    std::atomic<std::size_t> held{0};
    std::mutex lock;
    std::condition_variable all;
    std::vector<ThreadPool::Task> tasks;
    for (std::size_t t = 0; t < threads; ++t)
        tasks.push_back(pool.Start([&](std::stop_token) {
            std::unique_lock<std::mutex> hold(lock);
            ++held;
            all.notify_all();
            all.wait_for(hold, std::chrono::seconds(30), [&] { return held.load() == threads; });
        }));
    const bool free = WaitFor([&] { return held.load() == threads; });
    for (ThreadPool::Task& t : tasks)
        t.Join();
    return free;
}

} // namespace

// A begun read, finished, ends as a read of the file does under the same
// conditions, whatever the file: the same records, values, message and
// progress, given on the finishing thread only.
TEST(CollectionReader, ABegunReadEndsAsAReadOfTheFile)
{
    const CollectionConditions c = UnderD50();
    const TempFolder temp("begun");
    const std::vector<uint8_t> chart = ChartDocument(3000);
    DocumentBytes small;
    small.header(50, 3, "three").oneSampleRecordsV50(3);
    DocumentBytes older;
    older.header(32, 1, "older");
    RecordV2To32(older, 32, Labelled("o"), 3);
    DocumentBytes unknown;
    unknown.header(7, 1, "");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // none: no file
        bool someKept;
        uint64_t machine = 0;  // bytes of memory, 0: the machine's
    };
    const Case cases[] = {
        {"large", chart, true},
        {"large, cut short", {chart.begin(), chart.begin() + static_cast<std::ptrdiff_t>(chart.size() * 2 / 3)}, true},
        {"small", small.b, true},
        {"older version", older.b, true},
        {"unknown version", unknown.b, false},
        {"missing", {}, false},
        {"no memory for it", chart, false, uint64_t{1} << 20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto path = temp / (std::string(k.name) + ".vantorel");
        if (!k.bytes.empty())
            Put(path, std::string(k.bytes.begin(), k.bytes.end()));
        const CollectionReadThreads machine{.MemoryBytes = k.machine};
        const CollectionReadThreads four{.Threads = 4, .MemoryBytes = k.machine};
        CollectionReadOptions options;
        options.Conditions = &c;
        options.Threads = &machine;
        CollectionDocument wanted;
        std::string wantedError;
        const bool wantedComplete = ReadCollectionDocumentFile(path.string(), wanted, wantedError, options);

        std::vector<int64_t> progress;
        bool elsewhere = false;
        const auto reader = std::this_thread::get_id();
        const auto begun = BegunCollectionRead::Begin(path.string(), c, &four);
        CollectionDocument doc;
        std::string error;
        const bool complete = begun->Finish(doc, error, [&](int64_t done, int64_t) {
            elsewhere |= std::this_thread::get_id() != reader;
            progress.push_back(done);
        });
        EXPECT_EQ(complete, wantedComplete);
        EXPECT_EQ(error, wantedError);
        EXPECT_EQ(!doc.Specimens.empty(), k.someKept);
        EXPECT_EQ(doc.Version, wanted.Version);
        EXPECT_EQ(doc.Settings.Description, wanted.Settings.Description);
        ExpectSameSpecimens(doc, wanted);
        EXPECT_FALSE(elsewhere);
        EXPECT_TRUE(std::ranges::is_sorted(progress));
        if (complete) {
            EXPECT_EQ(progress.back(), static_cast<int64_t>(doc.Specimens.size()));
        }
    }
}

// The pool's threads read a begun document's records before the thread that
// finishes it joins them: a finish after they have all ended has none left.
TEST(CollectionReader, ABegunReadsRecordsAreReadBeforeItsFinishJoinsThem)
{
    const CollectionConditions c = UnderD50();
    const TempFolder temp("begun");
    const auto path = ChartFile(temp, 3000);
    std::atomic<std::size_t> computed{0};
    std::atomic<int> running{0};
    const CollectionReadThreads four{.Threads = 4, .Computed = &computed, .Running = &running};

    const auto begun = BegunCollectionRead::Begin(path.string(), c, &four);
    // Every record counted is not yet every task ended: the last still stores and counts its piece.
    ASSERT_TRUE(WaitFor([&] { return computed.load() == 3000 && running.load() == 0; }));
    std::vector<int64_t> progress;
    CollectionDocument doc;
    std::string error;
    ASSERT_TRUE(begun->Finish(doc, error, [&](int64_t done, int64_t) { progress.push_back(done); })) << error;
    EXPECT_EQ(doc.Specimens.size(), 3000u);
    EXPECT_EQ(progress, std::vector<int64_t>{3000});
    EXPECT_EQ(computed.load(), 3000u);
}

namespace {

// A pool whose threads are all kept busy by tasks of others until released
// or until `most` has passed.
class BusyPool {
public:
    explicit BusyPool(std::size_t threads, std::chrono::milliseconds most = std::chrono::seconds(5)) : pool(threads)
    {
        for (std::size_t t = 0; t < threads; ++t)
            held_.push_back(pool.Start([this, most](std::stop_token) {
                ++busy_;
                std::unique_lock<std::mutex> hold(lock_);
                if (!released_.wait_for(hold, most, [&] { return release_; }))
                    ++timedOut_;
            }));
        EXPECT_TRUE(WaitFor([&] { return busy_.load() == static_cast<int>(threads); }));
    }
    ~BusyPool() { Release(); }
    void Release()
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            release_ = true;
        }
        released_.notify_all();
        held_.clear();
    }
    // The threads that `most` let go before Release did.
    int TimedOut() const { return timedOut_.load(); }

    ThreadPool pool;

private:
    std::atomic<int> busy_{0};
    std::atomic<int> timedOut_{0};
    std::mutex lock_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<ThreadPool::Task> held_;
};

} // namespace

// A read whose pool has every thread busy, or none, reads and computes every
// piece on its own thread and waits for no task that has not started: it
// ends while the busy pool still holds each of its threads, every specimen
// computed. (What such a read costs beside one in turn is measured in bench/.)
TEST(CollectionReader, AReadOnABusyPoolOrNoneDoesAllItsWorkOnItsOwnThread)
{
    const CollectionConditions c = UnderD50();
    const std::vector<uint8_t> chart = ChartDocument(10000);
    std::vector<uint8_t> damaged = chart;
    damaged[2] = 0x7F;

    // Held far longer than any read takes: a read that waited for the pool
    // would end only once the holders let go by themselves.
    BusyPool busy(3, std::chrono::seconds(120));
    ThreadPool none(0);
    for (ThreadPool* pool : {&busy.pool, &none})
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(std::string(pool == &none ? "no threads" : "busy") + (whole ? "" : ", damaged count"));
            std::atomic<std::size_t> computed{0};
            const CollectionReadThreads four{.Threads = 4, .Pool = pool, .Computed = &computed};
            CollectionReadOptions options;
            options.Conditions = &c;
            options.Threads = &four;
            CollectionDocument doc;
            std::string error;
            // A damaged count is read in turn and computed side by side.
            EXPECT_EQ(ReadCollectionDocument(whole ? chart : damaged, doc, error, options), whole) << error;
            EXPECT_EQ(doc.Specimens.size(), 10000u);
            EXPECT_EQ(computed.load(), 10000u);
            EXPECT_EQ(busy.TimedOut(), 0);
        }
}

// Texts that repeat in runs of their own length, empty in some runs, as
// records of one chart repeat them: on every spread of the read, each record
// keeps each of its texts, and texts equal to the record before's are shared.
TEST(CollectionReader, TextsRepeatingInRunsReadAsWrittenOnEverySpread)
{
    const CollectionConditions c = UnderD50();
    const auto fields = CollectionFormat::FieldsOf(50);
    const auto textOf = [](std::size_t field, int record) {
        // Runs of 2 to 8 records; every third run empty; long and short texts.
        const int run = record / static_cast<int>(field % 7 + 2);
        if (run % 3 == 2)
            return std::string();
        return (field % 2 ? "t" : "a longer text of the field ") + std::to_string(field) + "/" + std::to_string(run % 5);
    };
    constexpr int kRecords = 3000;
    DocumentBytes d;
    d.header(50, kRecords, "");
    for (int i = 0; i < kRecords; ++i) {
        Specimen s;
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (fields[f].Kind == CollectionFormat::FieldKind::Text)
                s.*fields[f].Text = textOf(f, i);
        s.DataStart = 380;
        s.DataEnd = 730;
        s.DataInc = 10;
        s.NumData = 36;
        RecordV50(d, s);
    }
    ThreadPool three(3);
    for (const CollectionReadThreads spread : {CollectionReadThreads{.Threads = 1}, CollectionReadThreads{.Threads = 4},
                                               CollectionReadThreads{.Threads = 8, .Pool = &three}}) {
        SCOPED_TRACE(spread.Threads);
        CollectionReadOptions options;
        options.Conditions = &c;
        options.Threads = &spread;
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadCollectionDocument(d.b, doc, error, options)) << error;
        ASSERT_EQ(doc.Specimens.size(), std::size_t{kRecords});
        std::size_t shared = 0;
        for (int i = 0; i < kRecords; ++i) {
            const Specimen& s = *doc.Specimens[static_cast<std::size_t>(i)];
            for (std::size_t f = 0; f < fields.size(); ++f)
                if (fields[f].Kind == CollectionFormat::FieldKind::Text) {
                    ASSERT_EQ((s.*fields[f].Text).view(), textOf(f, i)) << "record " << i << ", field " << f;
                }
            shared += i > 0 && s.RepeatedIdentity() == doc.Specimens[static_cast<std::size_t>(i) - 1]->RepeatedIdentity();
        }
        // All fourteen repeated texts stay equal from one record to the next
        // once in 840 records.
        EXPECT_GT(shared, 0u);
    }
}

namespace {

// A document whose texts repeat across the pieces of a side-by-side read:
// in runs that cross them (a sheet's name), here and there (an ink mix, a
// note), in every record (a serial number, the instrument), and a repeated
// block's text that changes in runs (the material).
std::vector<uint8_t> TextsAcrossPieces(int version, int records)
{
    DocumentBytes d;
    d.header(version, records, "texts");
    for (int i = 0; i < records; ++i) {
        Specimen s;
        s.Id1 = "Patch of sheet " + std::to_string(i / 40);
        s.Id2 = "Ink mix " + std::to_string(i * 37 % 61);
        s.Note = i % 5 == 0 ? "A scratch near the edge" : "";
        s.SerialNumber = "1200345";
        s.AcquireDate = "2024-05-06 #" + std::to_string(i);
        s.AcquireNote = "Strip reading, row " + std::to_string(i / 100);
        s.Material = "Coated paper " + std::to_string(i / 700 % 3);
        s.Instrument = "Spectrometer";
        s.Originator = "Print lab";
        s.Reference = "White tile";
        s.Type = 3;
        s.NMeasurements = 1;
        s.DataStart = 380;
        s.DataEnd = 730;
        s.DataInc = 10;
        s.NumData = 36;
        if (version == 1)
            RecordV1(d, s, 1, 2, 1);  // reflective, "Polarizer", "0/45"
        else if (version == 50)
            RecordV50(d, s, 1 + static_cast<float>(i % 13) / 16);
        else
            RecordV2To32(d, version, s, 2);
    }
    return d.b;
}

// Every text a document holds more than once, beyond what its word holds
// within, is one object, whichever records hold it.
void ExpectEachTextOnce(const CollectionDocument& doc)
{
    std::map<std::string, const void*, std::less<>> objects;
    std::size_t shared = 0;
    for (const auto& s : doc.Specimens)
        for (const SpecimenTextField* t : {&s->Id1, &s->Id2, &s->Id3, &s->Note, &s->AcquireNote, &s->AcquireDate,
                                           &s->ProductionDate, &s->Originator, &s->Manufacturer, &s->Model,
                                           &s->SerialNumber, &s->Material, &s->Surface, &s->Backing, &s->Instrument,
                                           &s->InstrSerNum, &s->Geometry, &s->Aperture, &s->Filter,
                                           &s->InstrIlluminant, &s->Reference}) {
            if (t->size() <= SharedText::kInline)
                continue;
            const auto [at, first] = objects.try_emplace(t->str(), t->Identity());
            ASSERT_EQ(t->Identity(), at->second) << "\"" << t->view() << "\" of " << s->Id1;
            shared += !first;
        }
    EXPECT_GT(shared, 0u);
}

} // namespace

// However the records of a document are spread over threads and pieces, and
// in whatever order the pieces end, each text repeated anywhere in it is one
// object, and every value is that of the document read in turn: on 1, 4 and
// 8 threads, a pool of three, a busy pool, a pool of none, read in turn with
// the values computed side by side (a damaged count), without conditions,
// and begun and finished. Once the document goes, nothing else holds them.
TEST(CollectionReader, EachTextRepeatedInADocumentIsOneObjectOnEverySpread)
{
    const CollectionConditions c = UnderD50();
    const TempFolder temp("texts");
    ThreadPool none(0);
    ThreadPool three(3);
    constexpr int kRecords = 3000;
    for (const int version : {50, 32, 1}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = TextsAcrossPieces(version, kRecords);
        std::vector<uint8_t> damaged = bytes;
        damaged[2] = 0x7F;
        CollectionDocument alone;
        std::string error;
        ASSERT_TRUE(ReadCollectionDocument(bytes, alone, error)) << error;
        for (const auto& s : alone.Specimens)
            ApplyConditions(*s, c);
        const auto path = temp / ("texts" + std::to_string(version) + ".vantorel");
        Put(path, std::string(bytes.begin(), bytes.end()));

        BusyPool busy(3);
        struct Spread {
            const char* name;
            CollectionReadThreads threads;
            const std::vector<uint8_t>* bytes;
            bool conditions = true;
            bool begun = false;
        };
        const Spread spreads[] = {
            {"one thread", {.Threads = 1}, &bytes},
            {"four threads", {.Threads = 4}, &bytes},
            {"eight threads", {.Threads = 8}, &bytes},
            {"eight threads again", {.Threads = 8}, &bytes},
            {"a pool of three", {.Threads = 8, .Pool = &three}, &bytes},
            {"a busy pool", {.Threads = 4, .Pool = &busy.pool}, &bytes},
            {"a pool of none", {.Threads = 4, .Pool = &none}, &bytes},
            {"a count the file cannot hold", {.Threads = 8}, &damaged},
            {"without conditions", {.Threads = 8}, &bytes, false},
            {"begun", {.Threads = 8}, &bytes, true, true},
        };
        for (const Spread& spread : spreads) {
            SCOPED_TRACE(spread.name);
            CollectionDocument doc;
            if (spread.begun) {
                const auto begun = BegunCollectionRead::Begin(path.string(), c, &spread.threads);
                ASSERT_TRUE(begun->Finish(doc, error, {})) << error;
            } else {
                CollectionReadOptions options;
                options.Conditions = spread.conditions ? &c : nullptr;
                options.Threads = &spread.threads;
                EXPECT_EQ(ReadCollectionDocument(*spread.bytes, doc, error, options), spread.bytes == &bytes) << error;
            }
            ASSERT_EQ(doc.Specimens.size(), std::size_t{kRecords});
            ExpectEachTextOnce(doc);
            if (spread.conditions) {
                ExpectSameSpecimens(doc, alone);
            }
            // Held by this alone once the document has gone: no hold of the
            // read's is left behind.
            const SharedText serial = doc.Specimens[7]->SerialNumber;
            const SharedText note = doc.Specimens[2000]->Note;
            const SharedText material = doc.Specimens[1500]->Material;
            doc = {};
            EXPECT_EQ(serial.Holders(), 1u);
            EXPECT_EQ(note.Holders(), 1u);
            EXPECT_EQ(material.Holders(), 1u);
        }
        EXPECT_EQ(busy.TimedOut(), 0);
    }
}

// A begun read dropped while its records are read leaves none of its texts
// held, and its threads and storage gone.
TEST(CollectionReader, ADroppedReadLeavesNoTextHeld)
{
    const CollectionConditions c = UnderD50();
    const TempFolder temp("texts");
    const auto path = temp / "texts.vantorel";
    const std::vector<uint8_t> bytes = TextsAcrossPieces(50, 20000);
    Put(path, std::string(bytes.begin(), bytes.end()));
    const int before = SpecimenStorage::Alive();
    for (const std::size_t until : {std::size_t{0}, std::size_t{1}, std::size_t{5000}}) {
        SCOPED_TRACE(until);
        std::atomic<std::size_t> computed{0};
        std::atomic<int> running{0};
        const CollectionReadThreads eight{.Threads = 8, .Computed = &computed, .Running = &running};
        {
            const auto begun = BegunCollectionRead::Begin(path.string(), c, &eight);
            if (until > 0) {
                ASSERT_TRUE(WaitFor([&] { return computed.load() >= until; }));
            }
        }
        EXPECT_EQ(running.load(), 0);
        EXPECT_EQ(SpecimenStorage::Alive(), before);
    }
}

// The machine's cores spread a read only where each thread gets records
// enough to pay for it; a count asked for spreads any read of pieces enough.
TEST(CollectionReader, TheMachinesCoresSpreadOnlyReadsLargeEnoughToPayForThem)
{
    using CollectionFormat::RecordPieces;
    const std::size_t cores = UsableCores();
    const struct {
        std::size_t records;
        CollectionReadThreads threads;
        std::size_t expected;
    } cases[] = {
        {10000, {}, 1},
        {RecordPieces::kRecordsPerThread * 2 - 1, {}, 1},
        {RecordPieces::kRecordsPerThread * 2, {}, std::min<std::size_t>(2, cores)},
        {100000, {}, std::min<std::size_t>(RecordPieces::kMostThreads, cores)},
        {1000, {.Threads = 4}, 1},
        {2048, {.Threads = 4}, 4},
        {10000, {.Threads = 8}, 8},
        {100000, {.Threads = 16}, RecordPieces::kMostThreads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.threads.Threads) + " threads asked");
        EXPECT_EQ(RecordPieces::Threads(c.records, c.threads), c.expected);
    }
}

// A read from inside a pool task whose sibling waits for it ends, though no
// pool thread is left for its pieces.
TEST(CollectionReader, AReadInsideAPoolTaskWhoseSiblingWaitsForItEnds)
{
    const CollectionConditions c = UnderD50();
    const std::vector<uint8_t> chart = ChartDocument(3000);
    ThreadPool pool(2);
    std::atomic<bool> read{false};
    std::atomic<std::size_t> kept{0};
    std::mutex lock;
    std::condition_variable readDone;
    const CollectionReadThreads four{.Threads = 4, .Pool = &pool};
    ThreadPool::Task reading = pool.Start([&](std::stop_token) {
        CollectionReadOptions options;
        options.Conditions = &c;
        options.Threads = &four;
        CollectionDocument doc;
        std::string error;
        ReadCollectionDocument(chart, doc, error, options);
        kept = doc.Specimens.size();
        {
            const std::lock_guard<std::mutex> hold(lock);
            read = true;
        }
        readDone.notify_all();
    });
    ThreadPool::Task waiting = pool.Start([&](std::stop_token) {
        std::unique_lock<std::mutex> hold(lock);
        readDone.wait_for(hold, std::chrono::seconds(20), [&] { return read.load(); });
    });
    EXPECT_TRUE(WaitFor([&] { return read.load(); }, std::chrono::seconds(5)));
    waiting.Join();
    reading.Join();
    EXPECT_EQ(kept.load(), 3000u);
}

// A progress callback that throws (the window's drawing out of memory) ends
// the read at once: no thread of it runs or writes after, whole or begun, on
// the process's pool and on one of its own.
TEST(CollectionReader, AProgressThatThrowsLeavesNoThreadOfTheReadRunning)
{
    const CollectionConditions c = UnderD50();
    const TempFolder temp("throwing");
    const auto path = ChartFile(temp, 10000);
    const std::vector<uint8_t> chart = ChartDocument(10000);
    struct Thrown {};
    ThreadPool three(3);
    for (ThreadPool* pool : {static_cast<ThreadPool*>(nullptr), &three})
        for (const bool begun : {false, true})
            for (const int64_t at : {int64_t{0}, int64_t{300}, int64_t{5000}}) {
                SCOPED_TRACE(testing::Message() << (begun ? "begun, " : "") << (pool ? "own pool, " : "") << at);
                std::atomic<std::size_t> computed{0};
                std::atomic<int> running{0};
                const CollectionReadThreads four{.Threads = 4, .Pool = pool, .Computed = &computed, .Running = &running};
                const auto progress = [&](int64_t done, int64_t) {
                    if (done >= at)
                        throw Thrown{};
                };
                CollectionDocument doc;
                std::string error;
                if (begun) {
                    const auto read = BegunCollectionRead::Begin(path.string(), c, &four);
                    EXPECT_THROW(read->Finish(doc, error, progress), Thrown);
                } else {
                    CollectionReadOptions options;
                    options.Conditions = &c;
                    options.Threads = &four;
                    options.Progress = progress;
                    EXPECT_THROW(ReadCollectionDocument(chart, doc, error, options), Thrown);
                }
                EXPECT_EQ(running.load(), 0);
                const std::size_t then = computed.load();
                EXPECT_TRUE(EveryThreadFree(pool ? *pool : ThreadPool::Shared()));
                EXPECT_EQ(computed.load(), then);
                EXPECT_TRUE(doc.Specimens.empty());
            }
}

// A begun read never finished, whether its threads have not started, are
// busy elsewhere, or have read records, leaves no storage and no task behind.
TEST(CollectionReader, ABegunReadAbandonedLeavesNothingBehind)
{
    const CollectionConditions c = UnderD50();
    const TempFolder temp("begun");
    const auto path = ChartFile(temp, 3000);
    const int before = SpecimenStorage::Alive();
    enum class Until { Nothing, Busy, RecordsRead };
    for (const Until until : {Until::Nothing, Until::Busy, Until::RecordsRead}) {
        SCOPED_TRACE(static_cast<int>(until));
        std::atomic<std::size_t> computed{0};
        std::atomic<int> running{0};
        BusyPool busy(until == Until::Busy ? 2 : 0);
        const CollectionReadThreads four{
            .Threads = 4, .Pool = until == Until::Busy ? &busy.pool : nullptr, .Computed = &computed, .Running = &running};
        {
            const auto begun = BegunCollectionRead::Begin(path.string(), c, &four);
            if (until == Until::RecordsRead) {
                ASSERT_TRUE(WaitFor([&] { return computed.load() > 0; }));
                EXPECT_GT(SpecimenStorage::Alive(), before);
            }
        }
        EXPECT_EQ(running.load(), 0);
        EXPECT_EQ(SpecimenStorage::Alive(), before);
        if (until == Until::Busy) {
            EXPECT_EQ(computed.load(), 0u);
        }
    }
}

// Passing over a version-50 record ends where reading it ends, and fails
// where reading it fails: whole, cut short at every byte, without samples,
// with more than a specimen holds.
TEST(CollectionReader, AVersion50RecordIsPassedOverAsItIsRead)
{
    for (const int samples : {0, 41, 3001, 3002}) {
        SCOPED_TRACE(samples);
        Specimen s = Labelled("p");
        s.NumData = samples;
        DocumentBytes d;
        RecordV50(d, s);
        d.i16(7);  // what follows the record
        for (std::size_t size = 0; size <= d.b.size(); ++size) {
            const auto outcome = [&](auto&& move) -> std::optional<std::size_t> {
                BinaryReader r(d.b.data(), size);
                try {
                    move(r);
                } catch (const std::exception&) {
                    return std::nullopt;
                }
                return r.position();
            };
            const auto read = outcome([](BinaryReader& r) {
                Specimen into;
                CollectionFormat::ReadRecordV50(r, into);
            });
            ASSERT_EQ(outcome([](BinaryReader& r) { CollectionFormat::SkipRecordV50(r); }), read) << size;
            if (size == d.b.size()) {
                EXPECT_EQ(read.has_value(), samples <= 3001);
            }
        }
    }
}

// Passing over a record of any version ends where reading it ends and asks
// for what the record read takes: a pass that missed the sample count, the
// range or the type would run into the samples as the next record, or ask
// for another specimen's memory.
TEST(CollectionReader, EveryVersionsRecordIsPassedOverAsItIsRead)
{
    for (const int version : {1, 2, 3, 31, 32, 50})
        for (const int64_t type : {SpectrumType::Reflective, SpectrumType::Light}) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", type " << type);
            Specimen s = Labelled("p");
            s.Type = type;
            s.DataStart = 380;
            s.DataEnd = 780;
            s.DataInc = 10;
            s.NumData = 41;
            DocumentBytes d;
            const bool light = type == SpectrumType::Light;
            if (version == 1)
                RecordV1(d, s, light ? 0 : 1, 0, 0);
            else if (version == 50)
                RecordV50(d, s);
            else
                RecordV2To32(d, version, s, version == 2 ? (light ? 0 : 2) : static_cast<int>(type));
            d.i16(7);  // what follows the record
            BinaryReader read(d.b.data(), d.b.size());
            const SpecimenStorage::Handle storage = SpecimenStorage::Make(1);
            const std::shared_ptr<Specimen> into = storage->MakeSpecimen();
            CollectionFormat::ReadRecord(read, *into, version, storage.get());
            ASSERT_EQ(into->NumData, 41);
            ASSERT_EQ(into->Type, type);
            BinaryReader passed(d.b.data(), d.b.size());
            const SpecimenMemory::Asked asked = CollectionFormat::SkipRecord(passed, version);
            EXPECT_EQ(passed.position(), read.position());
            EXPECT_EQ(passed.remaining(), 2u);
            EXPECT_EQ(asked.bytes, SpecimenMemory::SpecimenBytes(*into, true));
            EXPECT_EQ(asked.steps, SpecimenMemory::StepsBytes(type));
        }
}

namespace {

// The chart's patches in the record layouts of versions 1, 2 and 32 and as
// version 50 with a damaged count: the same records as ChartDocument's.
struct Layout {
    const char* name;
    std::vector<uint8_t> bytes;
    bool complete;
};

std::vector<Layout> ChartInEveryLayout(int64_t patches)
{
    ChartCollection::Options chart;
    chart.Reflective = patches;
    chart.Emissive = 0;
    const std::vector<std::shared_ptr<Specimen>> specimens = ChartCollection::MakeSpecimens(chart);
    std::vector<Layout> layouts;
    for (const int version : {32, 2}) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(WriteCollectionDocument(version, specimens, {}, bytes, error)) << error;
        layouts.push_back({version == 2 ? "version 2" : "version 32", std::move(bytes), true});
    }
    DocumentBytes v1;
    v1.header(1, patches);
    for (const auto& s : specimens)
        RecordV1(v1, *s, 1, 0, 0);
    layouts.push_back({"version 1", std::move(v1.b), true});
    layouts.push_back({"a damaged count", ChartWithDamagedCount(patches), false});
    return layouts;
}

// Holds every thread of a pool from its making until Release or its end, so
// that a read's tasks begun meanwhile wait behind it.
class PoolHeld {
public:
    explicit PoolHeld(ThreadPool& pool)
    {
        for (std::size_t t = 0; t < pool.Size(); ++t)
            tasks_.push_back(pool.Start([this](std::stop_token) {
                std::unique_lock<std::mutex> hold(lock_);
                ++held_;
                released_.wait_for(hold, std::chrono::seconds(30), [&] { return free_; });
            }));
        EXPECT_TRUE(WaitFor([&] { return held_.load() == pool.Size(); }));
    }
    ~PoolHeld()
    {
        Release();
        for (ThreadPool::Task& t : tasks_)
            t.Join();
    }
    void Release()
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            free_ = true;
        }
        released_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable released_;
    bool free_ = false;
    std::atomic<std::size_t> held_{0};
    std::vector<ThreadPool::Task> tasks_;
};

// Where a read's bar first moved: at which call of its progress and with
// what count done; and at how many calls it showed fewer records done than
// the others had computed by the call before, beyond the pieces under way.
struct FirstMove {
    int64_t calls = 0;
    int64_t done = 0;
    int64_t behind = 0;
};

// Each thread adds its piece to what is done once the piece is whole, so the
// count done may trail the records computed by a piece a thread. At the
// sixth call, unless the bar has moved by then, the progress waits until the
// others have computed more than that, as a busy machine may keep them from
// their cores: what they computed must then show at the next call, whatever
// the load. The sixth call comes while the read still holds records back from
// them (five pieces handed over in a pass that hands them as it goes; the
// reader's own piece in one that hands them after its pass), so they cannot
// finish every record during the wait and leave the bar to move only at the
// end. (A read in turn hands a piece over only every kChunk calls, too late
// for this wait: each read here passes over its records first.)
// A pass that hands its pieces over only once it ends (a damaged count's)
// holds none back: the others, `held` until the reader has computed a record
// of its own piece, could else compute every record while a busy machine
// kept the reader from its core between its pass and its piece.
FirstMove ReadUntilTheBarMoves(const std::vector<uint8_t>& bytes, CollectionReadOptions options, bool complete,
                               std::size_t kept, std::atomic<std::size_t>& computed, PoolHeld* held = nullptr)
{
    using CollectionFormat::RecordPieces;
    const std::size_t underWay = options.Threads->Threads * RecordPieces::kChunk;
    FirstMove first;
    int64_t calls = 0;
    std::size_t before = 0;
    bool waited = false;
    computed = 0;
    options.Progress = [&](int64_t done, int64_t) {
        ++calls;
        first.behind += static_cast<std::size_t>(done) + underWay < before;
        if (first.calls == 0 && done > 0) {
            first.calls = calls;
            first.done = done;
        }
        if (held && computed.load() > 0)
            held->Release();
        if (first.calls == 0 && !waited && calls > 5) {
            waited = true;
            EXPECT_TRUE(WaitFor([&] { return computed.load() > underWay; })) << computed.load() << " computed";
        }
        before = computed.load();
    };
    CollectionDocument doc;
    std::string error;
    EXPECT_EQ(ReadCollectionDocument(bytes, doc, error, options), complete) << error;
    EXPECT_EQ(doc.Specimens.size(), kept);
    return first;
}

} // namespace

// Records passed over first (every version's, and a damaged count's where
// they fit) are computed on the other threads while the read goes on, and
// the bar shows them as they are: it moves before the read's end and never
// trails what is computed by more than the pieces under way.
// (How long each read takes beside version 50's is bench/'s to measure.)
TEST(CollectionReader, EveryVersionsBarMovesFromTheFirstRecords)
{
    const CollectionConditions c = UnderD50();
    std::vector<Layout> layouts = ChartInEveryLayout(10000);
    layouts.push_back({"version 50", ChartDocument(10000), true});
    ThreadPool three(3);
    std::atomic<std::size_t> computed{0};
    const CollectionReadThreads four{.Threads = 4, .Pool = &three, .Computed = &computed};
    CollectionReadOptions options;
    options.Conditions = &c;
    options.Threads = &four;
    for (const Layout& layout : layouts) {
        std::optional<PoolHeld> held;
        if (!layout.complete)
            held.emplace(three);
        const FirstMove first =
            ReadUntilTheBarMoves(layout.bytes, options, layout.complete, 10000, computed, held ? &*held : nullptr);
        SCOPED_TRACE(testing::Message() << layout.name << ": first move at call " << first.calls << ", "
                                        << first.done << " done");
        EXPECT_GT(first.done, 0);
        EXPECT_LT(first.done, 10000);
        EXPECT_EQ(first.behind, 0);
    }
}

// A progress that throws ends a read whose records are read in turn with its
// own exception, though a record before it has already failed its
// colorimetry, and is never called again: whole and begun, on the process's
// pool, one of its own and one of no threads.
TEST(CollectionReader, AProgressThatThrowsEndsAReadInTurnWithItsExceptionAndIsNotCalledAgain)
{
    const CollectionConditions c = UnderD50();
    ChartCollection::Options chart;
    chart.Reflective = 4000;
    chart.Emissive = 0;
    std::vector<std::shared_ptr<Specimen>> specimens = ChartCollection::MakeSpecimens(chart);
    specimens[3]->DataInc = 0;  // a step the colorimetry refuses
    std::vector<uint8_t> v32, v50;
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(32, specimens, {}, v32, error)) << error;
    ASSERT_TRUE(WriteCollectionDocument(50, specimens, {}, v50, error)) << error;
    // Damaged counts, on a machine with room for 3,000 of the records: they
    // are read in turn, each asked of the memory as it comes.
    v32[2] = 0x7F;
    v50[2] = 0x7F;
    const auto roomFor3000 = [](const std::vector<uint8_t>& bytes, int64_t version) {
        BinaryReader r(bytes.data(), bytes.size());
        r.ReadInt16();
        r.ReadInt32();
        r.ReadPString();  // the description both versions have
        uint64_t room = 0;
        CollectionFormat::SkippedTexts before;
        for (int i = 0; i < 3000; ++i) {
            if (i % SpecimenMemory::kSharedTextRun == 0)
                before = {};
            room += CollectionFormat::SkipRecord(r, version, &before).bytes;
        }
        return room;
    };
    const TempFolder temp("throwing");
    ThreadPool three(3);
    ThreadPool none(0);
    struct Thrown {};
    for (const auto& [name, bytes, version] :
         {std::tuple{"version 32", &v32, 32}, std::tuple{"version 50", &v50, 50}}) {
        const auto path = temp / (std::string(name) + ".vantorel");
        Put(path, std::string(bytes->begin(), bytes->end()));
        for (ThreadPool* pool : {static_cast<ThreadPool*>(nullptr), &three, &none})
            for (const bool begun : {false, true}) {
                SCOPED_TRACE(testing::Message() << name << (begun ? ", begun" : "")
                                                << (pool == &three ? ", own pool" : pool ? ", no threads" : ""));
                const CollectionReadThreads four{.Threads = 4, .Pool = pool, .MemoryBytes = roomFor3000(*bytes, version)};
                CollectionReadOptions options;
                options.Conditions = &c;
                options.Threads = &four;
                CollectionDocument doc;
                // Without the throw: the three records before the refused one.
                EXPECT_FALSE(ReadCollectionDocument(*bytes, doc, error, options));
                EXPECT_EQ(doc.Specimens.size(), 3u);

                int calls = 0;
                int after = 0;
                const auto progress = [&](int64_t, int64_t) {
                    if (calls == 2000) {
                        ++after;
                        return;
                    }
                    if (++calls == 2000)
                        throw Thrown{};
                };
                if (begun) {
                    const auto read = BegunCollectionRead::Begin(path.string(), c, &four);
                    EXPECT_THROW(read->Finish(doc, error, progress), Thrown);
                } else {
                    options.Progress = progress;
                    EXPECT_THROW(ReadCollectionDocument(*bytes, doc, error, options), Thrown);
                }
                EXPECT_EQ(calls, 2000);
                EXPECT_EQ(after, 0);
            }
    }
}

// A progress callback's exception reaches the caller as it was thrown, of a
// type the read takes as the document's failure or of another, whenever it
// comes: nothing of the read runs, writes or calls back after it, on every
// read that calls back (versions 50, 32 and 2, side by side and in turn,
// whole and begun, version 50 without conditions).
TEST(CollectionReader, AProgressThatThrowsWhatTheReadCatchesStillEndsTheReadWithItsOwnException)
{
    const CollectionConditions c = UnderD50();
    ChartCollection::Options chart;
    chart.Reflective = 1500;  // enough for the records to be read side by side
    chart.Emissive = 0;
    const std::vector<std::shared_ptr<Specimen>> specimens = ChartCollection::MakeSpecimens(chart);
    const TempFolder temp("throwing");
    enum class How { Whole, Begun, WithoutConditions };
    struct Read {
        int version;
        std::size_t threads;
        How how;
        std::vector<uint8_t> bytes;
        std::filesystem::path path;
    };
    std::vector<Read> reads;
    for (const int version : {50, 32, 2}) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WriteCollectionDocument(version, specimens, {}, bytes, error)) << error;
        const auto path = temp / ("v" + std::to_string(version) + ".vantorel");
        Put(path, std::string(bytes.begin(), bytes.end()));
        for (const std::size_t threads : {std::size_t{1}, std::size_t{4}})
            for (const How how : {How::Whole, How::Begun})
                reads.push_back({version, threads, how, bytes, path});
        if (version == 50)
            reads.push_back({version, 1, How::WithoutConditions, bytes, path});
    }
    const std::vector<std::pair<const char*, std::function<void()>>> exceptions = {
        {"BinaryReadError", [] { throw BinaryReadError("the window's own"); }},
        {"DocumentError", [] { throw CollectionFormat::DocumentError("the window's own"); }},
        {"out_of_range", [] { throw std::out_of_range("the window's own"); }},
        {"StorageRefusal", [] { throw CollectionFormat::StorageRefusal("the window's own"); }},
        {"bad_alloc", [] { throw std::bad_alloc(); }},
        {"runtime_error", [] { throw std::runtime_error("the window's own"); }},
    };
    enum class When { First, Halfway, Last };
    for (const auto& [kind, raise] : exceptions)
        for (const Read& read : reads)
            for (const When when : {When::First, When::Halfway, When::Last}) {
                SCOPED_TRACE(testing::Message() << kind << ", version " << read.version << ", " << read.threads
                                                << " threads, read " << static_cast<int>(read.how) << ", at "
                                                << static_cast<int>(when));
                std::atomic<std::size_t> computed{0};
                std::atomic<int> running{0};
                const CollectionReadThreads threads{
                    .Threads = read.threads, .Computed = &computed, .Running = &running};
                std::exception_ptr thrown;
                int after = 0;
                const auto progress = [&, &raise = raise](int64_t done, int64_t count) {
                    if (thrown) {
                        ++after;
                        return;
                    }
                    if ((when == When::Halfway && 2 * done < count) || (when == When::Last && done < count))
                        return;
                    try {
                        raise();
                    } catch (...) {
                        thrown = std::current_exception();
                        throw;
                    }
                };
                CollectionDocument doc;
                std::string error;
                std::exception_ptr caught;
                try {
                    if (read.how == How::Begun) {
                        BegunCollectionRead::Begin(read.path.string(), c, &threads)->Finish(doc, error, progress);
                    } else {
                        CollectionReadOptions options;
                        options.Conditions = read.how == How::Whole ? &c : nullptr;
                        options.Threads = &threads;
                        options.Progress = progress;
                        ReadCollectionDocument(read.bytes, doc, error, options);
                    }
                } catch (...) {
                    caught = std::current_exception();
                }
                ASSERT_TRUE(thrown);
                EXPECT_TRUE(caught == thrown);
                EXPECT_EQ(error, "");
                EXPECT_TRUE(doc.Specimens.empty());
                EXPECT_EQ(running.load(), 0);
                const std::size_t then = computed.load();
                EXPECT_TRUE(EveryThreadFree(ThreadPool::Shared()));
                EXPECT_EQ(computed.load(), then);
                EXPECT_EQ(after, 0);
            }
}

// The engine given no threads at all, or one, takes every piece on the
// reader's thread, whether it reads the records, is given them read, or is
// fed them as they are read.
TEST(CollectionReader, PiecesGivenNoThreadsAreReadAndComputedOnTheReadersThread)
{
    using CollectionFormat::RecordPieces;
    const CollectionConditions c = UnderD50();
    const std::vector<uint8_t> chart = ChartDocument(3000);
    enum class Given { Bytes, Read, Fed };
    for (const std::size_t threads : {std::size_t{0}, std::size_t{1}})
        for (const Given given : {Given::Bytes, Given::Read, Given::Fed}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, given " << static_cast<int>(given));
            std::atomic<std::size_t> computed{0};
            std::atomic<int> running{0};
            const CollectionReadThreads counted{.Computed = &computed, .Running = &running};
            RecordPieces pieces(std::make_shared<const CollectionConditions>(c), nullptr, counted);
            BinaryReader r(chart.data(), chart.size());
            r.ReadInt16();
            r.ReadInt32();
            r.ReadPString();
            std::vector<std::shared_ptr<Specimen>> read;
            if (given != Given::Bytes)
                for (int i = 0; i < 3000; ++i) {
                    read.push_back(std::make_shared<Specimen>());
                    CollectionFormat::ReadRecordV50(r, *read.back());
                }
            switch (given) {
            case Given::Bytes: pieces.BeginReading(r, 50, 3000, threads, {}); break;
            case Given::Read: pieces.BeginComputing(read, threads); break;
            case Given::Fed:
                pieces.BeginFeeding(3000, threads);
                for (const auto& s : read)
                    pieces.Feed(s);
                pieces.EndFeeding();
                break;
            }
            std::exception_ptr failure;
            const std::vector<std::shared_ptr<Specimen>> kept = pieces.Finish({}, failure);
            EXPECT_FALSE(failure);
            ASSERT_EQ(kept.size(), 3000u);
            EXPECT_TRUE(kept.back()->Data1nmAvailable);
            EXPECT_EQ(computed.load(), 3000u);
            EXPECT_EQ(running.load(), 0);
        }
}

namespace {

// A sample of a record as the file holds it, from the record's end: value
// `which` (0 mean, 1 minimum, 2 maximum, 3 standard deviation) of point `k`.
void PutSampleBytes(std::vector<uint8_t>& record, int valuesPerPoint, int points, int k, int which, float v)
{
    const std::size_t at = record.size() - static_cast<std::size_t>(4 * valuesPerPoint * (points - k) - 4 * which);
    const auto u = std::bit_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        record[at + static_cast<std::size_t>(b)] = static_cast<uint8_t>(u >> (24 - 8 * b));
}

// A document of three labelled records of `version`; record `bad` holds `v`
// at value `which` of point 1.
std::vector<uint8_t> ThreeRecords(int version, int bad, int which, float v)
{
    DocumentBytes d;
    d.header(version, 3, "three");
    for (int i = 0; i < 3; ++i) {
        DocumentBytes r;
        const Specimen s = Labelled(std::string(1, static_cast<char>('a' + i)));
        switch (version) {
        case 1: RecordV1(r, s, 1, 0, 0); break;
        case 50: RecordV50(r, s); break;
        default: RecordV2To32(r, version, s, version == 2 ? 2 : 3); break;
        }
        if (i == bad)
            PutSampleBytes(r.b, version == 1 || version == 50 ? 1 : 4, 3, 1, which, v);
        d.b.insert(d.b.end(), r.b.begin(), r.b.end());
    }
    return d.b;
}

void ExpectSameSamples(const CollectionDocument& doc, const CollectionDocument& wanted)
{
    // Every value, as a reader asks for it.
    CompleteColorimetry(doc.Specimens);
    CompleteColorimetry(wanted.Specimens);
    ASSERT_EQ(doc.Specimens.size(), wanted.Specimens.size());
    for (std::size_t i = 0; i < doc.Specimens.size(); ++i) {
        const Specimen& got = *doc.Specimens[i];
        const Specimen& want = *wanted.Specimens[i];
        SCOPED_TRACE(want.Id1);
        EXPECT_EQ(got.Note, want.Note);
        EXPECT_EQ(got.AcquireNote, want.AcquireNote);
        EXPECT_EQ(got.NumData, want.NumData);
        for (auto array : {&Specimen::DataOriginal, &Specimen::DataMin, &Specimen::DataMax, &Specimen::DataStdDev})
            EXPECT_TRUE(std::ranges::equal((got.*array).values(), (want.*array).values()));
    }
}

} // namespace

// A value that is not a finite number, in the first, a middle or the last
// record of every version written and the oldest, reads as 0: the document is
// then, to the bit, the one that held 0 there, and says which specimen it was.
TEST(CollectionReader, AValueThatIsNotAFiniteNumberReadsAsZeroAndTheRestOfTheFileStays)
{
    const CollectionConditions c = UnderD50();
    CollectionReadOptions options;
    options.Conditions = &c;
    const float bads[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
    for (int version : {50, 32, 2, 1})
        for (int bad : {0, 1, 2})
            for (int which : {0, 2})
                for (float v : bads) {
                    if (which != 0 && (version == 50 || version == 1))
                        continue;
                    SCOPED_TRACE(testing::Message() << "version " << version << ", record " << bad << ", value "
                                                    << which << ", " << v);
                    CollectionDocument doc, zero;
                    std::string error;
                    ASSERT_TRUE(ReadCollectionDocument(ThreeRecords(version, bad, which, v), doc, error, options))
                        << error;
                    ASSERT_TRUE(ReadCollectionDocument(ThreeRecords(version, bad, which, 0.0f), zero, error, options))
                        << error;
                    EXPECT_EQ(doc.NotFinite, (std::vector<std::size_t>{static_cast<std::size_t>(bad)}));
                    EXPECT_TRUE(zero.NotFinite.empty());
                    EXPECT_EQ(doc.Settings.Description, version > 2 ? "three" : "");
                    ExpectSameSpecimens(doc, zero);
                    ExpectSameSamples(doc, zero);
                    EXPECT_TRUE(std::isfinite(doc.Specimens.at(static_cast<std::size_t>(bad))->Yt));
                    const std::string name = std::string(1, static_cast<char>('a' + bad)) + "-Id1";
                    EXPECT_EQ(NotFiniteReadMessage(doc),
                              "The document holds spectral values that are not numbers or are infinite; they were "
                              "read as 0 in 1 specimen (\"" + name + "\").");
                    EXPECT_EQ(NotFiniteReadMessage(zero), "");
                }
    // The largest single and the smallest subnormal, either sign, are numbers: kept as they are.
    for (int version : {50, 32})
        for (float v : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min()}) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", " << v);
            CollectionDocument doc;
            std::string error;
            ASSERT_TRUE(ReadCollectionDocument(ThreeRecords(version, 1, 0, v), doc, error, options)) << error;
            EXPECT_TRUE(doc.NotFinite.empty());
            const Specimen& s = *doc.Specimens.at(1);
            bool kept = false;
            for (std::size_t k = 0; k < static_cast<std::size_t>(s.NumData); ++k)
                kept |= s.DataOriginal[k] == static_cast<double>(v);
            EXPECT_TRUE(kept);
        }
}

// Read without conditions, cut short after the damaged record, side by side
// on four threads and begun from a file: the values are settled alike.
TEST(CollectionReader, EveryReadSettlesTheValuesThatAreNotFiniteNumbers)
{
    const CollectionConditions c = UnderD50();
    constexpr int kRecords = 1100;
    DocumentBytes d;
    d.header(50, kRecords).oneSampleRecordsV50(kRecords);
    std::vector<uint8_t> zero = d.b;
    std::vector<uint8_t> bad = d.b;
    const std::size_t badRecords[] = {0, 1, 550, kRecords - 1};
    for (std::size_t i : badRecords) {
        const std::size_t at = 7 + 37 * i + 33;
        const float v = i % 2 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
        const auto u = std::bit_cast<uint32_t>(v);
        for (int b = 0; b < 4; ++b) {
            bad[at + static_cast<std::size_t>(b)] = static_cast<uint8_t>(u >> (24 - 8 * b));
            zero[at + static_cast<std::size_t>(b)] = 0;
        }
    }
    const std::vector<std::size_t> all(std::begin(badRecords), std::end(badRecords));
    const std::string message = "The document holds spectral values that are not numbers or are infinite; they were "
                                "read as 0 in 4 specimens (\"\", \"\", \"\", ...).";

    for (const auto& [name, threads] : {std::pair{"one thread", CollectionReadThreads{.Threads = 1}},
                                        std::pair{"four threads", CollectionReadThreads{.Threads = 4}}}) {
        SCOPED_TRACE(name);
        CollectionReadOptions options;
        options.Conditions = &c;
        options.Threads = &threads;
        CollectionDocument got, want;
        std::string error;
        ASSERT_TRUE(ReadCollectionDocument(bad, got, error, options)) << error;
        ASSERT_TRUE(ReadCollectionDocument(zero, want, error, options)) << error;
        EXPECT_EQ(got.NotFinite, all);
        EXPECT_EQ(NotFiniteReadMessage(got), message);
        ExpectSameSpecimens(got, want);
    }
    {
        SCOPED_TRACE("without conditions, cut short in record 600");
        CollectionDocument got;
        std::string error;
        const std::vector<uint8_t> cut(bad.begin(), bad.begin() + 7 + 37 * 600 + 20);
        EXPECT_FALSE(ReadCollectionDocument(cut, got, error));
        ASSERT_EQ(got.Specimens.size(), 600u);
        EXPECT_EQ(got.NotFinite, (std::vector<std::size_t>{0, 1, 550}));
        EXPECT_EQ(got.Specimens[550]->DataOriginal[0], 0.0);
        EXPECT_EQ(got.Specimens[549]->DataOriginal[0], 0.5);
    }
    {
        SCOPED_TRACE("begun");
        const TempFolder temp("not-finite");
        const auto path = temp / "bad.vantorel";
        Put(path, std::string(bad.begin(), bad.end()));
        const CollectionReadThreads threads{.Threads = 4};
        auto begun = BegunCollectionRead::Begin(path.string(), c, &threads);
        CollectionDocument got, want;
        std::string error;
        ASSERT_TRUE(begun->Finish(got, error)) << error;
        CollectionReadOptions options;
        options.Conditions = &c;
        ASSERT_TRUE(ReadCollectionDocument(zero, want, error, options)) << error;
        EXPECT_EQ(got.NotFinite, all);
        ExpectSameSpecimens(got, want);
    }
}

// The type is found before anything is opened, so a FIFO never waits for a
// writer; a file the user may not read is told from one that is damaged.
TEST(CollectionReader, APathThatIsNoReadableDocumentSaysWhy)
{
    const TempFolder temp("paths");
    const auto fifo = temp / "fifo.vantorel";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto empty = temp / "empty.vantorel";
    Put(empty, "");
    struct Case {
        std::string path;
        std::string problem, readError;
    };
    const Case cases[] = {
        {(temp / "missing.vantorel").string(), kCollectionMissingFile, kCollectionMissingFile},
        {"/nonexistent/dir/set.vantorel", kCollectionMissingFile, kCollectionMissingFile},
        {temp.Path().string(), kCollectionNotADocument, kCollectionNotADocument},
        {fifo.string(), kCollectionNotADocument, kCollectionNotADocument},
        {"/dev/zero", kCollectionNotADocument, kCollectionNotADocument},
        {"/dev/null", kCollectionNotADocument, kCollectionNotADocument},
        {empty.string(), "", kCollectionReadError},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(CollectionFileProblem(k.path), k.problem);
        CollectionDocument doc;
        std::string error;
        EXPECT_FALSE(ReadCollectionDocumentFile(k.path, doc, error));
        EXPECT_EQ(error, k.readError);
        const CollectionConditions c = UnderD50();
        auto begun = BegunCollectionRead::Begin(k.path, c);
        error.clear();
        EXPECT_FALSE(begun->Finish(doc, error));
        EXPECT_EQ(error, k.readError);
    }
}

// Root reads a file of mode 000, so the refusal is tried as another user in
// a child process: what decides is the open's answer, not the mode.
TEST(CollectionReader, AFileThisUserMayNotReadSaysSo)
{
    const TempFolder temp("unreadable");
    const auto locked = temp / "locked.vantorel";
    DocumentBytes d;
    d.header(50, 1, "").oneSampleRecordsV50(1);
    Put(locked, std::string(d.b.begin(), d.b.end()));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::filesystem::permissions(temp.Path(), std::filesystem::perms::all);
    const auto folder = temp / "locked folder";
    std::filesystem::create_directory(folder);
    Put(folder / "inside.vantorel", std::string(d.b.begin(), d.b.end()));
    std::filesystem::permissions(folder, std::filesystem::perms::none);

    // As root: readable all the same.
    if (::geteuid() == 0) {
        EXPECT_EQ(CollectionFileProblem(locked.string()), "");
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        CollectionDocument doc;
        std::string error;
        const bool refused = CollectionFileProblem(locked.string()) == kCollectionNoPermission
                             && !ReadCollectionDocumentFile(locked.string(), doc, error)
                             && error == kCollectionNoPermission;
        const bool folderRefused = CollectionFileProblem((folder / "inside.vantorel").string()) == kCollectionNoPermission;
        ::_exit(refused ? (folderRefused ? 0 : 2) : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file, 2: the file in a folder it may not enter, 10: no other user";
}
