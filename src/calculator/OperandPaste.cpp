/*
 * Turns clipboard text into specimens whose colorimetry is computed before the caller sees them.
 * The first overload takes the illuminant and the monitor values out of the application's settings
 * and passes them to the second, which reads the records, checks every illuminant code and then
 * computes. All of this happens in a local list that is moved to the caller only at the end, so a
 * failure at any step leaves the caller's operands as they were.
 */
#include "calculator/OperandPaste.h"

#include "collection/ClipboardRecord.h"
#include "collection/CollectionDefaults.h"
#include "colour/MonitorProfile.h"
#include "colour/ColorTables.h"
#include "common/FreedMemory.h"
#include "specimen/Specimen.h"

#include <exception>

namespace OperandPaste {

bool ReadOperands(std::string_view text, const CollectionDefaults& collection, const MonitorProfile& monitor,
                  std::vector<std::shared_ptr<Specimen>>& operands, std::string& message,
                  const SpecimenMemory::PasteKeeper& keeper)
{
    return ReadOperands(text, collection.CollIlluminant, monitor.MonXYZtoRGB, monitor.MonInvGamma,
                        monitor.MonCompand, operands, message, keeper);
}

namespace {

// A refusal after the records were read gives back what they took.
bool Refused(std::vector<std::shared_ptr<Specimen>>& read)
{
    // Swapping with an empty temporary gives up the vector's own storage too, which clear() would
    // keep, and must come before the freed memory is returned.
    std::vector<std::shared_ptr<Specimen>>().swap(read);
    ReturnFreedMemory();
    return false;
}

} // namespace

bool ReadOperands(std::string_view text, int64_t customIlluminant, const Array2D<double>& monXYZtoRGB,
                  double monInvGamma, int64_t monCompand, std::vector<std::shared_ptr<Specimen>>& operands,
                  std::string& message, const SpecimenMemory::PasteKeeper& keeper)
{
    std::vector<std::shared_ptr<Specimen>> read;
    if (!ClipboardRecord::ReadRecords(text, read, message, keeper))
        return false;
    // The standard illuminants only: the table's row after them holds no spectrum.
    constexpr int64_t kStandardIlluminants = 30;
    const bool customServed = customIlluminant >= 0 && customIlluminant < kStandardIlluminants;
    // With customIlluminant 3, code 30 reads row 3; with -1 it stays 30 and the check below
    // refuses it.
    auto rowOf = [&](int64_t code) { return code == kStandardIlluminants && customServed ? customIlluminant : code; };
    // Every code is checked before the first specimen is computed, because the code becomes a
    // table row number below.
    for (const auto& s : read)
        if (rowOf(s->IlluminantIndex) < 0 || rowOf(s->IlluminantIndex) >= kStandardIlluminants) {
            message = "** Error ** The pasted specimen \"" + s->Id1 + "\" names illuminant " +
                      std::to_string(s->IlluminantIndex) +
                      ", which is no standard illuminant (0 to 29). Nothing was pasted.";
            return Refused(read);
        }
    std::vector<double> illuminant(Specimen::kGridSize);
    for (const auto& s : read) {
        const double* row = ColorModule::gcillum.row(static_cast<std::size_t>(rowOf(s->IlluminantIndex)));
        illuminant.assign(row, row + Specimen::kGridSize);
        try {
            s->ComputeColorimetry(s->observer, illuminant, false, nullptr, false, nullptr, s->CIECAM02La,
                                  s->CIECAM02ccoef, s->CIECAM02Nc, s->CIECAM02F, monXYZtoRGB, monInvGamma,
                                  monCompand);
        } catch (const std::exception& e) {
            message = "** Error ** The pasted specimen \"" + s->Id1 + "\" could not be computed: " + e.what() +
                      " Nothing was pasted.";
            return Refused(read);
        }
    }
    operands = std::move(read);
    return true;
}

} // namespace OperandPaste
