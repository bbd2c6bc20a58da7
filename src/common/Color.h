#pragma once
// An sRGB-style 8-bit colour, the framework's Color value. Converted to QColor at the UI edge.
#include <cstdint>

struct Color {
    uint8_t r = 0, g = 0, b = 0;

    constexpr Color() = default;
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    static constexpr Color RGB(int red, int green, int blue)
    {
        return Color(clamp8(red), clamp8(green), clamp8(blue));
    }
    constexpr bool operator==(const Color&) const = default;

private:
    static constexpr uint8_t clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
};
