/*
 * Turns text typed for the patch colour into bounded components and builds the specimen name from
 * the three texts, without keeping any state.
 */
#include "measure/MonitorPatch.h"

#include "common/NumberFormat.h"

#include <algorithm>

namespace MonitorPatch {

int64_t ComponentFromText(std::string_view text)
{
    // "300.7" is truncated to 300 and then held to 255; "-5" gives 0.
    return std::clamp<int64_t>(TruncateToInt64(ValLocal(text)), 0, 255);
}

uint8_t SwatchComponent(int64_t value) { return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255)); }

RgbName ComposeRgbName(std::string_view red, std::string_view green, std::string_view blue,
                       std::string_view separatorRG, std::string_view separatorGB)
{
    RgbName out;
    out.red = "R" + std::string(red);
    out.green = "G" + std::string(green);
    out.blue = "B" + std::string(blue);
    // With "5", "10", "0" and separators "-" and "_" the name is "R5-G10_B0".
    out.name = out.red + std::string(separatorRG) + out.green + std::string(separatorGB) + out.blue;
    return out;
}

} // namespace MonitorPatch
