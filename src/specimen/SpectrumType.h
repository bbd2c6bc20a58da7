#pragma once
// The spectrum type codes a specimen's Type holds, and the instruments'
// sessions and the measuring windows use.
#include <cstdint>

namespace SpectrumType {
inline constexpr int64_t Light = 0;    // emissive light
inline constexpr int64_t Monitor = 1;  // emissive monitor or display
inline constexpr int64_t Observer = 2; // colour-matching functions
inline constexpr int64_t Reflective = 3;
inline constexpr int64_t Transmissive = 4;

// One of the five codes above.
inline constexpr bool Known(int64_t code) { return code >= Light && code <= Transmissive; }
} // namespace SpectrumType
