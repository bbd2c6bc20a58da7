// The GIF encoder's files as Qt's GIF reader sees them.
#include "common/GifWriter.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using Pixel = std::function<QRgb(int x, int y)>;

// Lays the picture out as the encoder takes it: rows from the top, three bytes a pixel in the
// order red, green, blue, with no padding between rows.
std::vector<std::uint8_t> Pixels(int width, int height, const Pixel& pixel)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = pixel(x, y);
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                                   static_cast<std::uint8_t>(qBlue(c))});
        }
    return rgb;
}

// A refused picture gives a null image, whose size of 0 by 0 then fails the caller's size check.
QImage RoundTrip(int width, int height, const Pixel& pixel)
{
    const std::vector<std::uint8_t> rgb = Pixels(width, height, pixel);
    std::vector<std::uint8_t> gif;
    if (!EncodeGif(rgb.data(), rgb.size(), static_cast<size_t>(width), static_cast<size_t>(height), gif))
        return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(gif.data()), static_cast<int>(gif.size()), "gif");
}

// A fixed sequence, so a failure repeats.
struct Noise {
    std::uint32_t state = 12345;
    std::uint32_t operator()()
    {
        // The product wraps at 32 bits, which is well defined for unsigned numbers. The lowest
        // bits of such a sequence repeat quickly, the very lowest one every second step, so they
        // are shifted out before a caller takes a remainder.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Blue is the index itself, so indices 0 to 255 give 256 different colours; the factors on red and
// green just scatter them.
QRgb Palette(std::uint32_t i) { return qRgb(static_cast<int>(i * 37 % 256), static_cast<int>(i * 101 % 256), static_cast<int>(i)); }

} // namespace

TEST(GifWriterUi, PicturesOfAtMost256ColoursComeBackExactly)
{
    struct Case {
        const char* name;
        int width, height;
        Pixel pixel;
    } cases[] = {
        {"one pixel", 1, 1, [](int, int) { return qRgb(12, 34, 56); }},
        {"one colour, long runs", 3000, 40, [](int, int) { return qRgb(255, 255, 255); }},
        {"five colours in stripes", 97, 61, [](int x, int y) { return Palette(static_cast<std::uint32_t>(x + y) % 5); }},
        {"a graph-like picture", 640, 480,
         [](int x, int y) { return (x * 3 + y * 7) % 101 == 0 ? qRgb(0, 0, 255) : y % 50 == 0 ? qRgb(128, 128, 128) : qRgb(255, 255, 255); }},
    };
    for (const Case& c : cases) {
        const QImage back = RoundTrip(c.width, c.height, c.pixel);
        // Has to stop the test when it fails, since the loops below would read pixels outside a
        // smaller image.
        ASSERT_EQ(back.size(), QSize(c.width, c.height)) << c.name;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(back.pixel(x, y) & 0xFFFFFF, c.pixel(x, y) & 0xFFFFFF) << c.name << " at " << x << "," << y;
    }
}

TEST(GifWriterUi, NoiseThatFillsTheCodeTableComesBackExactly)
{
    // Noise barely repeats, so the codes grow from the first width to 12 bits
    // and the full table is cleared many times over.
    for (std::uint32_t colours : {2u, 3u, 16u, 255u, 256u}) {
        // Created anew for each count, so every round draws the same sequence and a failure does
        // not depend on the rounds before it.
        Noise noise;
        std::vector<QRgb> pixels(300 * 220);
        for (QRgb& p : pixels)
            p = Palette(noise() % colours);
        const QImage back = RoundTrip(300, 220, [&](int x, int y) { return pixels[static_cast<size_t>(y * 300 + x)]; });
        ASSERT_EQ(back.size(), QSize(300, 220)) << colours;
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(back.pixel(x, y) & 0xFFFFFF, pixels[static_cast<size_t>(y * 300 + x)] & 0xFFFFFF)
                    << colours << " colours, at " << x << "," << y;
    }
}

TEST(GifWriterUi, ManyColoursAreReducedTo256CloseOnes)
{
    // 65536 colours: each of 256 boxes spans about 16 by 16 steps, so every
    // pixel lies within about 8 of its colour.
    const Pixel gradient = [](int x, int y) { return qRgb(x, y, (x + y) / 2); };
    // Red is x and green is y, so no two of the 256 by 256 pixels share a colour and the encoder
    // must reduce them.
    const QImage back = RoundTrip(256, 256, gradient);
    ASSERT_EQ(back.size(), QSize(256, 256));
    int worst = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = back.pixel(x, y), b = gradient(x, y);
            // The largest difference in a single channel over the whole picture, not a distance in
            // colour space or an average.
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    // Twice the estimated 8, which leaves room for boxes that are not cut evenly.
    EXPECT_LE(worst, 16);
}
