#pragma once
// The one line tokenizer of the CGATS-family text importers (version-3 and
// version-5 text, CGATS.17 and its X-Rite and ColorBurst variants, SOCS).
//
// A raw line has fields separated by blanks or TABs in any number; double
// quotes open and close stretches in which blanks belong to the field. The
// converted line has every field followed by exactly one TAB, the double
// quotes kept in their fields, control characters dropped, and no TAB at its
// start. So the keyword is the text before the first TAB, a numeric value
// the second field, and the fields of a data set or data format that runs
// over several lines are the converted lines joined end to end.
//
// Lines are UTF-8. Every character from code 128 up is an ordinary
// character: nothing is refused and no letter is dropped.
#include "common/TextCompare.h"

#include <string>
#include <string_view>
#include <vector>

// The converted line of one raw line (read as it is, line end removed or
// not: CR and LF are control characters and are dropped). With `maxFields`,
// only the first that many fields: a reader that takes a known number of
// fields never copies the rest of a huge line.
std::string ConvertLine(std::string_view line, std::size_t maxFields = std::string_view::npos);

// What stands between the first and the last double quote of a converted
// keyword line, a doubled double quote inside standing for one; the empty
// text for fewer than two double quotes or an empty quoted value.
std::string GetQuotedString(std::string_view convertedLine);

// The fields of a converted line (or of converted lines joined end to end),
// one per TAB; text after the last TAB, which only a quoted stretch left open
// leaves, is one more field. At most `maxFields` of them, the first.
std::vector<std::string> SplitFields(std::string_view convertedLine, std::size_t maxFields = std::string_view::npos);
// The same fields as views of the converted line, which must outlive them: a
// record's fields are read without copying them.
std::vector<std::string_view> SplitFieldViews(std::string_view convertedLine,
                                              std::size_t maxFields = std::string_view::npos);

// The number of fields SplitFields would give, without making them.
std::size_t CountFields(std::string_view convertedLine);

// Helpers of the importers that read converted lines.
// The first field of a converted line: its keyword.
std::string_view FirstField(std::string_view convertedLine);
// Keywords and field names compare without regard to ASCII letter case.
inline bool SameKeyword(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }
// The text without leading and trailing blanks and TABs.
std::string_view TrimBlanksAndTabs(std::string_view text);
// The text between a field's first and second double quote (to its end when
// there is no second); empty when it holds none.
std::string TextInQuotes(std::string_view field);

// Reads a whole text line by line, as a text stream does: a line ends at LF,
// CR LF or a lone CR, none of which belongs to the line; a last line without
// a line end is a line too, and a text that ends with a line end has no
// empty line after it.
class TextLineReader {
public:
    explicit TextLineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The next line; the empty text at the end.
    std::string_view ReadLine();
    // Lines read so far.
    std::size_t LinesRead() const { return read_; }
    // True when the last line has been read and no line end closed it: a
    // file cut inside its last line.
    bool LastLineUnended() const
    {
        return AtEnd() && !text_.empty() && text_.back() != '\n' && text_.back() != '\r';
    }

    // The number of lines ReadLine gives for the whole text.
    static std::size_t CountLines(std::string_view text);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t read_ = 0;
};
