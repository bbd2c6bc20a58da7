/*
 * Turns a list of specimens into the text of a CGATS.17 file. The check and the build both begin
 * with Plan, which filters the list and settles the wavelengths, so they refuse the same input
 * with the same message. The build then appends header, data format and records to one string. The
 * field-name line and the records walk the same field list and wavelength list in the same order,
 * and that alone keeps each value under its name.
 */
#include "formats/Cgats17Export.h"

#include "collection/CollectionLabels.h"
#include "common/NumberFormat.h"
#include "formats/SpectralExport.h"
#include "formats/TextExport.h"

namespace {

// A colorimetric group of the data format: its names, values and masks.
struct Field {
    const char* name;
    // Can be made from a member of Specimen or of SpecimenValues, so both kinds share one table;
    // Of() reads it for a given specimen.
    SpecimenQuantity value;
    const char* mask;
};

const std::vector<Field> kXYZ = {{"XYZ_X", &Specimen::Xt, "#0.00"},
                                 {"XYZ_Y", &Specimen::Yt, "#0.00"},
                                 {"XYZ_Z", &Specimen::Zt, "#0.00"}};
// The third column is the same member as XYZ_Y with the same mask, so both groups print the same
// number.
const std::vector<Field> kxyY = {{"XYY_X", &SpecimenValues::xc, "0.00000"},
                                 {"XYY_Y", &SpecimenValues::yc, "0.00000"},
                                 {"XYY_CAPY", &Specimen::Yt, "#0.00"}};
const std::vector<Field> kLab = {{"LAB_L", &SpecimenValues::Lstar, "#0.00"},
                                 {"LAB_A", &SpecimenValues::astar, "-#0.00"},
                                 {"LAB_B", &SpecimenValues::bstar, "-#0.00"}};
const std::vector<Field> kLCHab = {{"LAB_L", &SpecimenValues::Lstar, "#0.00"},
                                   {"LAB_C", &SpecimenValues::Cstarab, "#0.00"},
                                   {"LAB_H", &SpecimenValues::hab, "#0.00"}};
// Lab and LCHab joined with a single LAB_L; choosing those two groups separately writes LAB_L
// twice.
const std::vector<Field> kLabCh = {{"LAB_L", &SpecimenValues::Lstar, "#0.00"},
                                   {"LAB_A", &SpecimenValues::astar, "-#0.00"},
                                   {"LAB_B", &SpecimenValues::bstar, "-#0.00"},
                                   {"LAB_C", &SpecimenValues::Cstarab, "#0.00"},
                                   {"LAB_H", &SpecimenValues::hab, "#0.00"}};

// The order of the pairs below is the column order in the file, whatever the order of the options.
// Groups are copied whole and repeated names stay: Lab with LCHab gives six fields. With no group
// chosen the list is empty and a record holds just its id and any spectral pairs.
std::vector<Field> ChosenFields(const Cgats17ExportOptions& o)
{
    std::vector<Field> fields;
    for (const auto& [on, group] : {std::pair{o.withXYZ, &kXYZ}, std::pair{o.withxyY, &kxyY},
                                    std::pair{o.withLab, &kLab}, std::pair{o.withLCHab, &kLCHab},
                                    std::pair{o.withLabCh, &kLabCh}})
        if (on)
            fields.insert(fields.end(), group->begin(), group->end());
    return fields;
}

// One header serves the whole file, so the first written specimen speaks for the others.
// Description, manufacturer and production date are left out when empty; originator and the
// instrument lines are written even then.
std::string Header(const Specimen& first, const ExportHeaderInfo& info)
{
    std::string out = "CGATS.17";
    out += kCRLF;
    out += QuotedKeywordLine("ORIGINATOR", first.Originator);
    if (!info.Description.empty())
        out += QuotedKeywordLine("FILE_DESCRIPTOR", info.Description);
    out += QuotedKeywordLine("CREATED", first.AcquireDate.empty() ? info.Today : first.AcquireDate.str());
    if (!first.Manufacturer.empty())
        out += QuotedKeywordLine("MANUFACTURER", first.Manufacturer);
    if (!first.ProductionDate.empty())
        out += QuotedKeywordLine("PROD_DATE", first.ProductionDate);
    out += QuotedKeywordLine("INSTRUMENTATION", first.Instrument);
    out += QuotedKeywordLine("MEASUREMENT_GEOMETRY", first.Geometry);
    out += QuotedKeywordLine("MEASUREMENT_SOURCE", first.InstrIlluminant);
    // Index 0 gives 2 degree and 1 gives 10 degree; any other index writes no observer line rather
    // than a wrong one.
    if (info.observerindex == 0 || info.observerindex == 1)
        out += QuotedKeywordLine("WEIGHTING_FUNCTION",
                                 info.observerindex == 0 ? "OBSERVER,2 degree" : "OBSERVER,10 degree");
    // An index without a short name drops the line. When both are known, WEIGHTING_FUNCTION
    // appears twice, once for the observer and once for the illuminant.
    const std::string illuminant = IlluminantShortName(info.illuminantindex);
    if (!illuminant.empty())
        out += QuotedKeywordLine("WEIGHTING_FUNCTION", "ILLUMINANT," + illuminant);
    return out;
}

// The specimens the export writes and the wavelengths of its spectral
// pairs; false with the message when it writes nothing.
bool Plan(const std::vector<const Specimen*>& chosen, const Cgats17ExportOptions& options,
          std::vector<const Specimen*>& set, std::vector<int64_t>& nm, std::string& message)
{
    // Null entries are skipped and list order is kept, which becomes the record order.
    for (const Specimen* s : chosen)
        if (s && (s->Type == SpectrumType::Reflective || s->Type == SpectrumType::Transmissive))
            set.push_back(s);
    if (set.empty()) {
        message = kCgatsNoReflectiveOrTransmissive;
        return false;
    }
    if (options.withSpectrum) {
        // The first kept specimen, not the first chosen one, sets the wavelengths. The rest must
        // cover them because one data format describes all records. Without the spectrum option nm
        // stays empty, and the spectral parts of the build fall away by themselves.
        nm = ExportWavelengths(*set.front());
        if (!AllCoverWavelengths(set, nm, message))
            return false;
    }
    return true;
}

} // namespace

bool CanExportCGATS17(const std::vector<const Specimen*>& chosen, const Cgats17ExportOptions& options,
                      std::string& message)
{
    std::vector<const Specimen*> set;
    std::vector<int64_t> nm;
    return Plan(chosen, options, set, nm, message);
}

bool BuildCGATS17Text(const std::vector<const Specimen*>& chosen, const Cgats17ExportOptions& options,
                      const ExportHeaderInfo& header, std::string& text, std::string& message,
                      const TextPieces* pieces)
{
    std::vector<const Specimen*> set;
    std::vector<int64_t> nm;
    if (!Plan(chosen, options, set, nm, message))
        return false;
    // Not named again, but it stays in scope until the function returns, past the loop that reads
    // the field values.
    const ValuesForReader reading(set);
    const Specimen& first = *set.front();

    const std::vector<Field> fields = ChosenFields(options);
    std::string out = Header(first, header);
    if (pieces)
        out.reserve(kTextPieceBytes + kTextPieceBytes / 4);
    // One for SAMPLE_ID, one per colorimetric field and two per wavelength: XYZ with 31
    // wavelengths gives 1 + 3 + 62 = 66.
    out += KeywordLine("NUMBER_OF_FIELDS", std::to_string(1 + fields.size() + 2 * nm.size()));
    out += "BEGIN_DATA_FORMAT";
    out += kCRLF;
    out += "SAMPLE_ID\t";
    for (const Field& f : fields)
        out.append(f.name).append("\t");
    // The name pair is the same for each wavelength; the wavelength itself stands in the records.
    const char* valueName = options.asDecimal ? "SPECTRAL_NM\tSPECTRAL_DEC\t" : "SPECTRAL_NM\tSPECTRAL_PCT\t";
    for (std::size_t k = 0; k < nm.size(); ++k)
        out += valueName;
    out += kCRLF;
    out += "END_DATA_FORMAT";
    out += kCRLF;
    out += KeywordLine("NUMBER_OF_SETS", std::to_string(set.size()));
    out += "BEGIN_DATA";
    out += kCRLF;

    // The wavelength texts repeat in each record, so they are made once, TAB included.
    std::vector<std::string> nmText;
    for (int64_t w : nm)
        nmText.push_back(std::to_string(w) + "\t");
    // Each mask parsed once, not once a value.
    std::vector<NumberMask> fieldMasks;
    for (const Field& f : fields)
        fieldMasks.emplace_back(f.mask);
    // Both masks keep the same precision: 0.456789 goes out as 0.456789, or as 45.6789 in percent.
    const NumberMask valueMask(options.asDecimal ? "0.000000" : "##0.0000");
    ForEachGridSpectrum(set, nm, [&](std::size_t j, std::span<const double> grid) {
        const Specimen* s = set[j];
        out += Quoted(s->Id1);
        out += '\t';
        // A CGATS.17 data block has no empty value: a black specimen's
        // chromaticity goes out as it holds it, where the text exchange files
        // leave it empty.
        for (std::size_t f = 0; f < fields.size(); ++f) {
            fieldMasks[f].AppendTo(out, fields[f].value.Of(*s), '.');
            out += '\t';
        }
        for (std::size_t k = 0; k < nm.size(); ++k) {
            const double v = ExportSample(*s, grid, nm[k]);
            out += nmText[k];
            valueMask.AppendTo(out, options.asDecimal ? v : v * 100.0, '.');
            out += '\t';
        }
        out += kCRLF;
        // Called between whole records, so with pieces the string need not grow to the size of the
        // file.
        PassOnText(out, pieces);
    });
    out += "END_DATA";
    out += kCRLF;
    // The closing call, with true, hands over what remains, since no later call would.
    PassOnText(out, pieces, true);
    // Assigned on success only; a refused export leaves the caller's text as it was.
    text = std::move(out);
    return true;
}
