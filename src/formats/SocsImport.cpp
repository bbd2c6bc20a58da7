// Reading SOCS files: one reflective specimen per record, 400 to 700 nm at
// 10 nm, the values given in percent.
#include "formats/TextImports.h"

#include "common/NumberFormat.h"
#include "formats/CgatsHeaderTexts.h"
#include "formats/Cgats17Import.h"
#include "formats/LineTokenizer.h"
#include "formats/TextImportRun.h"

namespace {

constexpr int64_t kSocsStart = 400;
constexpr int64_t kSocsEnd = 700;
constexpr int64_t kSocsInc = 10;
// Both ends count: (700 - 400) / 10 + 1 = 31 rows.
constexpr int64_t kSocsRows = (kSocsEnd - kSocsStart) / kSocsInc + 1;

// The texts of the CGATS.17 importers, and the record's own; MATERIAL is
// not among them.
struct SocsPending {
    CgatsHeaderTexts Common;
    SpecimenText SampleLoc, Source, Sex, ObjectCondition;
};

// Gives the place where the text of a keyword is stored, as a pointer into `p`, or null when the
// keyword has none. The record's own slots are searched before the common ones.
SpecimenText* SocsPendingText(SocsPending& p, std::string_view keyword)
{
    static const std::pair<const char*, SpecimenText SocsPending::*> slots[] = {
        {"SAMPLE_LOC", &SocsPending::SampleLoc}, {"MEASUREMENT_SOURCE", &SocsPending::Source},
        {"SEX", &SocsPending::Sex}, {"OBJECT_CONDITION", &SocsPending::ObjectCondition}};
    for (const auto& [name, member] : slots)
        if (SameKeyword(keyword, name))
            return &(p.*member);
    // Null for MATERIAL sends KeywordLine on to its other branches, none of which takes it, so the
    // line has no effect.
    return SameKeyword(keyword, "MATERIAL") ? nullptr : CgatsHeaderText(p.Common, keyword);
}

// Keyword lines fill `pending_`, and each BEGIN_DATA turns its present state into one specimen.
// `pending_` is not cleared between records, so a text that a record does not state again carries
// over from the one before.
class SocsImporter {
public:
    SocsImporter(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
        : text_(text), lines_(text), conditions_(AbsoluteConditions(conditions)), result_(result)
    {
    }

    void Run()
    {
        if (!MarkerBeforeLastLine(text_, "SPECTRAL_NM")) {
            result_.Message = kSocsNoSpectralData;
            return;
        }
        lines_.ReadLine();  // "SPECTRUM", recognised by the import command
        // The converted line is a temporary that lives until KeywordLine returns; the views taken
        // from it there must not be kept longer.
        while (!lines_.AtEnd())
            KeywordLine(ConvertLine(lines_.ReadLine()));
    }

private:
    void KeywordLine(const std::string& line)
    {
        const std::string_view keyword = FirstField(line);
        // The text is replaced even by an empty value, which is how a record can clear a text
        // carried over.
        if (SpecimenText* text = SocsPendingText(pending_, keyword)) {
            *text = GetQuotedString(line);
        } else if (SameKeyword(keyword, "DESCRIPTOR")) {
            result_.Description = GetQuotedString(line);
            result_.DescriptionRead = true;
        } else if (SameKeyword(keyword, "NUMBER_OF_FIELDS")) {
            // Has to be read before BEGIN_DATA_FORMAT, since ReadFormatNames is given this count.
            fieldCount_ = WholeNumberValue(line);
        } else if (SameKeyword(keyword, "NUMBER_OF_SETS")) {
            rowCount_ = WholeNumberValue(line);
        } else if (SameKeyword(keyword, "BEGIN_DATA_FORMAT")) {
            DataFormat();
        } else if (SameKeyword(keyword, "BEGIN_DATA")) {
            Record();
        }
    }

    void DataFormat()
    {
        const std::vector<std::string> names = ReadFormatNames(lines_, fieldCount_);
        // The number of SPECTRAL_NM columns takes the place of an earlier NUMBER_OF_SETS. A later
        // NUMBER_OF_SETS replaces it in turn: the last one before the data decides. Only the first
        // 11 characters of a name are compared, so a suffix does no harm.
        rowCount_ = 0;
        for (const std::string& name : names)
            if (SameKeyword(std::string_view(name).substr(0, 11), "SPECTRAL_NM"))
                ++rowCount_;
    }

    // A record's data block: exactly the rows of 400 to 700 nm at 10 nm,
    // the wavelength first and the value in percent second.
    void Record()
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = pending_.SampleLoc;
        // Looks up the name at the time of the call through a reference to `s`, so it may be used
        // only until `s` is moved at the end.
        const WhatText what = [&s] { return "The SOCS record \"" + s->Id1 + "\""; };
        // Always throws, so the code after each call can count on the condition it has tested.
        auto refuse = [&what](const std::string& why) {
            throw ImportStop{"** Error ** " + what() + " " + why + "; a record holds the " + std::to_string(kSocsRows)
                             + " rows of 400 to 700 nm at 10 nm."};
        };
        if (rowCount_ != kSocsRows)
            refuse("announces " + std::to_string(rowCount_) + " rows");
        s->DataStart = kSocsStart;
        s->DataEnd = kSocsEnd;
        s->DataInc = kSocsInc;
        s->NumData = kSocsRows;
        s->Type = SpectrumType::Reflective;
        // `k` advances only when a row has been accepted; blank lines pass without being counted.
        for (int64_t k = 0; k < kSocsRows;) {
            if (lines_.AtEnd())
                refuse("ends with the file after " + std::to_string(k) + " rows");
            // A row is read to its wavelength and value.
            const std::string converted = ConvertLine(lines_.ReadLine(), 2);
            const std::string_view keyword = FirstField(converted);
            if (SameKeyword(keyword, "END_DATA") || SameKeyword(keyword, "END_RECORD"))
                refuse("has " + std::to_string(k) + " rows");
            if (keyword.empty())
                continue;  // a blank line is no row
            const std::vector<std::string_view> fields = SplitFieldViews(converted, 2);
            const int64_t nm = TruncateToInt64(ValAnySeparator(fields.front()));
            // Row k must hold 400 + 10k, so the fourth row (k = 3) must say 430. This refuses
            // gaps, repeated rows and a different order in one test.
            if (nm != kSocsStart + k * kSocsInc)
                refuse("has the wavelength " + std::string(fields.front()) + " in row " + std::to_string(k + 1));
            const std::string_view value = fields.size() > 1 ? fields[1] : std::string_view();
            // Percent becomes a fraction: 45.2 is stored as 0.452.
            s->DataOriginal[static_cast<std::size_t>(k)] = SpectralValue(value, what) / 100.0;
            ++k;
        }

        // The record before's block, kept where the texts are the same.
        s->StartFromRepeatedTexts(repeated_);
        // The texts are written over those of the block taken above, and the block is shared again
        // only once all of them are final. The illuminant comes after this copy so that
        // MEASUREMENT_SOURCE has the last word.
        CopyCgatsHeaderTexts(pending_.Common, *s);
        s->InstrIlluminant = pending_.Source;
        // The note joins both texts, as in "F, dry"; without the first, the second stands alone
        // and no comma leads it.
        if (pending_.Sex.empty())
            s->Note = pending_.ObjectCondition;
        else
            s->Note = pending_.Sex + ", " + pending_.ObjectCondition;
        s->ShareRepeatedTexts(repeated_);
        CompleteSpecimen(*s, conditions_, what);
        KeepSpecimen(result_, std::move(s));
    }

    std::string_view text_;
    TextLineReader lines_;
    const CollectionConditions conditions_;
    TextImportResult& result_;

    int64_t fieldCount_ = 0;
    // The rows the next record announces, from NUMBER_OF_SETS or the data format, whichever was
    // read last.
    int64_t rowCount_ = 0;
    SocsPending pending_;
    SpecimenTexts::Repeated repeated_;  // the block of the record before
};

} // namespace

void ImportSOCSText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    result = TextImportResult{};
    // The importer is built inside the function handed over, so its constructor runs under
    // RunImport as well.
    RunImport(result, [&] { SocsImporter(text, conditions, result).Run(); });
}
