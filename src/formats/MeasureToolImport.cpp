// Reading MeasureTool chart files: TAB-separated keyword lines, one
// data-format line of column names and one data row per patch.
#include "formats/TextImports.h"

#include "common/NumberFormat.h"
#include "formats/LineTokenizer.h"
#include "formats/TextImportRun.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace {

// The first `maxFields` fields of a line, as views of it: the fields after
// those a reader takes are never made.
std::vector<std::string_view> TabFields(std::string_view line, std::size_t maxFields)
{
    // The loop stops one short of `maxFields`, because the push after it always adds one more
    // field. "a TAB b TAB c" with a maximum of 2 gives "a" from the loop and "b" from the last
    // push. The result therefore holds at least one field, which may be empty, and callers rely on
    // that when they call front().
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab; fields.size() + 1 < maxFields && (tab = line.find('\t', start)) != std::string_view::npos;
         start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    // Without a further TAB, find returns npos and the length becomes larger than what is left,
    // which substr cuts to the end of the line.
    fields.push_back(line.substr(start, line.find('\t', start) - start));
    return fields;
}

// Columns are numbered from 1 here, as in `firstSpectral_` and `grid_.Fields`. A number outside
// the row gives empty text, so a short row needs no check of its own before it is read.
std::string_view MeasureToolField(const std::vector<std::string_view>& fields, int64_t number)
{
    return number >= 1 && number <= static_cast<int64_t>(fields.size()) ? fields[static_cast<std::size_t>(number - 1)]
                                                                         : std::string_view();
}

// "5/12/2010" as "2010-05-12"; a value in another form is kept as it is.
std::string MeasureToolDate(std::string value)
{
    // Three parts are a date: a fourth is enough to tell it is none.
    std::vector<std::string_view> parts;
    // The parts are views into `value`, so it must stay unchanged until the result has been built
    // from them.
    const std::string_view text = value;
    std::size_t start = 0;
    // "5/12/2010" leaves "5" and "12" here and "2010" for the push below. "1/2/3/4" fills three
    // parts here and becomes four with that push, so the size test turns it away.
    for (std::size_t slash; parts.size() < 3 && (slash = text.find('/', start)) != std::string_view::npos;
         start = slash + 1)
        parts.push_back(text.substr(start, slash - start));
    parts.push_back(text.substr(start));
    auto digits = [](std::string_view part, std::size_t most) {
        return !part.empty() && part.size() <= most
               && std::all_of(part.begin(), part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    // The first part is taken as the month, the second as the day. The lengths allowed are one or
    // two digits for these and one to four for the year, which is copied without padding.
    if (parts.size() != 3 || !digits(parts[0], 2) || !digits(parts[1], 2) || !digits(parts[2], 4))
        return value;
    auto two = [](std::string_view part) { return part.size() < 2 ? "0" + std::string(part) : std::string(part); };
    return std::string(parts[2]) + "-" + two(parts[0]) + "-" + two(parts[1]);
}

// Reads the text in two steps: Run makes the specimens and collects what the keyword lines have to
// say, then ApplyKeywordLines writes that into the specimens. `lines_` only moves forward, and
// DataFormat and DataBlock go on reading from where the loop in Run stands.
class MeasureToolImporter {
public:
    MeasureToolImporter(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
        : text_(text), lines_(text), conditions_(AbsoluteConditions(conditions)), result_(result)
    {
    }

    void Run()
    {
        if (!MarkerBeforeLastLine(text_, "nm560")) {
            result_.Message = kMeasureToolNoSpectralData;
            return;
        }
        // Column 2 is the specimen's name, so spectral columns start at 3 unless device values
        // come between: three RGB columns move the start to 6, four CMYK columns to 7. RGB_R is
        // asked first and wins if both markers are found.
        firstSpectral_ = MarkerBeforeLastLine(text_, "RGB_R") ? 6 : MarkerBeforeLastLine(text_, "CMYK_C") ? 7 : 3;
        // The set count has to be known before the main loop, because DataBlock reads as many rows
        // as `sets_` says.
        if (!SetCount())
            return;
        while (!lines_.AtEnd()) {
            const std::string_view line = NextLine();
            const std::string_view keyword = FirstField(line);
            if (SameKeyword(keyword, "BEGIN_DATA_FORMAT"))
                DataFormat();
            else if (SameKeyword(keyword, "BEGIN_DATA"))
                DataBlock();
            else if (SameKeyword(keyword, "CREATED"))
                Keep([date = MeasureToolDate(TextInQuotes(line))](Specimen& s) { s.AcquireDate = date; });
            else if (SameKeyword(keyword, "INSTRUMENTATION"))
                Keep([name = TextInQuotes(line)](Specimen& s) { Instrumentation(s, name); });
            else if (SameKeyword(keyword, "MEASUREMENT_SOURCE"))
                MeasurementSource(TextInQuotes(line));
        }
    }

    // Keyword lines reach every specimen, wherever they stand in the file:
    // they are applied in file order once the rows are read.
    void ApplyKeywordLines()
    {
        auto& specimens = result_.Specimens;
        if (specimens.empty())
            return;
        // The first specimen serves as the measure: its size before and after Apply tells what the
        // keyword texts cost for one specimen.
        const uint64_t before = SpecimenMemory::SpecimenBytes(*specimens[0]);
        Apply(*specimens[0]);
        // Each specimen grows by the same texts: those the memory left has
        // no room for are not kept.
        const uint64_t after = SpecimenMemory::SpecimenBytes(*specimens[0]);
        // With 200 bytes of growth and 1000 bytes available, `room` is 5, so of ten specimens 1 +
        // 5 = 6 stay. When nothing grew there is no divisor, and `room` is set to the full count
        // so that none is dropped.
        const uint64_t room = after > before ? SpecimenMemory::AvailableBytes() / (after - before) : specimens.size();
        // The first specimen already has its texts, so only the others need room. The subtraction
        // cannot wrap, since an empty list has returned above.
        const bool shortOfMemory = room < specimens.size() - 1;
        if (shortOfMemory)
            specimens.resize(1 + static_cast<std::size_t>(room));
        for (std::size_t i = 1; i < specimens.size(); ++i)
            Apply(*specimens[i]);
        // Thrown only after the loop, so that the specimens kept have their keyword texts when the
        // import stops.
        if (shortOfMemory)
            throw ImportStop{SpecimenMemory::kImportMessage};
    }

private:
    // The first line whose keyword is NUMBER_OF_SETS, lines taken as they stand.
    bool SetCount()
    {
        // A reader of its own leaves `lines_` at the start of the text for Run.
        TextLineReader scan(text_);
        while (!scan.AtEnd()) {
            const std::vector<std::string_view> fields = TabFields(scan.ReadLine(), 2);
            // The second test is made after the line was read, so a NUMBER_OF_SETS on the very
            // last line does not count.
            if (SameKeyword(fields.front(), "NUMBER_OF_SETS") && !scan.AtEnd()) {
                sets_ = TruncateToInt64(ValAnySeparator(MeasureToolField(fields, 2)));
                // Each row takes a line of its own, so the number of lines in the whole text is
                // the yardstick for the announced count.
                CheckAnnouncedRows(sets_, static_cast<int64_t>(TextLineReader::CountLines(text_)), "NUMBER_OF_SETS");
                return true;
            }
        }
        result_.Message = kMeasureToolNoSetCount;
        return false;
    }

    // The next line that is not empty once trimmed, trimmed; empty at the end.
    std::string_view NextLine()
    {
        while (!lines_.AtEnd()) {
            const std::string_view line = TrimBlanksAndTabs(lines_.ReadLine());
            if (!line.empty())
                return line;
        }
        // Empty lines are skipped above, so an empty result means that the text has ended.
        return {};
    }

    // The functions run long after their line was read, so they must hold their texts by value and
    // not as views or references to locals.
    void Keep(std::function<void(Specimen&)> apply) { keywordLines_.push_back(std::move(apply)); }

    void Apply(Specimen& s) const
    {
        // The order of the list is the order of the file: a later line overwrites what an earlier
        // one set in the same field.
        for (const auto& apply : keywordLines_)
            apply(s);
    }

    static void Instrumentation(Specimen& s, const std::string& name)
    {
        s.Instrument = name;
        // Only the instruments named here get a geometry and an illuminant; for others both fields
        // stay as they were.
        if (SameKeyword(name, "ColorEye XTH")) {
            s.Geometry = "sphere (SCI)";
            s.InstrIlluminant = "Xenon";
        } else if (SameKeyword(name, "Eye-One Pro") || SameKeyword(name, "Spectrolino")) {
            s.Geometry = "45/0";
            s.InstrIlluminant = "A";
        }
    }

    void MeasurementSource(const std::string& value)
    {
        const std::size_t at = value.find("Filter=");
        if (at == std::string::npos)
            return;
        // "Filter=" has 7 characters, and everything after it up to the end of the quoted value is
        // the filter: "Filter=No" gives "No", which is then stored as "None".
        std::string filter = value.substr(at + 7);
        if (SameKeyword(filter, "No"))
            filter = "None";
        Keep([filter](Specimen& s) {
            s.Filter = filter;
            // Reads the instrument that an INSTRUMENTATION line has set, so that line must come
            // earlier in the file. The "D65" then replaces the "A" which Instrumentation gave the
            // Spectrolino.
            if (SameKeyword(s.Instrument, "Spectrolino") && SameKeyword(filter, "D65"))
                s.InstrIlluminant = "D65";
        });
    }

    void DataFormat()
    {
        // Every name is read: a line of millions of them is refused with
        // the memory message before they are made.
        const std::string_view line = NextLine();
        // One more than the TABs is exactly the number of fields TabFields makes without a limit.
        const uint64_t count = static_cast<uint64_t>(std::count(line.begin(), line.end(), '\t')) + 1;
        if (!SpecimenMemory::FitsBytes(count * sizeof(std::string_view)))
            throw std::bad_alloc();
        const std::vector<std::string_view> names = TabFields(line, std::string_view::npos);
        std::vector<std::pair<int64_t, int64_t>> spectral;
        // From the first spectral column on, every name must be a wavelength, up to the end of the
        // line. A column "nm560" in place 12 becomes the pair (12, 560), and any other name stops
        // the import.
        for (auto number = firstSpectral_; number <= static_cast<int64_t>(names.size()); ++number) {
            const std::string_view name = MeasureToolField(names, number);
            int64_t nm = 0;
            if (!SameKeyword(name.substr(0, 2), "nm") || !WavelengthAfterPrefix(name, 2, nm))
                throw ImportStop{"** Error ** The spectral column \"" + std::string(name) + "\" names no wavelength."};
            spectral.emplace_back(number, nm);
        }
        grid_ = MakeSpectralGrid(spectral);
        gridRead_ = true;
        // A row is split only as far as the highest column the grid uses, but at least to column
        // 2, where Row finds the name.
        rowFields_ = static_cast<std::size_t>(std::max<int64_t>(2, *std::max_element(grid_.Fields.begin(), grid_.Fields.end())));
    }

    void DataBlock()
    {
        // A count of zero or less reads no row at all.
        for (int64_t i = 0; i < sets_; ++i) {
            if (lines_.AtEnd())
                throw ImportStop{"** Error ** The file ends after " + std::to_string(i) + " of the "
                                 + std::to_string(sets_) + " data rows that NUMBER_OF_SETS announced."};
            // A row is read to its last spectral column: the rest of a huge line is passed over.
            const std::vector<std::string_view> fields = TabFields(NextLine(), rowFields_);
            // END_DATA may come before the announced number of rows; the block then ends without
            // an error. It is tested ahead of the grid, so a block without rows needs no
            // data-format line.
            if (SameKeyword(fields.front(), "END_DATA"))
                return;
            if (!gridRead_)
                throw ImportStop{"** Error ** The data rows follow no data-format line."};
            Row(fields);
        }
    }

    void Row(const std::vector<std::string_view>& fields)
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = std::string(MeasureToolField(fields, 2));
        s->DataStart = grid_.Start;
        s->DataEnd = grid_.End;
        s->DataInc = grid_.Inc;
        s->NumData = static_cast<int64_t>(grid_.Fields.size());
        s->Type = SpectrumType::Reflective;
        // Sample k comes from column `grid_.Fields[k]`, so samples follow the order of the grid.
        // The error message counts k from 0.
        for (std::size_t k = 0; k < grid_.Fields.size(); ++k) {
            const double v = ValAnySeparator(MeasureToolField(fields, grid_.Fields[k]));
            if (!KeepableSample(v))
                throw ImportStop{"The file could not be processed due to a format conversion error for " + s->Id1
                                 + " value " + std::to_string(k)};
            s->DataOriginal[k] = v;
        }
        // The function that names the specimen refers to `s`, so this call has to come before `s`
        // is moved away below.
        CompleteSpecimen(*s, conditions_, WhatText([&s] { return "Specimen \"" + s->Id1 + "\""; }));
        KeepSpecimen(result_, std::move(s));
    }

    std::string_view text_;
    TextLineReader lines_;
    const CollectionConditions conditions_;
    TextImportResult& result_;

    int64_t firstSpectral_ = 3;
    // Set by SetCount before any row is read.
    int64_t sets_ = 0;
    // Tells DataBlock that `grid_` and `rowFields_` come from a data-format line and are not the
    // initial values.
    bool gridRead_ = false;
    std::size_t rowFields_ = 2;  // the fields a row is read to
    SpectralGrid grid_;
    std::vector<std::function<void(Specimen&)>> keywordLines_;
};

} // namespace

void ImportMeasureToolText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    // The result is emptied first, so that no specimen or message of an earlier import remains in
    // it.
    result = TextImportResult{};
    RunImporter<MeasureToolImporter>(result, text, conditions, [](MeasureToolImporter& importer) { importer.ApplyKeywordLines(); });
}
