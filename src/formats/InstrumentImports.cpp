// Reading the exports of instrument software: files of one reflective
// specimen per separated line under one or two header lines.
#include "formats/TextImports.h"

#include "common/NumberFormat.h"
#include "formats/LineTokenizer.h"
#include "formats/TextImportRun.h"

#include <algorithm>
#include <functional>

namespace {

// Walks a line's fields, handing `sink` each field's start (`true`) and then
// each of its characters; stops before field `maxFields` + 1.
template <class Sink>
void Separate(std::string_view line, char separator, std::size_t maxFields, Sink&& sink)
{
    if (maxFields == 0)
        return;
    std::size_t count = 1;
    sink(true, '\0');
    bool quoted = false, fieldStart = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const bool opens = c == '"' && fieldStart && !quoted;
        fieldStart = false;
        if (opens) {
            quoted = true;
        } else if (c == '"' && quoted) {
            // A doubled quote inside a quoted field stands for one.
            if (i + 1 < line.size() && line[i + 1] == '"') {
                sink(false, '"');
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == separator && !quoted) {
            if (count == maxFields)
                break;
            fieldStart = true;
            ++count;
            sink(true, '\0');
        } else {
            sink(false, c);
        }
    }
}

// A line up to this long is split as it is read; a longer one is measured
// first, so that a huge field is made at its size and not doubled as it grows.
constexpr std::size_t kMeasureAbove = std::size_t{1} << 20;

} // namespace

std::vector<std::string> SplitSeparated(std::string_view line, char separator, std::size_t maxFields)
{
    std::vector<std::size_t> sizes;
    if (line.size() > kMeasureAbove)
        Separate(line, separator, maxFields, [&sizes](bool start, char) {
            if (start)
                sizes.push_back(0);
            else
                ++sizes.back();
        });
    std::vector<std::string> fields;
    Separate(line, separator, maxFields, [&fields, &sizes](bool start, char c) {
        if (!start) {
            fields.back() += c;
            return;
        }
        fields.emplace_back();
        if (fields.size() <= sizes.size())
            fields.back().reserve(sizes[fields.size() - 1]);
    });
    return fields;
}

namespace {

// A header is read to one field past the most a spectrum's columns can be.
constexpr std::size_t kHeaderFields = Specimen::kRawSize + 2;

std::string_view NumberedField(const std::vector<std::string>& fields, std::size_t number)
{
    return number >= 1 && number <= fields.size() ? std::string_view(fields[number - 1]) : std::string_view();
}

// A field moved out of the line's fields, for a text the specimen keeps: a
// huge name is held once.
std::string TakeField(std::vector<std::string>& fields, std::size_t number)
{
    return number >= 1 && number <= fields.size() ? std::move(fields[number - 1]) : std::string();
}

// Stores fields first.. of a line as the specimen's values 0 to NumData - 1.
void ReadValues(Specimen& s, const std::vector<std::string>& fields, std::size_t first, const WhatText& what)
{
    for (int64_t k = 0; k < s.NumData; ++k)
        s.DataOriginal[static_cast<std::size_t>(k)] =
            SpectralValue(NumberedField(fields, first + static_cast<std::size_t>(k)), what);
}

void SetGrid(Specimen& s, int64_t type, int64_t start, int64_t end, int64_t inc)
{
    s.Type = type;
    s.DataStart = start;
    s.DataEnd = end;
    s.DataInc = inc;
    s.NumData = (end - start) / inc + 1;
}

void SetInstrument(Specimen& s, const char* instrument, const char* illuminant, const char* aperture,
                   const char* geometry, const char* filter)
{
    s.Instrument = instrument;
    s.InstrIlluminant = illuminant;
    s.Aperture = aperture;
    s.Geometry = geometry;
    s.NMeasurements = 1;
    s.Filter = filter;
}

using RowReader = std::function<void(Specimen&, std::vector<std::string>&, std::size_t)>;
// Reads the header lines' fields; gives the number of fields a row is read to.
using HeaderReader = std::function<std::size_t(const std::vector<std::string>&)>;

// One specimen per line after the header lines, each line split at
// `separator` into its first `rowFields` fields; `header`, when there is one,
// sees the header lines' fields first and gives the rows' field count; `fill`
// makes a specimen of each later line (its index from 0).
WhatText What(const Specimen& s)
{
    return [&s] { return "The specimen \"" + s.Id1 + "\""; };
}

void ImportRows(std::string_view text, const CollectionConditions& conditions, TextImportResult& result,
                std::size_t headerLines, char separator, std::size_t rowFields, const HeaderReader& header,
                const RowReader& fill)
{
    RunFramedImport(result, [&] {
        const CollectionConditions absolute = AbsoluteConditions(conditions);
        if (TextLineReader::CountLines(text) <= headerLines) {
            result.Message = kNoDataInImportFile;
            return;
        }
        TextLineReader lines(text);
        for (std::size_t h = 0; h < headerLines; ++h) {
            const std::string_view line = lines.ReadLine();
            if (header)
                rowFields = header(SplitSeparated(line, separator, kHeaderFields));
        }
        for (std::size_t i = 0; !lines.AtEnd(); ++i) {
            auto s = std::make_shared<Specimen>();
            std::vector<std::string> fields = SplitSeparated(lines.ReadLine(), separator, rowFields);
            fill(*s, fields, i);
            fields.clear();
            if (CompleteOrSkip(result, *s, absolute, What(*s)))
                KeepSpecimen(result, std::move(s));
        }
    });
}

} // namespace

void ImportColorMunkiText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    ImportRows(text, conditions, result, 1, ',', 4 + 36, nullptr,
               [](Specimen& s, std::vector<std::string>& fields, std::size_t) {
                   s.Id1 = TakeField(fields, 1);
                   SetGrid(s, 3, 380, 730, 10);
                   ReadValues(s, fields, 5, What(s));
                   SetInstrument(s, "ColorMunki", "LED", "4 mm", "45/0", "None");
               });
}

void ImportSpectro1Text(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    ImportRows(text, conditions, result, 1, ',', 107 + 31, nullptr,
               [](Specimen& s, std::vector<std::string>& fields, std::size_t i) {
                   s.AcquireDate = TakeField(fields, 1);
                   s.Id1 = TakeField(fields, 2);
                   if (s.Id1.empty())
                       s.Id1 = "Untitled-" + std::to_string(i);
                   SetGrid(s, 3, 400, 700, 10);
                   ReadValues(s, fields, 108, What(s));
                   SetInstrument(s, "Spectro 1", "LED", "8 mm", "d/0", "None");
               });
}

void ImportSpreadsheetHText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    SpectralGrid grid;
    ImportRows(
        text, conditions, result, 1, ',', 0,
        [&grid](const std::vector<std::string>& fields) {
            if (fields.size() - 1 > Specimen::kRawSize)
                throw ImportStop{"** Error ** The header names more than 3001 wavelengths; a spectrum holds at most 3001."};
            std::vector<std::pair<int64_t, int64_t>> columns;
            for (std::size_t f = 2; f <= fields.size(); ++f) {
                const int64_t nm = TruncateToInt64(ValAnySeparator(fields[f - 1]));
                if (nm < 0)
                    throw ImportStop{"** Error ** The header names the wavelength " + fields[f - 1] + "."};
                columns.emplace_back(static_cast<int64_t>(f), nm);
            }
            grid = MakeSpectralGrid(columns);
            return static_cast<std::size_t>(*std::max_element(grid.Fields.begin(), grid.Fields.end()));
        },
        [&grid](Specimen& s, std::vector<std::string>& fields, std::size_t) {
            s.Id1 = TakeField(fields, 1);
            SetGrid(s, 3, grid.Start, grid.End, grid.Inc);
            for (std::size_t k = 0; k < grid.Fields.size(); ++k)
                s.DataOriginal[k] = SpectralValue(NumberedField(fields, static_cast<std::size_t>(grid.Fields[k])), What(s));
            SetInstrument(s, "Unknown", "Unknown", "Unknown", "Unknown", "Unknown");
        });
}

void ImportMurakamiExcelText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    ImportRows(text, conditions, result, 2, '\t', 2 + 35, nullptr,
               [](Specimen& s, std::vector<std::string>& fields, std::size_t) {
                   s.Id1 = TakeField(fields, 1);
                   s.Id2 = TakeField(fields, 2);
                   SetGrid(s, 3, 390, 730, 10);
                   for (int64_t j = 0; j < s.NumData; ++j) {
                       const std::string_view field = NumberedField(fields, 3 + static_cast<std::size_t>(j));
                       // The spreadsheet's mark of a missing value.
                       s.DataOriginal[static_cast<std::size_t>(j)] =
                           field == "----.----" ? 0.0 : SpectralValue(field, What(s));
                   }
               });
}

void ImportSekonicC7000Text(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    constexpr std::size_t kFirstValueLine = 129, kLastValueLine = 529;
    RunFramedImport(result, [&] {
        const CollectionConditions absolute = AbsoluteConditions(conditions);
        const std::size_t lineCount = TextLineReader::CountLines(text);
        if (lineCount < kLastValueLine)
            throw ImportStop{"** Error ** The Sekonic C-7000 file ends at line " + std::to_string(lineCount)
                             + "; its spectrum takes lines 129 to 529."};
        TextLineReader lines(text);
        auto s = std::make_shared<Specimen>();
        // Each text moved out of its line's fields: a huge one is held once.
        auto second = [&lines] {
            std::vector<std::string> fields = SplitSeparated(lines.ReadLine(), ',', 2);
            return TakeField(fields, 2);
        };
        std::string date = second();
        std::replace(date.begin(), date.end(), '/', '-');
        s->AcquireDate = std::move(date);
        s->Id1 = second();
        SetGrid(*s, 0, 380, 780, 1);
        SetInstrument(*s, "Sekonic C-7000", "", "", "d/0", "None");
        while (lines.LinesRead() + 1 < kFirstValueLine)
            lines.ReadLine();
        for (int64_t k = 0; k < s->NumData; ++k)
            s->DataOriginal[static_cast<std::size_t>(k)] =
                SpectralValue(NumberedField(SplitSeparated(lines.ReadLine(), ',', 2), 2), What(*s));
        CompleteSpecimen(*s, absolute, What(*s));
        KeepSpecimen(result, std::move(s));
    });
}
