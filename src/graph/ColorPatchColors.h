#pragma once
// The colours a ColorPatch paints: a specimen as the monitor shows it under
// complete adaptation to the monitor's white, and the text written on it.
#include "common/Array2D.h"
#include "common/Color.h"

#include <cstdint>
#include <vector>

class Specimen;

namespace ColorPatchColors {

// The specimen's XYZ adapted by CMCCAT2000 (F = 1, LA1 = LA2 = 1000, so
// complete adaptation) from its own white to monWhite, then converted with
// the monitor matrix, inverse gamma and companding code. An out-of-gamut
// colour comes back scaled as the conversion scaled it.
Color DisplayColor(const Specimen& specimen, const std::vector<double>& monWhite,
                   const Array2D<double>& monXYZtoRGB, double monInvGamma, int64_t monCompand);

// Dark grey on light patches, light grey on dark ones, judged by green.
Color TextColorOn(Color patch);

} // namespace ColorPatchColors
