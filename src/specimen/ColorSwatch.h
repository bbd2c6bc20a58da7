#pragma once
// The small colour swatch at the start of a specimen's row in the specimen lists.
#include "specimen/SpecModule.h"

#include <QColor>
#include <QImage>

class Specimen;

namespace SpecModule {

// A 20 x 11 picture filled with the specimen's colour as the monitor shows it
// (SpecModule::SwatchColor) inside a one-pixel black frame.
QImage MakeColorBox(const Specimen& specimen, const MonitorProfile& monitor);

// The colour inside that frame, without drawing the picture: what a list row shows.
QColor ColorBoxColor(const Specimen& specimen, const MonitorProfile& monitor);

} // namespace SpecModule
