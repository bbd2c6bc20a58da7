/*
 * Estimates the memory a text or an HTML offer takes as counts times fixed costs, and leaves the
 * arithmetic and the question whether it fits to SpecimenMemory.
 */
#include "specimen/TextMemory.h"

#include "specimen/SpecimenMemory.h"

#include <cctype>

namespace TextMemory {

uint64_t UnitsOf(std::string_view utf8)
{
    uint64_t units = 0;
    for (const char ch : utf8) {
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
    uint64_t elements = 0;
    // Only a '<' directly followed by a letter counts, so a paragraph's opening and closing tags
    // make one element, and comments or a '<' at the very end make none.
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1))
        if (at + 1 < html.size() && std::isalpha(static_cast<unsigned char>(html[at + 1])))
            ++elements;
    return SpecimenMemory::Add(SpecimenMemory::Mul(html.size(), kHtmlPerByte),
                               SpecimenMemory::Mul(elements, kHtmlPerElement));
}

bool Fits(uint64_t bytes) { return SpecimenMemory::FitsBytes(bytes); }

} // namespace TextMemory
