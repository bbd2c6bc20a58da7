#pragma once
// The rows of a flat list that are wholly selected, top to bottom, worked out
// from the selection's ranges: time in proportion to the ranges and the rows
// they hold, not to rows times ranges as asking row by row is.
#include <QItemSelectionModel>

#include <vector>

std::vector<int> SelectedRowsOf(const QItemSelectionModel* selection);
