// The X-Rite chart checks the Export dialog makes before it calls the writer.
#include "collection/ExportChecks.h"

#include <gtest/gtest.h>

// Each row runs CheckXRiteChart once and expects either a refusal message or the patch and column
// counts that go to the writer. A chart passes only when whole columns times whole rows equal the
// reflective count, so 2.9 by 10 passes with 20. Spot takes its patch count from the reflective
// count alone, and a rows text of -1 does not stop it.
TEST(ExportChecks, ChartAndSpotChecksGiveTheMessageOrWhatTheWriterIsTold)
{
    struct Case {
        const char *mode, *columns, *rows;
        int64_t reflective;
        const char* message;  // null: goes ahead
        int64_t patches, columnsTold;
    } cases[] = {
        {"Chart", "6", "4", 24, nullptr, 24, 6},
        {"Chart", "2.9", "10", 20, nullptr, 20, 2},  // fractions truncate
        {"Chart", "", "4", 0, kExportBadChartSize, 0, 0},
        {"Chart", "0", "4", 0, kExportBadChartSize, 0, 0},
        {"Chart", "6", "-3", 24, kExportBadChartSize, 0, 0},
        {"Chart", "6", "4", 30, kExportPatchMismatch, 0, 0},
        {"Chart", "6", "4", 23, kExportPatchMismatch, 0, 0},
        // 2^32 squared overflows int64: a mismatch, not a wrapped product.
        {"Chart", "4294967296", "4294967296", 0, kExportPatchMismatch, 0, 0},
        {"Chart", "1e30", "1e30", 5, kExportPatchMismatch, 0, 0},
        {"Spot", "", "", 5, nullptr, 5, 0},
        {"Spot", "7", "-1", 5, nullptr, 5, 7},
        {"Spot", "", "", 0, kExportNoReflectiveXRite, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.columns + " x " + c.rows);
        const ChartCheck r = CheckXRiteChart(c.mode, c.columns, c.rows, c.reflective);
        // A null message becomes the empty string, so a case that goes ahead also proves that no
        // message was set.
        EXPECT_EQ(r.Message, c.message ? c.message : "");
        if (!c.message) {
            EXPECT_EQ(r.PatchCount, c.patches);
            EXPECT_EQ(r.Columns, c.columnsTold);
        }
    }
}
