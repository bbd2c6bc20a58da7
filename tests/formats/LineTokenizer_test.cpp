#include "formats/LineTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    std::string line;
    std::string converted;
};

// "_" stands for a blank and ">" for a TAB, so the cases read as the lines do.
std::string Show(std::string text)
{
    for (char& c : text) {
        if (c == ' ')
            c = '_';
        else if (c == '\t')
            c = '>';
    }
    return text;
}

TEST(ConvertLine, StateTable)
{
    const std::vector<Case> cases = {
        {"SAMPLE_ID SPECTRAL_NM380", "SAMPLE_ID\tSPECTRAL_NM380\t"},
        {"  1   0.5\t\t0.25 ", "1\t0.5\t0.25\t"},
        {"NUMBER_OF_FIELDS\t3", "NUMBER_OF_FIELDS\t3\t"},
        {"1 2 ", "1\t2\t"},
        {"1 2\t", "1\t2\t"},
        {"1 \t2", "1\t2\t"},
        // Quoted stretches keep their blanks and their quotes.
        {"ORIGINATOR \"Press  proof\"", "ORIGINATOR\t\"Press  proof\"\t"},
        {"FILE_DESCRIPTOR \"\"", "FILE_DESCRIPTOR\t\"\"\t"},
        {"NOTE \"a \"\"b\"\" c\"", "NOTE\t\"a \"\"b\"\" c\"\t"},
        {"NOTE \"x\" ", "NOTE\t\"x\"\t"},
        // A quote that is never closed takes the rest of the line.
        {"NOTE \"abc", "NOTE\t\"abc\t"},
        {"NOTE \"abc ", "NOTE\t\"abc \t"},
        {"NOTE \"abc\t", "NOTE\t\"abc\t"},
        {"NOTE \"abc \t", "NOTE\t\"abc "},
        // A quote in mid-word toggles too.
        {"ab\"c d\"e", "ab\"c d\"e\t"},
        // A TAB inside quotes stays, unless a blank or TAB comes before it.
        {"\"a\tb\"", "\"a\tb\"\t"},
        {"\"a \tb\"", "\"a b\"\t"},
        {"\"a\t\tb\"", "\"a\tb\"\t"},
        // Only blanks and TABs separate.
        {"1,5 2;3", "1,5\t2;3\t"},
        {"\t \t", ""},
        {"", ""},
        // Control characters go wherever they stand; CR and LF are controls.
        {"A\x01" "B\x7f" "C", "ABC\t"},
        {"A\rB", "AB\t"},
        {"1 2\r\n", "1\t2\t"},
        {"\x01 A", "A\t"},
        // A control character ends a run of blanks, so the next blank closes
        // an empty field.
        {"A \x01 B", "A\t\tB\t"},
        {"\"a \x01 b\"", "\"a  b\"\t"},
        // Non-ASCII letters are ordinary, U+00FF and the euro sign included,
        // as is a stray byte that is not UTF-8.
        {"A\u00ffB", "A\u00ffB\t"},
        {"Caf\u00e9 20\u00b0", "Caf\u00e9\t20\u00b0\t"},
        {"NOTE \"5 \u20ac \u65e5\u672c\"", "NOTE\t\"5 \u20ac \u65e5\u672c\"\t"},
        {"\xff" "A \xfe", "\xff" "A\t\xfe\t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(ConvertLine(c.line)), Show(c.converted)) << "line " << Show(c.line);
}

TEST(GetQuotedString, TakesTheValueOutOfItsQuotes)
{
    const std::vector<Case> cases = {
        {"ORIGINATOR\t\"Press  proof\"\t", "Press  proof"},
        {"FILE_DESCRIPTOR\t\"\"\t", ""},
        {"NOTE\tvalue\t", ""},
        {"NOTE\t\"abc\t", ""},
        {"NOTE\t\"a \"\"b\"\" c\"\t", "a \"b\" c"},
        {"NOTE\t\"x\"\"\"\t", "x\""},
        {"NOTE\t\"a\"b\"\t", "ab"},
        {"NOTE\t\"a\"\t\"b\"\t", "a\tb"},
        {"NOTE\t\" Gr\u00fcn \u20ac \"\t", " Gr\u00fcn \u20ac "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(GetQuotedString(c.line)), Show(c.converted)) << "line " << Show(c.line);
}

TEST(SplitFields, OneFieldPerTabAndAnOpenQuotedRest)
{
    EXPECT_EQ(SplitFields(""), std::vector<std::string>{});
    EXPECT_EQ(SplitFields("a\t\"b c\"\t\t"), (std::vector<std::string>{"a", "\"b c\"", ""}));
    EXPECT_EQ(SplitFields("NOTE\t\"abc "), (std::vector<std::string>{"NOTE", "\"abc "}));
    // Converted lines joined end to end give the fields of both.
    const std::string joined = ConvertLine("1 2") + ConvertLine("  3\t4 ");
    EXPECT_EQ(SplitFields(joined), (std::vector<std::string>{"1", "2", "3", "4"}));
    for (const std::string line : {"", "a\t", "a\t\"b c\"\t\t", "NOTE\t\"abc "})
        EXPECT_EQ(CountFields(line), SplitFields(line).size()) << Show(line);
}

TEST(TextLineReader, EndsLinesAtLfCrLfAndLoneCr)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\nb\n", {"a", "", "b"}},
    };
    for (const auto& [text, lines] : cases) {
        TextLineReader reader(text);
        std::vector<std::string> got;
        while (!reader.AtEnd())
            got.emplace_back(reader.ReadLine());
        EXPECT_EQ(got, lines) << Show(text);
        EXPECT_EQ(reader.LinesRead(), lines.size());
        EXPECT_EQ(TextLineReader::CountLines(text), lines.size());
    }
}

} // namespace
