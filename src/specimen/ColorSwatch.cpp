/*
 * Draws a specimen's list swatch; the picture and the bare colour share ColorBoxColor, so the two
 * agree.
 */
#include "specimen/ColorSwatch.h"

#include "specimen/Specimen.h"

namespace SpecModule {

QImage MakeColorBox(const Specimen& specimen, const MonitorProfile& monitor)
{
    constexpr int kWidth = 20;
    constexpr int kHeight = 11;
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised, so the fill covers them all. It comes before the
    // frame, which then leaves 18 x 9 pixels of colour.
    picture.fill(ColorBoxColor(specimen, monitor));
    const QRgb black = qRgb(0, 0, 0);
    for (int x = 0; x < kWidth; ++x) {
        picture.setPixel(x, 0, black);
        picture.setPixel(x, kHeight - 1, black);
    }
    for (int y = 0; y < kHeight; ++y) {
        picture.setPixel(0, y, black);
        picture.setPixel(kWidth - 1, y, black);
    }
    return picture;
}

QColor ColorBoxColor(const Specimen& specimen, const MonitorProfile& monitor)
{
    const Color c = SwatchColor(specimen, monitor);
    return QColor(c.r, c.g, c.b);
}

} // namespace SpecModule
