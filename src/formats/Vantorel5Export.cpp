// Writing the version-5 text exchange file: header, metadata blocks and records.
#include "formats/Vantorel5Export.h"

#include "collection/ColorValues.h"
#include "common/NumberFormat.h"
#include "formats/TextExport.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace Vantorel5 {

namespace {

// How a column takes its text from the specimen.
enum class Kind : uint8_t {
    Number,     // value through mask; not computed where it is no finite number
    Red,        // a channel of SpecColor, "###"
    Green,
    Blue,
    Clipped,    // "True" or "False", quoted
    Whiteness,  // value through mask while CIEWIAvailable
    Cct,        // value through mask when a CCT was found
    Tm,         // value through mask while TMAvailable
    Cri,        // value through mask while CRIAvailable
};

// One field of a record: its name in the declaration and its value.
struct Column {
    TextField Field;
    Kind How = Kind::Number;
};

// A column with its mask parsed, for writing many records.
struct PreparedColumn {
    explicit PreparedColumn(const Column& c) : Field(c.Field), How(c.How), Mask(c.Field.mask ? c.Field.mask : "") {}
    TextField Field;
    Kind How;
    NumberMask Mask;
};

using S = Specimen;

const Column kRGB[] = {{{"RGB_R", nullptr, "###"}, Kind::Red},
                       {{"RGB_G", nullptr, "###"}, Kind::Green},
                       {{"RGB_B", nullptr, "###"}, Kind::Blue},
                       {{"RGB_OUT_OF_GAMUT", nullptr, nullptr}, Kind::Clipped}};
const Column kIndices[] = {{{"SNI", &SpecimenValues::SNI, "-#0.000"}, Kind::Number},
                           {{"WI", &SpecimenValues::CIEWI, "-#0.000"}, Kind::Whiteness},
                           {{"TI", &SpecimenValues::CIETI, "-#0.000"}, Kind::Whiteness}};
const Column kCCT = {{"CCT", &SpecimenValues::CCT, "#0"}, Kind::Cct};
const Column kRI[] = {{{"Rf", &SpecimenValues::TMRf, "###"}, Kind::Tm},
                      {{"Rg", &SpecimenValues::TMRg, "###"}, Kind::Tm},
                      {{"CRI", &SpecimenValues::CRI8, "###"}, Kind::Cri}};

void AppendGroup(std::vector<PreparedColumn>& columns, const TextGroup& g)
{
    for (const TextField& f : g.fields)
        columns.emplace_back(Column{f, Kind::Number});
}

template <std::size_t N>
void AppendColumns(std::vector<PreparedColumn>& columns, const Column (&group)[N])
{
    for (const Column& c : group)
        columns.emplace_back(c);
}

// Every field of a record after the identifiers, in declaration order.
std::vector<PreparedColumn> Columns(int64_t type, const ExportOptions& o, int64_t lightUnits)
{
    std::vector<PreparedColumn> columns;
    for (const TextGroup& g : CommonTextGroups())
        if (o.*g.option)
            AppendGroup(columns, g);
    if (o.ChkRGB)
        AppendColumns(columns, kRGB);
    if (type == SpectrumType::Reflective && o.ChkIndices)
        AppendColumns(columns, kIndices);
    for (const TextGroup* g : StatusTextGroups(type))
        if (o.*g->option)
            AppendGroup(columns, *g);
    if (type >= SpectrumType::Light && type <= SpectrumType::Observer && o.ChkICCT) {
        columns.emplace_back(Column{LightField(type, lightUnits), Kind::Number});
        columns.emplace_back(kCCT);
    }
    if (type == SpectrumType::Light && o.ChkRI)
        AppendColumns(columns, kRI);
    return columns;
}

void AppendValue(std::string& out, const PreparedColumn& c, const Specimen& s)
{
    const auto value = [&] { c.Mask.AppendTo(out, c.Field.value.Of(s)); };
    const auto valueIf = [&](bool computed) {
        if (computed)
            value();
        else
            out += kNotComputed;
    };
    const bool colour = HasTristimulusValues(s);
    if (colour && c.How >= Kind::Red && c.How <= Kind::Clipped)
        s.CompleteDisplayColor();
    const auto component = [&](uint8_t v) {
        if (colour)
            c.Mask.AppendTo(out, v);
        else
            out += kNotComputed;
    };
    switch (c.How) {
    case Kind::Number:
        valueIf(HasValueOf(s, c.Field.value));
        break;
    case Kind::Red:
        component(s.SpecColor.r);
        break;
    case Kind::Green:
        component(s.SpecColor.g);
        break;
    case Kind::Blue:
        component(s.SpecColor.b);
        break;
    case Kind::Clipped:
        out += !colour ? kNotComputed : s.RGBClipped ? "\"True\"" : "\"False\"";
        break;
    case Kind::Whiteness:
        valueIf(s.Derived().CIEWIAvailable);
        break;
    case Kind::Cct:
        // -1 marks a CCT that was not found; observers never get one.
        valueIf(s.Derived().CCT > 0 && HasChromaticity(s));
        break;
    case Kind::Tm:
        valueIf(s.Derived().TMAvailable && HasChromaticity(s));
        break;
    case Kind::Cri:
        valueIf(s.Derived().CRIAvailable && HasChromaticity(s));
        break;
    }
    out += '\t';
}

// The spectral pairs of a block opened by `first` and of each of its records.
int64_t SpectralPairs(const Specimen& first, const ExportConditions& c, const ExportOptions& o)
{
    if (!o.ChkSpectrum)
        return 0;
    if (!c.DrawWithOriginalData)
        return static_cast<int64_t>(Specimen::kGridSize);
    return first.NumData > 0 ? first.NumData : 0;
}

void AppendDeclaration(std::string& out, const std::vector<PreparedColumn>& columns, int64_t pairs)
{
    const int64_t count = 3 + static_cast<int64_t>(columns.size()) + 2 * pairs;
    out += KeywordLine("NUMBER_OF_FIELDS", std::to_string(count));
    out += "BEGIN_DATA_FORMAT\r\n";
    out += "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\t";
    for (const PreparedColumn& c : columns)
        out.append(c.Field.name).append("\t");
    for (int64_t k = 0; k < pairs; ++k)
        out += k + 1 < pairs ? "SPECTRAL_NM\tSPECTRAL_VAL\t" : "SPECTRAL_NM\tSPECTRAL_VAL";
    out += kCRLF;
    out += "END_DATA_FORMAT\r\n";
    out += "BEGIN_DATA\r\n";
}

// With `grid` the values of s.Data1nm when the spectrum goes out on the 1 nm grid.
void AppendRecord(std::string& out, const Specimen& s, const std::vector<PreparedColumn>& columns, bool spectrum,
                  bool ownSampling, std::span<const double> grid)
{
    static const NumberMask kWavelength("###");
    static const NumberMask kSpectralValue("0.000000E+");
    AppendIdentifiers(out, s);
    for (const PreparedColumn& c : columns)
        AppendValue(out, c, s);
    out += kCRLF;
    if (!spectrum)
        return;
    if (!ownSampling) {
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k) {
            kWavelength.AppendTo(out, static_cast<double>(380 + k));
            out += '\t';
            kSpectralValue.AppendTo(out, grid[k]);
            out += k + 1 < Specimen::kGridSize ? "\t" : "\r\n";
        }
        return;
    }
    // In doubles: a step from outside cannot overflow the wavelength.
    const double start = static_cast<double>(s.DataStart), step = static_cast<double>(s.DataInc);
    for (int64_t k = 0; k < s.NumData; ++k) {
        kWavelength.AppendTo(out, start + static_cast<double>(k) * step);
        out += '\t';
        kSpectralValue.AppendTo(out, s.DataOriginal.at(static_cast<std::size_t>(k)));
        out += kCRLF;
    }
}

// False with a message when the own sampling of `s` cannot be written.
bool CheckOwnSampling(const Specimen& s, std::string& message)
{
    const std::string name = "specimen \"" + CleanText(s.Id1) + "\"";
    if (s.NumData < 0 || s.NumData > static_cast<int64_t>(Specimen::kRawSize) ||
        s.NumData > static_cast<int64_t>(s.DataOriginal.size())) {
        message = "** Error ** Nothing was exported: " + name + " has " + std::to_string(s.NumData) +
                  " spectral samples; a specimen holds 0 to " + std::to_string(Specimen::kRawSize) + ".";
        return false;
    }
    if (s.NumData > 1 && s.DataInc < 1) {
        message = "** Error ** Nothing was exported: " + name + " has a wavelength step of " +
                  std::to_string(s.DataInc) + " nm; the step must be at least 1 nm.";
        return false;
    }
    return true;
}


// The rows ExportText writes; false with the message when it writes nothing.
bool Exported(const std::vector<std::shared_ptr<Specimen>>& spec, const std::vector<int64_t>& rows,
              const ExportConditions& conditions, const ExportOptions& options, std::vector<int64_t>& exported,
              std::string& message)
{
    exported = ExportableRows(spec, rows);
    if (exported.empty()) {
        message = rows.empty() ? kNothingSelected : kNoExportableType;
        return false;
    }
    if (options.ChkSpectrum && conditions.DrawWithOriginalData)
        for (const int64_t k : exported)
            if (!CheckOwnSampling(*spec[static_cast<std::size_t>(k)], message))
                return false;
    return true;
}

// With the file's `history`, an empty value an earlier block stated is
// written empty: the reader keeps a keyword's value until it comes again.
void AppendBlockHeader(std::string& out, const Specimen& first, const ExportConditions& c, const ExportOptions& o,
                       const std::vector<PreparedColumn>& columns, BlockHistory* history = nullptr)
{
    AppendMetadataLines(out, first, first.Type, c, o.ChkRGB, 5, history);
    AppendDeclaration(out, columns, SpectralPairs(first, c, o));
}

} // namespace

int64_t FieldCount(const Specimen& first, const ExportConditions& c, const ExportOptions& o)
{
    return 3 + static_cast<int64_t>(Columns(first.Type, o, c.LightUnits).size()) + 2 * SpectralPairs(first, c, o);
}

void WriteMetadataBlock(std::string& out, const Specimen& first, const ExportConditions& c, const ExportOptions& o)
{
    if (!SpectrumType::Known(first.Type))
        return;
    AppendBlockHeader(out, first, c, o, Columns(first.Type, o, c.LightUnits));
}

void WriteDataRecord(std::string& out, const Specimen& s, const ExportConditions& c, const ExportOptions& o)
{
    if (!SpectrumType::Known(s.Type))
        return;
    const std::vector<PreparedColumn> columns = Columns(s.Type, o, c.LightUnits);
    if (!o.ChkSpectrum || c.DrawWithOriginalData) {
        AppendRecord(out, s, columns, o.ChkSpectrum, c.DrawWithOriginalData, {});
        return;
    }
    const Spectrum1nm::Values grid = s.Data1nm.Read();
    AppendRecord(out, s, columns, true, false, grid);
}

bool CanExportText(const std::vector<std::shared_ptr<Specimen>>& spec, const std::vector<int64_t>& rows,
                   const ExportConditions& conditions, const ExportOptions& options, std::string& message)
{
    std::vector<int64_t> exported;
    return Exported(spec, rows, conditions, options, exported, message);
}

bool ExportText(const std::vector<std::shared_ptr<Specimen>>& spec, const std::vector<int64_t>& rows,
                const ExportConditions& conditions, const ExportOptions& options, std::string& text,
                std::string& message, const TextPieces* pieces)
{
    const ValuesForReader reading(spec);
    std::vector<int64_t> exported;
    if (!Exported(spec, rows, conditions, options, exported, message))
        return false;
    const auto at = [&spec](int64_t k) -> const Specimen& { return *spec[static_cast<std::size_t>(k)]; };
    const bool ownSampling = options.ChkSpectrum && conditions.DrawWithOriginalData;

    ExportConditions c = conditions;
    if (c.Now.empty())
        c.Now = SqlDateTimeNow();
    // Every block of a type declares the same fields: build them once per type.
    ExportOptions typeOptions[5];
    std::vector<PreparedColumn> columns[5];
    for (int64_t type = SpectrumType::Light; type <= SpectrumType::Transmissive; ++type) {
        typeOptions[type] = OptionsForType(options, type, c.RelCalculate);
        columns[type] = Columns(type, typeOptions[type], c.LightUnits);
    }

    // Room for the whole text up front: growing a text of tens of megabytes
    // copies it again at every step. Handed on in pieces, it needs a piece's.
    std::size_t estimate = 4096;
    for (const int64_t k : exported) {
        const Specimen& s = at(k);
        const std::size_t pairs = options.ChkSpectrum ? static_cast<std::size_t>(SpectralPairs(s, c, options)) : 0;
        estimate += 256 + 12 * columns[s.Type].size() + 20 * pairs;
    }
    std::string out;
    out.reserve(pieces ? std::min(estimate, kTextPieceBytes + kTextPieceBytes / 4) : estimate);
    AppendExportHeader(out, "5.0", c.Description, static_cast<int64_t>(exported.size()));
    BlockHistory history;
    ExportBlockWriters writers;
    writers.OpenBlock = [&](std::string& o, int64_t k) {
        const Specimen& first = at(k);
        AppendBlockHeader(o, first, c, typeOptions[first.Type], columns[first.Type], &history);
    };
    writers.WriteRecord = [&](std::string& o, int64_t, int64_t k, std::span<const double> grid) {
        const Specimen& s = at(k);
        AppendRecord(o, s, columns[s.Type], options.ChkSpectrum, c.DrawWithOriginalData, grid);
    };
    if (options.ChkSpectrum && !c.DrawWithOriginalData)
        writers.GridOf = [&](int64_t k) { return &at(k).Data1nm; };
    if (ownSampling)
        writers.Splits = [&](int64_t first, int64_t k) { return at(k).NumData != at(first).NumData; };
    AppendExportBlocks(out, spec, exported, writers, pieces);
    PassOnText(out, pieces, true);
    text = std::move(out);
    return true;
}

} // namespace Vantorel5
