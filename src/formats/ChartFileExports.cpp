/*
 * Builds two text layouts: a table of reflective spectra with one row per specimen, and a single
 * record that lists one specimen's samples line by line. The table goes through a planning step
 * that picks specimens, wavelengths and reference grid. The check made beforehand and the build
 * share that step, so they refuse the same input with the same message. The table can be handed on
 * in pieces as it grows, while the record is returned whole.
 */
#include "formats/ChartFileExports.h"

#include "common/NumberFormat.h"
#include "formats/SpectralExport.h"
#include "formats/TextExport.h"
#include "formats/XRiteCgatsExport.h"

#include <algorithm>
#include <cstdint>

namespace {

// What the export writes: the reflective specimens, the wavelengths and the
// reference grid of relative values.
struct MeasureToolPlan {
    std::vector<const Specimen*> set;
    std::vector<int64_t> nm;
    std::vector<double> referenceScratch;
    // Null means absolute values are written. Since the pointer may aim into this same object, a
    // plan is filled in place: a copy would still point at the first plan's vector.
    const std::vector<double>* referenceGrid = nullptr;  // may point into referenceScratch
};

bool Plan(const std::vector<const Specimen*>& chosen, bool relative, const Specimen* reference,
          MeasureToolPlan& plan, std::string& message)
{
    plan.set = SpecimensOfType(chosen, 3);
    // The message is left untouched here, unlike in the refusals below.
    if (plan.set.empty())
        return false;
    // The first specimen alone fixes the columns, and the check below holds the others to them.
    // One sampled from 400 to 700 nm gives 31 columns.
    plan.nm = ExportWavelengths(*plan.set.front(), 10);
    // A wavelength a specimen has no sample at would be written as 0.
    if (!AllCoverWavelengths(plan.set, plan.nm, message))
        return false;
    if (relative) {
        if (!reference) {
            message = kXRiteRelativeWithoutReference;
            return false;
        }
        plan.referenceGrid = RelativeReferenceGrid(*reference, plan.nm, plan.referenceScratch, message);
        if (!plan.referenceGrid)
            return false;
    }
    return true;
}

} // namespace

bool CanExportMeasureTool(const std::vector<const Specimen*>& chosen, bool relative, const Specimen* reference,
                          std::string& message)
{
    MeasureToolPlan plan;
    return Plan(chosen, relative, reference, plan, message);
}

bool BuildMeasureToolText(const std::vector<const Specimen*>& chosen, bool relative, const Specimen* reference,
                          const std::string& created, std::string& text, std::string& message,
                          const TextPieces* pieces)
{
    MeasureToolPlan plan;
    if (!Plan(chosen, relative, reference, plan, message))
        return false;
    const std::vector<const Specimen*>& set = plan.set;
    const std::vector<int64_t>& nm = plan.nm;
    const std::vector<double>* referenceGrid = plan.referenceGrid;
    const Specimen& first = *set.front();

    std::string out = KeywordLine("LGOROWLENGTH", "1");
    // The spare quarter lets a row run past the piece size without the buffer growing.
    if (pieces)
        out.reserve(kTextPieceBytes + kTextPieceBytes / 4);
    out += QuotedKeywordLine("Measurement_mode", "patch");
    out += QuotedKeywordLine("CREATED", created);
    out += QuotedKeywordLine("INSTRUMENTATION", first.Instrument);
    out += QuotedKeywordLine("MEASUREMENT_SOURCE", "WhiteBase=Absolute Filter=No");
    out += QuotedKeywordLine("ILLUMINATION_NAME", "D50");
    out += QuotedKeywordLine("OBSERVER_ANGLE", "2");
    out += QuotedKeywordLine("KEYWORD", "SampleID");
    out += QuotedKeywordLine("KEYWORD", "SAMPLE_NAME");
    // The two extra fields are SampleID and SAMPLE_NAME, so 31 wavelengths give 33.
    out += KeywordLine("NUMBER_OF_FIELDS", std::to_string(nm.size() + 2));
    std::string names = "SampleID\tSAMPLE_NAME";
    for (int64_t w : nm)
        names += "\tnm" + std::to_string(w);
    out += DataFormatBlock(names, set.size());

    const NumberMask mask("0.000000");
    int64_t sequence = 1;
    ForEachGridSpectrum(set, nm, [&](std::size_t k, std::span<const double> grid) {
        const Specimen* s = set[k];
        out += std::to_string(sequence++);
        out += '\t';
        out += Quoted(s->Id1);
        for (int64_t w : nm) {
            const double v = ExportSample(*s, grid, w);
            out += '\t';
            // A relative value is a plain ratio, not a percentage: 0.45 over a reference of 0.90
            // is written as 0.500000.
            mask.AppendTo(out, referenceGrid ? v / ExportSample(*reference, *referenceGrid, w) : v);
        }
        out += kCRLF;
        PassOnText(out, pieces);
    });
    out += "END_DATA";
    out += kCRLF;
    // The last call passes on what is still held, whatever its length. The move below therefore
    // leaves `text` empty with pieces, and the whole file without.
    PassOnText(out, pieces, true);
    text = std::move(out);
    return true;
}

std::string BuildInCameraText(const Specimen& s)
{
    std::string out = "BEGIN_RECORD";
    out += kCRLF;
    out += QuotedKeywordLine("SPECIMEN_ID1", s.Id1);
    // Only samples the record holds are written, whatever NumData claims.
    const int64_t count = std::clamp<int64_t>(s.NumData, 0, static_cast<int64_t>(s.DataOriginal.size()));
    // The clamped count is stated, so it agrees with the rows the loop writes: a NumData of 40
    // over 36 stored samples gives 36, and a negative one gives 0.
    out += DataFormatBlock("SPECTRAL_NM\tSPECTRAL_RM", static_cast<std::size_t>(count));
    const NumberMask nmMask("000"), valueMask("0.000000E+");
    // Wavelengths are not stored per sample but counted up from the start: with DataStart 380 and
    // DataInc 10, sample 3 is written at 410.
    int64_t w = s.DataStart;
    for (int64_t k = 0; k < count; ++k, w += s.DataInc) {
        nmMask.AppendTo(out, static_cast<double>(w));
        out += '\t';
        valueMask.AppendTo(out, s.DataOriginal[static_cast<std::size_t>(k)]);
        out += kCRLF;
    }
    out += "END_DATA";
    out += kCRLF;
    out += "END_RECORD";
    out += kCRLF;
    return out;
}
