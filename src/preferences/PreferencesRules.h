#pragma once
// The rules the Preferences window applies when it moves settings between
// its controls and the application state, kept apart from the widgets so
// they can be checked without a window.
#include "app/AppState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PreferencesRules {

// The surround row ("dark", "dim", "average") that shows a stored F.
int SurroundRowForF(double F);

// A whole number typed into a field, taken only within lo..hi (the bounds
// the field's own handler keeps); nothing outside them or for no number.
std::optional<int64_t> WholeWithin(std::string_view text, int64_t lo, int64_t hi);

// An adapting luminance typed into a La field: only above 0.
std::optional<double> PositiveLa(std::string_view text);

// Builds the monitor space `name` from the fields' chromaticities (white x,
// y; red x, y; green x, y; blue x, y) and gamma and stores it, with its
// matrix, inverse gamma, companding kind and white. A white y of 0 or
// values that give no matrix change nothing: the message is returned.
std::string StoreMonitorSpace(AppState& s, const std::string& name, const std::array<double, 8>& primaries,
                              double gamma);

} // namespace PreferencesRules
