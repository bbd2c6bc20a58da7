/*
 * Turns each chosen specimen's own samples into text, either as wavelength and value lines or as
 * one row per specimen. Both builders first pass CanExportSpectra, then share the clamped sample
 * count and the wavelength formula, so neither reads past the sample array. The list can be handed
 * on in pieces while it grows; the spreadsheet is built whole and moved to the caller at the end.
 */
#include "formats/SpectrumTextExport.h"

#include "common/NumberFormat.h"
#include "formats/SpectralExport.h"
#include "formats/TextExport.h"

#include <algorithm>

namespace {

// The samples a specimen holds: NumData, within its sample array.
int64_t SpectrumSampleCount(const Specimen& s)
{
    // A negative NumData gives 0 and one larger than the array gives the array's size: NumData 401
    // with 36 stored samples counts 36.
    return std::clamp<int64_t>(s.NumData, 0, static_cast<int64_t>(s.DataOriginal.size()));
}

// The wavelength of sample k, in floating point so that no start or step
// can overflow.
double SampleWavelength(const Specimen& s, int64_t k)
{
    return static_cast<double>(s.DataStart) + static_cast<double>(k) * static_cast<double>(s.DataInc);
}

} // namespace

bool CanExportSpectra(const std::vector<const Specimen*>& chosen, std::string& message)
{
    if (chosen.empty()) {
        message = kNothingToExport;
        return false;
    }
    return true;
}

bool BuildDataOnlyText(const std::vector<const Specimen*>& chosen, int64_t collectionCount, std::string& text,
                       std::string& message, const TextPieces* pieces)
{
    if (!CanExportSpectra(chosen, message))
        return false;
    const char sep = DecimalSeparator();
    std::string out;
    if (pieces)
        out.reserve(kTextPieceBytes + kTextPieceBytes / 2);  // a specimen's lines are up to 75 KB
    for (const Specimen* s : chosen) {
        const int64_t n = SpectrumSampleCount(*s);
        for (int64_t k = 0; k < n; ++k) {
            out += Format(SampleWavelength(*s, k), "000", sep);
            out += '\t';
            out += Format(s->DataOriginal[static_cast<std::size_t>(k)], "0.00000000E+", sep);
            out += kCRLF;
        }
        // Depends on the size of the collection, not of the choice, so one specimen chosen out of
        // five still ends with an empty line.
        if (collectionCount > 1)
            out += kCRLF;
        PassOnText(out, pieces);
    }
    PassOnText(out, pieces, true);
    text = std::move(out);
    return true;
}

bool BuildSpreadsheetHText(const std::vector<const Specimen*>& chosen, const std::string& separator,
                           std::string& text, std::string& message)
{
    if (!CanExportSpectra(chosen, message))
        return false;
    const bool comma = separator == ",";
    const char fieldSep = comma ? ',' : '\t';
    // A comma-separated file cannot also use the comma as its decimal mark.
    const char decimalSep = comma ? '.' : DecimalSeparator();

    const Specimen& first = *chosen.front();
    std::string out = "ID";
    for (int64_t k = 0; k < SpectrumSampleCount(first); ++k) {
        out += fieldSep;
        out += Format(SampleWavelength(first, k), "0", '.');
    }
    out += kCRLF;

    for (const Specimen* s : chosen) {
        if (s->DataStart != first.DataStart || s->NumData != first.NumData || s->DataInc != first.DataInc) {
            message = "Specimen " + s->Id1
                      + " has a different sampling than the previous specimens. The export will cease.";
            // Leaves the loop but not the function: the rows so far are still moved to text and
            // the result is true. A caller learns of the cut only from message, which stays as it
            // was passed in when every row is written.
            break;
        }
        const bool quote = comma && s->Id1.str().find_first_of(",\"") != std::string::npos;
        out += quote ? Quoted(s->Id1) : CleanText(s->Id1);
        for (int64_t k = 0; k < SpectrumSampleCount(*s); ++k) {
            out += fieldSep;
            out += Format(s->DataOriginal[static_cast<std::size_t>(k)], "0.0#######E-##", decimalSep);
        }
        out += kCRLF;
    }
    text = std::move(out);
    return true;
}
