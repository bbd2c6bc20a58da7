/*
 * Holds the steps that text importers share between reading a file and keeping its specimens. Most
 * failures are thrown as ImportStop and memory shortage travels as std::bad_alloc; RunStoppable
 * turns both into the result's message. CompleteSpecimen computes a specimen and KeepSpecimen
 * charges it to the result's memory before appending it, so the count in a message covers kept
 * specimens only. ReadImportFile reports through its return value and message instead.
 */
#include "formats/TextImportRun.h"

#include "collection/CollectionDocument.h"
#include "common/BinaryIO.h"
#include "common/NumberFormat.h"
#include "formats/ImportMessages.h"
#include "formats/LineTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

void KeepSpecimen(TextImportResult& result, std::shared_ptr<Specimen> s)
{
    // Memory is taken before the append, so a specimen that finds no room is not counted among
    // those kept.
    if (!result.Memory.Take(*s))
        throw ImportStop{SpecimenMemory::kImportMessage};
    result.Specimens.push_back(std::move(s));
}

void SetUnknownErrorMessage(TextImportResult& result)
{
    result.Message = std::string(kUnknownImportError) + "\n" + ImportedCountText(result.Specimens.size());
}

CollectionConditions AbsoluteConditions(const CollectionConditions& conditions)
{
    // The changes go to a copy, so the caller's conditions keep their relative settings.
    CollectionConditions absolute = conditions;
    absolute.RelCalculate = false;
    absolute.RelSpec = nullptr;
    absolute.RelRefCalculate = false;
    absolute.RelRefSpec = nullptr;
    // What depends only on the observer and the illuminant, once for the file.
    PrepareWeights(absolute);
    return absolute;
}

void CompleteSpecimen(Specimen& s, const CollectionConditions& conditions, const std::string& what)
{
    // Capturing by reference is enough, because the callback is used only before this call
    // returns.
    CompleteSpecimen(s, conditions, WhatText([&what] { return what; }));
}

void CompleteSpecimen(Specimen& s, const CollectionConditions& conditions, const WhatText& what)
{
    try {
        ApplyConditions(s, conditions);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is also a std::exception, so it has to be caught first. Otherwise a
        // memory shortage would be reported as a refused spectrum, and CompleteOrSkip could pass
        // over the record and carry on.
        throw;
    } catch (const std::exception& e) {
        std::string why = e.what();
        // The prefix is cut from the reason because the new message starts with it: "** Error **
        // X" ends up as "** Error ** ... cannot be imported: X".
        const std::string prefix = "** Error ** ";
        if (why.compare(0, prefix.size(), prefix) == 0)
            why.erase(0, prefix.size());
        throw ImportStop{"** Error ** " + what() + " cannot be imported: " + why};
    }
}

bool CompleteOrSkip(TextImportResult& result, Specimen& s, const CollectionConditions& conditions,
                    const std::string& what)
{
    return CompleteOrSkip(result, s, conditions, WhatText([&what] { return what; }));
}

bool CompleteOrSkip(TextImportResult& result, Specimen& s, const CollectionConditions& conditions,
                    const WhatText& what)
{
    try {
        CompleteSpecimen(s, conditions, what);
        return true;
    } catch (const ImportStop& stop) {
        // Only a stop for a one-sample spectrum is swallowed; for other sample counts it goes on
        // to end the import.
        if (s.NumData != 1)
            throw;
        // The first skipped record supplies the message and later ones only raise the count;
        // SkippedText reports both.
        if (result.SkippedCount++ == 0)
            result.Skipped = stop.message;
        return false;
    }
}

std::string SkippedText(const TextImportResult& result)
{
    std::string text = result.Skipped + " The record was skipped.";
    if (result.SkippedCount > 1)
        text += " " + std::to_string(result.SkippedCount) + " one-sample records were skipped in all.";
    return text;
}

int64_t WholeNumberValue(std::string_view convertedLine)
{
    const std::size_t tab = convertedLine.find('\t');
    // A line without a TAB has no second field and counts as 0.
    if (tab == std::string_view::npos)
        return 0;
    std::string_view rest = convertedLine.substr(tab + 1);
    // Without a further TAB, find gives npos and substr takes the whole rest. For "KEY", TAB,
    // "12", TAB, "x" the inner find gives 2, so only "12" is read.
    return TruncateToInt64(ValAnySeparator(rest.substr(0, rest.find('\t'))));
}

bool MarkerBeforeLastLine(std::string_view text, std::string_view marker)
{
    TextLineReader lines(text);
    while (!lines.AtEnd())
        if (ContainsIgnoringCase(lines.ReadLine(), marker))
            return !lines.AtEnd();
    return false;
}

std::vector<std::string> SplitFormatNames(std::string_view convertedNames)
{
    // A name takes its text and a string's own bytes: a format of millions
    // of names is refused with the memory message before they are made.
    const uint64_t count = CountFields(convertedNames);
    // The count is 64-bit, so the product is formed in 64 bits. Where std::string takes 32 bytes,
    // 1000 names need 48000 bytes plus the length of their text.
    if (!SpecimenMemory::FitsBytes(count * (sizeof(std::string) + 16) + convertedNames.size()))
        throw std::bad_alloc();
    return SplitFields(convertedNames);
}

void JoinConverted(std::string& joined, std::string&& converted)
{
    if (joined.empty())
        joined = std::move(converted);
    else
        joined += converted;
}

std::vector<std::string> ReadFormatNames(TextLineReader& lines, int64_t fieldCount)
{
    std::string joined;
    while (!lines.AtEnd()) {
        std::string converted = ConvertLine(lines.ReadLine());
        // The end keyword is tested before joining, so it never becomes part of the names.
        if (SameKeyword(FirstField(converted), "END_DATA_FORMAT")) {
            // Fields are counted before any name is made, so a format with the wrong count costs
            // no strings. Blanks and TABs at the outer ends are trimmed first and cannot add to
            // the count.
            if (static_cast<int64_t>(CountFields(TrimBlanksAndTabs(joined))) != fieldCount)
                throw ImportStop{kCgatsFieldCountMismatch};
            return SplitFormatNames(TrimBlanksAndTabs(joined));
        }
        JoinConverted(joined, std::move(converted));
    }
    throw ImportStop{kCgatsFormatNotEnded};
}

std::string FewerRecordsMessage(int64_t read, int64_t announced)
{
    return "** Error ** The file ends after " + std::to_string(read) + " of the " + std::to_string(announced)
           + " records that its NUMBER_OF_SETS announced.";
}

std::string CutRecordMessage(int64_t line)
{
    return "** Error ** The file ends inside the record on line " + std::to_string(line)
           + ": no line end and no END_DATA follow it, so it is not imported.";
}

void CheckAnnouncedRows(int64_t count, int64_t linesLeft, const std::string& keyword)
{
    // With 4 lines left, a count of 4 passes and 5 stops the import.
    if (count < 0 || count > linesLeft)
        throw ImportStop{"** Error ** The " + keyword + " " + std::to_string(count)
                         + " announces more rows than the file can hold."};
}

bool WavelengthAfterPrefix(std::string_view name, std::size_t prefixLength, int64_t& nm)
{
    // A name no longer than its prefix has no digits; leaving here also keeps substr in range and
    // digits.front() valid below.
    if (name.size() <= prefixLength)
        return false;
    const std::string_view digits = name.substr(prefixLength);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), nm);
    // The whole rest must be consumed: after an 11-character prefix, "SPECTRAL_NM400" gives 400,
    // while a rest of "400.5" fails because parsing ends at the point. from_chars accepts a minus
    // sign, so signs are refused separately. `nm` may have been written even when the result is
    // false.
    return ec == std::errc() && end == digits.data() + digits.size() && digits.front() != '-' && digits.front() != '+';
}

SpectralGrid MakeSpectralGrid(const std::vector<std::pair<int64_t, int64_t>>& columns)
{
    const auto n = static_cast<int64_t>(columns.size());
    if (n < 1 || n > static_cast<int64_t>(Specimen::kRawSize))
        throw ImportStop{"** Error ** The data format has " + std::to_string(n)
                         + " spectral columns; a spectrum needs 1 to 3001."};
    std::vector<std::pair<int64_t, int64_t>> ordered = columns;
    // The first two columns set the direction, and the list is reversed, not sorted. Fields 5, 6,
    // 7 at 700, 690, 680 nm become Start 680, Inc 10, End 700 with Fields 7, 6, 5. The order 700,
    // 680, 690 reverses to 690, 680, 700, whose step of -10 is refused below.
    if (n > 1 && ordered[1].second < ordered[0].second)
        std::reverse(ordered.begin(), ordered.end());
    // Wavelengths are never negative, so their differences cannot overflow.
    const int64_t step = n > 1 ? ordered[1].second - ordered[0].second : 1;
    for (std::size_t k = 1; k < ordered.size(); ++k) {
        // A step below 1 also catches a repeated wavelength: 400 followed by 400 gives 0.
        if (step < 1 || ordered[k].second - ordered[k - 1].second != step)
            throw ImportStop{"** Error ** The spectral columns are not on one regular wavelength grid ("
                             + std::to_string(ordered[k - 1].second) + " nm is followed by "
                             + std::to_string(ordered[k].second) + " nm)."};
    }
    SpectralGrid grid;
    grid.Start = ordered.front().second;
    grid.Inc = step;
    grid.End = ordered.back().second;
    grid.Fields.reserve(ordered.size());
    for (const auto& column : ordered)
        grid.Fields.push_back(column.first);
    return grid;
}

bool KeepableSample(double v) { return HeldAsSingle(v); }

double SpectralValue(std::string_view field, const std::string& what)
{
    return SpectralValue(field, WhatText([&what] { return what; }));
}

namespace {

double ValueBelow(std::string_view field, const WhatText& what, bool (*fits)(double))
{
    const double v = ValAnySeparator(field);
    // `fits` is the only difference between a sample and a plain finite number, and `what` is
    // called only on refusal, so values that pass never build the name.
    if (!fits(v))
        throw ImportStop{"** Error ** " + what() + " holds a spectral value that is too large."};
    return v;
}

} // namespace

double SpectralValue(std::string_view field, const WhatText& what)
{
    return ValueBelow(field, what, KeepableSample);
}

double FiniteValue(std::string_view field, const std::string& what)
{
    return ValueBelow(field, WhatText([&what] { return what; }), [](double v) { return std::isfinite(v); });
}

bool ReadImportFile(const std::string& path, std::string& text, std::string& message)
{
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size < 0 || static_cast<std::size_t>(size) > kMaxImportFileBytes) {
            message = "** Error ** The file " + path + " is too large to import.";
            return false;
        }
        // Both size tests come before the resize, so an oversized file is refused without
        // allocating its text. The catch below covers an allocation that fails even so.
        if (!SpecimenMemory::FitsBytes(ImportNeededBytes(static_cast<uint64_t>(size)))) {
            message = "** Error ** There is not enough memory to import the file " + path + ".";
            return false;
        }
        try {
            text.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            message = "** Error ** There is not enough memory to import the file " + path + ".";
            return false;
        }
        in.read(text.data(), size);
    }
    // This one test covers a file that did not open and a read that came up short, since either
    // leaves the stream failed. The text is cleared so that no partly filled buffer reaches the
    // caller.
    if (!in) {
        text.clear();
        message = "** Error ** Unable to read the file " + path + ".";
        return false;
    }
    // A UTF-8 byte order mark is dropped, or it would stick to the first keyword of the file.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return true;
}
