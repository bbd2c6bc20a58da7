#pragma once
// The Difference window's 298 controls as data, in creation order: each
// control's kind, container, place in window coordinates, text and the few
// design values in which it differs from the other controls of its kind.
#include <cstdint>
#include <vector>

enum class FormKind {
    Label,
    TextField,
    Separator,
    PopupMenu,
    PushButton,
    BevelButton,
    GroupBox,
    PagePanel,
    Rectangle,
    CustomListBoxDifference,
    ColorPatch,
    Graph2D,
    ColorSelector,
    CheckBox,
    Slider,
    UpDownArrows,
};

// Style bits of a control's text.
enum FormStyle : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kWhiteText = 8 };

struct FormRow {
    const char* Name;
    FormKind Kind;
    const char* Parent; // the container's name; empty for the window itself
    int Page;           // page of a page panel, counted from 0; -1 elsewhere
    int Left, Top, Width, Height;
    // Caption or initial text; the rows of a popup and the headings of a
    // list separated by line feeds.
    const char* Text;
    const char* Tooltip;
    int FontSize;  // 0: the kind's size
    int Alignment; // -1: the kind's; 0 left, 2 centred, 3 right
    uint8_t Style;
    // Selected row of a popup, 1 for a bevel button pressed, page count of a
    // page panel, value of a slider.
    int Value;
};

// The 298 controls in creation order; every container comes before what it holds.
const std::vector<FormRow>& DifferenceFormRows();

// How many controls each of the ten creation steps makes.
inline constexpr int kCreationStepSize = 30;
