#pragma once
// The lines of a text and the fields of a line, for tests that read what an
// export or a file holds.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

// The fields of `line`, each ended by a separator or by the end of the line:
// "a\t\tb" and "a\t\tb\t" both have three.
inline std::vector<std::string> Fields(const std::string& line, char sep = '\t')
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, sep);)
        out.push_back(field);
    return out;
}

// The lines of a text without their line ends, LF or CR LF; a line end at the
// close of the text begins no further line. `crlf` counts the CR LF ends.
inline std::vector<std::string> Lines(const std::string& text, int* crlf = nullptr)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (crlf)
                ++*crlf;
        }
        lines.push_back(line);
    }
    return lines;
}

// The lines of a CR LF text without their line ends, and last what follows
// the last CR LF: empty when the text ends as it should.
inline std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// The lines of a text every line of which must end in CR LF: text after the
// last CR LF fails the test.
inline std::vector<std::string> CheckedCrLfLines(const std::string& text)
{
    std::vector<std::string> lines = CrLfLines(text);
    EXPECT_EQ(lines.back(), "") << "a line without CR LF";
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}
