#include "specimen/TextMemory.h"

#include "specimen/SpecimenMemory.h"

#include <algorithm>

namespace TextMemory {

Shape ShapeOf(std::string_view utf8)
{
    Shape s;
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Each lead byte is a unit; a four-byte sequence is two (a surrogate pair).
        if ((c & 0xC0) != 0x80)
            s.Units += c >= 0xF0 ? 2 : 1;
        if (c == '\n' || (c == '\r' && (i + 1 >= n || utf8[i + 1] != '\n')))
            ++s.Lines;
    }
    return s;
}

uint64_t HeldBytes(const Shape& text, const Cost& cost, uint64_t heldUnits)
{
    const uint64_t units = std::min(text.Units, heldUnits);
    const uint64_t lines = std::min(text.Lines, units + 1);
    return SpecimenMemory::Add(SpecimenMemory::Mul(units, cost.PerUnit), SpecimenMemory::Mul(lines, cost.PerLine));
}

uint64_t HtmlBytes(uint64_t bytes) { return SpecimenMemory::Mul(bytes, kHtmlPerByte); }

bool Fits(uint64_t bytes) { return SpecimenMemory::FitsBytes(bytes); }

} // namespace TextMemory
