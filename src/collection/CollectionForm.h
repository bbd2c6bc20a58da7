#pragma once
// The collection window's controls as data, in creation order, and the
// edges each control follows when the window grows.
#include "common/FormRow.h"

#include <vector>

// The controls in creation order; every container comes before what it holds.
const std::vector<FormRow>& CollectionFormRows();

// How many controls each of the six creation steps makes.
inline constexpr int kCollectionStepSize = 30;

// A control that keeps its distance to the window's edges: both edges of a
// side stretch it, one edge moves it.
struct FormAnchor {
    const char* Name;
    bool Left, Top, Right, Bottom;
};
const std::vector<FormAnchor>& CollectionFormAnchors();
