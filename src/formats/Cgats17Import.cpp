/*
 * Reads CGATS.17 text in two passes: a scan for spectral data, then a walk that acts on the
 * keyword of each line. Header lines and data formats only set state, and a data block turns its
 * records into specimens using the state at that point, so the order of lines in the file matters.
 * One line reader is shared by all steps, so lines taken by a block are not seen again by the main
 * loop. A failing step stores its message and returns false up to Run, while specimens already
 * kept stay in the result.
 */
#include "formats/Cgats17Import.h"

#include "common/NumberFormat.h"
#include "formats/CgatsHeaderTexts.h"
#include "formats/LineTokenizer.h"
#include "formats/TextImportRun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// The second field of a converted line read as a whole number.
int64_t NumberValue(std::string_view converted)
{
    // The number is what follows the first TAB: 36 after NUMBER_OF_FIELDS gives 36, and 36.9 is
    // cut to 36. A line without a second field counts as 0.
    const std::size_t tab = converted.find('\t');
    if (tab == std::string_view::npos)
        return 0;
    return TruncateToInt64(ValAnySeparator(converted.substr(tab + 1)));
}

class Importer {
public:
    // Keeps a view of the text and references to the conditions and the result, so all three must
    // outlive the importer.
    Importer(std::string_view text, const CollectionConditions& conditions, Cgats17ImportResult& result)
        : text_(text), lines_(text), conditions_(conditions), result_(result)
    {
    }

    void Run();

private:
    // Returns false so that a caller can store the message and stop in one statement.
    bool Fail(const std::string& message)
    {
        SetStopMessage(result_, message);
        return false;
    }
    bool Handle(std::string_view keyword, const std::string& converted);
    bool DataFormat();
    bool DataBlock();
    bool Record(std::string recordText);

    std::string_view text_;
    TextLineReader lines_;
    const CollectionConditions& conditions_;
    Cgats17ImportResult& result_;

    int64_t fieldCount_ = 0;         // the last NUMBER_OF_FIELDS
    // Starting at -1, it differs from the initial fieldCount_ of 0, so a data block before any
    // format is refused.
    int64_t formatFieldCount_ = -1;  // names of the last data format that passed its check
    int64_t sampleIdField_ = 0;      // field numbers count from 1; 0 for none
    int64_t firstNmField_ = 0;
    int64_t spectralFieldCount_ = 0;  // twice the SPECTRAL_NM fields of the last data format
    double valueDivisor_ = 0;
    bool percentSeen_ = false;
    bool decimalSeen_ = false;
    int64_t setCount_ = -1;  // NUMBER_OF_SETS of the next data block; -1 for none
    CgatsHeaderTexts pending_;
    SpecimenTexts::Repeated repeated_;  // the block of the record before
};

void Importer::Run()
{
    // Only a file with spectral data is read; the first line that names a
    // SPECTRAL_NM field must have lines after it.
    bool spectral = false;
    while (!lines_.AtEnd()) {
        if (ContainsIgnoringCase(lines_.ReadLine(), "SPECTRAL_NM")) {
            // The matching line is already consumed, so this asks whether another one follows it.
            spectral = !lines_.AtEnd();
            break;
        }
    }
    if (!spectral) {
        result_.Message = kCgatsNoSpectralData;
        return;
    }

    // The scan has used up lines, so reading starts again from the top.
    lines_ = TextLineReader(text_);
    lines_.ReadLine();  // the "CGATS.17" line
    while (!lines_.AtEnd()) {
        const std::string converted = ConvertLine(lines_.ReadLine());
        if (!Handle(FirstField(converted), converted))
            return;
    }
}

// False stops the import. Header texts gather in pending_ and are copied into each record as it is
// read, so a header line between two data blocks affects only the later records.
bool Importer::Handle(std::string_view keyword, const std::string& converted)
{
    if (SpecimenText* slot = CgatsHeaderText(pending_, keyword)) {
        *slot = GetQuotedString(converted);
    } else if (SameKeyword(keyword, "FILE_DESCRIPTOR")) {
        result_.Description = GetQuotedString(converted);
        result_.DescriptionRead = true;
    } else if (SameKeyword(keyword, "NUMBER_OF_FIELDS")) {
        fieldCount_ = NumberValue(converted);
    } else if (SameKeyword(keyword, "NUMBER_OF_SETS")) {
        setCount_ = NumberValue(converted);
        // Negative counts are refused here, which leaves -1 free to mean that no count is waiting.
        if (setCount_ < 0)
            return Fail("** Error ** NUMBER_OF_SETS is below 0 (" + std::to_string(setCount_) + ").");
    } else if (SameKeyword(keyword, "BEGIN_DATA_FORMAT")) {
        return DataFormat();
    } else if (SameKeyword(keyword, "BEGIN_DATA")) {
        return DataBlock();
    }
    // Other keywords pass without effect, among them the END_DATA after a block whose announced
    // records were all read.
    return true;
}

// The names may be spread over several lines, so they are joined into one text before being
// counted.
bool Importer::DataFormat()
{
    std::string gathered;
    bool ended = false;
    while (!lines_.AtEnd()) {
        std::string converted = ConvertLine(lines_.ReadLine());
        if (SameKeyword(FirstField(converted), "END_DATA_FORMAT")) {
            ended = true;
            break;
        }
        JoinConverted(gathered, std::move(converted));
    }
    if (!ended)
        return Fail(kCgatsFormatNotEnded);

    // Compared with the last NUMBER_OF_FIELDS, which therefore has to come before the format. A
    // wrong count is refused before the names are split.
    if (static_cast<int64_t>(CountFields(TrimBlanksAndTabs(gathered))) != fieldCount_)
        return Fail(kCgatsFieldCountMismatch);
    const std::vector<std::string> names = SplitFormatNames(TrimBlanksAndTabs(gathered));
    spectralFieldCount_ = 0;
    bool mixed = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Counted from 1 because 0 stands for a field that was not found.
        const auto number = static_cast<int64_t>(i + 1);
        if (SameKeyword(name, "SAMPLE_ID")) {
            sampleIdField_ = number;
        } else if (SameKeyword(name, "SPECTRAL_NM")) {
            spectralFieldCount_ += 2;
            if (firstNmField_ == 0)
                firstNmField_ = number;
        } else if (SameKeyword(name, "SPECTRAL_PCT")) {
            // Each kind looks for the other's flag, so a mix is noticed whichever comes first.
            mixed = mixed || decimalSeen_;
            percentSeen_ = true;
            // Samples are kept as fractions: 45.67 percent becomes 0.4567, while decimal values
            // are divided by 1.
            valueDivisor_ = 100;
        } else if (SameKeyword(name, "SPECTRAL_DEC")) {
            mixed = mixed || percentSeen_;
            decimalSeen_ = true;
            valueDivisor_ = 1;
        }
    }
    if (mixed)
        return Fail(kCgatsMixedPercentDecimal);
    // Set only after the checks pass. If a later NUMBER_OF_FIELDS changes the count without a new
    // format, the next data block no longer matches and is refused.
    formatFieldCount_ = fieldCount_;
    return true;
}

bool Importer::DataBlock()
{
    const int64_t announced = setCount_;
    // The count is used up here, so each data block needs its own NUMBER_OF_SETS line.
    setCount_ = -1;
    if (announced < 0)
        return Fail(kCgatsNoSetCount);
    if (announced == 0)
        return true;
    if (fieldCount_ != formatFieldCount_)
        return Fail(kCgatsFieldCountMismatch);
    if (spectralFieldCount_ == 0 || firstNmField_ == 0)
        return Fail(kCgatsNoWavelengths);
    // Record stores its samples by index without a bounds check of its own, so this limit is what
    // keeps them inside DataOriginal.
    if (spectralFieldCount_ / 2 > static_cast<int64_t>(Specimen::kRawSize))
        return Fail(kCgatsTooManyWavelengths);
    // Still 0 when no value field was named; Record divides by it.
    if (valueDivisor_ == 0)
        return Fail(kCgatsNoValueKind);

    for (int64_t r = 0; r < announced; ++r) {
        // A record may run over several lines; a line is never shared by two.
        std::string record;
        int64_t fields = 0;
        bool complete = false;
        while (!lines_.AtEnd()) {
            // Fields past the record's own are never read: a huge line is not copied whole.
            std::string converted =
                ConvertLine(lines_.ReadLine(), static_cast<std::size_t>(std::max<int64_t>(fieldCount_ - fields, 1)));
            if (SameKeyword(FirstField(converted), "END_DATA"))
                break;
            // Counted before the next line moves the text away.
            fields += static_cast<int64_t>(CountFields(converted));
            JoinConverted(record, std::move(converted));
            if (fields >= fieldCount_) {
                complete = true;
                break;
            }
        }
        // With 10 records announced and END_DATA after 7, the message says 7 of the 10, and those
        // 7 stay in the result.
        if (!complete)
            return Fail("** Error ** A data block ends after " + std::to_string(r) + " of the "
                        + std::to_string(announced) + " records that its NUMBER_OF_SETS announced.");
        if (!Record(std::move(record)))
            return false;
    }
    return true;
}

// The record's text is let go once its values are read: a record of one
// huge name holds it once in the text and once in the specimen, not more.
bool Importer::Record(std::string recordText)
{
    // DataBlock has ensured that n is at least 1 and at most kRawSize, that a first wavelength
    // field exists and that the divisor is not 0.
    const int64_t n = spectralFieldCount_ / 2;
    auto s = std::make_shared<Specimen>();
    s->Type = SpectrumType::Reflective;
    // Counts over the whole file, not from the start of the current block.
    const std::size_t number = result_.Specimens.size() + 1;
    const auto recordName = [&s, number] { return "Record " + std::to_string(number) + " (\"" + s->Id1 + "\")"; };
    {
        // These views point into recordText, so they live in an inner block that ends before the
        // text is released.
        const std::vector<std::string_view> fields =
            SplitFieldViews(TrimBlanksAndTabs(recordText), static_cast<std::size_t>(std::max<int64_t>(fieldCount_, 0)));
        // A number outside the record, 0 included, gives an empty text instead of reading past the
        // vector.
        auto field = [&fields](int64_t number) -> std::string_view {
            if (number < 1 || number > static_cast<int64_t>(fields.size()))
                return {};
            return fields[static_cast<std::size_t>(number - 1)];
        };
        // Set first because the failure messages below quote it.
        s->Id1 = TextInQuotes(field(sampleIdField_));

        // The first two wavelengths give start and step, and the end follows from n: 400 and 410
        // with n = 31 give a step of 10, a span of 300 and an end of 700.
        const int64_t start = TruncateToInt64(ValAnySeparator(field(firstNmField_)));
        const int64_t second = TruncateToInt64(ValAnySeparator(field(firstNmField_ + 2)));
        int64_t inc = 0, span = 0, end = 0;
        // The numbers come from the file and may be huge. Signed overflow is undefined in C++, so
        // these builtins report it instead.
        if (__builtin_sub_overflow(second, start, &inc) || __builtin_mul_overflow(n - 1, inc, &span)
            || __builtin_add_overflow(start, span, &end))
            return Fail("** Error ** " + recordName() + " has wavelengths that describe no spectrum.");
        s->DataStart = start;
        s->DataInc = inc;
        s->DataEnd = end;
        s->NumData = n;
        for (int64_t i = 0; i < n; ++i) {
            // Values sit one field after their wavelengths: with the first wavelength in field 5
            // they are fields 6, 8, 10 and so on.
            const double v = ValAnySeparator(field(firstNmField_ + 1 + 2 * i)) / valueDivisor_;
            if (!KeepableSample(v))
                return Fail("** Error ** " + recordName() + " holds a spectral value that is too large.");
            s->DataOriginal[static_cast<std::size_t>(i)] = v;
        }
    }
    // Swapping with an empty string gives the memory back, which clear() need not do.
    std::string().swap(recordText);

    // The record before's block, kept where the texts are the same.
    s->StartFromRepeatedTexts(repeated_);
    CopyCgatsHeaderTexts(pending_, *s);
    s->ShareRepeatedTexts(repeated_);

    // Reflective: the window's relative mode, which concerns light sources, plays no part.
    CompleteSpecimen(*s, conditions_, WhatText(recordName));
    // The specimen is counted before it is added, so one that does not fit is dropped and the
    // earlier ones stay.
    if (!result_.Memory.Take(*s))
        return Fail(SpecimenMemory::kImportMessage);
    result_.Specimens.push_back(std::move(s));
    return true;
}

} // namespace

void ImportCGATS17Text(std::string_view text, const CollectionConditions& conditions, Cgats17ImportResult& result)
{
    // Nothing from an earlier import remains in a reused result.
    result = Cgats17ImportResult{};
    RunStoppable(result, [&] { Importer(text, conditions, result).Run(); });
}
