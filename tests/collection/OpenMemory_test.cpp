// A document opened as a window opens it, in a fresh process of its own held
// to a memory control group's limit: what the memory guard admits fits, and
// what it cannot hold is refused, never ended by the system.
#include "ChartCollection.h"
#include "collection/CollectionReadSteps.h"
#include "collection/CollectionRecords.h"
#include "collection/CollectionSession.h"
#include "common/BinaryIO.h"
#include "common/Sanitizers.h"
#include "specimen/SpecimenMemory.h"
#include "support/MemoryGroup.h"
#include "support/Tables.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr char kChild[] = "VANTOREL_OPEN_IN_GROUP";

// What became of an open.
enum Outcome { Opened = 0, Refused = 1, Failed = 2, NotRun = 3, NoCache = 4, Killed = 5 };

const char* Name(int outcome)
{
    static const char* const names[] = {"opened", "refused", "failed otherwise", "not run",
                                        "left no page cache", "killed"};
    return outcome >= 0 && outcome <= Killed ? names[outcome] : "?";
}

// The group's file pages it has not used lately.
uint64_t InactiveFile(const fs::path& group)
{
    std::ifstream in(group / "memory.stat");
    std::string name;
    uint64_t value = 0;
    while (in >> name >> value)
        if (name == "total_inactive_file" || (name == "inactive_file" && !fs::exists(group / "memory.limit_in_bytes")))
            return value;
    return 0;
}

// How the child's group is limited: to `limit` bytes set before it starts,
// or, with `edge`, to what it holds once ready to open plus `edge` bytes.
// `cache`: bytes of a file it writes first, left in its page cache. `work`:
// once open, the document is computed under another illuminant and saved.
// `readFirst`: it reads the document twice before the limit is set, so that
// its pages lie in the group's page cache as pages in use.
struct Run {
    uint64_t limit = 0;
    uint64_t edge = 0;
    uint64_t cache = 0;
    bool work = false;
    bool readFirst = false;
    // The program the child runs, started inside the group; empty: this one,
    // started outside it.
    fs::path program = {};
};

// The group's file pages, in use or not.
uint64_t FilePages(const fs::path& group)
{
    const bool version1 = fs::exists(group / "memory.limit_in_bytes");
    std::ifstream in(group / "memory.stat");
    std::string name;
    uint64_t value = 0, pages = 0;
    while (in >> name >> value)
        if (name == (version1 ? "total_active_file" : "active_file")
            || name == (version1 ? "total_inactive_file" : "inactive_file"))
            pages += value;
    return pages;
}

// Reads the whole of `path`, as a reader of it leaves its pages cached,
// through a block on the stack: one on the heap could stay with the process
// and be counted against the open that follows.
bool ReadThrough(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    std::array<char, 64 * 1024> block;
    ssize_t got = 0;
    while ((got = ::read(fd, block.data(), block.size())) > 0) {
    }
    return ::close(fd) == 0 && got == 0;
}

// Leaves none of the pages of `path` in any page cache.
bool Evict(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool evicted = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    return ::close(fd) == 0 && evicted;
}

// Writes `bytes` to `path` and to the disk, so that its pages stay in the
// cache, clean, where the kernel may take them back.
bool WriteCache(const fs::path& path, uint64_t bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const std::vector<char> block(kMiB, 'c');
    bool written = true;
    for (uint64_t done = 0; written && done < bytes; done += block.size())
        written = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    written = written && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

// The child: joins the group, sets it up as `run` says and opens the document.
[[noreturn]] void OpenInGroup(const std::string& setup)
{
    std::istringstream in(setup);
    std::string group, file;
    Run run;
    std::getline(in, group, '\n');
    std::getline(in, file, '\n');
    in >> run.edge >> run.cache >> run.work >> run.readFirst;
    FillTables();
    const CollectionConditions c = ChartCollection::Conditions(0, 2);
    if (!WriteTo(fs::path(group) / "cgroup.procs", std::to_string(::getpid())))
        std::_Exit(NotRun);
    if (run.cache && !WriteCache(file + ".cache", run.cache))
        std::_Exit(NotRun);
    // A temporary folder in memory (tmpfs) keeps its files as shared memory.
    if (run.cache && InactiveFile(group) < run.cache / 2)
        std::_Exit(NoCache);
    // What the group holds before it reads the document.
    const uint64_t held = NumberIn(GroupFile(group, "memory.current", "memory.usage_in_bytes"));
    if (run.readFirst) {
        const uint64_t before = FilePages(group);
        if (!ReadThrough(file) || !ReadThrough(file))
            std::_Exit(NotRun);
        if (FilePages(group) < before + fs::file_size(file) / 2)
            std::_Exit(NoCache);
    }
    if (run.edge) {
        if (!WriteTo(GroupFile(group, "memory.max", "memory.limit_in_bytes"), std::to_string(held + run.edge)))
            std::_Exit(NotRun);
    }
    CollectionSession session;
    CollectionReadOptions options;
    options.Conditions = &c;
    std::string error;
    const bool opened = session.Open(file, error, options);
    if (opened && run.work) {
        const ConditionsChange change = session.ChangeConditions(ChartCollection::Conditions(0, 3));
        if (!change.Recalculated || !change.Failure.empty() || !session.Save(50, error))
            std::_Exit(Failed);
    }
    std::_Exit(opened ? Opened : error == SpecimenMemory::kStorageMessage ? Refused : Failed);
}

// The open of `file` in a new group, in this test program started afresh:
// no threads nor memory of the tests before it.
int Open(const fs::path& file, const Run& run)
{
    const fs::path group = NewMemoryGroup();
    if (group.empty())
        return NotRun;
    if (run.limit && !WriteTo(GroupFile(group, "memory.max", "memory.limit_in_bytes"), std::to_string(run.limit)))
        return NotRun;
    const std::string filter = std::string("--gtest_filter=")
                               + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "."
                               + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string variable = std::string(kChild) + "=" + group.string() + "\n" + file.string() + "\n"
                           + std::to_string(run.edge) + " " + std::to_string(run.cache) + " " + std::to_string(run.work)
                           + " " + std::to_string(run.readFirst);
    std::vector<char*> envp{variable.data()};
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    // A program of its own starts inside the group, so that the pages it
    // reads first, its code among them, are charged there.
    std::vector<std::string> args{"/proc/self/exe", filter};
    if (!run.program.empty())
        args = {"/bin/sh", "-c", "echo $$ > \"$1\" && exec \"$0\" \"$2\"", run.program.string(),
                (group / "cgroup.procs").string(), filter};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    const bool waited = ::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0
                        && ::waitpid(child, &status, 0) == child;
    RemoveMemoryGroup(group);
    if (!waited)
        return NotRun;
    return WIFEXITED(status) ? WEXITSTATUS(status) : Killed;
}

// What the guard asks of the memory for the document at `file`: its bytes,
// held while it is read, every record's specimen and what the read's
// threads keep.
uint64_t GuardsFigure(const fs::path& file)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(file.string(), std::size_t{1} << 30);
    BinaryReader r(bytes.data(), bytes.size());
    const int64_t version = r.ReadInt16();
    const int32_t count = r.ReadInt32();
    r.ReadPString();
    uint64_t asked = bytes.size() + CollectionFormat::kReadThreadsKeep;
    for (int32_t i = 0; i < count; ++i)
        asked += CollectionFormat::SkipRecord(r, version).bytes;
    return asked;
}

// The least limit, to a quarter MiB, above `refused` and at most `admitted`,
// that admits `file` opened as `run` says, each open readied by `ready`.
uint64_t LeastLimit(const fs::path& file, Run run, uint64_t refused, uint64_t admitted,
                    const std::function<void()>& ready)
{
    while (admitted - refused > kMiB / 4) {
        run.limit = (refused + admitted) / 2 / 4096 * 4096;
        ready();
        const int outcome = Open(file, run);
        if (outcome != Opened && outcome != Refused)
            return 0;
        (outcome == Opened ? admitted : refused) = run.limit;
    }
    return admitted;
}

class OpenMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* setup = std::getenv(kChild))
            OpenInGroup(setup);
#if defined(VANTOREL_ASAN)
        GTEST_SKIP() << "the sanitizer's memory is not the program's";
#endif
        if (!MemoryGroupsCanBeMade())
            GTEST_SKIP() << kNoMemoryGroup;
    }

    fs::path Document(int64_t reflective, int64_t emissive)
    {
        ChartCollection::Options options;
        options.Reflective = reflective;
        options.Emissive = emissive;
        const fs::path path = Folder() / ("chart-" + std::to_string(reflective) + "-" + std::to_string(emissive));
        std::string error;
        EXPECT_TRUE(ChartCollection::SaveDocument(path.string(), options, error)) << error;
        return path;
    }

    // Made at first use: the test program started in a group exits from
    // SetUp, past every destructor, and would leave the folder behind.
    const TempFolder& Folder()
    {
        if (!folder_)
            folder_.emplace("open_memory");
        return *folder_;
    }

private:
    std::optional<TempFolder> folder_;
};

} // namespace

// A document of lights, whose metrics take more than half again what the rest
// of a specimen does, in a group that cannot hold it: refused. Each kind of
// specimen at the very least the guard admits: it opens.
TEST_F(OpenMemory, WhatTheGuardAdmitsOpensAndWhatCannotFitIsRefused)
{
    const fs::path lights = Document(0, 50000);
    EXPECT_STREQ(Name(Open(lights, {.limit = 256 * kMiB})), Name(Refused));

    for (const fs::path& file : {lights, Document(50000, 0)}) {
        SCOPED_TRACE(file.filename().string());
        const uint64_t figure = GuardsFigure(file);
        // The least slack the guard admits the document with: the group's
        // count moves a little between the limit and the check.
        int outcome = Refused;
        for (uint64_t slack = kMiB / 4; outcome == Refused && slack <= 64 * kMiB; slack *= 2)
            outcome = Open(file, {.edge = figure + slack});
        EXPECT_STREQ(Name(outcome), Name(Opened));
    }
}

// Files read in the group leave their pages in its page cache, which the
// kernel takes back before the group runs out: they do not keep out a
// document that fits beside what the group holds, nor its computing under
// another illuminant and its save.
TEST_F(OpenMemory, PageCacheTheGroupHasReadLeavesRoomForADocument)
{
    const fs::path file = Document(50000, 0);
    ASSERT_STREQ(Name(Open(file, {.limit = 256 * kMiB})), Name(Opened));
    const int outcome = Open(file, {.limit = 256 * kMiB, .cache = 160 * kMiB, .work = true});
    if (outcome == NoCache)
        GTEST_SKIP() << "the temporary folder keeps no page cache";
    EXPECT_STREQ(Name(outcome), Name(Opened));
}

// A document's pages the group read itself, in use, are as much page cache
// as pages another group read: under the same limit the file is admitted
// alike, with the least room that admits it read elsewhere.
TEST_F(OpenMemory, AFileIsAdmittedAlikeWhoeverReadItsPagesFirst)
{
    const fs::path file = Document(100000, 0);
    const uint64_t figure = GuardsFigure(file);
    int outcome = Refused;
    uint64_t slack = kMiB / 4;
    for (; slack <= 64 * kMiB; slack *= 2) {
        ASSERT_TRUE(ReadThrough(file));
        if ((outcome = Open(file, {.edge = figure + slack})) != Refused)
            break;
    }
    ASSERT_STREQ(Name(outcome), Name(Opened)) << "with the pages read outside the group";
    ASSERT_TRUE(Evict(file));
    outcome = Open(file, {.edge = figure + slack, .readFirst = true});
    if (outcome == NoCache)
        GTEST_SKIP() << "the temporary folder keeps no page cache";
    EXPECT_STREQ(Name(outcome), Name(Opened)) << "with the pages read inside the group, " << slack / 1024
                                              << " KiB over the guard's figure";
}

// After a drop of the caches, the pages a program reads first are charged to
// its group: the document's and the program's own code. The kernel takes
// them back before the group runs out, so the least limit that admits a
// document read elsewhere admits it read in the group and read from the disk
// by a program whose code was read there too (a copy of this one).
TEST_F(OpenMemory, TheLeastLimitThatAdmitsAFileAdmitsItWhereverItsPagesWereRead)
{
    const fs::path file = Document(0, 20000);
    const fs::path program = Folder() / "program";
    ASSERT_TRUE(fs::copy_file("/proc/self/exe", program));
    const uint64_t least = LeastLimit(file, {.program = program}, 64 * kMiB, 512 * kMiB, [&] {
        ASSERT_TRUE(ReadThrough(file) && ReadThrough(program));
    });
    ASSERT_GT(least, 0u) << "an open failed otherwise";
    // The group's count moves a little from one run to the next.
    const uint64_t limit = least + kMiB / 2;
    SCOPED_TRACE(testing::Message() << "least limit read elsewhere " << least / 1024 << " KiB");
    ASSERT_TRUE(Evict(file) && ReadThrough(program));
    const int inside = Open(file, {.limit = limit, .readFirst = true, .program = program});
    if (inside == NoCache)
        GTEST_SKIP() << "the temporary folder keeps no page cache";
    EXPECT_STREQ(Name(inside), Name(Opened)) << "read in the group";
    ASSERT_TRUE(Evict(file) && Evict(program));
    EXPECT_STREQ(Name(Open(file, {.limit = limit, .program = program})), Name(Opened)) << "read from the disk";
}
