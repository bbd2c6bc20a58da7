// Writing the version-3 text exchange file: header, metadata blocks and rows.
#include "formats/Vantorel3Text.h"

#include "app/Preferences.h"
#include "common/NumberFormat.h"
#include "formats/MetadataRun.h"
#include "formats/TextExport.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <stdexcept>

namespace Vantorel3 {

namespace {

struct Field {
    const char* name;
    double Specimen::*value;
    const char* mask;
};

// A group of values chosen by one check box, in the order blocks declare
// and rows write them.
struct Group {
    bool ExportOptions::*option;
    std::vector<Field> fields;
};

// CIECAM02 a and b, like every other signed value, keep their sign.
const Group kCommonGroups[] = {
    {&ExportOptions::ChkXYZ,
     {{"XYZ_X", &Specimen::Xt, "#0.00"}, {"XYZ_Y", &Specimen::Yt, "#0.00"}, {"XYZ_Z", &Specimen::Zt, "#0.00"}}},
    {&ExportOptions::ChkxyY,
     {{"XYY_X", &Specimen::xc, "0.00000"}, {"XYY_Y", &Specimen::yc, "0.00000"}, {"XYY_CAPY", &Specimen::Yt, "#0.00"}}},
    {&ExportOptions::ChkSpectralSum, {{"SPECTRAL_SUM", &Specimen::SumSpectrum, "#0.00"}}},
    {&ExportOptions::ChkLab,
     {{"LAB_L", &Specimen::Lstar, "#0.00"}, {"LAB_A", &Specimen::astar, "-#0.00"}, {"LAB_B", &Specimen::bstar, "-#0.00"}}},
    {&ExportOptions::ChkLCHab,
     {{"LAB_L", &Specimen::Lstar, "#0.00"}, {"LAB_C", &Specimen::Cstarab, "#0.00"}, {"LAB_H", &Specimen::hab, "#0.00"}}},
    {&ExportOptions::ChkLabCh,
     {{"LAB_L", &Specimen::Lstar, "#0.00"}, {"LAB_A", &Specimen::astar, "-#0.00"}, {"LAB_B", &Specimen::bstar, "-#0.00"},
      {"LAB_C", &Specimen::Cstarab, "#0.00"}, {"LAB_H", &Specimen::hab, "#0.00"}}},
    {&ExportOptions::ChkLuv,
     {{"LUV_L", &Specimen::Lstar, "#0.00"}, {"LUV_U", &Specimen::ustar, "-#0.00"}, {"LUV_V", &Specimen::vstar, "-#0.00"}}},
    {&ExportOptions::ChkLChuv,
     {{"LUV_L", &Specimen::Lstar, "#0.00"}, {"LUV_C", &Specimen::Cstaruv, "#0.00"}, {"LUV_H", &Specimen::huv, "#0.00"}}},
    {&ExportOptions::ChkLuvChs,
     {{"LUV_L", &Specimen::Lstar, "#0.00"}, {"LUV_U", &Specimen::ustar, "-#0.00"}, {"LUV_V", &Specimen::vstar, "-#0.00"},
      {"LUV_C", &Specimen::Cstaruv, "#0.00"}, {"LUV_H", &Specimen::huv, "#0.00"}, {"LUV_S", &Specimen::suv, "#0.00"}}},
    {&ExportOptions::ChkJCh,
     {{"JCH_J", &Specimen::JCAM02, "#0.00"}, {"JCH_C", &Specimen::CCAM02, "-#0.00"}, {"JCH_H", &Specimen::HCAM02, "-#0.00"}}},
    {&ExportOptions::ChkJab,
     {{"JCH_J", &Specimen::JCAM02, "#0.00"}, {"JCH_A", &Specimen::aCAM02, "-#0.00"}, {"JCH_B", &Specimen::bCAM02, "-#0.00"}}},
    {&ExportOptions::ChkJChab,
     {{"JCH_J", &Specimen::JCAM02, "#0.00"}, {"JCH_C", &Specimen::CCAM02, "-#0.00"}, {"JCH_H", &Specimen::HCAM02, "-#0.00"},
      {"JCH_A", &Specimen::aCAM02, "-#0.00"}, {"JCH_B", &Specimen::bCAM02, "-#0.00"}}},
    {&ExportOptions::Chkuv,
     {{"UV_U", &Specimen::uprime, "-#0.00000"}, {"UV_V", &Specimen::vprime, "-#0.00000"}}},
    {&ExportOptions::Chknmpe, {{"DOM_NM", &Specimen::domwave, "-#0.0"}, {"PE", &Specimen::pe, "#0.00"}}},
};

const Group kStatusV = {&ExportOptions::ChkStatusV, {{"STATUS_V", &Specimen::Vdens, "-#0.000"}}};
const Group kStatusA = {&ExportOptions::ChkStatusA,
                        {{"STATUS_A_R", &Specimen::AdensR, "-#0.000"}, {"STATUS_A_G", &Specimen::AdensG, "-#0.000"},
                         {"STATUS_A_B", &Specimen::AdensB, "-#0.000"}}};
const Group kStatusE = {&ExportOptions::ChkStatusE,
                        {{"STATUS_E_R", &Specimen::EdensR, "-#0.000"}, {"STATUS_E_G", &Specimen::EdensG, "-#0.000"},
                         {"STATUS_E_B", &Specimen::EdensB, "-#0.000"}}};
const Group kStatusI = {&ExportOptions::ChkStatusI,
                        {{"STATUS_I_R", &Specimen::IdensR, "-#0.000"}, {"STATUS_I_G", &Specimen::IdensG, "-#0.000"},
                         {"STATUS_I_B", &Specimen::IdensB, "-#0.000"}}};
const Group kStatusT = {&ExportOptions::ChkStatusT,
                        {{"STATUS_T_R", &Specimen::TdensR, "-#0.000"}, {"STATUS_T_G", &Specimen::TdensG, "-#0.000"},
                         {"STATUS_T_B", &Specimen::TdensB, "-#0.000"}}};
const Group kStatusM = {&ExportOptions::ChkStatusM,
                        {{"STATUS_M_R", &Specimen::MdensR, "-#0.000"}, {"STATUS_M_G", &Specimen::MdensG, "-#0.000"},
                         {"STATUS_M_B", &Specimen::MdensB, "-#0.000"}}};

const Group* const kReflectiveStatus[] = {&kStatusV, &kStatusA, &kStatusE, &kStatusI, &kStatusT};
const Group* const kTransmissiveStatus[] = {&kStatusV, &kStatusA, &kStatusM};

bool IsEmissiveOrObserver(int64_t type) { return type >= 0 && type <= 2; }

std::span<const Group* const> StatusGroups(int64_t type)
{
    if (type == 3)
        return kReflectiveStatus;
    if (type == 4)
        return kTransmissiveStatus;
    return {};
}

// The luminance field's name of the "I,CCT" group.
const char* LuminanceName(int64_t type, int64_t lightUnits)
{
    if (type == 2)
        return "POWER";
    if (lightUnits == 1)
        return "WATTS";
    return type == 0 ? "LUX" : "CD";
}

void Value(std::string& out, double value, std::string_view mask)
{
    out += Format(value, mask);
    out += '\t';
}

void GroupNames(std::string& out, const Group& g, int& count)
{
    for (const Field& f : g.fields) {
        out += f.name;
        out += '\t';
        ++count;
    }
}

void GroupValues(std::string& out, const Group& g, const Specimen& s)
{
    for (const Field& f : g.fields)
        Value(out, s.*f.value, f.mask);
}

std::string IlluminantName(const ExportConditions& c)
{
    if (c.illuminantindex >= 0 && c.illuminantindex < static_cast<int64_t>(Preferences::IlluminantWords.size()))
        return std::string(Preferences::IlluminantWords[static_cast<std::size_t>(c.illuminantindex)]);
    if (c.illuminantindex == 30)
        return c.CustomIlluminantName;
    return {};
}

// A keyword line written only when its value is not empty, or when an
// earlier block stated a value the reader would otherwise keep.
void OptionalKeyword(std::string& out, std::string_view keyword, const std::string& value, unsigned bit,
                     BlockHistory& history)
{
    if (value.empty() && !(history.Stated & bit))
        return;
    out += QuotedKeywordLine(keyword, value);
    if (value.empty())
        history.Stated &= ~bit;
    else
        history.Stated |= bit;
}

} // namespace

ExportOptions ExportOptions::All()
{
    ExportOptions o;
    for (bool ExportOptions::*b :
         {&ExportOptions::ChkSpectrum, &ExportOptions::ChkXYZ, &ExportOptions::ChkxyY,
          &ExportOptions::ChkSpectralSum, &ExportOptions::ChkLab, &ExportOptions::ChkLCHab,
          &ExportOptions::ChkLabCh, &ExportOptions::ChkLuv, &ExportOptions::ChkLChuv,
          &ExportOptions::ChkLuvChs, &ExportOptions::ChkJCh, &ExportOptions::ChkJab,
          &ExportOptions::ChkJChab, &ExportOptions::Chkuv, &ExportOptions::Chknmpe,
          &ExportOptions::ChkRGB, &ExportOptions::ChkICCT, &ExportOptions::ChkStatusV,
          &ExportOptions::ChkStatusA, &ExportOptions::ChkStatusE, &ExportOptions::ChkStatusI,
          &ExportOptions::ChkStatusM, &ExportOptions::ChkStatusT})
        o.*b = true;
    return o;
}

ExportOptions OptionsForType(const ExportOptions& options, int64_t type, bool relCalculate)
{
    ExportOptions o = options;
    if ((type == 0 || type == 1) && !relCalculate)
        o.ChkLab = o.ChkLCHab = o.ChkLabCh = o.ChkLuv = o.ChkLChuv = o.ChkLuvChs = o.ChkJCh =
            o.ChkJab = o.ChkJChab = false;
    return o;
}

int64_t SpectralCount(const Specimen& s, bool drawWithOriginalData)
{
    if (!drawWithOriginalData)
        return static_cast<int64_t>(Specimen::kGridSize);
    const int64_t capacity = static_cast<int64_t>(std::min(Specimen::kRawSize, s.DataOriginal.size()));
    return std::clamp<int64_t>(s.NumData, 0, capacity);
}

void WriteMetadataBlock(std::string& out, const Specimen& s, const ExportConditions& c,
                        const ExportOptions& o, BlockHistory* history)
{
    const int64_t type = s.Type;
    if (type < 0 || type > 4)
        return;
    BlockHistory first;
    BlockHistory& h = history ? *history : first;
    out += QuotedKeywordLine("ORIGINATOR", s.Originator);
    out += QuotedKeywordLine("CREATED", !s.AcquireDate.empty() ? s.AcquireDate
                                         : !c.Now.empty()        ? c.Now
                                                                 : SqlDateTimeNow());
    OptionalKeyword(out, "MANUFACTURER", s.Manufacturer, 1u << 0, h);
    OptionalKeyword(out, "PROD_DATE", s.ProductionDate, 1u << 1, h);
    out += QuotedKeywordLine("SPECTRUM_TYPE", kSpectrumTypeWords[type]);
    OptionalKeyword(out, "MATERIAL", s.Material, 1u << 2, h);
    OptionalKeyword(out, "MODEL", s.Model, 1u << 3, h);
    OptionalKeyword(out, "SERIAL", s.SerialNumber, 1u << 4, h);
    OptionalKeyword(out, "SURFACE", s.Surface, 1u << 5, h);
    OptionalKeyword(out, "NOTE", s.Note, 1u << 6, h);
    out += QuotedKeywordLine("INSTRUMENTATION", s.Instrument);
    out += QuotedKeywordLine("MEASUREMENT_GEOMETRY", s.Geometry);
    out += QuotedKeywordLine("MEASUREMENT_SOURCE", s.InstrIlluminant);
    out += QuotedKeywordLine("MEASUREMENT_APERTURE", s.Aperture);
    out += QuotedKeywordLine("MEASUREMENT_FILTER", s.Filter);
    out += KeywordLine("NMEASUREMENTS", std::to_string(s.NMeasurements));
    OptionalKeyword(out, "ACQUIRE_NOTE", s.AcquireNote, 1u << 7, h);
    out += QuotedKeywordLine("OBSERVER", c.observerindex == 0   ? "2 degree"
                                         : c.observerindex == 1 ? "10 degree"
                                                                : "");
    out += QuotedKeywordLine("ILLUMINANT", IlluminantName(c));
    // The emissive-light block names the RGB space only with its RGB values;
    // the observer block never.
    if ((type == 0 && o.ChkRGB) || type == 1 || type >= 3)
        out += QuotedKeywordLine("RGB_SPACE", c.RGBspace);

    std::string names = "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\t";
    int count = 3;
    for (const Group& g : kCommonGroups)
        if (o.*g.option)
            GroupNames(names, g, count);
    if (o.ChkRGB) {
        names += "RGB_R\tRGB_G\tRGB_B\tRGB_OUT_OF_GAMUT\t";
        count += 4;
    }
    if (IsEmissiveOrObserver(type) && o.ChkICCT) {
        names += LuminanceName(type, c.LightUnits);
        names += "\tCCT\t";
        count += 2;
    }
    for (const Group* g : StatusGroups(type))
        if (o.*g->option)
            GroupNames(names, *g, count);
    if (o.ChkSpectrum) {
        names += "SPECTRAL_START\tSPECTRAL_END\tSPECTRAL_INC";
        const int64_t n = SpectralCount(s, c.DrawWithOriginalData);
        for (int64_t k = 0; k < n; ++k)
            names += "\tSPECTRAL_VAL";
        count += 3 + static_cast<int>(n);
    }
    out += KeywordLine("NUMBER_OF_FIELDS", std::to_string(count));
    out += "BEGIN_DATA_FORMAT";
    out += kCRLF;
    out += names;
    out += kCRLF;
    out += "END_DATA_FORMAT";
    out += kCRLF;
    out += "BEGIN_DATA";
    out += kCRLF;
}

void WriteDataRow(std::string& out, const Specimen& s, const ExportConditions& c,
                  const ExportOptions& o, int64_t spectralCount)
{
    const int64_t type = s.Type;
    if (type < 0 || type > 4)
        return;
    for (const std::string* id : {&s.Id1, &s.Id2, &s.Id3}) {
        out += Quoted(*id);
        out += '\t';
    }
    for (const Group& g : kCommonGroups)
        if (o.*g.option)
            GroupValues(out, g, s);
    if (o.ChkRGB) {
        Value(out, s.SpecColor.r, "###");
        Value(out, s.SpecColor.g, "###");
        Value(out, s.SpecColor.b, "###");
        out += s.RGBClipped ? "\"True\"\t" : "\"False\"\t";
    }
    if (IsEmissiveOrObserver(type) && o.ChkICCT) {
        if (c.LightUnits == 1)
            Value(out, s.Radiometric, "#0.000");
        else
            Value(out, s.Photometric, "#0.0");
        if (s.CCT > 0)
            Value(out, s.CCT, "#0");
        else
            out += "0\t";
    }
    for (const Group* g : StatusGroups(type))
        if (o.*g->option)
            GroupValues(out, *g, s);
    if (o.ChkSpectrum) {
        const bool grid = !c.DrawWithOriginalData;
        out += Format(grid ? 380.0 : static_cast<double>(s.DataStart), "###");
        out += '\t';
        out += Format(grid ? 780.0 : static_cast<double>(s.DataEnd), "###");
        out += '\t';
        out += Format(grid ? 1.0 : static_cast<double>(s.DataInc), "#0");
        const auto& values = grid ? std::span<const double>(s.Data1nm)
                                  : std::span<const double>(s.DataOriginal.data(), s.DataOriginal.size());
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max<int64_t>(spectralCount, 0)),
                                             values.size());
        for (std::size_t k = 0; k < n; ++k) {
            out += '\t';
            out += Format(values[k], "0.000000");
        }
    }
    out += kCRLF;
}

std::vector<int64_t> ExportableRows(const std::vector<std::shared_ptr<Specimen>>& spec,
                                    const std::vector<int64_t>& rows)
{
    std::vector<int64_t> out;
    out.reserve(rows.size());
    for (int64_t index : rows) {
        if (index < 0 || static_cast<std::size_t>(index) >= spec.size())
            throw std::out_of_range("specimen index " + std::to_string(index) + " is outside the collection");
        const auto& s = spec[static_cast<std::size_t>(index)];
        if (!s)
            throw std::invalid_argument("specimen index " + std::to_string(index) + " holds no specimen");
        if (s->Type >= 0 && s->Type <= 4)
            out.push_back(index);
    }
    return out;
}

std::string ExportText(const std::vector<std::shared_ptr<Specimen>>& spec,
                       const std::vector<int64_t>& rows, const ExportConditions& conditions,
                       const ExportOptions& options)
{
    ExportConditions c = conditions;
    if (c.Now.empty())
        c.Now = SqlDateTimeNow();

    std::string out;
    out += KeywordLine("Vantorel", "3.0");
    if (!c.Description.empty())
        out += QuotedKeywordLine("FILE_DESCRIPTOR", c.Description);
    out += KeywordLine("NUMBER_OF_SETS", std::to_string(rows.size()));

    int64_t previous = -1;
    int64_t spectralCount = 0;
    BlockHistory history;
    ExportOptions typeOptions;
    for (int64_t index : rows) {
        const Specimen& s = *spec.at(static_cast<std::size_t>(index));
        if (MetadataChanged(spec, previous, index)) {
            if (previous >= 0)
                out += "END_DATA\r\n";
            typeOptions = OptionsForType(options, s.Type, c.RelCalculate);
            spectralCount = SpectralCount(s, c.DrawWithOriginalData);
            WriteMetadataBlock(out, s, c, typeOptions, &history);
        }
        const std::size_t before = out.size();
        WriteDataRow(out, s, c, typeOptions, spectralCount);
        // Room for rows like the first, so the text is not copied as it grows.
        if (previous < 0)
            out.reserve(out.size() + (out.size() - before) * rows.size() * 9 / 8);
        previous = index;
    }
    out += "END_DATA\r\n";
    return out;
}

} // namespace Vantorel3
