/*
 * Supplies the tables and keyword lines of the text exchange exports and walks the rows that
 * become their blocks. A writer narrows the options by type, filters its rows through
 * ExportableRows, writes the file header and then runs AppendExportBlocks, which calls back into
 * the writer to open blocks and add records. Text is appended to one growing string, so the order
 * of calls is the order in the file. What must be remembered from block to block is kept by the
 * caller in a BlockHistory.
 */
#include "formats/TextExchangeExport.h"

#include "colour/ConditionNames.h"
#include "formats/MetadataRun.h"
#include "formats/TextExport.h"
#include "specimen/GridPieces.h"

#include <stdexcept>
#include <string_view>

namespace {

using O = TextExportOptions;
using S = Specimen;

// CIECAM02 a and b, like every other signed value, keep their sign.
const TextGroup kCommonGroups[] = {
    {&O::ChkXYZ, {{"XYZ_X", &S::Xt, "#0.00"}, {"XYZ_Y", &S::Yt, "#0.00"}, {"XYZ_Z", &S::Zt, "#0.00"}}},
    {&O::ChkxyY, {{"XYY_X", &SpecimenValues::xc, "0.00000"}, {"XYY_Y", &SpecimenValues::yc, "0.00000"}, {"XYY_CAPY", &S::Yt, "#0.00"}}},
    {&O::ChkSpectralSum, {{"SPECTRAL_SUM", &SpecimenValues::SumSpectrum, "#0.00"}}},
    {&O::ChkLab, {{"LAB_L", &SpecimenValues::Lstar, "#0.00"}, {"LAB_A", &SpecimenValues::astar, "-#0.00"}, {"LAB_B", &SpecimenValues::bstar, "-#0.00"}}},
    {&O::ChkLCHab, {{"LAB_L", &SpecimenValues::Lstar, "#0.00"}, {"LAB_C", &SpecimenValues::Cstarab, "#0.00"}, {"LAB_H", &SpecimenValues::hab, "#0.00"}}},
    {&O::ChkLabCh,
     {{"LAB_L", &SpecimenValues::Lstar, "#0.00"}, {"LAB_A", &SpecimenValues::astar, "-#0.00"}, {"LAB_B", &SpecimenValues::bstar, "-#0.00"},
      {"LAB_C", &SpecimenValues::Cstarab, "#0.00"}, {"LAB_H", &SpecimenValues::hab, "#0.00"}}},
    {&O::ChkLuv, {{"LUV_L", &SpecimenValues::Lstar, "#0.00"}, {"LUV_U", &SpecimenValues::ustar, "-#0.00"}, {"LUV_V", &SpecimenValues::vstar, "-#0.00"}}},
    {&O::ChkLChuv, {{"LUV_L", &SpecimenValues::Lstar, "#0.00"}, {"LUV_C", &SpecimenValues::Cstaruv, "#0.00"}, {"LUV_H", &SpecimenValues::huv, "#0.00"}}},
    {&O::ChkLuvChs,
     {{"LUV_L", &SpecimenValues::Lstar, "#0.00"}, {"LUV_U", &SpecimenValues::ustar, "-#0.00"}, {"LUV_V", &SpecimenValues::vstar, "-#0.00"},
      {"LUV_C", &SpecimenValues::Cstaruv, "#0.00"}, {"LUV_H", &SpecimenValues::huv, "#0.00"}, {"LUV_S", &SpecimenValues::suv, "#0.00"}}},
    {&O::ChkJCh, {{"JCH_J", &SpecimenValues::JCAM02, "#0.00"}, {"JCH_C", &SpecimenValues::CCAM02, "-#0.00"}, {"JCH_H", &SpecimenValues::HCAM02, "-#0.00"}}},
    {&O::ChkJab, {{"JCH_J", &SpecimenValues::JCAM02, "#0.00"}, {"JCH_A", &SpecimenValues::aCAM02, "-#0.00"}, {"JCH_B", &SpecimenValues::bCAM02, "-#0.00"}}},
    {&O::ChkJChab,
     {{"JCH_J", &SpecimenValues::JCAM02, "#0.00"}, {"JCH_C", &SpecimenValues::CCAM02, "-#0.00"}, {"JCH_H", &SpecimenValues::HCAM02, "-#0.00"},
      {"JCH_A", &SpecimenValues::aCAM02, "-#0.00"}, {"JCH_B", &SpecimenValues::bCAM02, "-#0.00"}}},
    {&O::Chkuv, {{"UV_U", &SpecimenValues::uprime, "-#0.00000"}, {"UV_V", &SpecimenValues::vprime, "-#0.00000"}}},
    {&O::Chknmpe, {{"DOM_NM", &SpecimenValues::domwave, "-#0.0"}, {"PE", &SpecimenValues::pe, "#0.00"}}},
};

// The density groups stand apart from kCommonGroups because which of them apply depends on the
// spectrum type; the pointer lists below let V and A serve both types without a second copy.
const TextGroup kStatusV = {&O::ChkStatusV, {{"STATUS_V", &SpecimenValues::Vdens, "-#0.000"}}};
const TextGroup kStatusA = {&O::ChkStatusA,
                            {{"STATUS_A_R", &SpecimenValues::AdensR, "-#0.000"}, {"STATUS_A_G", &SpecimenValues::AdensG, "-#0.000"},
                             {"STATUS_A_B", &SpecimenValues::AdensB, "-#0.000"}}};
const TextGroup kStatusE = {&O::ChkStatusE,
                            {{"STATUS_E_R", &SpecimenValues::EdensR, "-#0.000"}, {"STATUS_E_G", &SpecimenValues::EdensG, "-#0.000"},
                             {"STATUS_E_B", &SpecimenValues::EdensB, "-#0.000"}}};
const TextGroup kStatusI = {&O::ChkStatusI,
                            {{"STATUS_I_R", &SpecimenValues::IdensR, "-#0.000"}, {"STATUS_I_G", &SpecimenValues::IdensG, "-#0.000"},
                             {"STATUS_I_B", &SpecimenValues::IdensB, "-#0.000"}}};
const TextGroup kStatusT = {&O::ChkStatusT,
                            {{"STATUS_T_R", &SpecimenValues::TdensR, "-#0.000"}, {"STATUS_T_G", &SpecimenValues::TdensG, "-#0.000"},
                             {"STATUS_T_B", &SpecimenValues::TdensB, "-#0.000"}}};
const TextGroup kStatusM = {&O::ChkStatusM,
                            {{"STATUS_M_R", &SpecimenValues::MdensR, "-#0.000"}, {"STATUS_M_G", &SpecimenValues::MdensG, "-#0.000"},
                             {"STATUS_M_B", &SpecimenValues::MdensB, "-#0.000"}}};

const TextGroup* const kReflectiveStatus[] = {&kStatusV, &kStatusA, &kStatusE, &kStatusI, &kStatusT};
const TextGroup* const kTransmissiveStatus[] = {&kStatusV, &kStatusA, &kStatusM};

// An index that is neither standard nor 30, such as -1, gives the empty text; AppendMetadataLines
// still writes its ILLUMINANT line then.
std::string IlluminantName(const TextExportConditions& c)
{
    if (c.illuminantindex >= 0 && c.illuminantindex < static_cast<int64_t>(kStandardIlluminantCount))
        return IlluminantShortName(c.illuminantindex);
    if (c.illuminantindex == 30)
        return c.CustomIlluminantName;
    return {};
}

// A keyword line written only when its value is not empty, or when an
// earlier block stated a value the reader would otherwise keep.
void OptionalKeyword(std::string& out, std::string_view keyword, std::string_view value, unsigned bit,
                     BlockHistory& history)
{
    // Say NOTE is filled in the first block and empty in the next two: the first writes it and
    // sets its bit, the second writes it empty and clears the bit, the third writes nothing
    // because no old value is left to cancel.
    if (value.empty() && !(history.Stated & bit))
        return;
    out += QuotedKeywordLine(keyword, value);
    if (value.empty())
        history.Stated &= ~bit;
    else
        history.Stated |= bit;
}

} // namespace

TextExportOptions TextExportOptions::All()
{
    TextExportOptions o;
    // Walks pointers to members, so a new check box has to be added to this list to be ticked
    // here. RdoAll is not in it and keeps its default of true.
    for (bool O::*b : {&O::ChkSpectrum, &O::ChkXYZ, &O::ChkxyY, &O::ChkSpectralSum, &O::ChkLab, &O::ChkLCHab,
                       &O::ChkLabCh, &O::ChkLuv, &O::ChkLChuv, &O::ChkLuvChs, &O::ChkJCh, &O::ChkJab, &O::ChkJChab,
                       &O::Chkuv, &O::Chknmpe, &O::ChkRGB, &O::ChkICCT, &O::ChkIndices, &O::ChkRI, &O::ChkStatusV,
                       &O::ChkStatusA, &O::ChkStatusE, &O::ChkStatusI, &O::ChkStatusM, &O::ChkStatusT})
        o.*b = true;
    return o;
}

TextExportOptions OptionsForType(const TextExportOptions& options, int64_t type, bool relCalculate)
{
    TextExportOptions o = options;
    // Only the groups that need a white are cleared, and only in the copy; XYZ, xyY, u'v' and the
    // rest stay as the caller chose them. Observer, reflective and transmissive types pass through
    // unchanged.
    if ((type == SpectrumType::Light || type == SpectrumType::Monitor) && !relCalculate)
        o.ChkLab = o.ChkLCHab = o.ChkLabCh = o.ChkLuv = o.ChkLChuv = o.ChkLuvChs = o.ChkJCh = o.ChkJab =
            o.ChkJChab = false;
    return o;
}

std::span<const TextGroup> CommonTextGroups()
{
    // The span refers to a static table, so it may be kept. The table holds vectors and is filled
    // during start-up, so another file's static initialiser must not rely on it.
    return kCommonGroups;
}

std::span<const TextGroup* const> StatusTextGroups(int64_t type)
{
    if (type == SpectrumType::Reflective)
        return kReflectiveStatus;
    if (type == SpectrumType::Transmissive)
        return kTransmissiveStatus;
    return {};
}

// The name and the value are chosen separately: an observer is "POWER" in either unit, yet still
// takes the radiometric or photometric value by lightUnits. A monitor with lightUnits 0 gives "CD"
// with the photometric value and one decimal; with 1 it gives "WATTS" and three.
TextField LightField(int64_t type, int64_t lightUnits)
{
    const bool radiometric = lightUnits == 1;
    const char* name = type == SpectrumType::Observer ? "POWER"
                       : radiometric                  ? "WATTS"
                       : type == SpectrumType::Light  ? "LUX"
                                                      : "CD";
    if (radiometric)
        return {name, &SpecimenValues::Radiometric, "#0.000"};
    return {name, &SpecimenValues::Photometric, "#0.0"};
}

void AppendIdentifiers(std::string& out, const Specimen& s)
{
    for (const SpecimenTextField* id : {&s.Id1, &s.Id2, &s.Id3}) {
        out += Quoted(*id);
        // The third identifier gets its TAB too, so the record's next value can be appended
        // directly.
        out += '\t';
    }
}

std::string SpectrumTypeWord(int64_t type)
{
    // The sign is tested before the cast, since a negative type would otherwise turn into a huge
    // unsigned index.
    if (type < 0 || type >= static_cast<int64_t>(kSpectrumTypeWords.size()))
        return {};
    return kSpectrumTypeWords[static_cast<std::size_t>(type)];
}

void AppendMetadataLines(std::string& out, const Specimen& s, int64_t type, const TextExportConditions& c,
                         bool rgbChosen, int version, BlockHistory* history)
{
    // Observer blocks do not count as emissive here, so they keep their MEASUREMENT_SOURCE line in
    // version 5 as well.
    const bool emissive = type == SpectrumType::Light || type == SpectrumType::Monitor;
    BlockHistory first;
    // Without the caller's history, h refers to the local one, whose bits are all clear, so empty
    // optional keywords are simply left out. Blocks of one file must share a single history for
    // the cancelling of old values to work.
    BlockHistory& h = history ? *history : first;
    out += QuotedKeywordLine("ORIGINATOR", s.Originator);
    // The specimen's own date wins, then c.Now, then the clock. With Now empty the clock is read
    // again for each such block, so blocks of one file can carry different stamps; filling Now
    // gives them the same one.
    out += QuotedKeywordLine("CREATED", !s.AcquireDate.empty() ? s.AcquireDate.str()
                                        : !c.Now.empty()        ? c.Now
                                                                : SqlDateTimeNow());
    // Each optional keyword owns one bit, 0 to 7 in this function. Two keywords on one bit would
    // cancel or keep each other's values, so a new one needs a bit of its own.
    OptionalKeyword(out, "MANUFACTURER", s.Manufacturer, 1u << 0, h);
    OptionalKeyword(out, "PROD_DATE", s.ProductionDate, 1u << 1, h);
    out += QuotedKeywordLine("SPECTRUM_TYPE", SpectrumTypeWord(type));
    OptionalKeyword(out, "MATERIAL", s.Material, 1u << 2, h);
    OptionalKeyword(out, "MODEL", s.Model, 1u << 3, h);
    OptionalKeyword(out, "SERIAL", s.SerialNumber, 1u << 4, h);
    OptionalKeyword(out, "SURFACE", s.Surface, 1u << 5, h);
    OptionalKeyword(out, "NOTE", s.Note, 1u << 6, h);
    out += QuotedKeywordLine("INSTRUMENTATION", s.Instrument);
    if (version >= 5)
        out += QuotedKeywordLine("INSTRUMENT_SERIAL_NUMBER", s.InstrSerNum);
    out += QuotedKeywordLine("MEASUREMENT_GEOMETRY", s.Geometry);
    if (version < 5 || !emissive)
        out += QuotedKeywordLine("MEASUREMENT_SOURCE", s.InstrIlluminant);
    out += QuotedKeywordLine("MEASUREMENT_APERTURE", s.Aperture);
    out += QuotedKeywordLine("MEASUREMENT_FILTER", s.Filter);
    if (version >= 5 && type == SpectrumType::Reflective)
        out += QuotedKeywordLine("SAMPLE_BACKING", s.Backing);
    out += KeywordLine("NMEASUREMENTS", std::to_string(s.NMeasurements));
    OptionalKeyword(out, "ACQUIRE_NOTE", s.AcquireNote, 1u << 7, h);
    // An index other than 0 or 1 still writes the line, with an empty value.
    out += QuotedKeywordLine("OBSERVER", c.observerindex == 0   ? "2 degree"
                                         : c.observerindex == 1 ? "10 degree"
                                                                : "");
    out += QuotedKeywordLine("ILLUMINANT", IlluminantName(c));
    // The emissive-light block names the RGB space only with its RGB values;
    // the observer block never.
    if ((type == SpectrumType::Light && rgbChosen) || type == SpectrumType::Monitor || type >= SpectrumType::Reflective)
        out += QuotedKeywordLine("RGB_SPACE", c.RGBspace);
}

void AppendExportHeader(std::string& out, const char* version, const std::string& description, int64_t sets)
{
    out += KeywordLine("Vantorel", version);
    if (!description.empty())
        out += QuotedKeywordLine("FILE_DESCRIPTOR", description);
    // The count comes before the first record, so the caller must have settled its rows before it
    // writes the header.
    out += KeywordLine("NUMBER_OF_SETS", std::to_string(sets));
}

std::vector<int64_t> ExportableRows(const std::vector<std::shared_ptr<Specimen>>& spec,
                                    const std::vector<int64_t>& rows)
{
    std::vector<int64_t> out;
    out.reserve(rows.size());
    for (int64_t index : rows) {
        // A bad index or an empty entry stops the export with an exception, whereas a specimen of
        // unknown type is dropped silently below. Order and repeated indices are kept.
        if (index < 0 || static_cast<std::size_t>(index) >= spec.size())
            throw std::out_of_range("specimen index " + std::to_string(index) + " is outside the collection");
        const auto& s = spec[static_cast<std::size_t>(index)];
        if (!s)
            throw std::invalid_argument("specimen index " + std::to_string(index) + " holds no specimen");
        if (SpectrumType::Known(s->Type))
            out.push_back(index);
    }
    return out;
}

void AppendExportBlocks(std::string& out, const std::vector<std::shared_ptr<Specimen>>& spec,
                        const std::vector<int64_t>& rows, const ExportBlockWriters& writers,
                        const TextPieces* pieces)
{
    // -1 stands for no row yet. The first row opens its block through MetadataChanged, which is
    // given -1 as the previous index and has to treat that as a change.
    int64_t previous = -1;
    int64_t first = -1;
    // The specimens, their texts and values lie wherever they were made, a
    // few small blocks each: each row asks memory for those of the rows
    // after it, a step a row, so that the run check and the values do not
    // wait for one block after another.
    const auto ahead = [&](std::size_t k, int step) {
        if (k < rows.size()) {
            const int64_t index = rows[k];
            if (index >= 0 && static_cast<std::size_t>(index) < spec.size())
                if (const Specimen* s = spec[static_cast<std::size_t>(index)].get())
                    s->Prefetch(step);
        }
    };
    // Catches up the steps that the walk would have taken before row 0: row 0 gets steps 0, 1 and
    // 2, row 1 gets 0 and 1, row 2 gets 0. From then on, row 3 gets step 0 while row 0 is written,
    // step 1 at row 1 and step 2 at row 2.
    for (std::size_t k = 0; k < 3; ++k)
        for (int step = 0; step < 3 - static_cast<int>(k); ++step)
            ahead(k, step);
    // Changes out, previous and first without a lock, so it has to run for one row at a time and
    // in row order.
    const auto write = [&](std::size_t k, std::span<const double> grid) {
        ahead(k + 3, 0);
        ahead(k + 2, 1);
        ahead(k + 1, 2);
        const int64_t index = rows[k];
        // Metadata is compared with the row just before, while Splits looks at the row that opened
        // the block. With rows 5, 6 and 9 and a change at 9, END_DATA closes the block of 5, then
        // 9 opens the next and becomes first.
        if (MetadataChanged(spec, previous, index) || (writers.Splits && writers.Splits(first, index))) {
            if (first >= 0)
                out += "END_DATA\r\n";
            writers.OpenBlock(out, index);
            first = index;
        }
        writers.WriteRecord(out, first, index, grid);
        previous = index;
        // Comes after the whole record, so a piece handed on here ends at a record's end.
        PassOnText(out, pieces);
    };
    if (writers.GridOf) {
        // GridOf may run on pool threads ahead of the writing, so it must not depend on what write
        // has done so far.
        GridPieces::ForEach(
            rows.size(), [&](std::size_t k) { return writers.GridOf(rows[k]); },
            [&](std::size_t k, std::span<const double, Spectrum1nm::kSize> grid) { write(k, grid); });
    } else {
        // No record reads a grid in this case, so the pool is left out and each record gets an
        // empty span.
        for (std::size_t k = 0; k < rows.size(); ++k)
            write(k, {});
    }
    // Closes the last block, or stands alone when there were no rows. It is added after the last
    // PassOnText, so a caller that uses pieces still has to hand on what remains in out.
    out += "END_DATA\r\n";
}
