#pragma once
// The Preferences window's controls as data, in creation order: each
// control's kind, container, page, place in window coordinates, text and the
// few design values in which it differs from the other controls of its kind.
#include "common/FormRow.h"

#include <string_view>
#include <vector>

// Every control in creation order; every container comes before what it holds.
const std::vector<FormRow>& PreferencesFormRows();

// The controls are created in batches of 30 (the last one smaller).
inline constexpr int kPrefCreationStepSize = 30;

// The page titles of the segmented control, in page order.
inline constexpr std::string_view kPrefPageTitles[6] = {"Collection", "Graph 2D",      "Difference",
                                                         "Search",     "Miscellaneous", "Reports"};
