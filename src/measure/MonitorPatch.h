#pragma once
// The patch colour of the monitor measuring window: a component typed into
// its field, and the specimen name made of the three components.
#include <cstdint>
#include <string>
#include <string_view>

namespace MonitorPatch {

// A component typed into a patch field: its leading number truncated toward
// zero (text without a number gives 0) and held to 0..255, so the field, the
// slider, the name and the 8-bit swatch all show the same value.
int64_t ComponentFromText(std::string_view text);

// A swatch component as the 8 bits the display takes.
uint8_t SwatchComponent(int64_t value);

// The three name parts and the whole name: "R", "G" and "B" each followed by
// the field's text as it stands (5 gives "R5", not "R005"), joined by the two
// separators.
struct RgbName {
    std::string red, green, blue;
    std::string name;
};
RgbName ComposeRgbName(std::string_view red, std::string_view green, std::string_view blue,
                       std::string_view separatorRG, std::string_view separatorGB);

} // namespace MonitorPatch
