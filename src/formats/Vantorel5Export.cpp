#include "formats/Vantorel5Export.h"

#include "common/NumberFormat.h"
#include "formats/TextExport.h"
#include "formats/TextExportWalk.h"
#include "formats/TextMetadata.h"
#include "specimen/Specimen.h"

#include <stdexcept>
#include <string_view>

namespace {

// How a column takes its text from the specimen.
enum class Kind : uint8_t {
    Number,     // Field through Mask
    Red,        // a channel of SpecColor, "###"
    Green,
    Blue,
    Clipped,    // "True" or "False", quoted
    Whiteness,  // Field through Mask while CIEWIAvailable
    Cct,        // CCT through Mask when one was found
    Tm,         // Field through Mask while TMAvailable
    Cri,        // Field through Mask while CRIAvailable
};

struct Column {
    std::string_view Name;
    Kind How;
    double Specimen::*Field;
    const char* Mask;
};

using S = Specimen;

// The groups shared by every type, in flag order 2 to 16.
constexpr Column kXYZ[] = {{"XYZ_X", Kind::Number, &S::Xt, "#0.00"},
                           {"XYZ_Y", Kind::Number, &S::Yt, "#0.00"},
                           {"XYZ_Z", Kind::Number, &S::Zt, "#0.00"}};
constexpr Column kxyY[] = {{"XYY_X", Kind::Number, &S::xc, "0.00000"},
                           {"XYY_Y", Kind::Number, &S::yc, "0.00000"},
                           {"XYY_CAPY", Kind::Number, &S::Yt, "#0.00"}};
constexpr Column kSum[] = {{"SPECTRAL_SUM", Kind::Number, &S::SumSpectrum, "#0.00"}};
constexpr Column kLab[] = {{"LAB_L", Kind::Number, &S::Lstar, "#0.00"},
                           {"LAB_A", Kind::Number, &S::astar, "-#0.00"},
                           {"LAB_B", Kind::Number, &S::bstar, "-#0.00"}};
constexpr Column kLChab[] = {{"LAB_L", Kind::Number, &S::Lstar, "#0.00"},
                             {"LAB_C", Kind::Number, &S::Cstarab, "#0.00"},
                             {"LAB_H", Kind::Number, &S::hab, "#0.00"}};
constexpr Column kLabCh[] = {{"LAB_L", Kind::Number, &S::Lstar, "#0.00"},
                             {"LAB_A", Kind::Number, &S::astar, "-#0.00"},
                             {"LAB_B", Kind::Number, &S::bstar, "-#0.00"},
                             {"LAB_C", Kind::Number, &S::Cstarab, "#0.00"},
                             {"LAB_H", Kind::Number, &S::hab, "#0.00"}};
constexpr Column kLuv[] = {{"LUV_L", Kind::Number, &S::Lstar, "#0.00"},
                           {"LUV_U", Kind::Number, &S::ustar, "-#0.00"},
                           {"LUV_V", Kind::Number, &S::vstar, "-#0.00"}};
constexpr Column kLChuv[] = {{"LUV_L", Kind::Number, &S::Lstar, "#0.00"},
                             {"LUV_C", Kind::Number, &S::Cstaruv, "#0.00"},
                             {"LUV_H", Kind::Number, &S::huv, "#0.00"}};
constexpr Column kLuvChs[] = {{"LUV_L", Kind::Number, &S::Lstar, "#0.00"},
                              {"LUV_U", Kind::Number, &S::ustar, "-#0.00"},
                              {"LUV_V", Kind::Number, &S::vstar, "-#0.00"},
                              {"LUV_C", Kind::Number, &S::Cstaruv, "#0.00"},
                              {"LUV_H", Kind::Number, &S::huv, "#0.00"},
                              {"LUV_S", Kind::Number, &S::suv, "#0.00"}};
constexpr Column kJCh[] = {{"JCH_J", Kind::Number, &S::JCAM02, "#0.00"},
                           {"JCH_C", Kind::Number, &S::CCAM02, "-#0.00"},
                           {"JCH_H", Kind::Number, &S::HCAM02, "-#0.00"}};
constexpr Column kJab[] = {{"JCH_J", Kind::Number, &S::JCAM02, "#0.00"},
                           {"JCH_A", Kind::Number, &S::aCAM02, "-#0.00"},
                           {"JCH_B", Kind::Number, &S::bCAM02, "-#0.00"}};
constexpr Column kJChab[] = {{"JCH_J", Kind::Number, &S::JCAM02, "#0.00"},
                             {"JCH_C", Kind::Number, &S::CCAM02, "-#0.00"},
                             {"JCH_H", Kind::Number, &S::HCAM02, "-#0.00"},
                             {"JCH_A", Kind::Number, &S::aCAM02, "-#0.00"},
                             {"JCH_B", Kind::Number, &S::bCAM02, "-#0.00"}};
constexpr Column kuv[] = {{"UV_U", Kind::Number, &S::uprime, "-#0.00000"},
                          {"UV_V", Kind::Number, &S::vprime, "-#0.00000"}};
constexpr Column knmpe[] = {{"DOM_NM", Kind::Number, &S::domwave, "-#0.0"},
                            {"PE", Kind::Number, &S::pe, "#0.00"}};
constexpr Column kRGB[] = {{"RGB_R", Kind::Red, nullptr, "###"},
                           {"RGB_G", Kind::Green, nullptr, "###"},
                           {"RGB_B", Kind::Blue, nullptr, "###"},
                           {"RGB_OUT_OF_GAMUT", Kind::Clipped, nullptr, nullptr}};

// The groups of one type.
constexpr Column kIndices[] = {{"SNI", Kind::Number, &S::SNI, "-#0.000"},
                               {"WI", Kind::Whiteness, &S::CIEWI, "-#0.000"},
                               {"TI", Kind::Whiteness, &S::CIETI, "-#0.000"}};
constexpr Column kStatusV[] = {{"STATUS_V", Kind::Number, &S::Vdens, "-#0.000"}};
constexpr Column kStatusA[] = {{"STATUS_A_R", Kind::Number, &S::AdensR, "-#0.000"},
                               {"STATUS_A_G", Kind::Number, &S::AdensG, "-#0.000"},
                               {"STATUS_A_B", Kind::Number, &S::AdensB, "-#0.000"}};
constexpr Column kStatusE[] = {{"STATUS_E_R", Kind::Number, &S::EdensR, "-#0.000"},
                               {"STATUS_E_G", Kind::Number, &S::EdensG, "-#0.000"},
                               {"STATUS_E_B", Kind::Number, &S::EdensB, "-#0.000"}};
constexpr Column kStatusI[] = {{"STATUS_I_R", Kind::Number, &S::IdensR, "-#0.000"},
                               {"STATUS_I_G", Kind::Number, &S::IdensG, "-#0.000"},
                               {"STATUS_I_B", Kind::Number, &S::IdensB, "-#0.000"}};
constexpr Column kStatusT[] = {{"STATUS_T_R", Kind::Number, &S::TdensR, "-#0.000"},
                               {"STATUS_T_G", Kind::Number, &S::TdensG, "-#0.000"},
                               {"STATUS_T_B", Kind::Number, &S::TdensB, "-#0.000"}};
constexpr Column kStatusM[] = {{"STATUS_M_R", Kind::Number, &S::MdensR, "-#0.000"},
                               {"STATUS_M_G", Kind::Number, &S::MdensG, "-#0.000"},
                               {"STATUS_M_B", Kind::Number, &S::MdensB, "-#0.000"}};
constexpr Column kRI[] = {{"Rf", Kind::Tm, &S::TMRf, "###"},
                          {"Rg", Kind::Tm, &S::TMRg, "###"},
                          {"CRI", Kind::Cri, &S::CRI8, "###"}};

struct Group {
    const Column* Begin;
    const Column* End;
};
template <std::size_t N>
constexpr Group G(const Column (&c)[N])
{
    return {c, c + N};
}

constexpr Group kShared[] = {G(kXYZ), G(kxyY),  G(kSum), G(kLab),   G(kLChab), G(kLabCh), G(kLuv), G(kLChuv),
                             G(kLuvChs), G(kJCh), G(kJab), G(kJChab), G(kuv),   G(knmpe),  G(kRGB)};

// The I,CCT pair. Light units other than 1 count as photometric, so the pair
// is always whole (the units popup only ever offers 0 and 1).
void AppendLightColumns(std::vector<Column>& columns, int64_t type, int64_t lightUnits)
{
    const bool radiometric = lightUnits == 1;
    std::string_view name = "POWER";
    if (type == 1)
        name = radiometric ? "WATTS" : "CD";
    else if (type == 0)
        name = radiometric ? "WATTS" : "LUX";
    if (radiometric)
        columns.push_back({name, Kind::Number, &S::Radiometric, "#0.000"});
    else
        columns.push_back({name, Kind::Number, &S::Photometric, "#0.0"});
    columns.push_back({"CCT", Kind::Cct, &S::CCT, "#0"});
}

void AppendGroup(std::vector<Column>& columns, Group g)
{
    columns.insert(columns.end(), g.Begin, g.End);
}

std::size_t FlagCount(int64_t type)
{
    switch (type) {
    case 0: return 18;
    case 1: return 17;
    case 2: return 17;
    case 3: return 22;
    case 4: return 19;
    default: return 0;
    }
}

// Every column of a record after the identifiers, in declaration order.
std::vector<Column> Columns(int64_t type, const std::vector<bool>& flags, int64_t lightUnits)
{
    std::vector<Column> columns;
    for (std::size_t i = 0; i < std::size(kShared); ++i)
        if (flags[i + 1])
            AppendGroup(columns, kShared[i]);
    const auto own = [&flags](std::size_t position) { return bool(flags[position - 1]); };
    switch (type) {
    case 0:
        if (own(17))
            AppendLightColumns(columns, type, lightUnits);
        if (own(18))
            AppendGroup(columns, G(kRI));
        break;
    case 1:
    case 2:
        if (own(17))
            AppendLightColumns(columns, type, lightUnits);
        break;
    case 3: {
        const Group groups[] = {G(kIndices), G(kStatusV), G(kStatusA), G(kStatusE), G(kStatusI), G(kStatusT)};
        for (std::size_t i = 0; i < std::size(groups); ++i)
            if (own(17 + i))
                AppendGroup(columns, groups[i]);
        break;
    }
    case 4: {
        const Group groups[] = {G(kStatusV), G(kStatusA), G(kStatusM)};
        for (std::size_t i = 0; i < std::size(groups); ++i)
            if (own(17 + i))
                AppendGroup(columns, groups[i]);
        break;
    }
    default:
        break;
    }
    return columns;
}

constexpr std::string_view kEmptyField = "\"\"";

void AppendValue(std::string& out, const Column& c, const Specimen& s)
{
    switch (c.How) {
    case Kind::Number:
        out += Format(s.*c.Field, c.Mask);
        break;
    case Kind::Red:
        out += Format(s.SpecColor.r, c.Mask);
        break;
    case Kind::Green:
        out += Format(s.SpecColor.g, c.Mask);
        break;
    case Kind::Blue:
        out += Format(s.SpecColor.b, c.Mask);
        break;
    case Kind::Clipped:
        out += s.RGBClipped ? "\"True\"" : "\"False\"";
        break;
    case Kind::Whiteness:
        out += s.CIEWIAvailable ? Format(s.*c.Field, c.Mask) : std::string(kEmptyField);
        break;
    case Kind::Cct:
        // -1 marks a CCT that was not found; other types never compute one.
        out += s.CCT > 0 ? Format(s.CCT, c.Mask) : std::string(kEmptyField);
        break;
    case Kind::Tm:
        out += s.TMAvailable ? Format(s.*c.Field, c.Mask) : std::string(kEmptyField);
        break;
    case Kind::Cri:
        out += s.CRIAvailable ? Format(s.*c.Field, c.Mask) : std::string(kEmptyField);
        break;
    }
    out += '\t';
}

const Specimen& SpecimenAt(const TextExportCollection& collection, int64_t index)
{
    if (index < 0 || index >= static_cast<int64_t>(collection.spec.size()))
        throw std::out_of_range("specimen index " + std::to_string(index) + " is outside the collection");
    const auto& s = collection.spec[static_cast<std::size_t>(index)];
    if (!s)
        throw std::invalid_argument("no specimen at index " + std::to_string(index));
    return *s;
}

void CheckFlags(int64_t type, const std::vector<bool>& flags)
{
    if (flags.size() != FlagCount(type))
        throw std::invalid_argument("the writers of spectrum type " + std::to_string(type) + " take " +
                                    std::to_string(FlagCount(type)) + " option flags, not " +
                                    std::to_string(flags.size()));
}

// The spectral pairs a record of the block opened by `first` carries.
int64_t SpectralPairs(const TextExportCollection& collection, const Specimen& first, const std::vector<bool>& flags)
{
    if (!flags[0])
        return 0;
    if (!collection.DrawWithOriginalData)
        return static_cast<int64_t>(Specimen::kGridSize);
    return first.NumData > 0 ? first.NumData : 0;
}

void AppendDeclaration(std::string& out, const std::vector<Column>& columns, int64_t pairs)
{
    const int64_t count = 3 + static_cast<int64_t>(columns.size()) + 2 * pairs;
    out += KeywordLine("NUMBER_OF_FIELDS", std::to_string(count));
    out += "BEGIN_DATA_FORMAT\r\n";
    out += "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\t";
    for (const Column& c : columns)
        out.append(c.Name).append("\t");
    for (int64_t k = 0; k < pairs; ++k)
        out += k + 1 < pairs ? "SPECTRAL_NM\tSPECTRAL_VAL\t" : "SPECTRAL_NM\tSPECTRAL_VAL";
    out += kCRLF;
    out += "END_DATA_FORMAT\r\n";
    out += "BEGIN_DATA\r\n";
}

void AppendRecord(std::string& out, const TextExportCollection& collection, const Specimen& s,
                  const std::vector<Column>& columns, bool spectrum)
{
    for (const std::string* id : {&s.Id1, &s.Id2, &s.Id3})
        out.append(Quoted(*id)).append("\t");
    for (const Column& c : columns)
        AppendValue(out, c, s);
    out += kCRLF;
    if (!spectrum)
        return;
    if (!collection.DrawWithOriginalData) {
        for (std::size_t k = 0; k < Specimen::kGridSize; ++k) {
            out += Format(static_cast<double>(380 + k), "###");
            out += '\t';
            out += Format(s.Data1nm.at(k), "0.000000E+");
            out += k + 1 < Specimen::kGridSize ? "\t" : "\r\n";
        }
        return;
    }
    for (int64_t k = 0; k < s.NumData; ++k) {
        out += Format(static_cast<double>(s.DataStart + k * s.DataInc), "###");
        out += '\t';
        out += Format(s.DataOriginal.at(static_cast<std::size_t>(k)), "0.000000E+");
        out += kCRLF;
    }
}

void WriteMetadata5(std::string& stream, const TextExportCollection& collection, int64_t index, int64_t type,
                    const std::vector<bool>& flags)
{
    CheckFlags(type, flags);
    const Specimen& first = SpecimenAt(collection, index);
    std::string out;
    AppendMetadataLines(out, collection, first, type, flags[15], 5);
    AppendDeclaration(out, Columns(type, flags, collection.LightUnits), SpectralPairs(collection, first, flags));
    stream += out;
}

void WriteData5(std::string& stream, const TextExportCollection& collection, int64_t index, int64_t type,
                const std::vector<bool>& flags)
{
    CheckFlags(type, flags);
    const Specimen& s = SpecimenAt(collection, index);
    AppendRecord(stream, collection, s, Columns(type, flags, collection.LightUnits), flags[0]);
}

// A sample count or step that the own-sampling spectrum cannot be written with.
bool CheckOwnSampling(const Specimen& s, std::string& message)
{
    const auto name = [&s] { return "\"" + CleanText(s.Id1) + "\""; };
    if (s.NumData < 0 || s.NumData > static_cast<int64_t>(Specimen::kRawSize) ||
        s.NumData > static_cast<int64_t>(s.DataOriginal.size())) {
        message = "** Error ** Nothing was exported: specimen " + name() + " has " + std::to_string(s.NumData) +
                  " spectral samples; a specimen holds 0 to " + std::to_string(Specimen::kRawSize) + ".";
        return false;
    }
    if (s.NumData > 1 && s.DataInc < 1) {
        message = "** Error ** Nothing was exported: specimen " + name() + " has a wavelength step of " +
                  std::to_string(s.DataInc) + " nm; the step must be at least 1 nm.";
        return false;
    }
    return true;
}

} // namespace

std::vector<bool> WriterFlags5(int64_t type, const TextExportOptions& o, bool relCalculate)
{
    if (FlagCount(type) == 0)
        return {};
    // Emissive values are absolute unless relative to the reference: no white point for L*, J.
    const bool perceptual = relCalculate || (type != 0 && type != 1);
    std::vector<bool> flags = {o.Spectrum, o.XYZ, o.xyY, o.SpectralSum,
                               perceptual && o.Lab, perceptual && o.LCHab, perceptual && o.LabCh,
                               perceptual && o.Luv, perceptual && o.LChuv, perceptual && o.LuvChs,
                               perceptual && o.JCh, perceptual && o.Jab, perceptual && o.JChab,
                               o.uv, o.nmpe, o.RGB};
    switch (type) {
    case 0: flags.insert(flags.end(), {o.ICCT, o.RI}); break;
    case 1:
    case 2: flags.push_back(o.ICCT); break;
    case 3: flags.insert(flags.end(), {o.Indices, o.StatusV, o.StatusA, o.StatusE, o.StatusI, o.StatusT}); break;
    case 4: flags.insert(flags.end(), {o.StatusV, o.StatusA, o.StatusM}); break;
    default: break;
    }
    return flags;
}

int64_t FieldCount5(const TextExportCollection& collection, int64_t index, const std::vector<bool>& flags)
{
    const Specimen& first = SpecimenAt(collection, index);
    CheckFlags(first.Type, flags);
    return 3 + static_cast<int64_t>(Columns(first.Type, flags, collection.LightUnits).size()) +
           2 * SpectralPairs(collection, first, flags);
}

void Write_Emissive_Light_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                    const std::vector<bool>& flags)
{
    WriteMetadata5(stream, collection, index, 0, flags);
}
void Write_Emissive_Monitor_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                      const std::vector<bool>& flags)
{
    WriteMetadata5(stream, collection, index, 1, flags);
}
void Write_Observer_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                              const std::vector<bool>& flags)
{
    WriteMetadata5(stream, collection, index, 2, flags);
}
void Write_Reflective_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                const std::vector<bool>& flags)
{
    WriteMetadata5(stream, collection, index, 3, flags);
}
void Write_Transmissive_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                  const std::vector<bool>& flags)
{
    WriteMetadata5(stream, collection, index, 4, flags);
}

void Write_Emissive_Light_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                const std::vector<bool>& flags)
{
    WriteData5(stream, collection, index, 0, flags);
}
void Write_Emissive_Monitor_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                  const std::vector<bool>& flags)
{
    WriteData5(stream, collection, index, 1, flags);
}
void Write_Observer_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                          const std::vector<bool>& flags)
{
    WriteData5(stream, collection, index, 2, flags);
}
void Write_Reflective_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                            const std::vector<bool>& flags)
{
    WriteData5(stream, collection, index, 3, flags);
}
void Write_Transmissive_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                              const std::vector<bool>& flags)
{
    WriteData5(stream, collection, index, 4, flags);
}

bool ExportVantorel5Text(const TextExportCollection& collection, const TextExportOptions& options,
                         std::string& text, std::string& message)
{
    const std::vector<int64_t> indices = ExportedIndices(collection, options.All);
    if (indices.empty()) {
        message = NothingToExportMessage(collection, options.All);
        return false;
    }
    const bool ownSampling = options.Spectrum && collection.DrawWithOriginalData;
    if (ownSampling)
        for (const int64_t k : indices)
            if (!CheckOwnSampling(*collection.spec[static_cast<std::size_t>(k)], message))
                return false;

    // Every block of a type declares the same fields: build them once per type.
    std::vector<bool> flags[5];
    std::vector<Column> columns[5];
    for (int64_t type = 0; type < 5; ++type) {
        flags[type] = WriterFlags5(type, options, collection.RelCalculate);
        columns[type] = Columns(type, flags[type], collection.LightUnits);
    }
    const auto at = [&collection](int64_t k) -> const Specimen& {
        return *collection.spec[static_cast<std::size_t>(k)];
    };

    std::string out;
    out.reserve(indices.size() * (options.Spectrum ? 4096 : 256));
    AppendExportHeader(out, "5.0", collection.Description, static_cast<int64_t>(indices.size()));
    ExportBlockWriters writers;
    writers.OpenBlock = [&](std::string& o, int64_t k) {
        const Specimen& first = at(k);
        const std::vector<bool>& f = flags[first.Type];
        AppendMetadataLines(o, collection, first, first.Type, f[15], 5);
        AppendDeclaration(o, columns[first.Type], SpectralPairs(collection, first, f));
    };
    writers.WriteRecord = [&](std::string& o, int64_t k) {
        const Specimen& s = at(k);
        AppendRecord(o, collection, s, columns[s.Type], options.Spectrum);
    };
    if (ownSampling)
        writers.Splits = [&](int64_t first, int64_t k) { return at(k).NumData != at(first).NumData; };
    AppendExportBlocks(out, collection, indices, writers);
    text = std::move(out);
    return true;
}
