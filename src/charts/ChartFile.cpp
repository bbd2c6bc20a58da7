/*
 * Writes chart files as tab-separated text and reads them back. Write puts out a header line, the
 * type line, keyword lines and a data block whose columns depend on the chart type. ReadFile loads
 * a file of limited size and passes its text to Read, which checks the first two lines, collects
 * the keywords and cuts each data line into fields with ReadRow. Write's column layout and ReadRow
 * must be changed together, since quoted fields are found by their quotes and the rest by tab
 * position.
 */
#include "charts/ChartFile.h"

#include <fstream>
#include <iterator>

#include "common/NumberFormat.h"
#include "specimen/SpecimenMemory.h"
#include "common/QuotedText.h"
#include "common/TextCompare.h"

namespace ChartFile {
namespace {

// Chart files are small; a larger file is not a chart and is not read into
// memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

}  // namespace

// The words differ in letter case, which does no harm on reading because Read upper-cases both
// sides before it compares them.
std::string TypeWord(ChartType type) {
    switch (type) {
    case ChartType::Reflective: return "Reflective";
    case ChartType::Transmissive: return "transmissive";
    case ChartType::EmissiveMonitor: return "Emissive_monitor";
    }
    return {};
}

std::string Write(ChartType type, const ChartInfo& info, const std::vector<Row>& rows) {
    std::string out;
    auto line = [&out](std::string_view text) {
        out += text;
        out += '\n';
    };
    // Read expects the header on the first line and the type on the second, so these two lines
    // must stay in front.
    line("Vantorel 5 Chart");
    line("CHART_TYPE\t" + Quoted(TypeWord(type)));
    line("CHART_NAME\t" + Quoted(info.Name));
    if (type != ChartType::EmissiveMonitor) {
        std::string units = ToUpperAscii(info.Units);
        if (units == "CM" || units == "IN") {
            // Transmissive files carry the units in lower case and reflective ones in upper case.
            // The units are known to be CM or IN here, so shifting each letter is enough: CM
            // becomes cm.
            if (type == ChartType::Transmissive)
                for (char& c : units) c = static_cast<char>(c - 'A' + 'a');
            line("CHART_UNITS\t" + Quoted(units));
        }
        line("CHART_WIDTH\t" + CleanText(info.Width));
        line("CHART_HEIGHT\t" + CleanText(info.Height));
        line("UL_DESCRIPTION\t" + Quoted(info.DescribeUL));
        line("UR_DESCRIPTION\t" + Quoted(info.DescribeUR));
        line("LL_DESCRIPTION\t" + Quoted(info.DescribeLL));
        line("LR_DESCRIPTION\t" + Quoted(info.DescribeLR));
        line("MANUFACTURER\t" + Quoted(info.Manufacturer));
        line("MATERIAL\t" + Quoted(info.Material));
    }
    line("#");
    line("BEGIN_DATA_FORMAT");
    // How many leading fields of a row are quoted, and how many fields a row has.
    std::size_t quotedFields = 1, fields = 4;
    // The monitor case sets no counts, as the starting values of one quoted field and four fields
    // in all are its layout.
    switch (type) {
    case ChartType::Reflective:
        line("ID\tSURFACE\tPATCH_LEFT\tPATCH_TOP\tPATCH_WIDTH\tPATCH_HEIGHT");
        quotedFields = 2;
        fields = 6;
        break;
    case ChartType::Transmissive:
        line("ID\tPATCH_LEFT\tPATCH_TOP\tPATCH_WIDTH\tPATCH_HEIGHT");
        fields = 5;
        break;
    case ChartType::EmissiveMonitor:
        line("ID\tRGB_R\tRGB_G\tRGB_B");
        break;
    }
    line("END_DATA_FORMAT");
    line("#");
    // Has to stand before BEGIN_DATA, because Read uses the count known at that point to decide
    // where the rows end.
    line("NUMBER_OF_SETS\t" + std::to_string(rows.size()));
    line("BEGIN_DATA");
    for (const Row& row : rows) {
        std::string text;
        for (std::size_t i = 0; i < fields; ++i) {
            // A short row is filled up with empty cells and cells beyond the layout are dropped,
            // so each line has the number of columns announced above.
            std::string_view cell = i < row.size() ? std::string_view(row[i]) : std::string_view();
            if (i > 0) text += '\t';
            text += i < quotedFields ? Quoted(cell) : CleanText(cell);
        }
        line(text);
    }
    line("END_DATA");
    return out;
}

// The type matters only for WrongType; Ok gives an empty text.
std::string Message(ReadStatus status, ChartType type) {
    switch (status) {
    case ReadStatus::Ok: return {};
    case ReadStatus::NotChartFile: return "Error, not a recognized Vantorel chart file";
    case ReadStatus::Unreadable: return "Error, unable to open chart file.";
    case ReadStatus::WrongType:
        switch (type) {
        case ChartType::Reflective: return "Error, not a reflective chart file";
        case ChartType::Transmissive: return "Error, not a transmissive chart file";
        case ChartType::EmissiveMonitor: return "Error, not an emissive-monitor chart file";
        }
    }
    return {};
}

bool UnitsAreCm(std::string_view unitsValue) { return ToUpperAscii(unitsValue) == "CM"; }

// A line without a tab is its own key, which is how BEGIN_DATA and END_DATA are recognized. Blanks
// are not trimmed.
std::string Key(std::string_view line) { return ToUpperAscii(line.substr(0, line.find('\t'))); }

// Steps over n - 1 complete pairs of quotes and returns what the next pair encloses. For the line
// "A1", tab, "Gloss" and n = 2, the first pair ends at index 3, the second runs from 5 to 11, and
// the result is Gloss. A missing or unclosed pair gives an empty string.
std::string QuotedValue(std::string_view line, int n) {
    std::size_t pos = 0;
    for (int i = 1; i <= n; ++i) {
        std::size_t open = line.find('"', pos);
        if (open == std::string_view::npos) return {};
        std::size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) return {};
        if (i == n) return std::string(line.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    return {};
}

std::string TabField(std::string_view line, int n) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) return {};
        start = tab + 1;
    }
    // On the last field find returns npos, and the oversized length that results is clipped by
    // substr to the end of the line. CHART_WIDTH, tab, 21.5 with n = 2 starts at index 12 and
    // gives 21.5.
    return std::string(line.substr(start, line.find('\t', start) - start));
}

namespace {

// Returns the full number of fields for the type even when the line is short; those not found are
// empty.
Row ReadRow(std::string_view line, ChartType type) {
    switch (type) {
    case ChartType::Reflective:
        return {QuotedValue(line, 1), QuotedValue(line, 2), TabField(line, 3),
                TabField(line, 4),    TabField(line, 5),    TabField(line, 6)};
    case ChartType::Transmissive:
        return {QuotedValue(line, 1), TabField(line, 2), TabField(line, 3), TabField(line, 4),
                TabField(line, 5)};
    case ChartType::EmissiveMonitor:
        return {QuotedValue(line, 1), TabField(line, 2), TabField(line, 3), TabField(line, 4)};
    }
    return {};
}

}  // namespace

ReadStatus Read(std::string_view text, ChartType expected, ChartData& data) {
    // Lines are taken one at a time: a file of empty lines must not become
    // a list far larger than itself.
    std::size_t pos = 0;
    // Accepts LF, CR and CR LF as line ends. In "a\r\nb" the first line ends at index 1, and the
    // LF after the CR is skipped so that no empty line appears between a and b.
    const auto nextLine = [&text, &pos](std::string_view& line) {
        if (pos >= text.size()) return false;
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        return true;
    };
    std::string_view line;
    if (!nextLine(line)) return ReadStatus::NotChartFile;
    const std::string header = ToUpperAscii(line);
    if (header != "VANTOREL 5 CHART" && header != "VANTOREL 3 CHART") return ReadStatus::NotChartFile;
    if (!nextLine(line) || ToUpperAscii(QuotedValue(line)) != ToUpperAscii(TypeWord(expected)))
        return ReadStatus::WrongType;

    // Everything is collected in a local object and moved to the caller's at the end, which keeps
    // the caller's data untouched on an early return.
    ChartData read;
    SpecimenMemory::Budget memory;
    int64_t sets = 0;
    while (nextLine(line)) {
        const std::string key = Key(line);
        // A repeated keyword overwrites the earlier value. A keyword whose value is missing is set
        // to an empty string, which differs from a keyword that never occurs and stays unset.
        if (key == "CHART_NAME") read.Name = QuotedValue(line);
        else if (key == "CHART_UNITS") read.Units = QuotedValue(line);
        else if (key == "CHART_WIDTH") read.Width = TabField(line, 2);
        else if (key == "CHART_HEIGHT") read.Height = TabField(line, 2);
        else if (key == "UL_DESCRIPTION") read.DescribeUL = QuotedValue(line);
        else if (key == "UR_DESCRIPTION") read.DescribeUR = QuotedValue(line);
        else if (key == "LL_DESCRIPTION") read.DescribeLL = QuotedValue(line);
        else if (key == "LR_DESCRIPTION") read.DescribeLR = QuotedValue(line);
        else if (key == "MANUFACTURER") read.Manufacturer = QuotedValue(line);
        else if (key == "MATERIAL") read.Material = QuotedValue(line);
        else if (key == "NUMBER_OF_SETS") {
            sets = TruncateToInt64(ValAnySeparator(TabField(line, 2)));
            read.Sets = sets;
        }
        else if (key == "BEGIN_DATA") {
            // The count is tested after each row, so the first row is taken
            // even when no positive count came before.
            int64_t taken = 0;
            std::string_view row;
            while (!read.MemoryShort && nextLine(row)) {
                if (Key(row) == "END_DATA") break;
                Row fields = ReadRow(row, expected);
                // Every patch becomes a specimen when the chart is measured.
                uint64_t bytes = sizeof(Row) + fields.size() * sizeof(std::string);
                for (const std::string& f : fields) bytes += f.size();
                // When the budget refuses a row, the rows so far are kept and the result is still
                // Ok, so callers must look at MemoryShort. The outer loop goes on reading
                // keywords, but a later BEGIN_DATA takes no more rows.
                if (!memory.TakeBytes(bytes)) {
                    read.MemoryShort = true;
                    break;
                }
                read.Rows.push_back(std::move(fields));
                // With a count of 2 the loop stops after the second row without waiting for
                // END_DATA; the remaining lines go back to the keyword loop.
                if (++taken >= sets) break;
            }
        }
    }
    data = std::move(read);
    return ReadStatus::Ok;
}

ReadStatus ReadFile(const std::filesystem::path& path, ChartType expected, ChartData& data) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is tested before the file is loaded. A file of exactly kMaxFileBytes is still
    // accepted.
    if (ec || size > kMaxFileBytes) return ReadStatus::Unreadable;
    // Binary mode leaves the line ends as they are in the file; Read handles each kind itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadStatus::Unreadable;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return ReadStatus::Unreadable;
    return Read(text, expected, data);
}

}  // namespace ChartFile
