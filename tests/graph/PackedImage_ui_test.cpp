// A graph's layers kept packed for comparison only: the same bytes compare
// the same, any byte changed, the size or the format does not; the layers a
// graph draws under its data pack to a small part of their pixels.
#include "graph/PackedImage.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

QImage Blank(int w, int h, QImage::Format f = QImage::Format_RGB32)
{
    QImage image(w, h, f);
    image.fill(Qt::white);
    return image;
}

// Grid lines both ways and a frame, as under a graph's data.
QImage Grid()
{
    QImage image = Blank(400, 230);
    QPainter p(&image);
    p.setPen(QColor(200, 200, 200));
    for (int x = 20; x < 400; x += 37)
        p.drawLine(x, 0, x, 229);
    for (int y = 10; y < 230; y += 23)
        p.drawLine(0, y, 399, y);
    p.setPen(Qt::black);
    p.drawRect(5, 5, 380, 210);
    return image;
}

// Every column another colour, every row alike: a spectrum band.
QImage Band()
{
    QImage image = Blank(400, 230);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, (3 * x) % 256, 255 - x % 256));
    return image;
}

QImage Noise(int w, int h, QImage::Format f = QImage::Format_RGB32)
{
    QImage image(w, h, f);
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(random() % 4 * 80, random() % 2 * 200, 17));
    return image;
}

// Noise over part of a blank picture: literal pixels between runs of both kinds.
QImage Patchy()
{
    QImage image = Grid();
    QPainter p(&image);
    p.drawImage(60, 40, Noise(50, 30));
    p.fillRect(200, 100, 3, 60, QColor(10, 20, 30));
    return image;
}

QImage Notes()
{
    QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(40, 50, 30, 7, QColor(0, 0, 255, 128));
    return image;
}

TEST(PackedImage, TheSameBytesCompareTheSameAndAnyChangeDoesNot)
{
    const std::vector<std::pair<std::string, QImage>> images = {
        {"blank", Blank(400, 230)},
        {"grid", Grid()},
        {"band", Band()},
        {"noise", Noise(61, 17)},
        {"patchy", Patchy()},
        {"notes", Notes()},
        {"one pixel", Blank(1, 1)},
        {"one column", Noise(1, 40)},
        {"one row", Noise(40, 1)},
        {"rows padded (24-bit)", Noise(13, 9, QImage::Format_RGB888)},
    };
    for (const auto& [name, image] : images) {
        SCOPED_TRACE(name);
        const PackedImage packed(image);
        EXPECT_TRUE(packed.Same(image));
        EXPECT_TRUE(packed.Same(image.copy()));
        EXPECT_TRUE(packed == PackedImage(image.copy()));
        EXPECT_FALSE(packed.Same(QImage()));
        EXPECT_FALSE(packed.Same(image.copy(0, 0, image.width(), image.height() - 1)));
        if (image.width() > 1) {
            EXPECT_FALSE(packed.Same(image.copy(0, 0, image.width() - 1, image.height())));
        }
        EXPECT_FALSE(packed.Same(image.convertToFormat(image.format() == QImage::Format_RGB32
                                                           ? QImage::Format_ARGB32
                                                           : QImage::Format_RGB32)));
        // One pixel changed in turn at the corners, the middle and a spread of
        // places, in each channel and in the bits Qt ignores in RGB32.
        std::vector<QPoint> at = {{0, 0},
                                  {image.width() - 1, 0},
                                  {0, image.height() - 1},
                                  {image.width() - 1, image.height() - 1},
                                  {image.width() / 2, image.height() / 2}};
        for (int k = 0; k < 40; ++k)
            at.push_back({(k * 37) % image.width(), (k * 11) % image.height()});
        for (const QPoint& pt : at)
            for (const std::uint32_t flip : {0x00000001u, 0x00000100u, 0x00010000u, 0x01000000u}) {
                if (image.depth() != 32 && flip == 0x01000000u)
                    continue;
                QImage changed = image.copy();
                if (image.depth() == 32) {
                    auto* line = reinterpret_cast<std::uint32_t*>(changed.scanLine(pt.y()));
                    line[pt.x()] ^= flip;
                } else {
                    changed.setPixel(pt, changed.pixel(pt) ^ flip);
                }
                ASSERT_FALSE(packed.Same(changed)) << pt.x() << "," << pt.y() << " " << flip;
            }
    }
    EXPECT_TRUE(PackedImage().Same(QImage()));
    EXPECT_TRUE(PackedImage(QImage()).Same(QImage()));
    EXPECT_FALSE(PackedImage().Same(Blank(2, 2)));
}

// What a graph draws under and over its data packs to a small part of its
// pixels, so a picture shown keeps little beside itself.
TEST(PackedImage, AGraphsLayersTakeLittleOfTheirPixels)
{
    for (const auto& [name, image] : std::vector<std::pair<std::string, QImage>>{
             {"blank", Blank(400, 230)}, {"grid", Grid()}, {"band", Band()}, {"notes", Notes()}}) {
        SCOPED_TRACE(name);
        EXPECT_LT(PackedImage(image).HeapBytes(), static_cast<std::size_t>(image.sizeInBytes()) / 10);
    }
}

} // namespace
