#pragma once
// What the Export dialog checks before it hands a collection to a writer:
// whether the rows the writer takes hold a specimen it can write, and the
// chart geometry of the X-Rite export. Kept apart from the dialog so the
// rules can be tested without windows.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr const char* kExportNoReflectiveMeasureTool =
    "No reflective specimens were found in the collection. The export file will not be created.";
inline constexpr const char* kExportBadChartSize =
    "The number of columns and rows cannot be less than or equal to zero. No export file will be created.";
inline constexpr const char* kExportPatchMismatch =
    "The number of specimens to export does not match the number of chart patches specified. No export file "
    "will be created.";
inline constexpr const char* kExportNoReflectiveXRite =
    "No reflective specimens were found in the collection. No export file will be created.";
inline constexpr const char* kExportNoEmissiveLight =
    "No emissive-light specimens were found in the collection. The export file will not be created.";
inline constexpr const char* kExportNoCollection = "There is no collection window to export from.";

// How many of `types` equal `type`.
int64_t CountOfType(std::span<const int64_t> types, int64_t type);

// A number of columns or rows as typed: the leading number, 0 when there is
// none, truncated toward zero.
int64_t ReadChartCount(std::string_view text);

struct ChartCheck {
    std::string Message;     // empty when the export may go ahead
    int64_t PatchCount = 0;  // what the writer is told
    int64_t Columns = 0;
};

// The X-Rite chart checks over `reflective` specimens to write: in "Chart"
// mode columns and rows above zero whose product (never overflowing) equals
// the count; in "Spot" mode only a count above zero.
ChartCheck CheckXRiteChart(std::string_view chartOrSpot, std::string_view columns, std::string_view rows,
                           int64_t reflective);
