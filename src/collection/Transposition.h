#pragma once
// Reordering a chart's specimen rows between horizontal (row by row) and
// vertical (column by column) measuring order, for the whole list or one
// contiguous block of selected rows.
#include <cstdint>
#include <string>
#include <vector>

struct TransposeRequest {
    bool Sorted = false;               // the list has a sort column
    std::string Columns;               // typed counts
    std::string Rows;
    bool SelectedOnly = false;         // mode "Selected"
    bool HorizontalToVertical = true;  // direction
    std::vector<bool> RowSelected;     // per list row
    std::vector<int64_t> RowIndex;     // per list row: its specimen's index
    std::vector<int64_t> RowType;      // per list row: its specimen's type
};

struct TransposePlan {
    std::vector<std::string> Messages;  // shown one after another
    bool Ok = false;
    std::vector<int64_t> Order;         // specimen index of each row afterwards
};

inline constexpr const char* kTransposeUnsorted =
    "Error: The list must be unsorted before it can be transposed. Transposition aborted.";
inline constexpr const char* kTransposeCounts =
    "Error: The horizontal and vertical patch counts must both be greater than zero. Transposition aborted.";
inline constexpr const char* kTransposeTotal =
    "Error: The total selected specimens must equal the total number of horizontal and vertical patches. "
    "Transposition aborted.";
inline constexpr const char* kTransposeType =
    "Error: The selected specimens must all be the same type. Transposition aborted.";
inline constexpr const char* kTransposeContiguous =
    "Error: The specimens to transpose must be contiguous. Transposition aborted.";

TransposePlan PlanTransposition(const TransposeRequest& request);
