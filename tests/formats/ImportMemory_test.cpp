// Every text importer asks for the memory of each specimen it makes: on a
// machine without room for the next one it stops with the memory message and
// keeps the specimens made before it.
#include "formats/AllocationFailure.h"
#include "formats/Cgats17Import.h"
#include "formats/CollectionImport.h"
#include "formats/SpecimenFixtures.h"
#include "formats/TextImports.h"
#include "formats/Vantorel3Text.h"
#include "common/Sanitizers.h"
#include "specimen/SpecimenMemory.h"
#include "support/Files.h"
#include "support/LongLineFiles.h"
#include "support/MemoryGroup.h"
#include "support/SmallMachine.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;

struct Imported {
    std::vector<std::shared_ptr<Specimen>> Specimens;
    std::string Message;
};
using Reader = std::function<Imported(const std::string&)>;

// Made once, so that a read allocates nothing but the import's own.
const CollectionConditions& Conditions()
{
    static const CollectionConditions conditions = D65Conditions();
    return conditions;
}

Reader Text(TextImporter importer)
{
    return [importer](const std::string& text) {
        TextImportResult r;
        importer(text, Conditions(), r);
        return Imported{std::move(r.Specimens), std::move(r.Message)};
    };
}

Imported Cgats17(const std::string& text)
{
    Cgats17ImportResult r;
    ImportCGATS17Text(text, Conditions(), r);
    return Imported{std::move(r.Specimens), std::move(r.Message)};
}

Imported Version3(const std::string& text)
{
    Vantorel3::ImportResult r = Vantorel3::ImportVantorel3(text, Conditions());
    return Imported{std::move(r.Specimens), std::move(r.Message)};
}

// A file of the repository: the tests' data folder is tests/data.
std::string Fixture(const std::string& relative)
{
    return Slurp(TestDataDir().parent_path().parent_path() / relative);
}

std::string SpreadsheetText()
{
    std::string header = "Name";
    std::string a = "A", b = "B";
    for (int nm = 380; nm <= 730; nm += 10) {
        header += "," + std::to_string(nm);
        a += ",0.4";
        b += ",0.6";
    }
    return header + "\n" + a + "\n" + b + "\n";
}

std::string RadInstText()
{
    std::string text = "Radiometer\nLamp A\n";
    for (int nm = 380; nm <= 780; ++nm)
        text += std::to_string(nm) + "\t" + std::to_string(nm * 2) + "\n\n";
    return text;
}

struct MemoryCase {
    const char* name;
    Reader read;
    std::string text;
};

// Every text importer with a file it reads whole.
std::vector<MemoryCase> Importers()
{
    return {
        {"CGATS.17", &Cgats17, Fixture("tests/data/cgats17/two_blocks.txt")},
        {"X-Rite", Text(&ImportXRiteCGATS17Text), Fixture("tests/data/imports/xrite_two_blocks.txt")},
        {"ColorBurst", Text(&ImportColorBurstCGATS17Text), Fixture("tests/data/imports/colorburst.txt")},
        {"version 3", &Version3, Fixture("tools/fuzz/seeds_v3/two_blocks.txt")},
        {"version 5", Text(&ImportVantorel5Text), Fixture("tests/data/imports/vantorel5_two_runs.txt")},
        {"SOCS", Text(&ImportSOCSText), Fixture("tests/data/imports/socs_two_records.txt")},
        {"MeasureTool", Text(&ImportMeasureToolText), Fixture("tests/data/imports/measuretool_rgb.txt")},
        {"ColorMunki", Text(&ImportColorMunkiText), Fixture("tests/data/imports/colormunki_two.csv")},
        {"Spectro 1", Text(&ImportSpectro1Text), Fixture("tests/data/imports/spectro1_two.csv")},
        {"Murakami", Text(&ImportMurakamiExcelText), Fixture("tests/data/imports/murakami_one.txt")},
        {"spreadsheet", Text(&ImportSpreadsheetHText), SpreadsheetText()},
        {"Sekonic", Text(&ImportSekonicC7000Text), Fixture("tools/fuzz/seeds_foreign/sekonic.csv")},
        {"StellarNet", Text(&ImportStellarNetText), Fixture("tools/fuzz/seeds_foreign/stellarnet.txt")},
        {"SDH", Text(&ImportSolarLaserSDHText), Fixture("tools/fuzz/seeds_foreign/sdh.txt")},
        {"radiometer", Text(&ImportRadInstText), RadInstText()},
        {"line per value", Text(&ImportLinePerValueText),
         "2\nTile 7\nReflective\n400\n430\n10\n4\n0.12\n0.25\n0.4\n0.5\nLamp\nEMISSIVE-LIGHT\n380\n400\n10\n3\n1.5\n2\n"
         "2.5\n"},
    };
}

TEST(ImportMemory, EachImporterStopsAtTheSpecimenThatWouldNotFitAndKeepsThoseBefore)
{
    for (const MemoryCase& c : Importers()) {
        const Imported whole = c.read(c.text);
        ASSERT_FALSE(whole.Specimens.empty()) << c.name << ": " << whole.Message;
        const Specimen& first = *whole.Specimens[0];
        // Room for the first specimen but not the second; a one-specimen
        // file gets too little for its one. (Keyword lines after the data
        // may still lengthen a kept specimen's texts: half a specimen is
        // safely short of one.)
        const uint64_t room = whole.Specimens.size() >= 2
            ? SpecimenMemory::SpecimenBytes(first) + SpecimenMemory::SpecimenBytes(*whole.Specimens[1]) / 2
            : SpecimenMemory::SpecimenBytes(first) / 2;
        const SmallMachine machine(room);
        const Imported cut = c.read(c.text);
        EXPECT_THAT(cut.Message, HasSubstr(SpecimenMemory::kImportMessage)) << c.name;
        if (whole.Specimens.size() >= 2) {
            ASSERT_EQ(cut.Specimens.size(), 1u) << c.name << ": " << cut.Message;
            EXPECT_EQ(cut.Specimens[0]->Id1, first.Id1) << c.name;
            EXPECT_EQ(cut.Specimens[0]->NumData, first.NumData) << c.name;
        } else {
            EXPECT_TRUE(cut.Specimens.empty()) << c.name;
        }
    }
}

TEST(ImportMemory, ARecordLargerThanTheMemoryLeftEndsTheCgats17ImportAndKeepsThoseBefore)
{
    const std::string name(4 << 20, 'n');
    const std::string text = "CGATS.17\nNUMBER_OF_FIELDS\t5\nBEGIN_DATA_FORMAT\n"
                             "SAMPLE_ID\tSPECTRAL_NM\tSPECTRAL_DEC\tSPECTRAL_NM\tSPECTRAL_DEC\nEND_DATA_FORMAT\n"
                             "NUMBER_OF_SETS\t2\nBEGIN_DATA\n\"A\"\t400\t0.5\t410\t0.6\n\""
        + name + "\"\t400\t0.5\t410\t0.6\nEND_DATA\n";
    Imported r;
    {
        const AllocationFailure::AtLeast shortOfMemory(1 << 20);
        r = Cgats17(text);
    }
    EXPECT_EQ(r.Message, std::string(SpecimenMemory::kImportMessage) + " 1 specimen was read and is kept.");
    ASSERT_EQ(r.Specimens.size(), 1u);
    EXPECT_EQ(r.Specimens[0]->Id1, "A");
    EXPECT_DOUBLE_EQ(r.Specimens[0]->DataOriginal[1], 0.6);
}

TEST(ImportMemory, AnAllocationFailingAnywhereEndsEveryImportWithTheMemoryMessage)
{
    // Allocations spread over each import fail one at a time: the import
    // either absorbs it and reads the whole file, or stops with the memory
    // message; nothing escapes.
    for (const MemoryCase& c : Importers()) {
        const int64_t before = AllocationFailure::Count();
        const Imported whole = c.read(c.text);
        const int64_t total = AllocationFailure::Count() - before;
        ASSERT_GT(total, 0) << c.name;
        const int64_t points = std::min<int64_t>(total, 400);
        for (int64_t p = 0; p < points; ++p) {
            const int64_t n = 1 + p * total / points;
            Imported r;
            bool happened = false;
            try {
                const AllocationFailure::Once failure(n);
                r = c.read(c.text);
                happened = failure.Happened();
            } catch (const std::exception& e) {
                ADD_FAILURE() << c.name << ", allocation " << n << " of " << total << ": " << e.what();
                continue;
            }
            if (!happened)
                continue;
            if (r.Message == whole.Message && r.Specimens.size() == whole.Specimens.size())
                continue;
            EXPECT_THAT(r.Message, HasSubstr(SpecimenMemory::kImportMessage))
                << c.name << ", allocation " << n << " of " << total;
            EXPECT_LE(r.Specimens.size(), whole.Specimens.size()) << c.name;
        }
    }
}

TEST(ImportMemory, ManyTinyRecordsStopWithinTheMachinesMemory)
{
    // Records of one short spectrum each: a small file that would become
    // about a thousand times its size in specimens.
    const int64_t records = 200000;
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS\t3\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tSPECTRAL_NM380\tSPECTRAL_NM390\n"
                       "END_DATA_FORMAT\nNUMBER_OF_SETS\t"
        + std::to_string(records) + "\nBEGIN_DATA\n";
    for (int64_t i = 0; i < records; ++i)
        text += "1\t1\t1\n";
    text += "END_DATA\n";
    const uint64_t room = uint64_t{32} << 20;
    const SmallMachine machine(room);
    TextImportResult r;
    ImportXRiteCGATS17Text(text, D65Conditions(), r);
    ASSERT_FALSE(r.Specimens.empty()) << r.Message;
    EXPECT_LT(r.Specimens.size(), static_cast<std::size_t>(records));
    EXPECT_LE(r.Specimens.size() * SpecimenMemory::SpecimenBytes(*r.Specimens[0]), room);
    EXPECT_THAT(r.Message, HasSubstr(SpecimenMemory::kImportMessage));
    EXPECT_THAT(r.Message, HasSubstr(std::to_string(r.Specimens.size())));
}

TEST(ImportMemory, MeasureToolKeywordTextsReachOnlyTheSpecimensTheMemoryHolds)
{
    // A keyword line's text goes to every row's specimen once the rows are
    // read: a long one on many rows must fit too.
    std::string names, values;
    for (int nm = 400; nm <= 700; nm += 10) {
        names += "\tnm" + std::to_string(nm);
        values += "\t0.5";
    }
    const std::string created(1 << 20, 'c');
    const std::string text = "LGOROWLENGTH\t3\nCREATED\t\"" + created
        + "\"\nNUMBER_OF_FIELDS\t33\nBEGIN_DATA_FORMAT\nSampleID\tSAMPLE_NAME" + names
        + "\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t3\nBEGIN_DATA\n1\tA" + values + "\n2\tB" + values + "\n3\tC" + values
        + "\nEND_DATA\n";
    TextImportResult whole;
    ImportMeasureToolText(text, Conditions(), whole);
    ASSERT_EQ(whole.Specimens.size(), 3u) << whole.Message;
    EXPECT_EQ(whole.Specimens[2]->AcquireDate, created);

    // Once the first specimen has the date, room for it on one more.
    const SmallMachine machine(SpecimenMemory::SpecimenBytes(*whole.Specimens[0]) * 3 / 2);
    TextImportResult cut;
    ImportMeasureToolText(text, Conditions(), cut);
    EXPECT_EQ(cut.Message, std::string(SpecimenMemory::kImportMessage) + " 2 specimens were read and are kept.");
    ASSERT_EQ(cut.Specimens.size(), 2u);
    EXPECT_EQ(cut.Specimens[1]->Id1, "B");
    EXPECT_EQ(cut.Specimens[1]->AcquireDate, created);
}

// --- Files whose lines or fields run into the millions ---

// The memory a child process may take beyond what it has when it starts.
enum class Limit { AddressSpace, ControlGroup };

// What became of an import in a child process under a limit.
enum Outcome { Kept = 0, MemoryMessage = 1, OtherMessage = 2, Killed = 3, NotRun = 4 };

Outcome RunLimited(Limit limit, uint64_t extraBytes, const Reader& read, const std::string& text,
                   uint64_t* peak = nullptr)
{
    std::filesystem::path group;
    if (limit == Limit::ControlGroup) {
        group = NewMemoryGroup();
        if (group.empty() || !WriteTo(GroupFile(group, "memory.max", "memory.limit_in_bytes"), std::to_string(extraBytes)))
            return NotRun;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (limit == Limit::AddressSpace) {
            unsigned long long pages = 0;
            if (FILE* f = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(f, "%llu", &pages) != 1)
                    pages = 0;
                std::fclose(f);
            }
            const rlimit cap{pages * ::sysconf(_SC_PAGESIZE) + extraBytes, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_AS, &cap) != 0)
                std::_Exit(NotRun);
        } else if (!WriteTo(group / "cgroup.procs", std::to_string(::getpid()))) {
            std::_Exit(NotRun);
        }
        const Imported r = read(text);
        if (r.Specimens.empty())
            std::fprintf(stderr, "%s\n", r.Message.c_str());
        std::_Exit(!r.Specimens.empty() ? Kept
                   : r.Message.find(SpecimenMemory::kImportMessage) != std::string::npos ? MemoryMessage
                                                                                         : OtherMessage);
    }
    int status = 0;
    const bool waited = child > 0 && ::waitpid(child, &status, 0) == child;
    if (!group.empty()) {
        if (peak) {
            std::ifstream in(GroupFile(group, "memory.peak", "memory.max_usage_in_bytes"));
            in >> *peak;
        }
        RemoveMemoryGroup(group);
    }
    if (!waited)
        return NotRun;
    return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status)) : Killed;
}

// A spectrum from 380 nm by 10 nm as CGATS.17 names and values.
std::string CgatsText(const std::string& afterRecord)
{
    std::string names = "SAMPLE_ID", values = "\"A\"";
    for (int nm = 380; nm <= 730; nm += 10) {
        names += " SPECTRAL_NM SPECTRAL_DEC";
        values += " " + std::to_string(nm) + " 0.5";
    }
    return "CGATS.17\nNUMBER_OF_FIELDS 73\nBEGIN_DATA_FORMAT\n" + names + "\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n"
           + values + afterRecord + "\nEND_DATA\n";
}

// Files that make one specimen of a few hundred values and bury it in
// millions of blank lines or unread fields.
std::vector<MemoryCase> HugeFiles()
{
    constexpr std::size_t kMillions = 16'000'000;
    std::string stellarNet = "\" File: lamp\nAvg: 1\n";
    for (int nm = 380; nm <= 780; ++nm)
        stellarNet += std::to_string(nm) + " 1.5\n";
    stellarNet += std::string(kMillions, '\n') + "780 1.5\n";

    std::string colorMunki = "Name,L*,a*,b*,380 nm,390 nm\nTile,50,0,0";
    for (int i = 0; i < 36; ++i)
        colorMunki += ",0.5";
    colorMunki += Repeated(",0", kMillions) + "\n";

    std::string version3 = "Vantorel\t3.0\nNUMBER_OF_SETS\t1\nSPECTRUM_TYPE\t\"Reflective\"\nNUMBER_OF_FIELDS\t42\n"
                           "BEGIN_DATA_FORMAT\nSAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tSPECTRAL_START\tSPECTRAL_END\tSPECTRAL_INC";
    std::string row = "\"P0\"\t\"x\"\t\"\"\t380\t730\t10";
    for (int i = 0; i < 36; ++i) {
        version3 += "\tSPECTRAL_VAL";
        row += "\t0.5";
    }
    version3 += "\nEND_DATA_FORMAT\nBEGIN_DATA\n" + row + Repeated("\t0", kMillions) + "\nEND_DATA\n";

    return {
        {"StellarNet", Text(&ImportStellarNetText), stellarNet},
        {"version 3", &Version3, version3},
        {"ColorMunki", Text(&ImportColorMunkiText), colorMunki},
        {"CGATS.17", &Cgats17, CgatsText(Repeated(" 0", kMillions))},
    };
}

// What the limit leaves: a few dozen megabytes, a small part of what one
// object per line or field of these files would take.
constexpr uint64_t kRoom = uint64_t{96} << 20;

TEST(ImportMemory, MillionsOfLinesOrFieldsImportWithinAnAddressSpaceLimit)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
    for (const MemoryCase& c : HugeFiles())
        EXPECT_EQ(RunLimited(Limit::AddressSpace, kRoom, c.read, c.text), Kept) << c.name;
}

TEST(ImportMemory, MillionsOfLinesOrFieldsImportInASmallMemoryControlGroup)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's memory is not the program's";
#endif
    const std::filesystem::path probe = NewMemoryGroup();
    if (probe.empty())
        GTEST_SKIP() << kNoMemoryGroup;
    std::filesystem::remove(probe);
    for (const MemoryCase& c : HugeFiles()) {
        const Outcome outcome = RunLimited(Limit::ControlGroup, kRoom, c.read, c.text);
        ASSERT_NE(outcome, NotRun) << c.name;
        EXPECT_EQ(outcome, Kept) << c.name;
    }

    // A data format of millions of names stops with the memory message,
    // never with the program killed by the system.
    const std::string names = "CGATS.17\nNUMBER_OF_FIELDS 16000001\nBEGIN_DATA_FORMAT\nSAMPLE_ID SPECTRAL_NM SPECTRAL_DEC"
                              + Repeated(" X", 15'999'998) + "\nEND_DATA_FORMAT\n";
    EXPECT_EQ(RunLimited(Limit::ControlGroup, kRoom, &Cgats17, names), MemoryMessage);
}

// --- One line or one field of a couple of hundred megabytes ---

Imported ImportFile(const std::string& path)
{
    CollectionImport r = ImportCollectionFile(path, Conditions());
    return Imported{std::move(r.Specimens), std::move(r.Message)};
}

Reader ImportFileWith(TextImporter importer)
{
    if (!importer)
        return &ImportFile;
    return [importer](const std::string& path) {
        CollectionImport r = ImportCollectionFileWith(path, importer, Conditions());
        return Imported{std::move(r.Specimens), std::move(r.Message)};
    };
}

// Every importer with a file of one long line, token, quoted stretch or
// number: a file to a test, each a ctest case of its own, as one after
// another they take minutes.
class ImportMemoryOfOneLongLineOrField : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ImportMemoryOfOneLongLineOrField, NeedsNoMoreThanItsGuardAsksFor)
{
    // What the import asks to be available before it reads the file holds
    // the text read and all the import makes of it.
#if defined(VANTOREL_ASAN)
    const std::size_t bytes = std::size_t{8} << 20;  // still far above the fixed share, and quicker to walk
#else
    const std::size_t bytes = std::size_t{50} << 20;
#endif
    const BigFile file = OneLongLineOrField(bytes).at(GetParam());
    const std::string text = TextOf(file);
    CollectionImport r;
    uint64_t peak = 0;
    {
        const AllocationFailure::PeakBytes held;
        if (file.importer) {
            TextImportResult read;
            file.importer(text, Conditions(), read);
            r.Specimens = std::move(read.Specimens);
            r.Message = std::move(read.Message);
        } else {
            r = ImportCollectionText(text, Conditions());
        }
        peak = held.Bytes();
    }
    const double times = static_cast<double>(text.size() + peak) / static_cast<double>(text.size());
    EXPECT_LE(text.size() + peak, ImportNeededBytes(text.size()))
        << file.name << ": the import peaks at " << times << " times the file";
    // The file is read where its long piece stands.
    EXPECT_FALSE(r.Specimens.empty()) << file.name << ": " << r.Message.substr(0, 200);
}

TEST_P(ImportMemoryOfOneLongLineOrField, ImportsOrEndsInTheMemoryMessageUnderAMemoryLimit)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's memory is not the program's, and its shadow does not fit under a limit";
#endif
    // A memory control group where one can be made, which ends a process
    // that takes more by killing it; an address-space limit otherwise.
    const std::filesystem::path probe = NewMemoryGroup();
    const Limit limit = probe.empty() ? Limit::AddressSpace : Limit::ControlGroup;
    if (!probe.empty())
        std::filesystem::remove(probe);
    const TempFolder folder("longline");
    const BigFile file = OneLongLineOrField(std::size_t{200} << 20).at(GetParam());
    const std::filesystem::path path = folder / "big.txt";
    ASSERT_TRUE(WriteBig(path, file)) << file.name;
    const uint64_t size = std::filesystem::file_size(path);
    // What the import asks to be available before it reads the file, and
    // a little for the program's own.
    uint64_t peak = 0;
    const Outcome outcome = RunLimited(limit, ImportNeededBytes(size) + (uint64_t{64} << 20),
                                       ImportFileWith(file.importer), path.string(), &peak);
    std::filesystem::remove(path);
    ASSERT_NE(outcome, NotRun) << file.name;
    EXPECT_TRUE(outcome == Kept || outcome == MemoryMessage)
        << file.name << ": outcome " << outcome << ", the peak " << static_cast<double>(peak) / static_cast<double>(size)
        << " times the file";
}

// The file's name as a test's: "MeasureTool, one long field" is MeasureTool_one_long_field.
std::string FileTestName(const ::testing::TestParamInfo<std::size_t>& info)
{
    // Made once: every start of the program names all of them, and each
    // making writes every file's head.
    static const std::vector<BigFile> files = OneLongLineOrField(1);
    const std::string name = files.at(info.param).name;
    std::string out;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryImporter, ImportMemoryOfOneLongLineOrField,
                         ::testing::Range(std::size_t{0}, OneLongLineOrField(1).size()), FileTestName);

} // namespace
