#pragma once
// Specimen clipboard text read as calculator operands: each record becomes a
// specimen whose colorimetry is computed with the observer, standard
// illuminant and CIECAM02 conditions its own record carries (no collection
// takes part) and the monitor RGB space given. The operands keep those
// values, so copying one again writes them back.
#include "common/Array2D.h"
#include "specimen/PasteMemory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Specimen;
struct CollectionDefaults;
struct MonitorProfile;

namespace OperandPaste {

// All or nothing: true with `operands` replaced by the records' specimens in
// text order; false with `message` set and `operands` as it was when the text
// is no specimen clipboard text, a record names no standard illuminant
// (0 to 29) or a record's colorimetry cannot be computed. A record of the
// custom illuminant (code 30, which has no spectrum of its own here) is
// computed under the standard illuminant `customIlluminant` instead; -1
// refuses it as above.
// `keeper`: what the window keeps of each, for the count made before the read.
bool ReadOperands(std::string_view text, int64_t customIlluminant, const Array2D<double>& monXYZtoRGB,
                  double monInvGamma, int64_t monCompand, std::vector<std::shared_ptr<Specimen>>& operands,
                  std::string& message, const SpecimenMemory::PasteKeeper& keeper = {});

// The paste of the windows that take specimen clipboard text as operands (the
// calculator, Graph 2D): a copy made under a collection's custom light is
// computed under the application's collection illuminant, so it pastes.
bool ReadOperands(std::string_view text, const CollectionDefaults& collection, const MonitorProfile& monitor,
                  std::vector<std::shared_ptr<Specimen>>& operands, std::string& message,
                  const SpecimenMemory::PasteKeeper& keeper = {});

} // namespace OperandPaste
