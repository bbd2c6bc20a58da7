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
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string DefaultText(const std::string& key)
{
    if (key == kPassFailKey)
        return "dE(ab)";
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
    EXPECT_EQ(lines[10], "THRESHOLD_DE_1976\t5");
    EXPECT_EQ(lines[18], "THRESHOLD_DXYY_Y\t5");
    EXPECT_EQ(lines[36], "THRESHOLD_DLUX\t50");
    EXPECT_EQ(lines[38], "THRESHOLD_DCCT\t100");
    EXPECT_EQ(lines[42], "THRESHOLD_DSTATUS_A/R\t0.2");
    EXPECT_EQ(lines[56], "THRESHOLD_DSTATUS_T/B\t0.2");
    EXPECT_EQ(text.back(), '\n');
    // A value can never break a line.
    const std::string broken = WriteDiffSettings([](const std::string&) { return std::string("1\t2\n3"); });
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
    EXPECT_EQ(values.size(), 56u);
    EXPECT_EQ(values[kPassFailKey], "dCCT");
    EXPECT_EQ(values["THRESHOLD_DCCT"], "100");
    EXPECT_EQ(values["THRESHOLD_DSTATUS_M/B"], "0.2");

    // Case does not matter in the signature, keys and metric; other keys and
    // blank lines are passed over; the later of two lines wins.
    values.clear();
    ASSERT_TRUE(ReadDiffSettings("vantorel difference settings\r\nde_cmc_l\t2\textra\r\n\r\nNOTE\tx\r\n"
                                 "pass_fail\t\"de94\"\r\nTHRESHOLD_DE_1976\t3\r\nTHRESHOLD_DE_1976\t4,5\r\n",
                                 values, message));
    EXPECT_EQ(values, (std::map<std::string, std::string>{
                          {"DE_CMC_L", "2"}, {kPassFailKey, "dE94"}, {"THRESHOLD_DE_1976", "4,5"}}));
}

TEST(DifferenceSettingsFile, RefusesAFileWithAnUnsoundValueWhole)
{
    struct Case {
        const char* Text;
        const char* Message;
    };
    const std::string head = "Vantorel Difference Settings\n";
    for (const Case& c : {Case{"Vantorel Difference Settings \nDE_CMC_L\t1\n", "not a Vantorel"},
                          Case{"", "not a Vantorel"},
                          Case{"DE_CMC_L\t1\n", "not a Vantorel"},
                          Case{"Vantorel Difference Settings\nDE_CMC_L\t0\n", "DE_CMC_L"},
                          Case{"Vantorel Difference Settings\nTHRESHOLD_DCCT\t-1\n", "THRESHOLD_DCCT"},
                          Case{"Vantorel Difference Settings\nTHRESHOLD_DCD\tabc\n", "THRESHOLD_DCD"},
                          Case{"Vantorel Difference Settings\nTHRESHOLD_DCD\n", "THRESHOLD_DCD"},
                          Case{"Vantorel Difference Settings\nPASS_FAIL\t\"dE76\"\n", "metric"}}) {
        std::map<std::string, std::string> values = {{"kept", "1"}};
        std::string message;
        EXPECT_FALSE(ReadDiffSettings(c.Text, values, message)) << c.Text;
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        EXPECT_EQ(values.size(), 1u);
    }
}

TEST(DifferenceSettingsFile, ShownNameDropsAFinalTxt)
{
    EXPECT_EQ(DiffSettingsDisplayName("lab.txt"), "lab");
    EXPECT_EQ(DiffSettingsDisplayName("lab.TXT"), "lab");
    EXPECT_EQ(DiffSettingsDisplayName("lab.set"), "lab.set");
    EXPECT_EQ(DiffSettingsDisplayName(".txt"), "");
}
