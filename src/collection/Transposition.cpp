/*
 * Checks a transposition request and computes the resulting row order as a plain permutation of
 * specimen indices, leaving the request unchanged. Failed checks collect their messages instead of
 * stopping at the first, so one attempt can report several problems. Order is filled only after
 * every check has passed.
 */
#include "collection/Transposition.h"

#include "common/NumberFormat.h"

#include <algorithm>

TransposePlan PlanTransposition(const TransposeRequest& q)
{
    TransposePlan plan;
    bool failed = false;
    auto fail = [&](const char* message) {
        plan.Messages.emplace_back(message);
        failed = true;
    };

    const int64_t rows = static_cast<int64_t>(q.RowIndex.size());
    if (q.Sorted)
        fail(kTransposeUnsorted);

    // Typed counts are truncated, so "3.7" counts as 3 and "0.5" becomes 0, which is refused.
    const int64_t C = TruncateToInt64(ValLocal(q.Columns));
    const int64_t R = TruncateToInt64(ValLocal(q.Rows));
    const bool countsOk = C >= 1 && R >= 1;
    if (!countsOk)
        fail(kTransposeCounts);

    auto selected = [&](int64_t r) {
        return r < static_cast<int64_t>(q.RowSelected.size()) && q.RowSelected[static_cast<std::size_t>(r)];
    };
    const int64_t selectedCount = std::count(q.RowSelected.begin(), q.RowSelected.end(), true);
    // Counts beyond the list can never match it; this also keeps R x C from overflowing.
    const bool fits = countsOk && C <= rows && R <= rows;
    // -1 equals no row count, so counts that do not fit also fail the total check below.
    const int64_t N = fits ? R * C : -1;
    if (countsOk) {
        const int64_t wanted = q.SelectedOnly ? selectedCount : rows;
        if (N != wanted)
            fail(kTransposeTotal);
    }
    // Must come before the search for the first selected row, which would never end without a
    // selection.
    if ((!q.SelectedOnly && rows == 0) || (q.SelectedOnly && selectedCount == 0))
        return plan;

    int64_t f = 0;
    if (q.SelectedOnly) {
        while (!selected(f))
            ++f;
        const int64_t type = q.RowType.at(static_cast<std::size_t>(f));
        for (int64_t r = f; r < rows; ++r) {
            if (selected(r) && q.RowType.at(static_cast<std::size_t>(r)) != type) {
                fail(kTransposeType);
                break;
            }
        }
        if (countsOk && fits) {
            // The N rows from the first selected one must all be selected; since N must also equal
            // the selected count, none can lie outside the block.
            for (int64_t r = f; r < f + N && r < rows; ++r) {
                if (!selected(r)) {
                    fail(kTransposeContiguous);
                    break;
                }
            }
        }
    }
    if (failed)
        return plan;

    // Starting from a full copy keeps the rows outside the block in place.
    plan.Order = q.RowIndex;
    for (int64_t r = 0; r < R; ++r) {
        for (int64_t c = 0; c < C; ++c) {
            // With C = 3, R = 2 and f = 0, the cell r = 1, c = 0 is row 3 horizontally and row 1
            // vertically. Indices 0 1 2 3 4 5 thus become 0 3 1 4 2 5 going to vertical, and the
            // other direction undoes it.
            const int64_t horizontal = f + r * C + c;
            const int64_t vertical = f + c * R + r;
            if (q.HorizontalToVertical)
                plan.Order[static_cast<std::size_t>(vertical)] = q.RowIndex[static_cast<std::size_t>(horizontal)];
            else
                plan.Order[static_cast<std::size_t>(horizontal)] = q.RowIndex[static_cast<std::size_t>(vertical)];
        }
    }
    plan.Ok = true;
    return plan;
}
