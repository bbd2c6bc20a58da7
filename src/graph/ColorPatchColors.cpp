/*
 * Converts a specimen to the colour the monitor shows for it and picks a grey for text that stays
 * readable on that colour.
 */
#include "graph/ColorPatchColors.h"

#include "colour/ColorModule.h"
#include "specimen/Specimen.h"

#include <stdexcept>

namespace ColorPatchColors {

Color DisplayColor(const Specimen& specimen, const std::vector<double>& monWhite,
                   const Array2D<double>& monXYZtoRGB, double monInvGamma, int64_t monCompand)
{
    // Has to run before Xt to Zn are read below.
    specimen.CompleteTristimulus();
    if (monWhite.size() < 3)
        throw std::out_of_range("The monitor white needs X, Y and Z");
    double X = 0, Y = 0, Z = 0;
    ColorModule::CATCMC2000(specimen.Xt, specimen.Yt, specimen.Zt, specimen.Xn, specimen.Yn, specimen.Zn,
                            monWhite[0], monWhite[1], monWhite[2], 1.0, 1000.0, 1000.0, X, Y, Z);
    int64_t r = 0, g = 0, b = 0;
    ColorModule::XYZtoRGB(X, Y, Z, monXYZtoRGB, monInvGamma, monCompand, r, g, b);
    return Color::RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

Color TextColorOn(Color patch)
{
    // Green of exactly 128 still counts as dark and gets the light grey; 129 gets the dark one.
    return patch.g > 128 ? Color(64, 64, 64) : Color(200, 200, 200);
}

} // namespace ColorPatchColors
