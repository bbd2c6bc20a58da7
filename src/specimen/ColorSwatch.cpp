#include "specimen/ColorSwatch.h"

#include "app/App.h"

#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <QColor>

#include <stdexcept>

namespace SpecModule {

QImage MakeColorBox(const Specimen& specimen, const std::vector<double>& monWhite,
                    const Array2D<double>& monXYZtoRGB, double monInvGamma)
{
    constexpr int kWidth = 20;
    constexpr int kHeight = 11;
    const Color c = SwatchColor(specimen, monWhite, monXYZtoRGB, monInvGamma);
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(c.r, c.g, c.b));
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

namespace {

const App& Application()
{
    const App* application = app();
    if (application == nullptr)
        throw std::logic_error("The colour swatch needs the application's monitor settings");
    return *application;
}

} // namespace

QImage MakeColorBox(const Specimen& specimen, int64_t /*observer*/)
{
    const App& a = Application();
    return MakeColorBox(specimen, a.MonWhite, a.MonXYZtoRGB, a.MonInvGamma);
}

QColor ColorBoxColor(const Specimen& specimen)
{
    const App& a = Application();
    const Color c = SwatchColor(specimen, a.MonWhite, a.MonXYZtoRGB, a.MonInvGamma);
    return QColor(c.r, c.g, c.b);
}

} // namespace SpecModule
