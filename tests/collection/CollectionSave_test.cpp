// Saving a collection document to its file: the bytes on disk, in every
// version a save writes, and the memory a save of a large document takes.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionSession.h"
#include "formats/AllocationFailure.h"
#include "support/EveryLoss.h"
#include "support/SampledSpectrum.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Specimens = std::vector<std::shared_ptr<Specimen>>;

std::vector<uint8_t> FileBytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// FNV-1a, 64 bits, as hexadecimal digits.
std::string Digest(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 0x100000001b3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// A specimen of Spectrum's with the texts a record's every version holds.
std::shared_ptr<Specimen> Sampled(int64_t type, int64_t start, int64_t inc, int64_t count)
{
    auto s = Spectrum(type, start, inc, count, type == 0 ? "EyeOne" : "SpectroEye");
    s->Id1 = "type " + std::to_string(type) + " at " + std::to_string(inc) + " nm";
    s->InstrSerNum = "SN " + std::to_string(count);
    s->Model = "M";
    s->Aperture = "4 mm";
    return s;
}

// Every spectrum type on its own grid and on the steps version 2 moves to
// 10 nm, texts cut at 255 bytes inside a two-byte character.
Specimens EveryKind()
{
    Specimens all;
    for (int64_t type = 0; type <= 4; ++type) {
        all.push_back(Sampled(type, 380, 10, 41));
        all.push_back(Sampled(type, 380, 5, 81));
        all.push_back(Sampled(type, 360, 1, 471));
    }
    all.push_back(Sampled(3, 400, 20, 16));
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\u00e9";
    all.front()->Note = "x" + accents;  // 401 bytes: cut after 254
    all.front()->Id1 = accents;
    return all;
}

struct Document {
    const char* name;
    Specimens specimens;
    std::string description;
};

std::vector<Document> Documents()
{
    ChartCollection::Options chart;
    chart.Reflective = 3000;
    chart.Emissive = 300;
    return {
        {"empty", {}, "note"},
        {"every loss", everyloss::Specimens(), everyloss::Description()},
        {"every kind", EveryKind(), "kinds"},
        {"chart", ChartCollection::MakeSpecimens(chart), ChartCollection::Description(chart)},
    };
}

} // namespace

// The bytes the writer has always given for these documents, taken from the
// writer that built the whole file before writing it: each save must give
// them again, through the file and in memory alike.
TEST(CollectionSave, EveryVersionSavesTheSameBytesAsBefore)
{
    const struct {
        const char* document;
        int version;
        const char* digest;
        std::size_t size;
    } expected[] = {
        {"empty", 50, "1b761f342b796bd1", 11},
        {"empty", 32, "7fa61550723b925b", 11},
        {"empty", 2, "be8736a52efe9c77", 6},
        {"every loss", 50, "ed1c12eb2728c1eb", 32854},
        {"every loss", 32, "cb2506cb3f024a96", 32110},
        {"every loss", 2, "047541d1d477ce47", 29748},
        {"every kind", 50, "6b1d7e794e3bea2b", 13501},
        {"every kind", 32, "a8c19ad8d5d5950b", 49172},
        {"every kind", 2, "9a1c5dee62658c60", 11870},
        {"chart", 50, "308fd73094c0ddd3", 1254668},
        {"chart", 32, "9f871485ab4d3d9c", 2815868},
        {"chart", 2, "750bb175aea4279a", 2576898},
    };
    const TempFolder temp("save");
    const std::vector<Document> documents = Documents();
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(e.document) + " as version " + std::to_string(e.version));
        const Document* doc = nullptr;
        for (const Document& d : documents)
            if (std::string(d.name) == e.document)
                doc = &d;
        ASSERT_TRUE(doc);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WriteCollectionDocument(e.version, doc->specimens, {doc->description}, bytes, error)) << error;
        const std::filesystem::path file = temp / (std::string(e.document) + std::to_string(e.version));
        ASSERT_TRUE(SaveCollectionDocument(file.string(), e.version, doc->specimens, {doc->description}, error))
            << error;
        const std::vector<uint8_t> saved = FileBytesOf(file);
        EXPECT_EQ(Digest(bytes), e.digest);
        EXPECT_EQ(bytes.size(), e.size);
        EXPECT_EQ(Digest(saved), e.digest);
        EXPECT_EQ(saved.size(), e.size);
    }
}

// A save writes the file as it lays it out: a document of many megabytes
// adds to the memory a small part of its size, so that any document that
// could be opened can be saved, from the session as from the writer.
TEST(CollectionSave, ALargeDocumentIsSavedWithoutItsWholeFileInMemory)
{
    Specimens specimens;
    for (int i = 0; i < 1000; ++i)
        specimens.push_back(Sampled(3, 300, 1, 1001));
    const TempFolder temp("save");
    CollectionSession session;
    session.AddComputed(specimens);
    const struct {
        const char* how;
        std::function<bool(const std::filesystem::path&, std::string&)> save;
    } saves[] = {
        {"writer", [&](const std::filesystem::path& file, std::string& error) {
             return SaveCollectionDocument(file.string(), kCollectionVersion3, specimens, {"large"}, error);
         }},
        {"session", [&](const std::filesystem::path& file, std::string& error) {
             return session.Save(file, kCollectionVersion3, error);
         }},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.how);
        const std::filesystem::path file = temp / s.how;
        std::string error;
        uint64_t peak = 0;
        {
            const AllocationFailure::PeakBytes held;
            ASSERT_TRUE(s.save(file, error)) << error;
            peak = held.Bytes();
        }
        const auto size = std::filesystem::file_size(file);
        ASSERT_GT(size, 16'000'000u);  // 1000 records of 1001 samples, four singles each
        EXPECT_LT(peak, size / 16) << peak << " bytes held at the peak for a file of " << size;
    }
}

// What goes wrong after some of a large document is already in its
// temporary file: a value no single holds refuses the save by specimen and
// field, and the old file stays as it was with no temporary file beside it;
// what a version cannot keep is said while the old file is still in place.
TEST(CollectionSave, ARefusalOrALossFoundLateLeavesTheOldFileInPlace)
{
    namespace fs = std::filesystem;
    const TempFolder temp("save");
    const fs::path target = temp / "Chart.vantorel";
    std::string error;
    ASSERT_TRUE(SaveCollectionDocument(target.string(), 50, {Sampled(3, 380, 10, 36)}, {"old"}, error)) << error;
    const std::vector<uint8_t> old = FileBytesOf(target);

    ChartCollection::Options chart;
    chart.Reflective = 3000;
    chart.Emissive = 0;
    Specimens specimens = ChartCollection::MakeSpecimens(chart);  // a megabyte and more before the last
    auto huge = Sampled(3, 380, 10, 36);
    huge->Id1 = "last";
    huge->DataOriginal[35] = 1e39;
    specimens.push_back(huge);
    EXPECT_FALSE(SaveCollectionDocument(target.string(), 50, specimens, {"new"}, error));
    EXPECT_NE(error.find("the spectral value at 730 nm of specimen \"last\""), std::string::npos) << error;
    EXPECT_EQ(FileBytesOf(target), old);

    specimens.back()->DataOriginal[35] = 0.5;
    bool said = false;
    const auto whileOldInPlace = [&](const std::vector<std::string>& lines) {
        said = true;
        ASSERT_EQ(lines.size(), 1u);  // every specimen's instrument serial number, which version 32 has not
        EXPECT_TRUE(lines[0].starts_with("the instrument serial number of 3001 specimens")) << lines[0];
        EXPECT_EQ(FileBytesOf(target), old);
    };
    ASSERT_TRUE(SaveCollectionDocument(target.string(), 32, specimens, {"new"}, error, nullptr, whileOldInPlace))
        << error;
    EXPECT_TRUE(said);
    std::vector<uint8_t> laidOut;
    ASSERT_TRUE(WriteCollectionDocument(32, specimens, {"new"}, laidOut, error)) << error;
    EXPECT_EQ(FileBytesOf(target), laidOut);
    for (const auto& e : fs::directory_iterator(temp.Path()))
        EXPECT_EQ(e.path(), target);  // no temporary file left
}
