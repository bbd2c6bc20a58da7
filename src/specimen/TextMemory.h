#pragma once
// What a text control holds for a text pasted or dropped into it, counted
// before the text goes in: a text that would not fit in the memory left is
// refused with a message instead of having the program ended by the system.
#include <cstdint>
#include <string_view>

namespace TextMemory {

inline constexpr const char* kTooLargeMessage = "** Error ** The text is too large to hold.";

// A text as a control's document counts it: UTF-16 units and lines.
struct Shape {
    uint64_t Units = 0;
    uint64_t Lines = 1;  // line breaks (CR LF as one) and one
};
// The shape of UTF-8 text.
Shape ShapeOf(std::string_view utf8);

// What a kind of control takes for a text, per unit and per line, while the
// paste lasts (the text read, converted and laid out) and after.
struct Cost {
    uint64_t PerUnit = 0;
    uint64_t PerLine = 0;
};

// Measured with bench/long_texts.cpp (BM_PasteCost): the peak resident
// memory a paste of lines of 84 and of 8,400 characters adds, solved for
// the two terms and rounded up.
// A one-line field of Qt's (QLineEdit): at most its maximum length is held.
inline constexpr Cost kLineEdit{48, 0};
// A plain text area, our one-line field among them (QPlainTextEdit).
inline constexpr Cost kPlainArea{24, 160};
// A rich text area (QTextEdit).
inline constexpr Cost kRichArea{40, 420};
// Of an HTML offer into a rich text area: bytes taken per byte of the HTML.
inline constexpr uint64_t kHtmlPerByte = 24;

// What a control of that cost takes for `text`; `heldUnits` caps the units
// it keeps (a QLineEdit's maximum length), the lines with them.
uint64_t HeldBytes(const Shape& text, const Cost& cost, uint64_t heldUnits = UINT64_MAX);
// What a rich text area takes for an HTML offer of `bytes`.
uint64_t HtmlBytes(uint64_t bytes);

// Whether `bytes` fit in what the memory guard says is available.
bool Fits(uint64_t bytes);

} // namespace TextMemory
