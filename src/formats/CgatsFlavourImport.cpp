// Reading the X-Rite and ColorBurst flavours of CGATS.17: one reader, the
// flavour's differences as parameters.
#include "formats/TextImports.h"

#include "common/NumberFormat.h"
#include "formats/CgatsHeaderTexts.h"
#include "formats/Cgats17Import.h"
#include "formats/LineTokenizer.h"
#include "formats/TextImportRun.h"

#include <algorithm>

namespace {

struct Flavour {
    std::string_view SpectralPrefix;  // column names of spectral values; the pre-scan's marker
    std::string_view NameColumn;      // the column of Id1
    bool SplitInstrumentation;        // instrument before ";", its serial number the fifth word
};

constexpr Flavour kXRite{"SPECTRAL_NM", "SAMPLE_NAME", false};
constexpr Flavour kColorBurst{"NM_", "SAMPLE_ID", true};

// The fifth word of a text split at every single blank; empty when it has fewer.
std::string FifthWord(std::string_view text)
{
    std::size_t start = 0;
    for (int word = 1; word < 5; ++word) {
        const std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos)
            return {};
        start = blank + 1;
    }
    return std::string(text.substr(start, text.find(' ', start) - start));
}

class FlavourImporter {
public:
    FlavourImporter(const Flavour& flavour, std::string_view text, const CollectionConditions& conditions,
             TextImportResult& result)
        : flavour_(flavour), text_(text), lines_(text), conditions_(AbsoluteConditions(conditions)), result_(result)
    {
    }

    void Run()
    {
        if (!MarkerBeforeLastLine(text_, flavour_.SpectralPrefix)) {
            result_.Message = kCgatsNoSpectralData;
            return;
        }
        totalLines_ = static_cast<int64_t>(TextLineReader::CountLines(text_));
        lines_.ReadLine();  // "CGATS.17", recognised by the import command
        while (!lines_.AtEnd())
            KeywordLine(ConvertLine(lines_.ReadLine()));
    }

private:
    // The fields a data row is read to: its format's.
    std::size_t RowFields() const { return std::max<std::size_t>(formatFields_, 1); }

    int64_t LinesLeft() const { return totalLines_ - static_cast<int64_t>(lines_.LinesRead()); }

    void KeywordLine(const std::string& line)
    {
        const std::string_view keyword = FirstField(line);
        if (SpecimenText* text = CgatsHeaderText(pending_, keyword)) {
            *text = GetQuotedString(line);
        } else if (SameKeyword(keyword, "FILE_DESCRIPTOR")) {
            result_.Description = GetQuotedString(line);
            result_.DescriptionRead = true;
        } else if (SameKeyword(keyword, "NUMBER_OF_FIELDS")) {
            fieldCount_ = WholeNumberValue(line);
        } else if (SameKeyword(keyword, "NUMBER_OF_SETS")) {
            // Each data block reads the rows announced since the one before.
            const int64_t sets = WholeNumberValue(line);
            CheckAnnouncedRows(sets, LinesLeft() - announced_, "NUMBER_OF_SETS");
            announced_ += sets;
        } else if (SameKeyword(keyword, "BEGIN_DATA_FORMAT")) {
            DataFormat();
        } else if (SameKeyword(keyword, "BEGIN_DATA")) {
            DataBlock();
        }
    }

    void DataFormat()
    {
        const std::vector<std::string> names = ReadFormatNames(lines_, fieldCount_);
        formatFields_ = names.size();

        nameColumn_ = 0;
        std::vector<std::pair<int64_t, int64_t>> spectral;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            const auto number = static_cast<int64_t>(i + 1);
            if (SameKeyword(name, flavour_.NameColumn)) {
                nameColumn_ = number;
            } else if (SameKeyword(std::string_view(name).substr(0, flavour_.SpectralPrefix.size()),
                                   flavour_.SpectralPrefix)) {
                int64_t nm = 0;
                if (!WavelengthAfterPrefix(name, flavour_.SpectralPrefix.size(), nm))
                    throw ImportStop{"** Error ** The spectral column \"" + name + "\" names no wavelength."};
                spectral.emplace_back(number, nm);
            }
        }
        gridRead_ = false;
        if (!spectral.empty()) {
            grid_ = MakeSpectralGrid(spectral);
            gridRead_ = true;
        }
    }

    void DataBlock()
    {
        const int64_t rows = announced_;
        announced_ = 0;
        if (rows == 0)
            return;
        if (!gridRead_)
            throw ImportStop{"** Error ** A data block follows no data format with spectral columns."};
        for (int64_t r = 0; r < rows;) {
            if (lines_.AtEnd())
                throw ImportStop{"** Error ** The file ends after " + std::to_string(r) + " of the "
                                 + std::to_string(rows) + " data rows that NUMBER_OF_SETS announced."};
            // A row's fields are those of its format: the rest of a huge line is not copied.
            std::string converted = ConvertLine(lines_.ReadLine(), RowFields());
            const std::string_view keyword = FirstField(converted);
            if (SameKeyword(keyword, "END_DATA") || SameKeyword(keyword, "END_RECORD"))
                return;
            if (keyword.empty())
                continue;  // a blank line is no row
            Row(std::move(converted));
            ++r;
        }
    }

    // The row's line is let go once its values are read: a row of one huge
    // name holds it once in the line and once in the specimen, not more.
    void Row(std::string converted)
    {
        auto s = std::make_shared<Specimen>();
        const std::size_t row = result_.Specimens.size() + 1;
        const WhatText what = [&s, row] { return "Row " + std::to_string(row) + " (\"" + s->Id1 + "\")"; };
        {
            const std::vector<std::string_view> fields = SplitFieldViews(TrimBlanksAndTabs(converted), RowFields());
            auto field = [&fields](int64_t p) -> std::string_view {
                return p >= 1 && p <= static_cast<int64_t>(fields.size()) ? fields[static_cast<std::size_t>(p - 1)]
                                                                           : std::string_view();
            };
            s->Id1 = std::string(field(nameColumn_));
            s->DataStart = grid_.Start;
            s->DataEnd = grid_.End;
            s->DataInc = grid_.Inc;
            s->NumData = static_cast<int64_t>(grid_.Fields.size());
            s->Type = SpectrumType::Reflective;
            for (std::size_t k = 0; k < grid_.Fields.size(); ++k)
                s->DataOriginal[k] = SpectralValue(field(grid_.Fields[k]), what);
        }
        std::string().swap(converted);

        // The record before's block, kept where the texts are the same.
        s->StartFromRepeatedTexts(repeated_);
        CopyCgatsHeaderTexts(pending_, *s);
        if (flavour_.SplitInstrumentation) {
            s->Instrument = pending_.Instrumentation.substr(0, pending_.Instrumentation.find(';'));
            s->InstrSerNum = FifthWord(pending_.Instrumentation.view());
        }
        s->ShareRepeatedTexts(repeated_);
        CompleteSpecimen(*s, conditions_, what);
        KeepSpecimen(result_, std::move(s));
    }

    const Flavour& flavour_;
    std::string_view text_;
    TextLineReader lines_;
    const CollectionConditions conditions_;
    TextImportResult& result_;

    int64_t totalLines_ = 0;
    int64_t fieldCount_ = 0;
    std::size_t formatFields_ = 0;  // the names of the last data format
    int64_t announced_ = 0;  // rows of the next data block
    int64_t nameColumn_ = 0;
    bool gridRead_ = false;
    SpectralGrid grid_;
    CgatsHeaderTexts pending_;
    SpecimenTexts::Repeated repeated_;  // the block of the record before
};

void ImportFlavour(const Flavour& flavour, std::string_view text, const CollectionConditions& conditions,
                   TextImportResult& result)
{
    result = TextImportResult{};
    RunImport(result, [&] { FlavourImporter(flavour, text, conditions, result).Run(); });
}

} // namespace

void ImportXRiteCGATS17Text(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    ImportFlavour(kXRite, text, conditions, result);
}

void ImportColorBurstCGATS17Text(std::string_view text, const CollectionConditions& conditions,
                                 TextImportResult& result)
{
    ImportFlavour(kColorBurst, text, conditions, result);
}
