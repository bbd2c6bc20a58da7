/*
 * Checks which sizes the GIF encoder refuses, and the signature and closing byte of a picture it
 * accepts.
 */
#include "common/GifWriter.h"

#include <gtest/gtest.h>

TEST(GifWriter, RefusesSizesAGifCannotHoldAndShortPixelData)
{
    const std::vector<std::uint8_t> pixels(3 * 4, 0x80);
    struct Case {
        std::size_t size, width, height;
    } cases[] = {
        {12, 0, 4}, {12, 4, 0}, {12, GifMaxSide + 1, 1}, {12, 1, GifMaxSide + 1}, {11, 2, 2}, {12, 3, 2},
    };
    for (const Case& c : cases) {
        // Starts filled, to show that a refusal empties it. A 2 by 2 picture needs 12 bytes, so 11
        // is one short.
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_FALSE(EncodeGif(pixels.data(), c.size, c.width, c.height, out)) << c.width << "x" << c.height;
        EXPECT_TRUE(out.empty());
    }
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(EncodeGif(pixels.data(), 12, 2, 2, out));
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "GIF89a");
    EXPECT_EQ(out.back(), 0x3B);
}
