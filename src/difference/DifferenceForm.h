#pragma once
// The Difference window's 298 controls as data, in creation order: each
// control's kind, container, place in window coordinates, text and the few
// design values in which it differs from the other controls of its kind.
#include "common/FormRow.h"

#include <vector>

// The 298 controls in creation order; every container comes before what it holds.
const std::vector<FormRow>& DifferenceFormRows();

// How many controls each of the ten creation steps makes.
inline constexpr int kCreationStepSize = 30;
