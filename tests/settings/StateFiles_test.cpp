/*
 * Files of window positions and recent paths are written, damaged and read back, to pin down what
 * the two formats accept. Tests that touch the disk work in a temporary folder of their own, put
 * raw bytes there or let Write make the file, then compare the bytes or what Read gives back.
 * Apply takes its text without a file, so malformed lines are tried on it directly. Lines that
 * cannot be used are expected to be passed over without failing the rest.
 */
#include "settings/RecentsFile.h"
#include "settings/WindowPositionsFile.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
// A namespace of its own: in a batch of files the using reaches no other.
namespace StateFilesTests {
using namespace WindowPositionsFile;

namespace {

struct TempDir {
    TempFolder folder{"state"};
    fs::path path = folder.Path();
};

} // namespace

TEST(WindowPositionsFile, WritesNineLinesInFileOrderAndReadsThemBack)
{
    TempDir dir;
    Positions written;
    // Pair i is (100 + i, -i), so a swapped column or a line under the wrong name shows: pair 6
    // must come out as 106 and -6.
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = WindowPos{static_cast<int64_t>(100 + i), -static_cast<int64_t>(i)};
    Write(dir.path / FileName, written, WindowPos{7, 60});

    std::string text = Slurp(dir.path / FileName);
    EXPECT_EQ(text.substr(0, text.find('\n')), "WinInstrument\t100\t0");
    EXPECT_NE(text.find("WinMeasSpecRefl\t106\t-6\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("WinTools\t7\t60\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);

    Positions read;
    ASSERT_TRUE(Read(dir.path / FileName, read));
    EXPECT_EQ(read, written);
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();  // no temporary file left
}

TEST(WindowPositionsFile, MissingFileKeepsEveryPair)
{
    TempDir dir;
    Positions positions;
    EXPECT_FALSE(Read(dir.path / FileName, positions));
    for (const auto& p : positions)
        EXPECT_EQ(p, (WindowPos{151, 40}));
}

TEST(WindowPositionsFile, AppliesOnlyTheLinesItRecognises)
{
    struct Case {
        const char* text;
        std::size_t index;   // pair expected to change
        WindowPos expected;
    };
    // Fractions are cut towards zero: -3.7 gives -3, not -4. In 12,5 the comma belongs to the
    // number, which gives 12; were it a break between the two numbers, the second would be 5 and
    // not 8.
    const Case cases[] = {
        {"WinMeasSpecRefl\t-1200\t300\n", 6, {-1200, 300}},
        {"WinMeasChartRefl\t1\t2\nWinMeasChartRefl\t3\t4\n", 2, {3, 4}},   // later line wins
        {"winmeasspecrefl\t5\t6\r\n", 6, {5, 6}},                           // case, CR LF
        {"WinInstrument\t12.9\t-3.7", 0, {12, -3}},                        // truncation, no final newline
        {"WinInstrument\t12,5\t8", 0, {12, 8}},                            // comma separator
    };
    for (const auto& c : cases) {
        Positions positions;
        Apply(c.text, positions);
        for (std::size_t i = 0; i < positions.size(); ++i)
            EXPECT_EQ(positions[i], i == c.index ? c.expected : WindowPos{}) << c.text << " pair " << i;
    }
}

TEST(WindowPositionsFile, CorruptOrForeignLinesChangeNothing)
{
    // A pair changes whole or not at all: a good first number without a second leaves both as they
    // were. 1e300 is a number but fits no int64_t, and WinTools, though Write makes such a line,
    // has no pair in Positions.
    const char* texts[] = {
        "",
        "\n\n",
        "WinTools\t500\t500\n",
        "SomethingElse\t1\t2\n",
        "WinInstrument\n",
        "WinInstrument\t10\n",
        "WinInstrument\tabc\t10\n",
        "WinInstrument\t1e300\t10\n",
        "WinInstrument\tnan\tinf\n",
        "\x01\x02\xff\t\t\t\t",
    };
    for (const char* text : texts) {
        Positions positions;
        Apply(text, positions);
        for (const auto& p : positions)
            EXPECT_EQ(p, WindowPos{}) << "text: " << text;
    }
}

TEST(WindowPositionsFile, BinaryGarbageFileIsReadWithoutHarm)
{
    TempDir dir;
    std::string junk(200000, '\0');
    // 7919 is odd, so each stretch of 256 bytes holds every byte value once, zero, tab and newline
    // among them.
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919) & 0xff);
    Put(dir.path / FileName, junk);
    Positions positions;
    EXPECT_TRUE(Read(dir.path / FileName, positions));
}

TEST(WindowPositionsFile, AFailedWriteLeavesTheOldFile)
{
    TempDir dir;
    Put(dir.path / FileName, "WinInstrument\t1\t2\n");
    // A read-only file is not replaced.
    fs::permissions(dir.path / FileName, fs::perms::owner_read);
    // On POSIX a rename replaces even a read-only file when the folder is writable, so a rename
    // alone would not give this refusal.
    EXPECT_THROW(Write(dir.path / FileName, Positions{}, WindowPos{}), std::runtime_error);
    EXPECT_EQ(Slurp(dir.path / FileName), "WinInstrument\t1\t2\n");
}

TEST(RecentsFile, WritesNewestFirstOnePathPerLine)
{
    TempDir dir;
    std::vector<fs::path> list = {"/docs/B.vantorel", "/docs/A.vantorel"};
    RecentsFile::Write(dir.path / RecentsFile::WriteName, list);
    EXPECT_EQ(Slurp(dir.path / RecentsFile::WriteName), "/docs/B.vantorel\n/docs/A.vantorel\n");
}

TEST(RecentsFile, ReadingAppendsInFileOrderKeepingEntries)
{
    TempDir dir;
    // The e is spelled \x65 because a plain e after \xa9 would be taken as another hex digit of
    // that escape. The CR is dropped, the blank line gives no entry and the last line needs no
    // newline: two entries kept and three added make five.
    Put(dir.path / RecentsFile::ReadName, "/a/one.vt3\r\n/gone/two.vantorel\n\n/a/thr\xc3\xa9\x65.vtc");
    std::vector<fs::path> list = {"/old/x", "/old/y"};
    ASSERT_TRUE(RecentsFile::Read(dir.path / RecentsFile::ReadName, list));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], "/old/x");
    EXPECT_EQ(list[2], "/a/one.vt3");
    EXPECT_EQ(list[3], "/gone/two.vantorel");
    EXPECT_TRUE(list[4] == std::filesystem::path(u8"/a/thr\u00e9e.vtc"));

    std::vector<fs::path> none;
    EXPECT_FALSE(RecentsFile::Read(dir.path / "absent", none));
    EXPECT_TRUE(none.empty());
}

TEST(RecentsFile, AHugeFileGivesAtMostTheListsEntries)
{
    TempDir dir;
    const fs::path file = dir.path / RecentsFile::ReadName;
    {
        // A line too long for a path, then far more short lines than the list keeps.
        std::ofstream out(file, std::ios::binary);
        out << std::string(RecentsFile::MaxLineBytes + 1, 'x') << "\n";
        for (int i = 0; i < 200000; ++i)
            out << "/d/" << i << "\n";
        out.close();
        ASSERT_TRUE(out);
    }
    std::vector<fs::path> list = {"/old"};
    ASSERT_TRUE(RecentsFile::Read(file, list));
    // /old and /d/0 to /d/18 make 20: entries already in the list count towards the limit, and the
    // overlong line takes no place.
    ASSERT_EQ(list.size(), RecentsFile::MaxEntries);
    EXPECT_EQ(list[1], "/d/0");
    EXPECT_EQ(list.back(), "/d/18");

    // A line of exactly the longest length is still a path.
    const std::string longest = "/" + std::string(RecentsFile::MaxLineBytes - 1, 'y');
    // The CR does not count towards the length, or this path would be one byte too long. The
    // overlong line after it is dropped although no newline ends it.
    Put(file, longest + "\r\n" + std::string(3 * RecentsFile::MaxLineBytes, 'z'));
    std::vector<fs::path> one;
    ASSERT_TRUE(RecentsFile::Read(file, one));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], longest);
}

} // namespace StateFilesTests
