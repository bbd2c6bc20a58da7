#pragma once
// What a window lays out of a stored text. Measuring a name of millions of
// characters costs gigabytes and minutes, and no screen shows more than a few
// thousand; the stored text itself is never cut.
#include <cstddef>
#include <string_view>

inline constexpr std::size_t ShownChars = 4096;

// The first `chars` characters of UTF-8 text, all of it when shorter; never
// cuts a character in two.
std::string_view ShownPart(std::string_view text, std::size_t chars = ShownChars);
