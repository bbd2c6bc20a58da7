/*
 * Checks the text form of the difference settings by calling its writer, reader and name helper
 * directly, with no window. The writer asks a callback for the text of a key, so DefaultText
 * stands behind most calls and decides what the expected lines hold. The reader fills a map from
 * key to text and reports a refusal through its return value and a message.
 */
#include "difference/DifferenceSettingsFile.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty element here, so 57 terminated lines count as 57.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string DefaultText(const std::string& key)
{
    if (key == kPassFailKey)
        return "dE(ab)";
    // rfind with position 0 matches at the start only, so THRESHOLD_DE_1976 does not pass for a
    // DE_ key and falls through to "5".
    if (key.rfind("DE_", 0) == 0)
        return "1";
    if (key == "THRESHOLD_DLUX")
        return "50";
    if (key == "THRESHOLD_DCCT")
        return "100";
    return key.rfind("THRESHOLD_DSTATUS", 0) == 0 ? "0.2" : "5";
}

} // namespace

TEST(DifferenceSettingsFile, WritesTheSignatureAndFiftySixKeyedLines)
{
    const std::string text = WriteDiffSettings(DefaultText);
    const std::vector<std::string> lines = LinesOf(text);
    ASSERT_EQ(lines.size(), 57u);
    EXPECT_EQ(lines[0], "Vantorel Difference Settings");
    EXPECT_EQ(lines[1], "DE_CMC_L\t1");
    EXPECT_EQ(lines[8], "DE_2000_KH\t1");
    EXPECT_EQ(lines[9], "PASS_FAIL\t\"dE(ab)\"");
    // The order is fixed: the signature at 0, eight DE_ factors at 1 to 8, the metric at 9 and 47
    // thresholds at 10 to 56.
    EXPECT_EQ(lines[10], "THRESHOLD_DE_1976\t5");
    EXPECT_EQ(lines[18], "THRESHOLD_DXYY_Y\t5");
    EXPECT_EQ(lines[36], "THRESHOLD_DLUX\t50");
    EXPECT_EQ(lines[38], "THRESHOLD_DCCT\t100");
    EXPECT_EQ(lines[42], "THRESHOLD_DSTATUS_A/R\t0.2");
    EXPECT_EQ(lines[56], "THRESHOLD_DSTATUS_T/B\t0.2");
    // Checked apart from the line count, because LinesOf gives the same lines with or without the
    // last newline.
    EXPECT_EQ(text.back(), '\n');
    // A value can never break a line.
    const std::string broken = WriteDiffSettings([](const std::string&) { return std::string("1\t2\n3"); });
    // Had the newline in the value been written as it is, 56 keys would take two lines each and
    // the count would be 113.
    EXPECT_EQ(LinesOf(broken).size(), 57u);
}

TEST(DifferenceSettingsFile, ReadsBackWhatWasWritten)
{
    std::map<std::string, std::string> values;
    std::string message;
    ASSERT_TRUE(ReadDiffSettings(WriteDiffSettings([](const std::string& key) {
                                     return key == kPassFailKey ? std::string("dCCT") : DefaultText(key);
                                 }),
                                 values, message));
    // 56 keyed lines less the metric line leave 8 factors and 47 thresholds.
    EXPECT_EQ(values.size(), 55u);
    EXPECT_EQ(values.count(kPassFailKey), 0u) << "the metric line is recognised and passed over";
    EXPECT_EQ(values["THRESHOLD_DCCT"], "100");
    EXPECT_EQ(values["THRESHOLD_DSTATUS_M/B"], "0.2");

    // Case does not matter in the signature and keys; other keys, keys with
    // a blank beside them and blank lines are passed over; the later of two
    // lines wins; a value is the text up to a second TAB, kept as it is, and
    // a key without a TAB gives empty text.
    values.clear();
    // The lines end in CR LF, and the CR must not reach a value: THRESHOLD_DLUX has to give empty
    // text, not "\r".
    ASSERT_TRUE(ReadDiffSettings("vantorel difference settings\r\nde_cmc_l\t2\textra\r\n\r\nNOTE\tx\r\n"
                                 "pass_fail\t\"de94\"\r\nTHRESHOLD_DE_1976\t3\r\nTHRESHOLD_DE_1976\t4,5\r\n"
                                 " THRESHOLD_DCD\t7\r\nTHRESHOLD_DCCT \t7\r\nDE_2000_KL\t 1 a\r\nTHRESHOLD_DLUX\r\n",
                                 values, message));
    // Keys come back in the writer's upper case whatever the file used, so de_cmc_l is found as
    // DE_CMC_L. "4,5" keeps its comma because no number is parsed at this stage.
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"DE_CMC_L", "2"},
                                                          {"THRESHOLD_DE_1976", "4,5"},
                                                          {"DE_2000_KL", " 1 a"},
                                                          {"THRESHOLD_DLUX", ""}}));
}

TEST(DifferenceSettingsFile, OnlyAFileWithoutTheSignatureIsRefused)
{
    // The first text differs from the signature only by a blank at its end, which is enough for a
    // refusal.
    for (const char* text : {"Vantorel Difference Settings \nDE_CMC_L\t1\n", "", "DE_CMC_L\t1\n"}) {
        // The entry put in beforehand shows that a refusal leaves the map alone: clearing it would
        // give size 0, and taking in DE_CMC_L would give 2.
        std::map<std::string, std::string> values = {{"kept", "1"}};
        std::string message;
        EXPECT_FALSE(ReadDiffSettings(text, values, message)) << text;
        EXPECT_EQ(message, "The file is not a Vantorel difference settings file.");
        EXPECT_EQ(values.size(), 1u);
    }
    // Values no field would take are still read, as text; the fields check them.
    std::map<std::string, std::string> values;
    std::string message;
    ASSERT_TRUE(ReadDiffSettings("Vantorel Difference Settings\nDE_CMC_L\t0\nTHRESHOLD_DCCT\t-1\n"
                                 "THRESHOLD_DCD\tabc\nPASS_FAIL\t\"dE76\"\n",
                                 values, message));
    EXPECT_EQ(values, (std::map<std::string, std::string>{
                          {"DE_CMC_L", "0"}, {"THRESHOLD_DCCT", "-1"}, {"THRESHOLD_DCD", "abc"}}));
}

TEST(DifferenceSettingsFile, ShownNameDropsAFinalTxt)
{
    EXPECT_EQ(DiffSettingsDisplayName("lab.txt"), "lab");
    EXPECT_EQ(DiffSettingsDisplayName("lab.TXT"), "lab");
    EXPECT_EQ(DiffSettingsDisplayName("lab.set"), "lab.set");
    EXPECT_EQ(DiffSettingsDisplayName(".txt"), "");
}
