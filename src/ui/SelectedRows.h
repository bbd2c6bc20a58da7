#pragma once
// The rows of a flat list that are wholly selected, top to bottom, worked out
// from the selection's ranges: time in proportion to the ranges and the rows
// they hold, not to rows times ranges as asking row by row is.
#include <QItemSelectionModel>

#include <vector>

std::vector<int> SelectedRowsOf(const QItemSelectionModel* selection);

// Widens every range of the selection to all the columns of its rows, so a
// list that selects whole rows keeps them whole when it gains columns.
void SelectRowsWhole(QItemSelectionModel* selection);
