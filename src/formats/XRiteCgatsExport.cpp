/*
 * Turns the reflective specimens of a selection into one CGATS.17 text. Plan filters and checks
 * the input and fills an XRitePlan; CanExportXRiteCGATS stops there, while BuildXRiteCGATSText
 * goes on to write the header, one record per specimen and END_DATA. Both entry points go through
 * Plan, so they refuse the same input with the same message. The row length worked out there goes
 * into a chart's header and also decides the patch names.
 */
#include "formats/XRiteCgatsExport.h"

#include "collection/CollectionLabels.h"
#include "common/NumberFormat.h"
#include "formats/SpectralExport.h"
#include "formats/TextExport.h"

#include <cstdint>

namespace {

// Letter groups past "Z" go on as spreadsheet columns do: "AA", "AB" ...
std::string GroupLetters(int64_t group)
{
    // These letters have no zero digit, hence the + 1 at the start and the - 1 in each step. Group
    // 25 gives g = 26, so "Z", and the loop ends; group 26 gives g = 27, so "A", then g = 1 puts
    // another "A" in front.
    std::string letters;
    for (int64_t g = group + 1; g > 0; g = (g - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (g - 1) % 26));
    return letters;
}

std::string XRiteHeader(const Specimen& first, const XRiteExportOptions& options, int64_t rowLength,
                   const ExportHeaderInfo& info, const std::vector<int64_t>& nm, std::size_t count)
{
    const std::string illuminant = IlluminantShortName(info.illuminantindex);
    std::string out = "CGATS.17";
    out += kCRLF;
    out += QuotedKeywordLine("ORIGINATOR", "Vantorel 5");
    out += KeywordLine("LGOROWLENGTH", options.chartOrSpot == "Chart" ? std::to_string(rowLength) : "1");
    out += QuotedKeywordLine("CREATED", first.AcquireDate.empty() ? info.Today : first.AcquireDate.str());
    out += QuotedKeywordLine("INSTRUMENTATION", first.Instrument);
    out += QuotedKeywordLine("MEASUREMENT_SOURCE", options.relative ? "WhiteBase=Relative Filter=No"
                                                                    : "WhiteBase=Absolute Filter=No");
    if (!illuminant.empty())
        out += QuotedKeywordLine("ILLUMINATION_NAME", illuminant);
    // An index other than 0 or 1 gets angle 2 here but no observer weighting line below.
    out += QuotedKeywordLine("OBSERVER_ANGLE", info.observerindex == 1 ? "10" : "2");
    if (info.observerindex == 0 || info.observerindex == 1)
        out += QuotedKeywordLine("WEIGHTING_FUNCTION",
                                 info.observerindex == 0 ? "OBSERVER,2 degree" : "OBSERVER,10 degree");
    if (!illuminant.empty())
        out += QuotedKeywordLine("WEIGHTING_FUNCTION", "ILLUMINANT," + illuminant);
    out += QuotedKeywordLine("KEYWORD", "SAMPLE_NAME");
    // The 5 stands for the fixed columns that start the names below, so the two must change
    // together; 31 wavelengths give 36 fields.
    out += KeywordLine("NUMBER_OF_FIELDS", std::to_string(nm.size() + 5));
    std::string names = "SAMPLE_ID\tSAMPLE_NAME\tLAB_L\tLAB_A\tLAB_B";
    for (int64_t w : nm)
        names += "\tSPECTRAL_NM" + std::to_string(w);
    out += DataFormatBlock(names, count);
    return out;
}

} // namespace

std::string XRitePatchName(int64_t sampleNumber, int64_t rowLength, int64_t columnCount)
{
    int64_t groupSize = rowLength;
    // A row length of 0, as when there are fewer patches than columns, also ends in the plain "A"
    // name, which keeps the divisions below from dividing by zero. A negative length counts by its
    // size; INT64_MIN has no positive counterpart, so INT64_MAX takes its place.
    if (columnCount == 0)
        groupSize = 0;
    else if (rowLength < 0)
        groupSize = rowLength == INT64_MIN ? INT64_MAX : -rowLength;
    if (groupSize <= 0)
        return "A" + std::to_string(sampleNumber);
    // Both results count from 0: record 27 in groups of 12 gives q = 2 and r = 2, so "C3".
    const int64_t q = (sampleNumber - 1) / groupSize;
    const int64_t r = (sampleNumber - 1) % groupSize;
    return GroupLetters(q) + std::to_string(r + 1);
}

namespace {

// What the export writes: the reflective specimens, the wavelengths, the
// chart's row length and the reference grid of relative values.
struct XRitePlan {
    std::vector<const Specimen*> set;
    std::vector<int64_t> nm;
    int64_t rowLength = 0;
    // Has to stay where it is while referenceGrid is in use: a copied or moved plan would still
    // point at the old plan's vector. Plan therefore fills the caller's object in place.
    std::vector<double> referenceScratch;
    const std::vector<double>* referenceGrid = nullptr;  // may point into referenceScratch
};

bool Plan(const std::vector<const Specimen*>& chosen, const XRiteExportOptions& options, const Specimen* reference,
          XRitePlan& plan, std::string& message)
{
    // With no specimen of this type left, the message stays as the caller passed it.
    plan.set = SpecimensOfType(chosen, 3);
    if (plan.set.empty())
        return false;
    if (options.relative && !reference) {
        message = kXRiteRelativeWithoutReference;
        return false;
    }
    // 100 patches in 12 columns give 8.33, cut to a row length of 8.
    plan.rowLength = options.columnCount == 0
                         ? 0
                         : TruncateToInt64(static_cast<double>(options.patchCount)
                                           / static_cast<double>(options.columnCount));
    // The first specimen sets the wavelengths for the whole file, so the others have to cover them
    // before a record can be written.
    plan.nm = ExportWavelengths(*plan.set.front(), 10);
    if (!AllCoverWavelengths(plan.set, plan.nm, message))
        return false;
    if (options.relative) {
        plan.referenceGrid = RelativeReferenceGrid(*reference, plan.nm, plan.referenceScratch, message);
        if (!plan.referenceGrid)
            return false;
    }
    return true;
}

} // namespace

bool CanExportXRiteCGATS(const std::vector<const Specimen*>& chosen, const XRiteExportOptions& options,
                         const Specimen* reference, std::string& message)
{
    XRitePlan plan;
    return Plan(chosen, options, reference, plan, message);
}

bool BuildXRiteCGATSText(const std::vector<const Specimen*>& chosen, const XRiteExportOptions& options,
                         const ExportHeaderInfo& header, const Specimen* reference, std::string& text,
                         std::string& message, const TextPieces* pieces)
{
    // Both objects live until the function returns, so they span the checks in Plan as well as the
    // record loop.
    const ValuesForReader reading(chosen);
    const ValuesForReader readingReference(reference);
    XRitePlan plan;
    // Runs before any output, so a refused export leaves text untouched and hands nothing to
    // pieces.
    if (!Plan(chosen, options, reference, plan, message))
        return false;
    const std::vector<const Specimen*>& set = plan.set;
    const std::vector<int64_t>& nm = plan.nm;
    const int64_t rowLength = plan.rowLength;
    const std::vector<double>* referenceGrid = plan.referenceGrid;

    std::string out = XRiteHeader(*set.front(), options, rowLength, header, nm, set.size());
    if (pieces)
        out.reserve(kTextPieceBytes + kTextPieceBytes / 4);
    const NumberMask labMask("-0.000"), valueMask("0.000000");
    int64_t sampleNumber = 1;
    ForEachGridSpectrum(set, nm, [&](std::size_t k, std::span<const double> grid) {
        const Specimen* s = set[k];
        out += std::to_string(sampleNumber);
        out += '\t';
        out += XRitePatchName(sampleNumber, rowLength, options.columnCount);
        for (double v : {s->Derived().Lstar, s->Derived().astar, s->Derived().bstar}) {
            out += '\t';
            labMask.AppendTo(out, v, '.');
        }
        for (int64_t w : nm) {
            const double v = ExportSample(*s, grid, w);
            out += '\t';
            // A relative value is the quotient at the same wavelength: 0.45 over a reference of
            // 0.9 is written as 0.5 with six decimals.
            valueMask.AppendTo(out, referenceGrid ? v / ExportSample(*reference, *referenceGrid, w) : v, '.');
        }
        out += kCRLF;
        ++sampleNumber;
        PassOnText(out, pieces);
    });
    out += "END_DATA";
    out += kCRLF;
    // This last call has to come after END_DATA and before out moves into text, which is to be
    // empty when pieces are given.
    PassOnText(out, pieces, true);
    text = std::move(out);
    return true;
}
