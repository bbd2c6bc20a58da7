#pragma once
// What a text control holds for a text pasted or dropped into it, counted
// before the text goes in: a text that would not fit in the memory left is
// refused with a message instead of having the program ended by the system.
#include <cstdint>
#include <string_view>

namespace TextMemory {

inline constexpr const char* kTooLargeMessage = "** Error ** The text is too large to hold.";

// The UTF-16 units of UTF-8 text, as a control's document counts them.
uint64_t UnitsOf(std::string_view utf8);

// What a kind of control takes for a text: for every unit pasted (read and,
// where the control shows only its start, kept beside it), and for every
// unit it lays out.
struct Cost {
    uint64_t PerUnit = 0;
    uint64_t PerLaidUnit = 0;
};

// The peak resident memory a paste adds, from bench/long_texts.cpp
// (BM_PasteLines), rounded up. A text area that shows the first million
// characters of a long paste keeps the rest as one UTF-8 copy: the rises of
// 5 MB and 50 MB of lines pasted into Note and Meas. Note (17 to 29 and 79
// MB) differ by 1.36 bytes for each unit more, the million laid out taking
// 11 to 22 bytes each beside them; 1.85 million units laid out whole took at
// most 21.6 bytes each, their text read among them, in lines of 8,400
// characters (lines of 84 and of 4 took less: a line costs nothing beside
// its characters that these show).
inline constexpr Cost kTextArea{2, 24};
// A one-line field of Qt's (QLineEdit) lays out all it holds, at most its
// maximum length (32,767 units): its text, a step of undo for each unit and
// the glyphs of each. From BM_PasteLineEdit, rounded up: 32,767 to a million
// units of lines pasted took 96 to 112 bytes a unit at their peak, the text
// read among them.
inline constexpr Cost kLineEdit{8, 120};
// Of an HTML offer into a rich text area: for every byte of the HTML, and
// for every element (an opening tag) beside its characters. From
// BM_PasteHtml, rounded up with the offer's own bytes and text: paragraphs
// of 84 characters and of one, and tables of cells of one character and of
// eight, fit 10 bytes a byte and 1,100 an element, within a tenth.
inline constexpr uint64_t kHtmlPerByte = 16;
inline constexpr uint64_t kHtmlPerElement = 1280;

// What a control of that cost takes for `units` pasted of which it lays out
// `laid`.
uint64_t HeldBytes(uint64_t units, uint64_t laid, const Cost& cost);
// What a rich text area takes for an HTML offer.
uint64_t HtmlBytes(std::string_view html);

// The same count of an offer that comes in pieces, cut anywhere: it is known
// before the whole offer is held.
class HtmlCount {
public:
    void Add(std::string_view piece);
    uint64_t Bytes() const;

private:
    uint64_t bytes_ = 0;
    uint64_t elements_ = 0;
    bool openTag_ = false;  // the last piece ended in a '<'
};

// Whether `bytes` fit in what the memory guard says is available.
bool Fits(uint64_t bytes);

} // namespace TextMemory
