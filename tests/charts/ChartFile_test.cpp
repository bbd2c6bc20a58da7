/*
 * Checks the chart text format from both sides: what Write produces, what Read accepts, and that
 * the two agree with each other. Written files are compared as whole texts, so line order, tabs,
 * quotes and letter case are all fixed. Read returns a status and fills a ChartData, whose
 * optional fields stay unset when their keyword does not occur. The later tests cover refused
 * files, row counts that do not match the data, and reading with little memory.
 */
#include "charts/ChartFile.h"
#include "support/SmallMachine.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// A namespace of its own: in a batch of files the using reaches no other.
namespace ChartFileTests {
using namespace ChartFile;

namespace {

// The upper-right and lower-left descriptions are left unset on purpose, so the written files show
// how empty texts look. The units are a parameter because that line changes with them.
ChartInfo SampleInfo(std::string units) {
    ChartInfo info;
    info.Name = "Test Chart";
    info.Units = std::move(units);
    info.Width = "20";
    info.Height = "15.5";
    info.DescribeUL = "ul";
    info.DescribeLR = "lr";
    info.Manufacturer = "Maker";
    info.Material = "";
    return info;
}

}  // namespace

// Text values are quoted while sizes and positions are not, and numbers are passed through as
// typed: "1.50" keeps its zero. The units "in" are written as "IN", though "cm" keeps its lower
// case in the next test.
TEST(ChartFileWrite, ReflectiveGolden) {
    const std::string text = Write(ChartType::Reflective, SampleInfo("in"),
                                   {{"A1", "matte", "1", "2", "1.50", "1"}, {"A2", "gloss", "3", "2", "1.50", "1"}});
    EXPECT_EQ(text,
              "Vantorel 5 Chart\n"
              "CHART_TYPE\t\"Reflective\"\n"
              "CHART_NAME\t\"Test Chart\"\n"
              "CHART_UNITS\t\"IN\"\n"
              "CHART_WIDTH\t20\n"
              "CHART_HEIGHT\t15.5\n"
              "UL_DESCRIPTION\t\"ul\"\n"
              "UR_DESCRIPTION\t\"\"\n"
              "LL_DESCRIPTION\t\"\"\n"
              "LR_DESCRIPTION\t\"lr\"\n"
              "MANUFACTURER\t\"Maker\"\n"
              "MATERIAL\t\"\"\n"
              "#\n"
              "BEGIN_DATA_FORMAT\n"
              "ID\tSURFACE\tPATCH_LEFT\tPATCH_TOP\tPATCH_WIDTH\tPATCH_HEIGHT\n"
              "END_DATA_FORMAT\n"
              "#\n"
              "NUMBER_OF_SETS\t2\n"
              "BEGIN_DATA\n"
              "\"A1\"\t\"matte\"\t1\t2\t1.50\t1\n"
              "\"A2\"\t\"gloss\"\t3\t2\t1.50\t1\n"
              "END_DATA\n");
}

// A transmissive row has five fields, as there is no surface column. The type word is written in
// lower case here, unlike "Reflective", and Read compares it without regard to case.
TEST(ChartFileWrite, TransmissiveGoldenAndUnitsLine) {
    ChartInfo info = SampleInfo("cm");
    info.Width.clear();  // a cleared size leaves nothing behind the TAB
    const std::string text = Write(ChartType::Transmissive, info, {{"T1", "0", "0", "2", "2"}});
    EXPECT_EQ(text,
              "Vantorel 5 Chart\n"
              "CHART_TYPE\t\"transmissive\"\n"
              "CHART_NAME\t\"Test Chart\"\n"
              "CHART_UNITS\t\"cm\"\n"
              "CHART_WIDTH\t\n"
              "CHART_HEIGHT\t15.5\n"
              "UL_DESCRIPTION\t\"ul\"\n"
              "UR_DESCRIPTION\t\"\"\n"
              "LL_DESCRIPTION\t\"\"\n"
              "LR_DESCRIPTION\t\"lr\"\n"
              "MANUFACTURER\t\"Maker\"\n"
              "MATERIAL\t\"\"\n"
              "#\n"
              "BEGIN_DATA_FORMAT\n"
              "ID\tPATCH_LEFT\tPATCH_TOP\tPATCH_WIDTH\tPATCH_HEIGHT\n"
              "END_DATA_FORMAT\n"
              "#\n"
              "NUMBER_OF_SETS\t1\n"
              "BEGIN_DATA\n"
              "\"T1\"\t0\t0\t2\t2\n"
              "END_DATA\n");
    // Units other than "cm" or "in" leave the line out.
    const std::string noUnits = Write(ChartType::Reflective, SampleInfo("mm"), {});
    EXPECT_EQ(noUnits.find("CHART_UNITS"), std::string::npos);
    // The width follows the name directly, so the units line is gone altogether and leaves no
    // blank line behind.
    EXPECT_NE(noUnits.find("CHART_NAME\t\"Test Chart\"\nCHART_WIDTH\t20\n"), std::string::npos);
}

// Units, sizes, descriptions, manufacturer and material are all set or defaulted in the sample,
// yet none is written for a monitor chart. Its rows hold a name and three RGB values.
TEST(ChartFileWrite, MonitorWritesNameOnly) {
    EXPECT_EQ(Write(ChartType::EmissiveMonitor, SampleInfo("cm"), {{"W", "255", "255", "255"}}),
              "Vantorel 5 Chart\n"
              "CHART_TYPE\t\"Emissive_monitor\"\n"
              "CHART_NAME\t\"Test Chart\"\n"
              "#\n"
              "BEGIN_DATA_FORMAT\n"
              "ID\tRGB_R\tRGB_G\tRGB_B\n"
              "END_DATA_FORMAT\n"
              "#\n"
              "NUMBER_OF_SETS\t1\n"
              "BEGIN_DATA\n"
              "\"W\"\t255\t255\t255\n"
              "END_DATA\n");
}

// A tab would split a field, a line break would end the row and a quote would close the text
// early. Write replaces them: a quote becomes an apostrophe, and a tab, CR or LF becomes one blank
// each, so CR LF leaves two.
TEST(ChartFileRoundTrip, ValuesThatWouldBreakTheFileComeBackSafely) {
    ChartInfo info = SampleInfo("cm");
    info.Name = "say \"hi\"\tnow";
    info.DescribeUL = "line one\nline two\r\nthree";
    // "1,5" has to come back with its comma, since positions are kept as text. The last row has
    // only a name, and its empty fields must return as empty and not be dropped.
    const std::vector<Row> rows = {{"A\"1", "mat\tte", "1,5", "2", "1.50", "1"},
                                   {"B\n2", "gloss", "3", "2", "1.50", "1"},
                                   {"C3", "", "", "", "", ""}};
    ChartData data;
    ASSERT_EQ(Read(Write(ChartType::Reflective, info, rows), ChartType::Reflective, data), ReadStatus::Ok);
    EXPECT_EQ(*data.Name, "say 'hi' now");
    EXPECT_EQ(*data.DescribeUL, "line one line two  three");
    EXPECT_TRUE(UnitsAreCm(*data.Units));
    EXPECT_EQ(*data.Width, "20");
    EXPECT_EQ(*data.Height, "15.5");
    ASSERT_EQ(data.Rows.size(), 3u);
    EXPECT_EQ(data.Rows[0], (Row{"A'1", "mat te", "1,5", "2", "1.50", "1"}));
    EXPECT_EQ(data.Rows[1], (Row{"B 2", "gloss", "3", "2", "1.50", "1"}));
    EXPECT_EQ(data.Rows[2], (Row{"C3", "", "", "", "", ""}));

    ChartData trans;
    // The same replacement holds for the five-field layout: the tab in the name must not push the
    // positions one column along.
    ASSERT_EQ(Read(Write(ChartType::Transmissive, info, {{"T\t1", "1", "2", "3", "4"}}),
                   ChartType::Transmissive, trans),
              ReadStatus::Ok);
    ASSERT_EQ(trans.Rows.size(), 1u);
    EXPECT_EQ(trans.Rows[0], (Row{"T 1", "1", "2", "3", "4"}));
}

TEST(ChartFileRead, Cases) {
    const std::string head = "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\n";
    // Builds n complete reflective rows named P1 to Pn.
    auto rows = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += "\"P" + std::to_string(i) + "\"\t\"matte\"\t1\t2\t3\t4\n";
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        ChartType type;
        ReadStatus status;
        // The number of rows expected after reading, which is 0 for every refused file.
        std::size_t rows;
    };
    // The set count is a limit for each data block: 3 of 5 gives 3, 10 of 5 gives 5, and two
    // blocks of 2 give 4. With 0 or no count one row is still read, and "2.9" and "2,9" both give
    // 2. END_DATA or the end of the text stops a block early, so 1e300 with two rows gives 2. The
    // type is taken from the quoted value on the second line, whatever keyword precedes it.
    const std::vector<Case> cases = {
        {"lower-case header", "vantorel 5 chart\nCHART_TYPE\t\"reflective\"\n", ChartType::Reflective, ReadStatus::Ok, 0},
        {"version 3", "VANTOREL 3 CHART\nx\t\"REFLECTIVE\"\n", ChartType::Reflective, ReadStatus::Ok, 0},
        {"version 4", "Vantorel 4 Chart\nCHART_TYPE\t\"Reflective\"\n", ChartType::Reflective, ReadStatus::NotChartFile, 0},
        {"BOM", "\xEF\xBB\xBFVantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\n", ChartType::Reflective, ReadStatus::NotChartFile, 0},
        {"trailing blank", "Vantorel 5 Chart \nCHART_TYPE\t\"Reflective\"\n", ChartType::Reflective, ReadStatus::NotChartFile, 0},
        {"empty", "", ChartType::Reflective, ReadStatus::NotChartFile, 0},
        {"header only", "Vantorel 5 Chart\n", ChartType::Reflective, ReadStatus::WrongType, 0},
        {"transmissive as reflective", "Vantorel 5 Chart\nCHART_TYPE\t\"transmissive\"\n", ChartType::Reflective, ReadStatus::WrongType, 0},
        {"reflective as transmissive", head, ChartType::Transmissive, ReadStatus::WrongType, 0},
        {"monitor as reflective", "Vantorel 5 Chart\nCHART_TYPE\t\"Emissive_monitor\"\n", ChartType::Reflective, ReadStatus::WrongType, 0},
        {"unquoted type", "Vantorel 5 Chart\nCHART_TYPE\tReflective\n", ChartType::Reflective, ReadStatus::WrongType, 0},
        {"sets 3 of 5", head + "number_of_sets\t3\nbegin_data\n" + rows(5) + "end_data\n", ChartType::Reflective, ReadStatus::Ok, 3},
        {"sets 10 of 5", head + "NUMBER_OF_SETS\t10\nBEGIN_DATA\n" + rows(5) + "END_DATA\n", ChartType::Reflective, ReadStatus::Ok, 5},
        {"sets 0", head + "NUMBER_OF_SETS\t0\nBEGIN_DATA\n" + rows(5) + "END_DATA\n", ChartType::Reflective, ReadStatus::Ok, 1},
        {"sets missing", head + "BEGIN_DATA\n" + rows(5) + "END_DATA\n", ChartType::Reflective, ReadStatus::Ok, 1},
        {"sets 2.9", head + "NUMBER_OF_SETS\t2.9\nBEGIN_DATA\n" + rows(5) + "END_DATA\n", ChartType::Reflective, ReadStatus::Ok, 2},
        {"sets 2,9", head + "NUMBER_OF_SETS\t2,9\nBEGIN_DATA\n" + rows(5) + "END_DATA\n", ChartType::Reflective, ReadStatus::Ok, 2},
        {"sets huge, file ends early", head + "NUMBER_OF_SETS\t1e300\nBEGIN_DATA\n" + rows(2), ChartType::Reflective, ReadStatus::Ok, 2},
        {"begin then end", head + "NUMBER_OF_SETS\t4\nBEGIN_DATA\nEND_DATA\n", ChartType::Reflective, ReadStatus::Ok, 0},
        {"begin at the end", head + "BEGIN_DATA", ChartType::Reflective, ReadStatus::Ok, 0},
        {"two data blocks", head + "NUMBER_OF_SETS\t2\nBEGIN_DATA\n" + rows(2) + "END_DATA\nBEGIN_DATA\n" + rows(2) + "END_DATA\n", ChartType::Reflective, ReadStatus::Ok, 4},
        {"CR LF", "Vantorel 5 Chart\r\nCHART_TYPE\t\"Reflective\"\r\nNUMBER_OF_SETS\t2\r\nBEGIN_DATA\r\n\"a\"\t\"m\"\t1\t2\t3\t4\r\n\"b\"\t\"m\"\t1\t2\t3\t4\r\nEND_DATA\r\n", ChartType::Reflective, ReadStatus::Ok, 2},
        {"CR", "Vantorel 5 Chart\rCHART_TYPE\t\"Reflective\"\rNUMBER_OF_SETS\t1\rBEGIN_DATA\r\"a\"\t\"m\"\t1\t2\t3\t4\rEND_DATA\r", ChartType::Reflective, ReadStatus::Ok, 1},
    };
    for (const Case& c : cases) {
        ChartData data;
        // A mark set beforehand, to tell a refused file that leaves the data alone from one that
        // clears it.
        data.Name = "kept";
        EXPECT_EQ(Read(c.text, c.type, data), c.status) << c.name;
        EXPECT_EQ(data.Rows.size(), c.rows) << c.name;
        if (c.status != ReadStatus::Ok) {
            EXPECT_EQ(data.Name, "kept") << c.name << ": a refused file changes nothing";
        }
    }
}

TEST(ChartFileRead, KeywordsAnyOrderLaterWinsAndFieldsByPosition) {
    // The unknown line is skipped, a lower-case keyword is recognised, and of the two names the
    // later one counts. The text ends without END_DATA, and its only row stops after three of five
    // fields.
    const std::string text =
        "Vantorel 5 Chart\nCHART_TYPE\t\"transmissive\"\n"
        "junk line\nmaterial\t\"paper\"\nCHART_NAME\t\"first\"\nCHART_NAME\t\"second\"\n"
        "CHART_UNITS\t\"In\"\nCHART_WIDTH \t9\nCHART_HEIGHT\t12,5\n"
        "NUMBER_OF_SETS\t1\nBEGIN_DATA\n\"T\"\t1\t2\n";
    ChartData data;
    ASSERT_EQ(Read(text, ChartType::Transmissive, data), ReadStatus::Ok);
    EXPECT_EQ(data.Name, "second");
    EXPECT_EQ(data.Material, "paper");
    // The file says "In", so the units are known but are not centimetres.
    EXPECT_FALSE(UnitsAreCm(*data.Units));
    EXPECT_FALSE(data.Width.has_value()) << "a blank before the TAB spoils the keyword";
    EXPECT_EQ(data.Height, "12,5");
    EXPECT_FALSE(data.Manufacturer.has_value());
    ASSERT_EQ(data.Rows.size(), 1u);
    // Missing fields are filled with empty texts up to the five of a transmissive row, so a row
    // can be read by position without checking its length.
    EXPECT_EQ(data.Rows[0], (Row{"T", "1", "2", "", ""}));
    EXPECT_TRUE(UnitsAreCm("cM"));
    EXPECT_FALSE(UnitsAreCm(""));
}

// For a wrong type the message names the type that was asked for, not the one found in the file.
TEST(ChartFileRead, Messages) {
    EXPECT_EQ(Message(ReadStatus::NotChartFile, ChartType::Reflective), "Error, not a recognized Vantorel chart file");
    EXPECT_EQ(Message(ReadStatus::WrongType, ChartType::Reflective), "Error, not a reflective chart file");
    EXPECT_EQ(Message(ReadStatus::WrongType, ChartType::Transmissive), "Error, not a transmissive chart file");
    EXPECT_EQ(Message(ReadStatus::WrongType, ChartType::EmissiveMonitor), "Error, not an emissive-monitor chart file");
    EXPECT_EQ(Message(ReadStatus::Unreadable, ChartType::Reflective), "Error, unable to open chart file.");
}

TEST(ChartFileRead, MissingFileIsUnreadable) {
    ChartData data;
    // A folder made for this test, so the name below cannot happen to exist.
    const TempFolder temp("chartfile");
    EXPECT_EQ(ReadFile(temp / "no such chart.txt", ChartType::Reflective, data),
              ReadStatus::Unreadable);
}

// Running out of memory is not an error for Read: it keeps the rows already stored, sets
// MemoryShort and still returns Ok. A caller therefore has to look at the flag to know that the
// chart is incomplete.
TEST(ChartFileRead, RowsStopWhenTheNextWouldNotFitAndThoseBeforeStay) {
    std::string text = "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\nNUMBER_OF_SETS\t100000\nBEGIN_DATA\n";
    // The text is built before the limit is set, so that only the reading has to manage with
    // little memory. The rows hold just a name, P0 to P99999.
    for (int i = 0; i < 100000; ++i) text += "\"P" + std::to_string(i) + "\"\n";
    text += "END_DATA\n";
    ChartData data;
    {
        // Lives only inside these braces. The limit must be lifted before the checks and the
        // second read below, which need memory of their own.
        const SmallMachine machine(uint64_t{1} << 20);
        ASSERT_EQ(Read(text, ChartType::Reflective, data), ReadStatus::Ok);
    }
    EXPECT_TRUE(data.MemoryShort);
    ASSERT_FALSE(data.Rows.empty());
    EXPECT_LT(data.Rows.size(), 100000u);
    EXPECT_EQ(data.Rows[0][0], "P0");
    // The last row kept must be named after its own index. With P0 in front, this shows that the
    // rows were cut at the end and not thinned out in between.
    EXPECT_EQ(data.Rows.back()[0], "P" + std::to_string(data.Rows.size() - 1));

    // The same text read without the limit gives all 100000 rows, so the shorter result above came
    // from the memory and not from the text.
    ChartData whole;
    ASSERT_EQ(Read(text, ChartType::Reflective, whole), ReadStatus::Ok);
    EXPECT_FALSE(whole.MemoryShort);
    EXPECT_EQ(whole.Rows.size(), 100000u);
}

} // namespace ChartFileTests
