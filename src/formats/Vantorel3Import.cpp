// Reading the version-3 text exchange file.
#include "formats/Vantorel3Text.h"

#include "collection/ViewConditions.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"
#include "formats/LineTokenizer.h"
#include "formats/TextExport.h"
#include "formats/TextImportRun.h"
#include "formats/TextImports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

namespace Vantorel3 {

namespace {

// A refusal of the file: the message says what and where.
struct ImportError {
    std::string message;
};

// The values a block's keyword lines hold; each stays until its keyword
// comes again, also across blocks. Held as the specimens' texts, so that
// every specimen of the block shares each.
struct HeldMetadata {
    SpecimenText Material, Manufacturer, Model, ProductionDate, SerialNumber, AcquireDate, Surface,
        Note, Originator, Instrument, Geometry, Filter, Backing, Aperture, InstrIlluminant,
        AcquireNote;
    int64_t NMeasurements = 0;
    int64_t Type = -1;  // none yet
};

// 1-based positions in the data format; the first SPECTRAL_VAL is -1 when
// the format has none.
struct FieldPositions {
    int64_t Id1 = 0, Id2 = 0, Id3 = 0, Start = 0, End = 0, Inc = 0, FirstValue = 0;
};

// The fields of a trimmed row, as views into it; an empty text has none.
void SplitViews(std::string_view text, std::vector<std::string_view>& fields)
{
    fields.clear();
    if (text.empty())
        return;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return;
        }
        fields.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string_view FieldAt(const std::vector<std::string_view>& fields, int64_t position)
{
    if (position < 1 || position > static_cast<int64_t>(fields.size()))
        return {};
    return fields[static_cast<std::size_t>(position - 1)];
}

int64_t WholeNumber(std::string_view field)
{
    return TruncateToInt64(ValAnySeparator(field));
}

// A wavelength field truncated toward zero; one beyond the 64-bit range has
// no truncation and is refused as an index out of range.
int64_t WavelengthNumber(std::string_view field)
{
    const double v = ValAnySeparator(field);
    constexpr double kBeyond = 0x1p63;  // the first value above the largest Int64
    if (!(v < kBeyond && v >= -kBeyond))
        throw std::out_of_range("a wavelength beyond the 64-bit range");
    return TruncateToInt64(v);
}

std::string AtLine(int64_t line)
{
    return " on line " + std::to_string(line) + ".";
}

class Vantorel3Importer {
public:
    Vantorel3Importer(std::string_view text, const CollectionConditions& conditions, ImportResult& result)
        : text_(text), reader_(text), conditions_(conditions), result_(result)
    {
    }

    void Run()
    {
        if (!HoldsSpectralData()) {
            Fail(kNoSpectralData);
            return;
        }
        totalLines_ = static_cast<int64_t>(TextLineReader::CountLines(text_));
        reader_ = TextLineReader(text_);
        reader_.ReadLine();  // the header line, recognised by the caller
        line_ = 1;
        try {
            KeywordLoop();
            // A block may end early and a later one go on; only the end of
            // the file tells that records are missing.
            if (rowIndex_ < total_)
                throw ImportError{FewerRecordsMessage(rowIndex_, total_)};
        } catch (const ImportError& e) {
            Fail(e.message);
        } catch (const ImportStop& e) {
            Fail(e.message);
        } catch (const std::out_of_range&) {
            Fail("OutOfBoundsException in the file on line: " + std::to_string(line_));
        } catch (const std::bad_cast&) {
            Fail("TypeMismatchException in the file on line: " + std::to_string(line_));
        } catch (const std::bad_alloc&) {
            Fail(SpecimenMemory::kImportMessage);
        } catch (const std::exception&) {
            Fail("Unknown error encountered processing in the file on line: " + std::to_string(line_));
        }
        if (result_.Specimens.empty() && result_.Message.empty())
            result_.Message = kNoSpecimens;
    }

private:
    // The message, and how many specimens the import keeps.
    void Fail(const std::string& message)
    {
        result_.Message = message + "\nSpecimens imported: " + std::to_string(result_.Specimens.size()) + ".";
    }

    // A file names SPECTRAL_START on some line before its last.
    bool HoldsSpectralData() const
    {
        TextLineReader scan(text_);
        while (!scan.AtEnd()) {
            if (ContainsIgnoringCase(scan.ReadLine(), "SPECTRAL_START"))
                return !scan.AtEnd();
        }
        return false;
    }

    // The next line converted, to its first `maxFields` fields.
    std::string ReadConverted(std::size_t maxFields = std::string_view::npos)
    {
        const std::string_view raw = reader_.ReadLine();
        ++line_;
        return ConvertLine(raw, maxFields);
    }

    void KeywordLoop()
    {
        while (!reader_.AtEnd()) {
            const std::string line = ReadConverted();
            const std::string_view keyword = FirstField(line);
            if (keyword.empty())
                continue;
            if (EqualsIgnoringCase(keyword, "BEGIN_DATA"))
                DataBlock();
            else if (EqualsIgnoringCase(keyword, "BEGIN_DATA_FORMAT"))
                DataFormat();
            else if (EqualsIgnoringCase(keyword, "NUMBER_OF_SETS"))
                NumberOfSets(line);
            else if (EqualsIgnoringCase(keyword, "NUMBER_OF_FIELDS"))
                declaredFields_ = WholeNumber(Second(line));
            else if (EqualsIgnoringCase(keyword, "FILE_DESCRIPTOR"))
                result_.Description = GetQuotedString(line);
            else if (EqualsIgnoringCase(keyword, "NSAMPLES") || EqualsIgnoringCase(keyword, "NMEASUREMENTS"))
                held_.NMeasurements = WholeNumber(Second(line));
            else if (EqualsIgnoringCase(keyword, "SPECTRUM_TYPE"))
                SpectrumType(line);
            else if (SpecimenText* text = HeldText(keyword))
                *text = GetQuotedString(line);
        }
    }

    static std::string_view Second(std::string_view converted)
    {
        const std::size_t tab = converted.find('\t');
        if (tab == std::string_view::npos)
            return {};
        const std::string_view rest = converted.substr(tab + 1);
        return rest.substr(0, rest.find('\t'));
    }

    SpecimenText* HeldText(std::string_view keyword)
    {
        struct Entry {
            const char* keyword;
            SpecimenText HeldMetadata::*field;
        };
        static const Entry entries[] = {
            {"ACQUIRE_NOTE", &HeldMetadata::AcquireNote},
            {"CREATED", &HeldMetadata::AcquireDate},
            {"INSTRUMENTATION", &HeldMetadata::Instrument},
            {"MANUFACTURER", &HeldMetadata::Manufacturer},
            {"MATERIAL", &HeldMetadata::Material},
            {"MODEL", &HeldMetadata::Model},
            {"MEASUREMENT_APERTURE", &HeldMetadata::Aperture},
            {"MEASUREMENT_FILTER", &HeldMetadata::Filter},
            {"MEASUREMENT_GEOMETRY", &HeldMetadata::Geometry},
            {"MEASUREMENT_SOURCE", &HeldMetadata::InstrIlluminant},
            {"NOTE", &HeldMetadata::Note},
            {"ORIGINATOR", &HeldMetadata::Originator},
            {"PROD_DATE", &HeldMetadata::ProductionDate},
            {"SAMPLE_BACKING", &HeldMetadata::Backing},
            {"SERIAL", &HeldMetadata::SerialNumber},
            {"SURFACE", &HeldMetadata::Surface},
        };
        for (const Entry& e : entries)
            if (EqualsIgnoringCase(keyword, e.keyword))
                return &(held_.*e.field);
        return nullptr;
    }

    void SpectrumType(const std::string& line)
    {
        const std::string word = GetQuotedString(line);
        // A word of none of the five types gives the row no type of its
        // own: it keeps a new specimen's, 0.
        held_.Type = SpectrumType::Light;
        for (int64_t t = 0; t < 5; ++t) {
            if (EqualsIgnoringCase(word, kSpectrumTypeWords[t])) {
                held_.Type = t;
                return;
            }
        }
    }

    // The rows announced must fit in the lines that are left.
    void NumberOfSets(const std::string& line)
    {
        const int64_t count = WholeNumber(Second(line));
        const int64_t linesLeft = totalLines_ - line_;
        if (count < 0 || count > linesLeft || total_ - rowIndex_ + count > linesLeft)
            throw ImportError{"** Error ** The NUMBER_OF_SETS " + std::to_string(count) +
                              " is more specimens than the file can hold" + AtLine(line_)};
        total_ += count;
    }

    void DataFormat()
    {
        positions_.FirstValue = -1;
        std::string gathered;
        int64_t running = 0;
        do {
            if (reader_.AtEnd())
                break;
            const std::string converted = ReadConverted();
            running += static_cast<int64_t>(CountFields(converted));
            gathered += converted;
        } while (running < declaredFields_);

        std::vector<std::string_view> names;
        SplitViews(TrimBlanksAndTabs(gathered), names);
        if (static_cast<int64_t>(names.size()) != declaredFields_)
            throw ImportError{std::string(kFieldCountMismatch) + "\nThe data format ends on line " +
                              std::to_string(line_) + "."};
        for (int64_t p = 1; p <= static_cast<int64_t>(names.size()); ++p) {
            const std::string_view name = names[static_cast<std::size_t>(p - 1)];
            if (EqualsIgnoringCase(name, "SAMPLE_ID1"))
                positions_.Id1 = p;
            else if (EqualsIgnoringCase(name, "SAMPLE_ID2"))
                positions_.Id2 = p;
            else if (EqualsIgnoringCase(name, "SAMPLE_ID3"))
                positions_.Id3 = p;
            else if (EqualsIgnoringCase(name, "SPECTRAL_START"))
                positions_.Start = p;
            else if (EqualsIgnoringCase(name, "SPECTRAL_END"))
                positions_.End = p;
            else if (EqualsIgnoringCase(name, "SPECTRAL_INC"))
                positions_.Inc = p;
            else if (EqualsIgnoringCase(name, "SPECTRAL_VAL") && positions_.FirstValue == -1)
                positions_.FirstValue = p;
        }
    }

    void DataBlock()
    {
        if (rowIndex_ >= total_)
            return;  // nothing announced is left: the block's lines pass as keyword lines
        if (held_.Type < 0)
            throw ImportError{"** Error ** The data block that begins on line " + std::to_string(line_) +
                              " has no SPECTRUM_TYPE."};
        blockLine_ = line_;
        std::string gathered;
        while (rowIndex_ < total_) {
            if (!GatherRow(gathered))
                return;
            TakeRow(gathered);
            ++rowIndex_;
        }
    }

    // The fields a data row is read to: its format's, or up to its last value.
    int64_t RowFields() const
    {
        const int64_t lastValue = positions_.FirstValue - 1 + static_cast<int64_t>(Specimen::kRawSize);
        return std::max(declaredFields_, positions_.FirstValue > 0 ? lastValue : 0);
    }

    // One data row from one or more lines; false at END_DATA, which closes
    // the block and drops a partly gathered row.
    bool GatherRow(std::string& gathered)
    {
        gathered.clear();
        int64_t count = 0;
        do {
            if (reader_.AtEnd())
                throw ImportError{"** Error ** The file ends inside the data block that begins on line " +
                                  std::to_string(blockLine_) + "."};
            // A row is read to its format's fields and its values, which may run past them;
            // the rest of a huge line is not copied.
            const std::string converted = ReadConverted(static_cast<std::size_t>(std::max<int64_t>(RowFields() - count, 1)));
            if (EqualsIgnoringCase(FirstField(converted), "END_DATA"))
                return false;
            count += static_cast<int64_t>(CountFields(converted));
            gathered += converted;
        } while (count < declaredFields_);
        if (reader_.LastLineUnended())
            throw ImportError{CutRecordMessage(line_)};
        return true;
    }

    void TakeRow(const std::string& gathered)
    {
        SplitViews(TrimBlanksAndTabs(gathered), fields_);
        auto s = std::make_shared<Specimen>();
        s->Id1 = TextInQuotes(FieldAt(fields_, positions_.Id1));
        s->Id2 = TextInQuotes(FieldAt(fields_, positions_.Id2));
        s->Id3 = TextInQuotes(FieldAt(fields_, positions_.Id3));
        s->DataStart = WavelengthNumber(FieldAt(fields_, positions_.Start));
        s->DataEnd = WavelengthNumber(FieldAt(fields_, positions_.End));
        s->DataInc = WavelengthNumber(FieldAt(fields_, positions_.Inc));
        const double quotient = s->DataInc == 0 ? NAN
                                                : (static_cast<double>(s->DataEnd) - static_cast<double>(s->DataStart)) /
                                                      static_cast<double>(s->DataInc);
        const int64_t count = std::isfinite(quotient) ? TruncateToInt64(quotient + 1.0) : 0;
        if (s->DataInc < 1 || count < 1 || count > static_cast<int64_t>(Specimen::kRawSize))
            throw ImportError{"** Error ** The data row ending on line " + std::to_string(line_) +
                              " has SPECTRAL_START " + std::to_string(s->DataStart) + ", SPECTRAL_END " +
                              std::to_string(s->DataEnd) + " and SPECTRAL_INC " + std::to_string(s->DataInc) +
                              ": a spectrum needs a step of at least 1 nm and 1 to 3001 values."};
        // A block of specimens without samples names no value: its rows
        // describe no spectrum, and zeros must not pass for one.
        if (positions_.FirstValue < 1)
            throw ImportError{"** Error ** The data row ending on line " + std::to_string(line_)
                              + " has no SPECTRAL_VAL field to read its spectrum from."};
        s->NumData = count;
        const WhatText what = [this] { return "The data row ending on line " + std::to_string(line_); };
        for (int64_t j = 0; j < count; ++j)
            s->DataOriginal[static_cast<std::size_t>(j)] = SpectralValue(FieldAt(fields_, positions_.FirstValue + j), what);

        // The row before's block, kept where the texts are the same.
        s->StartFromRepeatedTexts(repeated_);
        s->Material = held_.Material;
        s->Manufacturer = held_.Manufacturer;
        s->Model = held_.Model;
        s->ProductionDate = held_.ProductionDate;
        s->SerialNumber = held_.SerialNumber;
        s->AcquireDate = held_.AcquireDate;
        s->Surface = held_.Surface;
        s->NMeasurements = held_.NMeasurements;
        s->Note = held_.Note;
        s->Originator = held_.Originator;
        s->Instrument = held_.Instrument;
        s->Geometry = held_.Geometry;
        s->Filter = held_.Filter;
        s->Backing = held_.Backing;
        s->Aperture = held_.Aperture;
        s->InstrIlluminant = held_.InstrIlluminant;
        s->AcquireNote = held_.AcquireNote;
        s->ShareRepeatedTexts(repeated_);
        s->Type = held_.Type;
        ApplyConditions(*s, conditions_);
        if (!result_.Memory.Take(*s))
            throw ImportError{SpecimenMemory::kImportMessage};
        result_.Specimens.push_back(std::move(s));
    }

    std::string_view text_;
    TextLineReader reader_;
    const CollectionConditions& conditions_;
    ImportResult& result_;

    int64_t line_ = 0;
    int64_t totalLines_ = 0;
    int64_t total_ = 0;     // specimens announced by NUMBER_OF_SETS
    int64_t rowIndex_ = 0;  // rows read
    int64_t declaredFields_ = 0;
    int64_t blockLine_ = 0;
    FieldPositions positions_;
    HeldMetadata held_;
    SpecimenTexts::Repeated repeated_;  // the block of the row before
    std::vector<std::string_view> fields_;
};

} // namespace

ImportResult ImportVantorel3(std::string_view fileText, const CollectionConditions& conditions)
{
    ImportResult result;
    // What the run does not catch itself, running out of memory before its
    // first line, stops the import with the same message.
    RunStoppable(result, [&] {
        // Imported specimens are computed without a reference, whatever the window's mode.
        const CollectionConditions absolute = AbsoluteConditions(conditions);
        Vantorel3Importer(fileText, absolute, result).Run();
    });
    return result;
}

ImportResult ImportVantorel3File(const std::string& path, const CollectionConditions& conditions)
{
    std::string text, message;
    if (!ReadImportFile(path, text, message)) {
        ImportResult result;
        result.Message = std::move(message);
        return result;
    }
    return ImportVantorel3(text, conditions);
}

} // namespace Vantorel3
