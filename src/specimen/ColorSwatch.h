#pragma once
// The small colour swatch at the start of a specimen's row in the specimen lists.
#include "common/Array2D.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <vector>

class Specimen;

namespace SpecModule {

// A 20 x 11 picture filled with the specimen's colour as the monitor shows it
// (SpecModule::SwatchColor) inside a one-pixel black frame.
QImage MakeColorBox(const Specimen& specimen, const std::vector<double>& monWhite,
                    const Array2D<double>& monXYZtoRGB, double monInvGamma);

// The same under the application's monitor space (MonWhite, MonXYZtoRGB, MonInvGamma).
// The observer code does not change the swatch: the tristimulus values already belong
// to one observer. Throws std::logic_error when there is no application object.
QImage MakeColorBox(const Specimen& specimen, int64_t observer);

// The colour inside that frame, without drawing the picture: what a list row shows.
QColor ColorBoxColor(const Specimen& specimen);

} // namespace SpecModule
