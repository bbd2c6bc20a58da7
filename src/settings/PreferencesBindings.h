#pragma once
// The Preferences window's simple settings as data: each control, the setting
// it shows, how the two are moved between and the bounds its handlers keep.
// Opening fills every control from its setting; closing stores back those
// marked to be stored. Settings with rules of their own stay with the window.
#include "settings/AppState.h"

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

enum class BindingKind {
    Check,     // a check box's tick
    Swatch,    // a colour selector's colour
    Row,       // a popup's row number
    Whole,     // a whole number, shown as such, stored as typed and cut to a whole number
    LineWidth, // a line width, shown as a whole number, stored within its bounds
    Weight,    // a number above 0, stored only where typed so
    Threshold, // a number of 0 or more, stored only where typed so
};

struct PrefBinding {
    const char* Control;
    BindingKind Kind;
    std::variant<bool AppState::*, int64_t AppState::*, double AppState::*, Color AppState::*> Setting;
    // Stored back on closing; otherwise only the control's handler stores it.
    bool Closes = true;
    // A second flag a check box stores with its own.
    bool AppState::*Also = nullptr;
    // Items to display: the tab whose "All" and "None" buttons set the box.
    int Tab = -1;
    // A colour selector's dialog prompt.
    const char* Prompt = nullptr;
    // A whole-number field: the bounds its focus loss keeps, and the highest its arrows reach.
    int64_t Low = 1, High = 99, ArrowHigh = 99;
};

// Every binding, in the order the window opens them.
const std::vector<PrefBinding>& PreferencesBindings();

// The setting a binding points at, as the type its kind holds.
template <typename T>
T& BoundSetting(AppState& state, const PrefBinding& b)
{
    return state.*std::get<T AppState::*>(b.Setting);
}

// The binding of a control, or null.
const PrefBinding* FindPrefBinding(std::string_view control);
