#pragma once
// The drag text of collection list rows: the dragged rows' indices into their
// window's specimen array, top to bottom, as decimal digits joined by TABs.
#include <cstdint>
#include <string_view>
#include <vector>

// The indices of such a text; false, with `indices` empty, for any other text
// (empty fields, signs, blanks, fractions or more than 18 digits).
bool ParseDragRowText(std::string_view text, std::vector<int64_t>& indices);
