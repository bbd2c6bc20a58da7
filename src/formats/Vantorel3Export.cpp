// Writing the version-3 text exchange file: header, metadata blocks and rows.
#include "formats/Vantorel3Text.h"

#include "collection/ColorValues.h"
#include "common/NumberFormat.h"
#include "common/QuotedText.h"
#include "formats/MetadataRun.h"
#include "formats/TextExport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Vantorel3 {

namespace {

// Relies on the type codes from Light to Observer being adjacent; a new code placed between them
// would gain the light and CCT columns.
bool IsEmissiveOrObserver(int64_t type) { return type >= SpectrumType::Light && type <= SpectrumType::Observer; }

// Each mask is parsed once: the mask texts of the group tables and of this
// file live as long as the program, so their addresses name them.
const NumberMask& MaskOf(const char* mask)
{
    // Asked for each value written, of a few masks: the last found at each
    // place is taken without the map's lookup. The map's entries never move.
    struct Found {
        const char* mask = nullptr;
        const NumberMask* parsed = nullptr;
    };
    // Both stores are per thread, so no lock is needed; each thread parses the masks it uses for
    // itself.
    static thread_local std::array<Found, 64> found;
    const auto at = reinterpret_cast<uintptr_t>(mask);
    // The shifted bits spread addresses that lie 64 bytes apart: 0x1000 falls in slot 0 and 0x1040
    // in slot 1, where a plain remainder would put both in slot 0.
    Found& slot = found[(at ^ (at >> 6)) % found.size()];
    // The mask must not be null: an unused slot holds null, would match, and has no parsed mask to
    // return.
    if (slot.mask == mask)
        return *slot.parsed;
    // The key is the address, not the characters, so a mask built in a temporary buffer must not
    // be passed: its address could later hold another text.
    static thread_local std::unordered_map<const char*, NumberMask> masks;
    auto it = masks.find(mask);
    if (it == masks.end())
        it = masks.emplace(mask, NumberMask(mask)).first;
    // A colliding mask replaces the slot's entry at the cost of a map lookup later; the parsed
    // mask itself stays in the map.
    slot = {mask, &it->second};
    return it->second;
}

void Value(std::string& out, double value, const char* mask)
{
    MaskOf(mask).AppendTo(out, value);
    out += '\t';
}

// Adds to the count with each name, since the total becomes NUMBER_OF_FIELDS and the importer
// refuses a format whose names do not match it.
void GroupNames(std::string& out, const TextGroup& g, int& count)
{
    for (const TextField& f : g.fields) {
        out += f.name;
        out += '\t';
        ++count;
    }
}

// A value that does not exist (no finite number, no chromaticity) is written as not computed.
void GroupValues(std::string& out, const TextGroup& g, const Specimen& s)
{
    // Each value read once, the chromaticity once for the group.
    const bool chromaticity = HasChromaticity(s);
    // Walks the fields in the same order as GroupNames, and a missing value still fills its
    // column, so later values stay under their names.
    for (const TextField& f : g.fields) {
        const double value = f.value.Of(s);
        if (HasValue(value, f.value, chromaticity)) {
            Value(out, value, f.mask);
        } else {
            out += kNotComputed;
            out += '\t';
        }
    }
}

} // namespace

int64_t SpectralCount(const Specimen& s, bool drawWithOriginalData)
{
    if (!drawWithOriginalData)
        return static_cast<int64_t>(Specimen::kGridSize);
    const int64_t capacity = static_cast<int64_t>(std::min(Specimen::kRawSize, s.DataOriginal.size()));
    // A stored count outside the array is brought into range: -4 gives 0, and a count above the
    // capacity gives the capacity.
    return std::clamp<int64_t>(s.NumData, 0, capacity);
}

void WriteMetadataBlock(std::string& out, const Specimen& s, const ExportConditions& c,
                        const ExportOptions& o, BlockHistory* history)
{
    const int64_t type = s.Type;
    // AppendDataRow tests the same condition, so a specimen of unknown type gets neither a block
    // opening nor a row.
    if (!SpectrumType::Known(type))
        return;
    AppendMetadataLines(out, s, type, c, o.ChkRGB, 3, history);

    // The names are gathered apart from the output because the field count, known only at the end,
    // is written before them.
    std::string names = "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\t";
    int count = 3;
    for (const TextGroup& g : CommonTextGroups())
        if (o.*g.option)
            GroupNames(names, g, count);
    if (o.ChkRGB) {
        names += "RGB_R\tRGB_G\tRGB_B\tRGB_OUT_OF_GAMUT\t";
        count += 4;
    }
    if (IsEmissiveOrObserver(type) && o.ChkICCT) {
        names += LightField(type, c.LightUnits).name;
        names += "\tCCT\t";
        count += 2;
    }
    for (const TextGroup* g : StatusTextGroups(type))
        if (o.*g->option)
            GroupNames(names, *g, count);
    if (o.ChkSpectrum) {
        // Here the tab goes before each further name, so the line ends without one; the row writer
        // places its tabs the same way.
        names += "SPECTRAL_START\tSPECTRAL_END\tSPECTRAL_INC";
        const int64_t n = SpectralCount(s, c.DrawWithOriginalData);
        for (int64_t k = 0; k < n; ++k)
            names += "\tSPECTRAL_VAL";
        // With no other option chosen and 36 original samples, the total is 3 identifiers + 3
        // range fields + 36 values = 42.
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

namespace {

// Whether the row of `s` writes its 1 nm grid.
bool RowReadsGrid(const Specimen& s, const ExportConditions& c, const ExportOptions& o)
{
    // The test shared by both ways of writing a row, so that the grid is fetched only for rows
    // that print it.
    return SpectrumType::Known(s.Type) && o.ChkSpectrum && !c.DrawWithOriginalData;
}

// The row, with `grid` the values of s.Data1nm where RowReadsGrid.
void AppendDataRow(std::string& out, const Specimen& s, const ExportConditions& c, const ExportOptions& o,
                   int64_t spectralCount, std::span<const double> grid)
{
    const int64_t type = s.Type;
    if (!SpectrumType::Known(type))
        return;
    AppendIdentifiers(out, s);
    for (const TextGroup& g : CommonTextGroups())
        if (o.*g.option)
            GroupValues(out, g, s);
    // Without tristimulus values the four RGB columns are still filled, which keeps the columns
    // after them in place.
    if (o.ChkRGB && !HasTristimulusValues(s)) {
        for (int k = 0; k < 4; ++k) {
            out += kNotComputed;
            out += '\t';
        }
    } else if (o.ChkRGB) {
        s.CompleteDisplayColor();
        Value(out, s.SpecColor.r, "###");
        Value(out, s.SpecColor.g, "###");
        Value(out, s.SpecColor.b, "###");
        out += s.RGBClipped ? "\"True\"\t" : "\"False\"\t";
    }
    if (IsEmissiveOrObserver(type) && o.ChkICCT) {
        const TextField light = LightField(type, c.LightUnits);
        Value(out, light.value.Of(s), light.mask);
        // There are three outcomes: a positive CCT is written as a number, a specimen without
        // chromaticity as not computed, and one with chromaticity but no positive CCT as 0.
        if (s.Derived().CCT > 0 && HasChromaticity(s)) {
            Value(out, s.Derived().CCT, "#0");
        } else if (!HasChromaticity(s)) {
            out += kNotComputed;
            out += '\t';
        } else {
            out += "0\t";
        }
    }
    for (const TextGroup* g : StatusTextGroups(type))
        if (o.*g->option)
            GroupValues(out, *g, s);
    if (o.ChkSpectrum) {
        const bool onGrid = !c.DrawWithOriginalData;
        // Grid rows state the fixed range 380 to 780 by 1, whatever range the specimen was
        // measured over; original data state their own.
        Value(out, onGrid ? 380.0 : static_cast<double>(s.DataStart), "###");
        Value(out, onGrid ? 780.0 : static_cast<double>(s.DataEnd), "###");
        MaskOf("#0").AppendTo(out, onGrid ? 1.0 : static_cast<double>(s.DataInc));
        // A negative count becomes 0 before the cast, which would otherwise make it huge. The
        // second bound keeps the loop inside the values this row really has, since the count may
        // come from another specimen.
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max<int64_t>(spectralCount, 0)),
                                             onGrid ? grid.size() : s.DataOriginal.size());
        // Looked up once, outside the loop, because a row can hold thousands of values.
        const NumberMask& value = MaskOf("0.000000");
        for (std::size_t k = 0; k < n; ++k) {
            out += '\t';
            value.AppendTo(out, onGrid ? grid[k] : std::as_const(s.DataOriginal)[k]);
        }
    }
    out += kCRLF;
}

} // namespace

void WriteDataRow(std::string& out, const Specimen& s, const ExportConditions& c, const ExportOptions& o,
                  int64_t spectralCount)
{
    if (!RowReadsGrid(s, c, o)) {
        AppendDataRow(out, s, c, o, spectralCount, {});
        return;
    }
    // Kept in a local because the row writer receives only a view of these values.
    const Spectrum1nm::Values grid = s.Data1nm.Read();
    AppendDataRow(out, s, c, o, spectralCount, grid);
}

std::vector<int64_t> SampledRows(const std::vector<std::shared_ptr<Specimen>>& spec,
                                 const std::vector<int64_t>& rows, std::string& leftOut)
{
    std::vector<int64_t> sampled;
    sampled.reserve(rows.size());
    const Specimen* first = nullptr;
    int64_t without = 0;
    for (const int64_t k : rows) {
        // The checked access throws std::out_of_range for a bad row number; a negative one becomes
        // a huge index and is caught too.
        const Specimen& s = *spec.at(static_cast<std::size_t>(k));
        if (s.NumData > 0) {
            sampled.push_back(k);
        } else if (without++ == 0) {
            first = &s;
        }
    }
    // Cleared first, so an empty text tells the caller that no row was left out, even if the
    // string held an earlier message.
    leftOut.clear();
    if (first) {
        leftOut = "Specimen \"" + CleanText(first->Id1) + "\"";
        // One specimen left out is named alone; two read as "and 1 other", three as "and 2
        // others".
        leftOut += without == 1 ? " has no spectral samples and was left out of the export."
                                : " and " + std::to_string(without - 1)
                                      + (without == 2 ? " other" : " others")
                                      + " have no spectral samples and were left out of the export.";
    }
    return sampled;
}

std::string ExportText(const std::vector<std::shared_ptr<Specimen>>& spec,
                       const std::vector<int64_t>& exportable, const ExportConditions& conditions,
                       const ExportOptions& options, const TextPieces* pieces)
{
    const ValuesForReader reading(spec);
    // Copied so that the time can be filled in once: blocks that need a time of writing then share
    // one, even in a long export.
    ExportConditions c = conditions;
    if (c.Now.empty())
        c.Now = SqlDateTimeNow();
    std::string leftOut;
    const std::vector<int64_t> rows = SampledRows(spec, exportable, leftOut);

    std::string out;
    // The count is taken after rows without samples were dropped; the importer reports missing
    // records if a file announces more rows than it holds.
    AppendExportHeader(out, "3.0", c.Description, static_cast<int64_t>(rows.size()));
    const auto at = [&spec](int64_t k) -> const Specimen& { return *spec.at(static_cast<std::size_t>(k)); };
    // One history serves the whole export: each block opening receives it, so it must outlive the
    // individual calls.
    BlockHistory history;
    ExportBlockWriters writers;
    writers.OpenBlock = [&](std::string& o, int64_t k) {
        const Specimen& s = at(k);
        WriteMetadataBlock(o, s, c, OptionsForType(options, s.Type, c.RelCalculate), &history);
    };
    bool reserved = false;
    // Options and value count come from the block's first specimen, not from row k, because the
    // column names were written from that specimen.
    writers.WriteRecord = [&](std::string& o, int64_t first, int64_t k, std::span<const double> grid) {
        const Specimen& f = at(first);
        const std::size_t before = o.size();
        AppendDataRow(o, at(k), c, OptionsForType(options, f.Type, c.RelCalculate),
                      SpectralCount(f, c.DrawWithOriginalData), grid);
        // Room for rows like the first, so the text is not copied as it
        // grows; handed on in pieces, for a piece of them.
        if (!reserved) {
            const std::size_t row = o.size() - before;
            // Estimates from the first row with an eighth to spare: 1000 rows of 4000 bytes
            // reserve 4,500,000 bytes beyond the present text. In pieces, one piece and two rows
            // are enough.
            o.reserve(pieces ? kTextPieceBytes + 2 * row : o.size() + row * rows.size() * 9 / 8);
            reserved = true;
        }
    };
    // Set only when grid values are to be printed; even then a row of unknown type gives null, as
    // it has no grid to read.
    if (options.ChkSpectrum && !c.DrawWithOriginalData)
        writers.GridOf = [&](int64_t k) { return RowReadsGrid(at(k), c, options) ? &at(k).Data1nm : nullptr; };
    AppendExportBlocks(out, spec, rows, writers, pieces);
    PassOnText(out, pieces, true);
    return out;
}

} // namespace Vantorel3
