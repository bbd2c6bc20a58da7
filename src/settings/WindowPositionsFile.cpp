/*
 * Turns window positions into tab-separated text and back. Writing formats the whole text first
 * and hands it to the atomic file writer in one call. Reading takes at most 64 KiB and passes it
 * to Apply, which splits it into lines and fields and overwrites a pair only when both its numbers
 * parse. Pairs the text does not mention keep the caller's values, so the caller sets its defaults
 * before reading.
 */
#include "settings/WindowPositionsFile.h"

#include "common/AtomicFile.h"
#include "common/FileOpen.h"
#include "common/TextCompare.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace WindowPositionsFile {
namespace {

// The result has at least one field, even for an empty line, so Apply may look at fields[0]
// unchecked. A trailing tab gives a last empty field.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// A coordinate written by us or edited by hand: a decimal number with "." or ","
// as its separator, truncated toward zero. Values no screen could have are refused.
std::optional<int64_t> ParseCoordinate(std::string_view field)
{
    std::string text(field);
    // std::from_chars does not skip leading white space itself.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.erase(text.begin());
    for (char& c : text)
        if (c == ',')
            c = '.';
    double value = 0;
    // Parsing stops at the first character that does not fit, and the rest is ignored: "12,7px"
    // becomes 12.7 and then 12.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data())
        return std::nullopt;
    // from_chars also accepts "inf" and "nan". Refusing them and huge values here keeps the cast
    // below within int64_t's range.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9)
        return std::nullopt;
    return static_cast<int64_t>(std::trunc(value));
}

} // namespace

std::string Format(const Positions& positions, WindowPos tools)
{
    std::ostringstream out;
    // Names and positions are matched by index, so both arrays must keep the same order.
    for (std::size_t i = 0; i < positions.size(); ++i)
        out << WindowNames[i] << '\t' << positions[i].Left << '\t' << positions[i].Top << '\n';
    out << ToolsName << '\t' << tools.Left << '\t' << tools.Top << '\n';
    return out.str();
}

void Apply(std::string_view text, Positions& positions, std::optional<WindowPos>* tools)
{
    std::size_t start = 0;
    // With a final line end, start equals the size once; that empty line matches no name.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::vector<std::string_view> fields = SplitTabs(line);
        if (tools && fields.size() >= 3 && EqualsIgnoringCase(fields[0], ToolsName)) {
            std::optional<int64_t> left = ParseCoordinate(fields[1]);
            std::optional<int64_t> top = ParseCoordinate(fields[2]);
            if (left && top)
                *tools = WindowPos{*left, *top};
        }
        for (std::size_t i = 0; i < WindowNames.size(); ++i) {
            if (!EqualsIgnoringCase(fields[0], WindowNames[i]))
                continue;
            if (fields.size() < 3)
                break;
            std::optional<int64_t> left = ParseCoordinate(fields[1]);
            std::optional<int64_t> top = ParseCoordinate(fields[2]);
            if (left && top)
                positions[i] = WindowPos{*left, *top};
            break;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

bool Read(const std::filesystem::path& file, Positions& positions, std::optional<WindowPos>* tools)
{
    std::ifstream in;
    if (!OpenToRead(file, in))
        return false;
    // The file is nine short lines; anything far larger is not ours.
    constexpr std::size_t MaxBytes = 64 * 1024;
    std::string text(MaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(MaxBytes));
    // A short file fills only part of the buffer; the unread zero bytes are cut off before
    // parsing.
    text.resize(static_cast<std::size_t>(in.gcount()));
    Apply(text, positions, tools);
    return true;
}

void Write(const std::filesystem::path& file, const Positions& positions, WindowPos tools)
{
    WriteFileAtomically(file, Format(positions, tools));
}

} // namespace WindowPositionsFile
