/*
 * Estimates from a text's length, or from HTML's bytes and opening tags, the memory a control
 * would need, and asks SpecimenMemory whether that fits.
 */
#include "ui/TextMemory.h"

#include "specimen/SpecimenMemory.h"

#include <cctype>

namespace TextMemory {

uint64_t UnitsOf(std::string_view utf8)
{
    uint64_t units = 0;
    for (const char ch : utf8) {
        // Where char is signed, a lead byte would be negative and fail the 0xF0 test. Seven bytes
        // of one-, two- and four-byte characters give 1 + 1 + 2 = 4 units.
        const auto c = static_cast<unsigned char>(ch);
        // Each lead byte is a unit; a four-byte sequence is two (a surrogate pair).
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

uint64_t HeldBytes(uint64_t units, uint64_t laid, const Cost& cost)
{
    return SpecimenMemory::Add(SpecimenMemory::Mul(units, cost.PerUnit), SpecimenMemory::Mul(laid, cost.PerLaidUnit));
}

uint64_t HtmlBytes(std::string_view html)
{
    HtmlCount count;
    count.Add(html);
    return count.Bytes();
}

void HtmlCount::Add(std::string_view piece)
{
    // Keeps openTag_ for the next piece; front() and back() need a character.
    if (piece.empty())
        return;
    bytes_ += piece.size();
    // "<" then "p>" counts one element here, as the loop below skips a '<' that ends its piece.
    if (openTag_ && std::isalpha(static_cast<unsigned char>(piece.front())))
        ++elements_;
    for (std::size_t at = piece.find('<'); at != std::string_view::npos; at = piece.find('<', at + 1))
        if (at + 1 < piece.size() && std::isalpha(static_cast<unsigned char>(piece[at + 1])))
            ++elements_;
    openTag_ = piece.back() == '<';
}

uint64_t HtmlCount::Bytes() const
{
    return SpecimenMemory::Add(SpecimenMemory::Mul(bytes_, kHtmlPerByte), SpecimenMemory::Mul(elements_, kHtmlPerElement));
}

bool Fits(uint64_t bytes) { return SpecimenMemory::FitsBytes(bytes); }

} // namespace TextMemory
