#pragma once
// The Preferences window's controls as data, in creation order: each
// control's kind, container, page, place in window coordinates, text and the
// few design values in which it differs from the other controls of its kind.
#include <cstdint>
#include <string_view>
#include <vector>

enum class PrefKind {
    Label,
    TextField,
    Separator,
    PopupMenu,
    PushButton,
    GroupBox,
    PagePanel,
    TabPanel,
    RoundRectangle,
    Rectangle,
    ColorSelector,
    CheckBox,
    RadioButton,
    Slider,
    UpDownArrows,
    SegmentedControl,
};

enum PrefStyle : uint8_t { kBold = 1, kDisabled = 2, kHidden = 4 };

struct PrefRow {
    const char* Name;
    PrefKind Kind;
    const char* Parent; // the container's name; empty for the window itself
    int Page;           // page of the page panel or tab of the tab panel, from 0
    int Left, Top, Width, Height;
    // Caption or initial text; a popup's rows separated by line feeds, or one
    // of the shared row lists "@ILLUM", "@AXES".
    const char* Text;
    const char* Tooltip;
    int FontSize;  // 0: the kind's size
    int Alignment; // -1: the kind's; 0 left, 2 centred, 3 right
    uint8_t Style;
    // Selected row of a popup; 1 for a check box ticked or a radio button on;
    // page count of a panel; value of a slider.
    int Value;
};

// Every control in creation order; every container comes before what it holds.
const std::vector<PrefRow>& PreferencesFormRows();

// The controls are created in batches of 30 (the last one smaller).
inline constexpr int kPrefCreationStepSize = 30;

// The page titles of the segmented control, in page order.
inline constexpr std::string_view kPrefPageTitles[6] = {"Collection", "Graph 2D",      "Difference",
                                                         "Search",     "Miscellaneous", "Reports"};
