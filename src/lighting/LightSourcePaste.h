#pragma once
// Light sources from specimen clipboard text, as the Lighting window's paste
// takes them: every record read by the shared reader, computed with its own
// observer and viewing conditions under the window's illuminant, then given
// absolute CIE 1931 2° tristimulus values, chromaticity and CCT. The colour
// rendering and TM-30 results are computed from that same 2° chromaticity,
// so the CCT shown and the indices belong together also for a 10° record.
#include "common/Array2D.h"
#include "specimen/PasteMemory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Specimen;

// True with `sources` replaced by the emissive-light records (type 0) in text
// order; other types are left out. False with `message` and `sources` as it
// was when the text is refused (no record, or any record unsound, or too
// many for the memory kept by a window of `keeper`).
bool ReadLightSources(std::string_view text, const std::vector<double>& illuminant,
                      const Array2D<double>& monXYZtoRGB, double monInvGamma, int64_t monCompand,
                      std::vector<std::shared_ptr<Specimen>>& sources, std::string& message,
                      const SpecimenMemory::PasteKeeper& keeper = {});
