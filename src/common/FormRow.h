#pragma once
// A window's controls as data, in creation order: each control's kind,
// container, place in window coordinates, text and the few design values in
// which it differs from the other controls of its kind. The windows' tables
// share this row; app/FormControls builds the controls from it.
#include <cstdint>

enum class FormKind {
    Label,
    TextField,      // Value 1: holds a text of a record, which may be long
    Separator,
    PopupMenu,
    PushButton,
    BevelButton,
    GroupBox,
    PagePanel,
    TabPanel,
    Bar,            // solid black title bar or column separator
    Rectangle,      // a rectangle filled with the colour in Value (0xRRGGBB)
    RoundRectangle, // the window's own
    ColorSelector,
    CheckBox,
    RadioButton,
    Slider,
    UpDownArrows,
    Graph2D,
    ColorPatch,
    CustomListBoxDifference, // the window's own
    SegmentedControl,        // the window's own
    TextArea,                // the window's own; Value 1: styled text
    ComboBox,                // the window's own: a popup that takes typing
    CustomListBoxCollection, // the window's own
    ValueTable,              // the window's own; Value: its columns
    DropField,               // the window's own
};

// Style bits of a control.
enum FormStyle : uint8_t {
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kWhiteText = 8,
    kDisabled = 16,
    kHidden = 32,
    kReadOnly = 64,
};

struct FormRow {
    const char* Name;
    FormKind Kind;
    const char* Parent; // the container's name; empty for the window itself
    int Page;           // page of a page panel or tab of a tab panel, from 0; -1 elsewhere
    int Left, Top, Width, Height;
    // Caption or initial text; the rows of a popup and the headings of a
    // list separated by line feeds.
    const char* Text;
    const char* Tooltip;
    int FontSize;  // 0: the kind's size
    int Alignment; // -1: the kind's; 0 left, 2 centred, 3 right
    uint8_t Style;
    // Selected row of a popup; 1 for a check box ticked, a radio button on or
    // a bevel button pressed; page count of a panel; value of a slider.
    int Value;
};
