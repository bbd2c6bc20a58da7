// Reading the version-5 text exchange file.
#include "formats/TextImports.h"

#include "collection/CollectionLabels.h"
#include "collection/CollectionModel.h"
#include "common/NumberFormat.h"
#include "formats/Cgats17Import.h"
#include "formats/LineTokenizer.h"
#include "formats/TextExport.h"
#include "formats/TextImportRun.h"
#include "formats/Vantorel3Text.h"

#include <algorithm>
#include <typeinfo>

namespace {

// The keyword values a record takes; each holds until its keyword comes
// again, also across blocks. Held as the specimens' texts, so that the
// records of a block share each.
struct Pending {
    SpecimenText AcquireDate, AcquireNote, Aperture, Backing, Filter, Geometry, Instrument, InstrIlluminant,
        InstrSerNum, Manufacturer, Material, Model, Note, Originator, ProductionDate, SerialNumber, Surface;
    // These two stay as the file's words; Record turns them into a type number and an illuminant
    // code, once for each record.
    SpecimenText TypeWord, Illuminant;
    int64_t NMeasurements = 0;
};

// Gives the slot in `p` that a keyword fills, so the caller can assign through it. Null means the
// keyword is not one of the plain text ones, and KeywordLine then tries those that need their own
// handling.
SpecimenText* PendingText(Pending& p, std::string_view keyword)
{
    static const std::pair<const char*, SpecimenText Pending::*> slots[] = {
        {"ACQUIRE_NOTE", &Pending::AcquireNote},
        {"CREATED", &Pending::AcquireDate},
        {"ILLUMINANT", &Pending::Illuminant},
        {"INSTRUMENTATION", &Pending::Instrument},
        {"INSTRUMENT_SERIAL_NUMBER", &Pending::InstrSerNum},
        {"MANUFACTURER", &Pending::Manufacturer},
        {"MATERIAL", &Pending::Material},
        {"MODEL", &Pending::Model},
        {"MEASUREMENT_APERTURE", &Pending::Aperture},
        {"MEASUREMENT_FILTER", &Pending::Filter},
        {"MEASUREMENT_GEOMETRY", &Pending::Geometry},
        {"MEASUREMENT_SOURCE", &Pending::InstrIlluminant},
        {"NOTE", &Pending::Note},
        {"ORIGINATOR", &Pending::Originator},
        {"PROD_DATE", &Pending::ProductionDate},
        {"SAMPLE_BACKING", &Pending::Backing},
        {"SERIAL", &Pending::SerialNumber},
        {"SPECTRUM_TYPE", &Pending::TypeWord},
        {"SURFACE", &Pending::Surface},
    };
    for (const auto& [name, member] : slots)
        if (SameKeyword(keyword, name))
            return &(p.*member);
    return nullptr;
}

// The illuminant code of a name the file gives; -1 for none of the 30.
int64_t IlluminantCode(std::string_view name)
{
    for (int64_t code = 0; code < 30; ++code)
        if (SameKeyword(name, IlluminantShortName(code)))
            return code;
    return -1;
}

// Walks the text once through lines_. Keyword lines only change pending_ and the counters;
// BEGIN_DATA_FORMAT and BEGIN_DATA make DataFormat and DataBlock read on from the same reader, so
// the position they leave is where Run continues. Each record is built from the field positions of
// the last data format and the pending values at that moment.
class Vantorel5Importer {
public:
    Vantorel5Importer(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
        : text_(text), lines_(text), initial_(AbsoluteConditions(conditions)), conditions_(initial_), result_(result)
    {
    }

    void Run()
    {
        // Tested before any line is read: without spectral data the import ends with this message
        // and no specimen, and nothing is thrown.
        if (!MarkerBeforeLastLine(text_, "SPECTRAL_NM")) {
            result_.Message = Vantorel3::kNoSpectralData;
            return;
        }
        // Counted up front because NUMBER_OF_SETS is checked against the lines still to come.
        totalLines_ = static_cast<int64_t>(TextLineReader::CountLines(text_));
        lines_ = TextLineReader(text_);
        lines_.ReadLine();  // "Vantorel 5.0", recognised by the import command
        try {
            while (!lines_.AtEnd())
                KeywordLine(ReadConverted());
            // A block may end early and a later one go on; only the end of
            // the file tells that records are missing.
            if (nextIndex_ < setTotal_)
                throw ImportStop{FewerRecordsMessage(nextIndex_, setTotal_)};
        } catch (const ImportStop&) {
            // Passed on first and unchanged, so its own message is not replaced by one of the
            // general ones below.
            throw;
        } catch (const std::out_of_range&) {
            throw ImportStop{"OutOfBoundsException in the file on line: " + std::to_string(Line())};
        } catch (const std::bad_cast&) {
            throw ImportStop{"TypeMismatchException in the file on line: " + std::to_string(Line())};
        } catch (const std::bad_alloc&) {
            // Has to stand before the std::exception handler, which would otherwise catch it as
            // the base class and turn lack of memory into an unknown error.
            throw;
        } catch (const std::exception&) {
            throw ImportStop{"Unknown error encountered processing in the file on line: " + std::to_string(Line())};
        }
    }

    // Records of several blocks may name different illuminants; the window
    // shows the last one, so every specimen is computed under it.
    void ComputeUnderLastIlluminant()
    {
        if (result_.IlluminantIndex < 0)
            return;
        // conditions_ still holds the illuminant of the last record computed. With records under
        // codes 2, 2 and 5, the first two are computed again under 5 and the third is left as it
        // is.
        for (const auto& s : result_.Specimens)
            if (s->IlluminantIndex != conditions_.illuminantindex)
                CompleteSpecimen(*s, conditions_, WhatText([&s] { return "Specimen \"" + s->Id1 + "\""; }));
    }

private:
    int64_t Line() const { return static_cast<int64_t>(lines_.LinesRead()); }
    std::string AtLine() const { return " on line " + std::to_string(Line()) + "."; }

    std::string ReadConverted() { return ConvertLine(lines_.ReadLine()); }

    void KeywordLine(const std::string& line)
    {
        const std::string_view keyword = FirstField(line);
        if (keyword.empty())
            return;
        // The value is replaced even when the new one is empty; that is how a block clears a text
        // an earlier block stated.
        if (SpecimenText* text = PendingText(pending_, keyword)) {
            *text = GetQuotedString(line);
        } else if (SameKeyword(keyword, "FILE_DESCRIPTOR")) {
            result_.Description = GetQuotedString(line);
            // Tells a note that is stated but empty from a file without the keyword.
            result_.DescriptionRead = true;
        } else if (SameKeyword(keyword, "NSAMPLES") || SameKeyword(keyword, "NMEASUREMENTS")) {
            pending_.NMeasurements = WholeNumberValue(line);
        } else if (SameKeyword(keyword, "NUMBER_OF_FIELDS")) {
            fieldCount_ = WholeNumberValue(line);
        } else if (SameKeyword(keyword, "NUMBER_OF_SETS")) {
            const int64_t sets = WholeNumberValue(line);
            CheckAnnouncedRows(sets, totalLines_ - Line() - (setTotal_ - nextIndex_), "NUMBER_OF_SETS");
            // Added, not assigned: each NUMBER_OF_SETS announces further rows. Two lines with 3
            // and 4 make 7 for the whole file.
            setTotal_ += sets;
        } else if (SameKeyword(keyword, "BEGIN_DATA_FORMAT")) {
            DataFormat();
        } else if (SameKeyword(keyword, "BEGIN_DATA")) {
            DataBlock();
        }
    }

    // Joins converted lines until they hold the field count; false at the
    // end of the file or, when `endData` is set, at an END_DATA line.
    bool Gather(std::string& joined, bool endData)
    {
        joined.clear();
        // Fields are summed over lines because a record may spread over several. For 11 fields, a
        // line of 5 followed by lines of one pair each gives 5, 7, 9, 11 and stops after the
        // fourth line. At least one line is read even when the field count is 0.
        int64_t count = 0;
        do {
            if (lines_.AtEnd())
                return false;
            // A record's fields past its format's are never read: a huge line is not copied whole.
            std::string converted =
                endData ? ConvertLine(lines_.ReadLine(), static_cast<std::size_t>(std::max<int64_t>(fieldCount_ - count, 1)))
                        : ReadConverted();
            // Looked for before the line is counted or joined, so END_DATA never becomes part of a
            // record. A record only half gathered is given up here and does not count as read.
            if (endData && SameKeyword(FirstField(converted), "END_DATA")) {
                endDataMet_ = true;
                return false;
            }
            count += static_cast<int64_t>(CountFields(converted));
            JoinConverted(joined, std::move(converted));
        } while (count < fieldCount_);
        return true;
    }

    void DataFormat()
    {
        // Forgets the spectral column of the format before, so that a format without SPECTRAL_NM
        // is noticed in DataBlock.
        firstSpectral_ = -1;
        std::string joined;
        if (!Gather(joined, false))
            throw ImportStop{"** Error ** The file ends inside a data format" + AtLine()};
        // Gather stops at or above the count, so a surplus shows only here: 12 names on one line
        // satisfy a declared 11 there but are refused now.
        if (static_cast<int64_t>(CountFields(TrimBlanksAndTabs(joined))) != fieldCount_)
            throw ImportStop{std::string(kCgatsFieldCountMismatch) + " The data format ends" + AtLine()};
        const std::vector<std::string> names = SplitFormatNames(TrimBlanksAndTabs(joined));
        // Positions are 1-based, which leaves 0 free for a column that is not declared. Only the
        // first SPECTRAL_NM matters, since the pairs run from there to the end of the record.
        for (int64_t p = 1; p <= fieldCount_; ++p) {
            const std::string& name = names[static_cast<std::size_t>(p - 1)];
            if (SameKeyword(name, "SAMPLE_ID1"))
                idColumns_[0] = p;
            else if (SameKeyword(name, "SAMPLE_ID2"))
                idColumns_[1] = p;
            else if (SameKeyword(name, "SAMPLE_ID3"))
                idColumns_[2] = p;
            else if (SameKeyword(name, "SPECTRAL_NM") && firstSpectral_ == -1)
                firstSpectral_ = p;
        }
    }

    void DataBlock()
    {
        if (nextIndex_ >= setTotal_)
            return;  // nothing announced is left: the block's lines pass as keyword lines
        // Covers both 0, no format read yet, and -1, a format without the field.
        if (firstSpectral_ < 1)
            throw ImportStop{"** Error ** The data block that begins" + AtLine()
                             + " follows no data format with a SPECTRAL_NM field."};
        // Kept now because Line() moves on with every record, and the message must name where the
        // block began.
        const int64_t blockLine = Line();
        endDataMet_ = false;
        std::string joined;
        while (nextIndex_ < setTotal_) {
            // False has two causes, told apart by endDataMet_: END_DATA ends this block normally,
            // while the end of the file stops the import.
            if (!Gather(joined, true)) {
                if (endDataMet_)
                    break;
                throw ImportStop{"** Error ** The file ends inside the data block that begins on line "
                                 + std::to_string(blockLine) + "."};
            }
            // The field count cannot reveal a cut inside the last number: 0.1234 broken off as
            // 0.12 is still one field. A last line without its line end is therefore refused.
            if (lines_.LastLineUnended())
                throw ImportStop{CutRecordMessage(Line())};
            Record(joined);
            // Counts rows read, not specimens kept, so a record that Record skips still counts
            // towards the announced total.
            ++nextIndex_;
        }
    }

    void Record(const std::string& joined)
    {
        // The lower bound of 0 matters because a negative field count cast to size_t would become
        // a huge limit.
        const std::vector<std::string_view> fields =
            SplitFieldViews(TrimBlanksAndTabs(joined), static_cast<std::size_t>(std::max<int64_t>(fieldCount_, 0)));
        // Takes a 1-based position and gives an empty text outside the record, so an identifier
        // column left at 0 reads as empty.
        auto field = [&fields](int64_t p) -> std::string_view {
            return p >= 1 && p <= static_cast<int64_t>(fields.size()) ? fields[static_cast<std::size_t>(p - 1)]
                                                                       : std::string_view();
        };
        auto s = std::make_shared<Specimen>();
        s->Id1 = TextInQuotes(field(idColumns_[0]));
        s->Id2 = TextInQuotes(field(idColumns_[1]));
        s->Id3 = TextInQuotes(field(idColumns_[2]));
        const int64_t line = Line();
        // The text is put together only when a message needs it. It reads through `s`, so it must
        // not be called after `s` is moved from at the end.
        const WhatText what = [&s, line] {
            return "The data record \"" + s->Id1 + "\" ending on line " + std::to_string(line);
        };

        const int64_t p = firstSpectral_;
        // Pairs fill the record from p on: 811 fields with p at 10 give 802 / 2 = 401 pairs.
        const int64_t count = (fieldCount_ - p + 1) / 2;
        const int64_t start = TruncateToInt64(ValAnySeparator(field(p)));
        const int64_t second = TruncateToInt64(ValAnySeparator(field(p + 2)));
        // The step comes from the first two wavelengths alone; later ones are not read. For 36
        // pairs beginning 380 and 390, inc is 10, span 350 and end 730. The builtins report
        // overflow as true, so extreme wavelengths are refused instead of wrapping round.
        int64_t inc = 0, span = 0, end = 0;
        if (count < 1 || count > static_cast<int64_t>(Specimen::kRawSize))
            throw ImportStop{"** Error ** " + what() + " has " + std::to_string(count)
                             + " spectral pairs; a spectrum needs 1 to 3001."};
        // One sample has no second wavelength to give the step: it is 1 nm.
        if (count == 1) {
            inc = 1;
            end = start;
        } else if (__builtin_sub_overflow(second, start, &inc) || inc < 1 || __builtin_mul_overflow(count - 1, inc, &span)
            || __builtin_add_overflow(start, span, &end))
            throw ImportStop{"** Error ** " + what() + " has wavelengths " + std::to_string(start) + " and "
                             + std::to_string(second) + " nm: a spectrum needs a step of at least 1 nm."};
        s->DataStart = start;
        s->DataInc = inc;
        s->DataEnd = end;
        s->NumData = count;
        // Values stand one after their wavelength, two apart: with p at 10 they are fields 11, 13,
        // 15. The range check on count above keeps k below kRawSize.
        for (int64_t k = 0; k < count; ++k)
            s->DataOriginal[static_cast<std::size_t>(k)] = SpectralValue(field(p + 1 + 2 * k), what);

        // The record before's block, kept where the texts are the same.
        s->StartFromRepeatedTexts(repeated_);
        s->AcquireDate = pending_.AcquireDate;
        s->AcquireNote = pending_.AcquireNote;
        s->Aperture = pending_.Aperture;
        s->Backing = pending_.Backing;
        s->Filter = pending_.Filter;
        s->Geometry = pending_.Geometry;
        s->Instrument = pending_.Instrument;
        s->InstrIlluminant = pending_.InstrIlluminant;
        s->InstrSerNum = pending_.InstrSerNum;
        s->Manufacturer = pending_.Manufacturer;
        s->Material = pending_.Material;
        s->Model = pending_.Model;
        s->NMeasurements = pending_.NMeasurements;
        s->Note = pending_.Note;
        s->Originator = pending_.Originator;
        s->ProductionDate = pending_.ProductionDate;
        s->SerialNumber = pending_.SerialNumber;
        s->Surface = pending_.Surface;
        // Comes after the block's texts are all assigned, since repeated_ is to hold this record's
        // texts for the next one.
        s->ShareRepeatedTexts(repeated_);
        // The position of the word in the list is the type number; a word not in it leaves the
        // specimen's initial type.
        for (int64_t t = 0; t < static_cast<int64_t>(kSpectrumTypeWords.size()); ++t)
            if (SameKeyword(pending_.TypeWord, kSpectrumTypeWords[static_cast<std::size_t>(t)]))
                s->Type = t;

        // The collection's illuminant comes from the file before the record is computed.
        const int64_t named = IlluminantCode(pending_.Illuminant);
        // Falls back to the collection's own illuminant, not to the one of the record before. If
        // the collection has 2 and one block names 5, a later block with an unknown name gets 2
        // again.
        const int64_t illuminant = named >= 0 ? named : initial_.illuminantindex;
        if (illuminant != conditions_.illuminantindex) {
            conditions_.illuminantindex = illuminant;
            CollectionModel::PutIlluminantInForce(conditions_);
        }
        // Set before the record is computed, so a record that is then skipped also decides the
        // final illuminant.
        result_.IlluminantIndex = illuminant;
        if (CompleteOrSkip(result_, *s, conditions_, what))
            KeepSpecimen(result_, std::move(s));
    }

    std::string_view text_;
    TextLineReader lines_;
    // Must stay declared before conditions_, which is initialised from it; members are initialised
    // in declaration order.
    const CollectionConditions initial_;
    CollectionConditions conditions_;
    TextImportResult& result_;

    int64_t totalLines_ = 0;
    // Holds until the next NUMBER_OF_FIELDS, and sizes both the data format and each record.
    int64_t fieldCount_ = 0;
    int64_t setTotal_ = 0;   // rows announced by NUMBER_OF_SETS
    int64_t nextIndex_ = 0;  // rows read
    int64_t idColumns_[3] = {0, 0, 0};
    int64_t firstSpectral_ = 0;
    bool endDataMet_ = false;
    Pending pending_;
    SpecimenTexts::Repeated repeated_;  // the block of the record before
};

} // namespace

void ImportVantorel5Text(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    // Emptied before the importer takes its reference, so nothing of an earlier import remains.
    result = TextImportResult{};
    RunImporter<Vantorel5Importer>(result, text, conditions, [](Vantorel5Importer& importer) { importer.ComputeUnderLastIlluminant(); });
}
