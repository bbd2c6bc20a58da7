#pragma once
// The chart file ("Vantorel 5 Chart"): one writer for the three chart types
// and the reading rules that every chart reader shares.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ChartFile {

enum class ChartType { Reflective, Transmissive, EmissiveMonitor };

// The quoted word of the type line as written, and its upper-cased form that
// readers compare with.
std::string TypeWord(ChartType type);

// The chart information the reflective and transmissive files carry; the
// monitor file writes only the name. `Units` is the text of the units menu
// ("cm" or "in"); any other text leaves the units line out.
struct ChartInfo {
    std::string Name;
    std::string Units = "cm";
    std::string Width;
    std::string Height;
    std::string DescribeUL;
    std::string DescribeUR;
    std::string DescribeLL;
    std::string DescribeLR;
    std::string Manufacturer;
    std::string Material;
};

// One data row, its fields in file order: reflective Id, Surface, Left, Top,
// Width, Height; transmissive Id, Left, Top, Width, Height; monitor Id, R, G,
// B. Missing fields are written empty.
using Row = std::vector<std::string>;

// The whole file text, every line ending with LF. A TAB, CR or LF inside a
// value becomes a blank and a double quote inside a quoted value an
// apostrophe, so no value can break the file's structure.
std::string Write(ChartType type, const ChartInfo& info, const std::vector<Row>& rows);

// Why a read failed; the messages are the readers' own.
enum class ReadStatus { Ok, NotChartFile, WrongType, Unreadable };
std::string Message(ReadStatus status, ChartType type);

// What a file holds. A keyword the file lacks stays unset, so a reader can
// leave the matching field as it was.
struct ChartData {
    std::optional<std::string> Name;
    std::optional<std::string> Units;  // the quoted value as written
    std::optional<std::string> Width;  // TAB field 2, unchanged
    std::optional<std::string> Height;
    std::optional<std::string> DescribeUL;
    std::optional<std::string> DescribeUR;
    std::optional<std::string> DescribeLL;
    std::optional<std::string> DescribeLR;
    std::optional<std::string> Manufacturer;
    std::optional<std::string> Material;
    std::optional<int64_t> Sets;  // NUMBER_OF_SETS, cut toward zero
    std::vector<Row> Rows;  // fields in file order, as for Write
    // The rows stopped early because the next would not fit in memory; the
    // rows before it are kept.
    bool MemoryShort = false;
};

// Shown when a chart's rows stopped early for want of memory.
inline constexpr const char* kRowsMemoryMessage = "** Error ** Unable to allocate storage for chart patches.";

// True when a units value means centimetres ("CM" in any letter case).
bool UnitsAreCm(std::string_view unitsValue);

// The pieces of one line that the readers use.
std::string Key(std::string_view line);                       // before the first TAB, upper-cased
std::string QuotedValue(std::string_view line, int n = 1);    // n-th pair of double quotes
std::string TabField(std::string_view line, int n);           // n-th TAB field, from 1

// Reads a chart of the expected type from the file's text. On a failure
// `data` is left untouched.
ReadStatus Read(std::string_view text, ChartType expected, ChartData& data);

// Reads a file; a file that cannot be read (or is absurdly large) gives
// Unreadable.
ReadStatus ReadFile(const std::filesystem::path& path, ChartType expected, ChartData& data);

}  // namespace ChartFile
