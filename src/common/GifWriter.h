#pragma once
// A GIF89a encoder for saved pictures: one image, a global colour table and
// LZW-compressed pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

// The largest width or height a GIF can state.
constexpr std::size_t GifMaxSide = 65535;

// Encodes `width` x `height` pixels of 3 bytes each (red, green, blue; rows
// top to bottom, no padding). A picture of at most 256 colours keeps them
// exactly; one with more is reduced to 256 by median cut. False, and `out`
// left empty, when a side is 0 or above GifMaxSide or `rgb` is too short.
bool EncodeGif(const std::uint8_t* rgb, std::size_t size, std::size_t width, std::size_t height,
               std::vector<std::uint8_t>& out);
