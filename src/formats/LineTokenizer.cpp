#include "formats/LineTokenizer.h"

#include <algorithm>
#include <cstdint>

namespace {

// A line up to this long is converted into a string of its length; a longer
// one is measured first, since the fields wanted may be a small part of it.
constexpr std::size_t kReserveBound = std::size_t{1} << 20;

enum class CharClass : uint8_t { Control, Ordinary, Quote, Blank, Tab };

// Bytes are classified one at a time. Every byte of a multi-byte UTF-8
// character is 128 or above and so ordinary, and an ordinary character moves
// each state to the same place however often it repeats, so walking bytes
// gives what walking code points would.
constexpr CharClass Classify(unsigned char c)
{
    if (c == '\t')
        return CharClass::Tab;
    if (c == ' ')
        return CharClass::Blank;
    if (c == '"')
        return CharClass::Quote;
    if (c < 32 || c == 127)
        return CharClass::Control;
    return CharClass::Ordinary;
}

enum State : uint8_t { LineStart, InWord, AfterBlank, InQuotes, InQuotesAfterBlank };
enum Action : uint8_t { Drop, Append, OutputTab };

struct Transition {
    Action action;
    State next;
};

// kTransitions[state][class], classes in the order of CharClass. A control
// character leaves the after-blank states, so a blank after it outside
// quotes closes an empty field.
constexpr Transition kTransitions[5][5] = {
    // control, ordinary, quote, blank, tab
    {{Drop, LineStart}, {Append, InWord}, {Append, InQuotes}, {Drop, LineStart}, {Drop, LineStart}},
    {{Drop, InWord}, {Append, InWord}, {Append, InQuotes}, {OutputTab, AfterBlank}, {OutputTab, AfterBlank}},
    {{Drop, InWord}, {Append, InWord}, {Append, InQuotes}, {Drop, AfterBlank}, {Drop, AfterBlank}},
    {{Drop, InQuotes}, {Append, InQuotes}, {Append, InWord}, {Append, InQuotesAfterBlank},
     {OutputTab, InQuotesAfterBlank}},
    {{Drop, InQuotes}, {Append, InQuotes}, {Append, InWord}, {Append, InQuotesAfterBlank},
     {Drop, InQuotesAfterBlank}},
};

// Walks the line's characters through the states, handing `sink` each
// character kept and each field's closing TAB; stops after `maxFields` fields.
template <class Sink>
void Convert(std::string_view line, std::size_t maxFields, Sink&& sink)
{
    if (maxFields == 0)
        return;
    State state = LineStart;
    bool lastWasBlank = false;
    std::size_t fields = 0;
    for (char ch : line) {
        const CharClass cls = Classify(static_cast<unsigned char>(ch));
        lastWasBlank = cls == CharClass::Blank;
        const Transition t = kTransitions[state][static_cast<int>(cls)];
        if (t.action == Append) {
            sink(ch);
        } else if (t.action == OutputTab) {
            sink('\t');
            if (++fields == maxFields)
                return;  // the fields after these are not wanted
        }
        state = t.next;
    }
    // A quoted stretch left open is closed unless the line ended with a TAB.
    if (state == InWord || state == InQuotes || (state == InQuotesAfterBlank && lastWasBlank))
        sink('\t');
}

} // namespace

std::string ConvertLine(std::string_view line, std::size_t maxFields)
{
    // A huge line is measured first and converted into exactly its size: a
    // string that doubled as it grew would hold up to three times the line.
    std::size_t size = std::min(line.size(), kReserveBound) + 8;
    if (line.size() > kReserveBound) {
        size = 0;
        Convert(line, maxFields, [&size](char) { ++size; });
    }
    std::string out;
    out.reserve(size);
    Convert(line, maxFields, [&out](char ch) { out += ch; });
    return out;
}

std::string GetQuotedString(std::string_view convertedLine)
{
    const std::size_t first = convertedLine.find('"');
    const std::size_t last = convertedLine.rfind('"');
    if (first == std::string_view::npos || last == first)
        return {};
    // The pieces between the first and the last quote, an empty piece (two
    // adjacent quotes) standing for one quote.
    std::string joined;
    joined.reserve(last - first);
    std::size_t start = first + 1;
    while (start <= last) {
        const std::size_t end = convertedLine.find('"', start);
        if (end == start)
            joined += '"';
        else
            joined.append(convertedLine.substr(start, end - start));
        start = end + 1;
    }
    // A doubled quote at the very end of the value.
    const std::size_t n = joined.size();
    if (n >= 2 && joined[n - 1] == '"' && joined[n - 2] == '"')
        joined = joined.substr(0, joined.find("\"\"")) + '"';
    if (joined == "\"")
        joined.clear();
    return joined;
}

std::vector<std::string_view> SplitFieldViews(std::string_view convertedLine, std::size_t maxFields)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab; fields.size() < maxFields && (tab = convertedLine.find('\t', start)) != std::string_view::npos;
         start = tab + 1)
        fields.push_back(convertedLine.substr(start, tab - start));
    if (fields.size() < maxFields && start < convertedLine.size())
        fields.push_back(convertedLine.substr(start));
    return fields;
}

std::vector<std::string> SplitFields(std::string_view convertedLine, std::size_t maxFields)
{
    const std::vector<std::string_view> views = SplitFieldViews(convertedLine, maxFields);
    return std::vector<std::string>(views.begin(), views.end());
}

std::size_t CountFields(std::string_view convertedLine)
{
    std::size_t count = 0;
    for (char c : convertedLine)
        count += c == '\t';
    if (!convertedLine.empty() && convertedLine.back() != '\t')
        ++count;
    return count;
}

std::string_view FirstField(std::string_view convertedLine)
{
    return convertedLine.substr(0, convertedLine.find('\t'));
}

std::string_view TrimBlanksAndTabs(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string TextInQuotes(std::string_view field)
{
    const std::size_t open = field.find('"');
    if (open == std::string_view::npos)
        return {};
    const std::size_t close = field.find('"', open + 1);
    return std::string(field.substr(open + 1, close == std::string_view::npos ? std::string_view::npos
                                                                             : close - open - 1));
}

std::string_view TextLineReader::ReadLine()
{
    if (AtEnd())
        return {};
    // A plain scan: find_first_of would search the set once per character.
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r')
        ++end;
    std::string_view line;
    if (end == text_.size()) {
        line = text_.substr(pos_);
        pos_ = text_.size();
    } else {
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
    }
    ++read_;
    return line;
}

std::size_t TextLineReader::CountLines(std::string_view text)
{
    TextLineReader reader(text);
    while (!reader.AtEnd())
        reader.ReadLine();
    return reader.LinesRead();
}
