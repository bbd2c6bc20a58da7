#include "common/AtomicFile.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Folder {
    TempFolder temp{"atomic"};
    fs::path path = temp.Path();
    // Every name in the folder, so a stray temporary file shows.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

mode_t Mode(const fs::path& p)
{
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode;
}

} // namespace

TEST(AtomicFile, ReplacesTheFileAndLeavesNothingElse)
{
    Folder dir;
    const fs::path doc = dir.path / "set.vantorel";
    // A user's own file of the name a fixed temporary name would take.
    Put(dir.path / "set.vantorel.tmp", "mine");
    Put(doc, "old contents that are longer");
    WriteFileAtomically(doc, "new");
    EXPECT_EQ(Slurp(doc), "new");
    EXPECT_EQ(Slurp(dir.path / "set.vantorel.tmp"), "mine");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"set.vantorel", "set.vantorel.tmp"}));

    WriteFileAtomically(dir.path / "fresh", "");  // a new, empty file
    EXPECT_TRUE(fs::is_regular_file(dir.path / "fresh"));
    EXPECT_EQ(Slurp(dir.path / "fresh"), "");
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces)
{
    Folder dir;
    const fs::path doc = dir.path / "private.vantorel";
    Put(doc, "old");
    ASSERT_EQ(::chmod(doc.c_str(), 0600), 0);
    WriteFileAtomically(doc, "new");
    EXPECT_EQ(Mode(doc) & 07777, 0600u);
    ASSERT_EQ(::chmod(doc.c_str(), 0640), 0);
    WriteFileAtomically(doc, "newer");
    EXPECT_EQ(Mode(doc) & 07777, 0640u);
    EXPECT_EQ(Slurp(doc), "newer");
}

TEST(AtomicFile, WritesThroughSymbolicLinksToTheLinkedFile)
{
    Folder dir;
    fs::create_directory(dir.path / "real");
    const fs::path linked = dir.path / "real" / "set.vantorel";
    Put(linked, "old");
    // A relative link, and a link to that link.
    fs::create_symlink(fs::path("real") / "set.vantorel", dir.path / "link.vantorel");
    fs::create_symlink(dir.path / "link.vantorel", dir.path / "link2.vantorel");

    WriteFileAtomically(dir.path / "link2.vantorel", "through the links");
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.vantorel"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "link2.vantorel"));
    EXPECT_EQ(Slurp(linked), "through the links");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.vantorel", "link2.vantorel", "real"}));
    EXPECT_EQ(fs::directory_iterator(dir.path / "real")->path().filename(), "set.vantorel");

    // A link to a file not there yet creates that file.
    fs::create_symlink("later.txt", dir.path / "dangling");
    WriteFileAtomically(dir.path / "dangling", "made");
    EXPECT_TRUE(fs::is_symlink(dir.path / "dangling"));
    EXPECT_EQ(Slurp(dir.path / "later.txt"), "made");
}

// Each failure leaves the old file byte for byte and no temporary file.
TEST(AtomicFile, AFailedWriteOrRenameLeavesTheOldFile)
{
    Folder dir;
    const fs::path doc = dir.path / "set.vantorel";
    Put(doc, "old");

    // A read-only file is refused, also for a user the system would let
    // replace it.
    ASSERT_EQ(::chmod(doc.c_str(), 0444), 0);
    try {
        WriteFileAtomically(doc, "new");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Slurp(doc), "old");
    EXPECT_EQ(Mode(doc) & 07777, 0444u);
    ASSERT_EQ(::chmod(doc.c_str(), 0644), 0);

    // The rename fails: the target's name is taken by a folder that is not empty.
    const fs::path taken = dir.path / "taken.vantorel";
    fs::create_directory(taken);
    Put(taken / "inside", "kept");
    EXPECT_THROW(WriteFileAtomically(taken, "new"), std::runtime_error);
    EXPECT_EQ(Slurp(taken / "inside"), "kept");

    // The folder does not exist.
    EXPECT_THROW(WriteFileAtomically(dir.path / "missing" / "set.vantorel", "new"), std::runtime_error);

    // A link that leads round in a circle.
    fs::create_symlink("loop2", dir.path / "loop1");
    fs::create_symlink("loop1", dir.path / "loop2");
    EXPECT_THROW(WriteFileAtomically(dir.path / "loop1", "new"), std::runtime_error);

    EXPECT_EQ(Slurp(doc), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"loop1", "loop2", "set.vantorel", "taken.vantorel"}));
}

// A file-size limit (ulimit -f 100) makes the write fail like a full disk:
// the program goes on, the old file stays and no temporary file is left.
TEST(AtomicFile, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    Folder dir;
    const fs::path doc = dir.path / "set.vantorel";
    Put(doc, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100 * 1024;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        try {
            WriteFileAtomically(doc, std::string(300 * 1024, 'x'));
        } catch (const AtomicFileError& e) {
            ::_exit(e.stage == AtomicFileError::Stage::Write ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Slurp(doc), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"set.vantorel"});
}

// What a killed save left goes at the next save or open of the same file
// once no lock holds it and a minute has passed; a younger one may be a save
// between its creation and its lock, a locked one is a save in progress
// (however old: a stopped process), and another file's are not ours to touch.
TEST(AtomicFile, ASaveOrAnOpenRemovesTheTemporaryFilesKilledSavesLeft)
{
    using namespace std::chrono_literals;
    struct Left {
        const char* Name;
        fs::file_time_type::duration Age;
        bool Locked;
        bool Kept;
    };
    const Left left[] = {
        {".set.vantorel.123.tmp", 2h, false, false},
        {".set.vantorel.321.tmp", 5min, false, false},
        {".set.vantorel.456.tmp", 0s, false, true},
        {".set.vantorel.789.tmp", 2h, true, true},
        {".other.vantorel.789.tmp", 2h, false, true},
        {".set.vantorel.12a.tmp", 2h, false, true},
        {".set.vantorel.tmp", 2h, false, true},
    };
    for (const bool bySave : {true, false}) {
        SCOPED_TRACE(bySave ? "a save" : "an open");
        Folder dir;
        const fs::path doc = dir.path / "set.vantorel";
        Put(doc, "old");
        std::vector<int> locks;
        std::vector<std::string> kept{"set.vantorel"};
        for (const Left& l : left) {
            const fs::path p = dir.path / l.Name;
            Put(p, "left");
            fs::last_write_time(p, fs::file_time_type::clock::now() - l.Age);
            if (l.Locked) {
                // As a save in another process holds it: a lock on a descriptor of its own.
                const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
                locks.push_back(fd);
            }
            if (l.Kept)
                kept.push_back(l.Name);
        }
        if (bySave)
            WriteFileAtomically(doc, "new");
        else
            RemoveStaleTemps(doc);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(dir.Names(), kept);
        for (const int fd : locks)
            ::close(fd);
    }
}

// A save caught in the middle, in another process, with its temporary file
// made to look long forgotten: the lock it holds keeps the file.
TEST(AtomicFile, TheTemporaryFileOfASaveInProgressIsKept)
{
    Folder dir;
    const fs::path doc = dir.path / "set.vantorel";
    Put(doc, "old");
    const std::string content(8 << 20, 'x');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            for (;;)
                WriteFileAtomically(doc, content);
        } catch (...) {
        }
        ::_exit(1);
    }
    // Once a temporary file holds bytes its save has locked it.
    const auto writtenTemp = [&]() -> std::string {
        for (const std::string& name : dir.Names()) {
            std::error_code ec;
            if (name != "set.vantorel" && fs::file_size(dir.path / name, ec) > 0 && !ec)
                return name;
        }
        return {};
    };
    bool caught = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!caught && std::chrono::steady_clock::now() < deadline) {
        if (writtenTemp().empty())
            continue;
        ASSERT_EQ(::kill(child, SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status));
        // Still there now that the save stands still, or it ended meanwhile.
        if (const std::string name = writtenTemp(); !name.empty()) {
            caught = true;
            const fs::path temp = dir.path / name;
            fs::last_write_time(temp, fs::file_time_type::clock::now() - std::chrono::hours(2));
            RemoveStaleTemps(doc);
            EXPECT_TRUE(fs::exists(temp)) << name;
        }
        ASSERT_EQ(::kill(child, SIGCONT), 0);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(caught);
}
