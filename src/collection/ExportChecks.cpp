/*
 * Decides whether an export may go ahead and hands back the figures the writer needs, with a
 * non-empty Message as the refusal.
 */
#include "collection/ExportChecks.h"

#include "common/NumberFormat.h"

#include <algorithm>

int64_t CountOfType(std::span<const int64_t> types, int64_t type)
{
    return std::count(types.begin(), types.end(), type);
}

int64_t ReadChartCount(std::string_view text) { return TruncateToInt64(ValLocal(text)); }

ChartCheck CheckXRiteChart(std::string_view chartOrSpot, std::string_view columns, std::string_view rows,
                           int64_t reflective)
{
    ChartCheck c;
    c.Columns = ReadChartCount(columns);
    const int64_t rowCount = ReadChartCount(rows);
    // The match is exact, case included; any other text takes the spot path, where columns and
    // rows are not checked.
    const bool chart = chartOrSpot == "Chart";
    if (chart && (c.Columns <= 0 || rowCount <= 0)) {
        c.Message = kExportBadChartSize;
        return c;
    }
    if (chart) {
        // A chart of 14 columns by 10 rows needs exactly 140 reflective specimens.
        int64_t product = 0;
        // A product beyond the int64 range is beyond any collection too.
        if (__builtin_mul_overflow(c.Columns, rowCount, &product) || product != reflective) {
            c.Message = kExportPatchMismatch;
            return c;
        }
    }
    c.PatchCount = reflective;
    // Reached with zero only in spot mode, since a chart's product is at least 1 and has already
    // failed to match.
    if (reflective == 0)
        c.Message = kExportNoReflectiveXRite;
    return c;
}
