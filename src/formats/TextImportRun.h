#pragma once
// What the importers of TextImports.h share: stopping with a message that
// says how many specimens are kept, completing a specimen, and the numbers,
// counts and wavelength grids read from a file.
#include "formats/ImportMessages.h"
#include "formats/LineTokenizer.h"
#include "formats/TextImports.h"

#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Thrown to end an import with a message; what was read stays.
struct ImportStop {
    std::string message;
};

// The result's message after a stop: the reason and how many specimens are
// kept. Any import result with Specimens and Message.
template <class Result>
void SetStopMessage(Result& result, const std::string& reason)
{
    result.Message = reason + " " + ImportedCountText(result.Specimens.size());
}

// What the skipped one-sample records come to.
std::string SkippedText(const TextImportResult& result);

// Runs an importer's body: a stop, running out of memory or any other error
// ends the import with a message and never leaves it; the specimens made
// before it stay.
template <class Result, class Body>
void RunStoppable(Result& result, Body&& body)
{
    try {
        body();
    } catch (const ImportStop& stop) {
        SetStopMessage(result, stop.message);
    } catch (const std::bad_alloc&) {
        SetStopMessage(result, SpecimenMemory::kImportMessage);
    } catch (const std::exception& e) {
        SetStopMessage(result, std::string("** Error ** The file could not be read: ") + e.what());
    }
}

// RunStoppable for the importers of TextImports.h; a skipped record or no
// specimen and no message says so.
template <class Body>
void RunImport(TextImportResult& result, Body&& body)
{
    RunStoppable(result, std::forward<Body>(body));
    if (result.Message.empty() && result.SkippedCount > 0)
        SetStopMessage(result, SkippedText(result));
    if (result.Specimens.empty() && result.Message.empty())
        result.Message = kNoSpecimensInFile;
}

// The same with a last step that also runs after a stop, on what was read.
template <class Body, class Finish>
void RunImport(TextImportResult& result, Body&& body, Finish&& finish)
{
    RunImport(result, [&] {
        try {
            body();
        } catch (...) {
            finish();
            throw;
        }
        finish();
    });
}

// RunImport over an importer object made inside the run, so that running out
// of memory while making it is caught too: Importer(text, conditions,
// result).Run(), then finish(importer), which also runs after a stop.
template <class Importer, class Finish>
void RunImporter(TextImportResult& result, std::string_view text, const CollectionConditions& conditions,
                 Finish&& finish)
{
    std::optional<Importer> importer;
    RunImport(
        result,
        [&] {
            importer.emplace(text, conditions, result);
            importer->Run();
        },
        [&] {
            if (importer)
                finish(*importer);
        });
}

// Keeps a finished specimen, or stops the import with the memory message
// when the memory there was at its start has no room for it.
void KeepSpecimen(TextImportResult& result, std::shared_ptr<Specimen> s);

// The message of a failure that has none of its own, in the importers of
// instrument and spreadsheet files.
inline constexpr const char* kUnknownImportError = "Unknown error occurred while processing the import file";

// Sets kUnknownImportError with how many specimens are kept.
void SetUnknownErrorMessage(TextImportResult& result);

// RunImport for the importers of instrument and spreadsheet files
// (ColorMunki, Spectro 1, the horizontal spreadsheet, Murakami, Sekonic,
// StellarNet, SpectraStar): a failure without a message of its own gives
// kUnknownImportError.
template <class Body>
void RunFramedImport(TextImportResult& result, Body&& body)
{
    bool unknown = false;
    RunImport(result, [&] {
        try {
            body();
        } catch (const ImportStop&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            unknown = true;
        }
    });
    if (unknown)
        SetUnknownErrorMessage(result);
}

// What a message names (a record, a specimen), made only when a message
// needs it: a record's name may run to hundreds of megabytes.
using WhatText = std::function<std::string()>;

// The given conditions without relative colorimetry: imports never compute
// against a reference.
CollectionConditions AbsoluteConditions(const CollectionConditions& conditions);

// Computes the specimen under the conditions (and takes their colour-drawing
// flag); a spectrum the colorimetry refuses stops the import, naming `what`.
void CompleteSpecimen(Specimen& s, const CollectionConditions& conditions, const WhatText& what);
void CompleteSpecimen(Specimen& s, const CollectionConditions& conditions, const std::string& what);

// CompleteSpecimen, except that a one-sample spectrum the colorimetry
// refuses is passed over with a note in the result and the import goes on:
// false when it was.
bool CompleteOrSkip(TextImportResult& result, Specimen& s, const CollectionConditions& conditions,
                    const WhatText& what);
bool CompleteOrSkip(TextImportResult& result, Specimen& s, const CollectionConditions& conditions,
                    const std::string& what);

// The second field of a converted line read as a whole number.
int64_t WholeNumberValue(std::string_view convertedLine);

// True when a line before the text's last line contains `marker`, letter
// case ignored.
bool MarkerBeforeLastLine(std::string_view text, std::string_view marker);

// The names of a data format's converted lines joined end to end, once the
// memory left holds them; running out stops the import with the memory message.
std::vector<std::string> SplitFormatNames(std::string_view convertedNames);

// Appends a converted line to those joined before it; the first is moved, so
// a format or record of one huge line is not held twice.
void JoinConverted(std::string& joined, std::string&& converted);

// The column names of a data format, from the line after BEGIN_DATA_FORMAT
// up to END_DATA_FORMAT, joined over lines; stops the import when the file
// ends first or the names are not `fieldCount`.
std::vector<std::string> ReadFormatNames(TextLineReader& lines, int64_t fieldCount);

// The stop of a file that ends before the records its NUMBER_OF_SETS lines
// announced: how many of them were read.
std::string FewerRecordsMessage(int64_t read, int64_t announced);

// The stop at a record that the end of the file cuts: its last line has no
// line end and no END_DATA follows, so its last value may be cut short.
std::string CutRecordMessage(int64_t line);

// A row count the file announces must be at least 0 and fit in the lines
// that are left, each row taking at least one line.
void CheckAnnouncedRows(int64_t count, int64_t linesLeft, const std::string& keyword);

// The wavelength a spectral column names: the whole number after its prefix
// ("SPECTRAL_NM1000" is 1000 nm); false when the rest is not such a number.
bool WavelengthAfterPrefix(std::string_view name, std::size_t prefixLength, int64_t& nm);

// Spectral columns in ascending wavelength order on one regular grid.
struct SpectralGrid {
    int64_t Start = 0, Inc = 0, End = 0;
    std::vector<int64_t> Fields;  // field numbers, one per wavelength, from Start up
};

// The grid of spectral columns given as (field number, wavelength) in the
// order they stand; columns may run up or down. Stops the import unless there
// are 1 to 3001 wavelengths at one step (one wavelength has the step 1).
SpectralGrid MakeSpectralGrid(const std::vector<std::pair<int64_t, int64_t>>& columns);

// Whether a spectral value can be kept: a document stores a sample as a
// single, which must stay finite when saved and reopened. Below that bound
// the colorimetry computed from the sample in doubles stays finite too.
bool KeepableSample(double v);

// A spectral value from its text ("." or "," as the decimal mark, empty
// gives 0); a value that cannot be kept stops the import, naming `what`.
double SpectralValue(std::string_view field, const WhatText& what);
double SpectralValue(std::string_view field, const std::string& what);
// The same for a number that is no sample (a wavelength): any finite value.
double FiniteValue(std::string_view field, const std::string& what);
