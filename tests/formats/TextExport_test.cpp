/*
 * Checks the helpers that clean, quote and save export text: control characters and quotes inside
 * a value must not break its line, and a save must either put the whole new file in place or leave
 * no temporary file behind.
 */
#include "formats/TextExport.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(TextExport, ValuesCannotBreakTheLineOrTheQuotes)
{
    // CR and LF become a blank one by one, so "\r\n" gives two. CleanText keeps the double quote;
    // Quoted turns it into a single one, because it would end the value early.
    EXPECT_EQ(CleanText("a\tb\r\nc\"d"), "a b  c\"d");
    EXPECT_EQ(Quoted("say \"hi\"\tnow\n"), "\"say 'hi' now \"");
    EXPECT_EQ(Quoted(""), "\"\"");
    EXPECT_EQ(Quoted("Gr\u00fcn \u20ac"), "\"Gr\u00fcn \u20ac\"");
    EXPECT_EQ(QuotedKeywordLine("NOTE", "a\"b"), "NOTE\t\"a'b\"\r\n");
    EXPECT_EQ(KeywordLine("NUMBER_OF_SETS", "3"), "NUMBER_OF_SETS\t3\r\n");
}

TEST(TextExport, DateStampIsSqlForm)
{
    const std::string now = SqlDateTimeNow();
    ASSERT_EQ(now.size(), 19u) << now;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Builds the expected shape "9999-99-99 99:99:99", where '9' stands for any digit.
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '9';
        if (expected == '9')
            EXPECT_TRUE(now[i] >= '0' && now[i] <= '9') << now;
        else
            EXPECT_EQ(now[i], expected) << now;
    }
}

TEST(TextExport, SaveReplacesWholeOrLeavesNothing)
{
    const TempFolder temp("textexport");
    const fs::path& dir = temp.Path();
    const fs::path target = dir / "out.txt";
    std::string message;
    ASSERT_TRUE(SaveExportText(target.string(), "old", message));
    ASSERT_TRUE(SaveExportText(target.string(), "new\r\n", message));
    EXPECT_EQ(Slurp(target), "new\r\n");

    // A folder that does not exist: nothing can be created, nothing is left.
    const fs::path missing = dir / "no such folder" / "out.txt";
    EXPECT_FALSE(SaveExportText(missing.string(), "x", message));
    // rfind with position 0 tests whether the message begins with the constant.
    EXPECT_EQ(message.rfind(kUnableToOpenExportFile, 0), 0u) << message;
    EXPECT_NE(message.find("no such folder"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(missing));

    // A target that is a folder cannot be replaced: the temporary file goes.
    const fs::path folder = dir / "taken";
    // The text can be written beside the target, but a folder stands where it has to go, so the
    // failure comes at a later stage than above and has another message.
    fs::create_directories(folder);
    EXPECT_FALSE(SaveExportText(folder.string(), "x", message));
    EXPECT_EQ(message.rfind(kUnableToWriteExportFile, 0), 0u) << message;
    EXPECT_TRUE(fs::is_directory(folder));
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
}

} // namespace
