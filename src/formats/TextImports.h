#pragma once
// Importers of the file kinds the import command recognises by their first
// line: the version-5 text exchange file, the X-Rite and ColorBurst flavours
// of CGATS.17, SOCS files and MeasureTool chart files.
//
// Each reads a whole file's text into complete specimens whose colorimetry is
// computed under the given conditions (never relative to a reference). Counts
// and wavelength grids from the file are checked before use. An import that
// meets a fault stops with a message that says how many specimens it keeps;
// the specimens read before the fault stay.
#include "specimen/CollectionConditions.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TextImportResult {
    // Complete specimens in file order, with their colorimetry computed.
    std::vector<std::shared_ptr<Specimen>> Specimens;
    // The collection note, when the file has one.
    bool DescriptionRead = false;
    std::string Description;
    // The collection's illuminant the file names (version-5 files), 0 to 29;
    // -1 when the file leaves the window's own. The specimens are computed
    // under it.
    int64_t IlluminantIndex = -1;
    // Why the import stopped, or that it found nothing; empty after a whole file.
    std::string Message;
    // What the kept specimens take of the memory there was.
    SpecimenMemory::Budget Memory;
    // One-sample records that could not be computed and were passed over:
    // the first one's reason and how many.
    std::string Skipped;
    int64_t SkippedCount = 0;
};

using TextImporter = void (*)(std::string_view text, const CollectionConditions& conditions,
                              TextImportResult& result);

void ImportVantorel5Text(std::string_view text, const CollectionConditions& conditions, TextImportResult& result);
void ImportXRiteCGATS17Text(std::string_view text, const CollectionConditions& conditions,
                            TextImportResult& result);
void ImportColorBurstCGATS17Text(std::string_view text, const CollectionConditions& conditions,
                                 TextImportResult& result);
void ImportSOCSText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result);
void ImportMeasureToolText(std::string_view text, const CollectionConditions& conditions,
                           TextImportResult& result);

// Instrument software's exports and other foreign files: one specimen per
// separated line (ColorMunki, Spectro 1, horizontal spreadsheets, Murakami
// spreadsheets), or one specimen per file (Sekonic C-7000).
void ImportColorMunkiText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result);
void ImportSpectro1Text(std::string_view text, const CollectionConditions& conditions, TextImportResult& result);
void ImportSpreadsheetHText(std::string_view text, const CollectionConditions& conditions,
                            TextImportResult& result);
void ImportMurakamiExcelText(std::string_view text, const CollectionConditions& conditions,
                             TextImportResult& result);
void ImportSekonicC7000Text(std::string_view text, const CollectionConditions& conditions,
                            TextImportResult& result);
void ImportStellarNetText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result);
void ImportSolarLaserSDHText(std::string_view text, const CollectionConditions& conditions,
                             TextImportResult& result);
// A radiometer's text: a header, the name, then wavelength TAB value lines
// from 380 nm on, every second line a data line. No command reads it.
void ImportRadInstText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result);
// The line-per-value file: the count, then per specimen its name, type word,
// start, end, increment, value count and one value per line. No command reads it.
void ImportLinePerValueText(std::string_view text, const CollectionConditions& conditions,
                            TextImportResult& result);

// The fields of a line split at `separator`; a field that begins with a
// double quote may hold the separator up to its closing quote, and its quotes
// are removed ("" inside stands for "). A quote inside a field is kept.
// At most `maxFields` of them, the first: the rest of a huge line is passed
// over without being copied.
std::vector<std::string> SplitSeparated(std::string_view line, char separator,
                                        std::size_t maxFields = std::string_view::npos);

// The messages of the imports (the CGATS.17 and version-3 ones are shared).
inline constexpr const char* kSocsNoSpectralData =
    "Unable to process the SOCS file because it does not contain spectral data.";
inline constexpr const char* kMeasureToolNoSpectralData = "The import file did not contain any spectral data";
inline constexpr const char* kMeasureToolNoSetCount = "The import file did not contain the NUMBER_OF_SETS data.";
inline constexpr const char* kNoDataInImportFile = "The import file did not contain any data.";
inline constexpr const char* kStellarNetNoData = "Error: the file does not contain any data";
inline constexpr const char* kRadInstNoData =
    "** Error ** The radiometer file holds no wavelength of 380 nm or more.";
inline constexpr const char* kNoSpecimensInFile = "The file holds no specimen to import.";

// The largest file an import reads.
inline constexpr std::size_t kMaxImportFileBytes = std::size_t{1} << 30;

// The memory an import asks to be available, in bytes a byte of the file: the
// text, the converted copy of a line of it while it is read, and what a
// specimen keeps of that line (a name as long as the line).
inline constexpr uint64_t kImportBytesPerFileByte = 3;
// What the system takes beside that memory and counts against a memory limit
// as the program's, its page tables above all (8 bytes a 4 KiB page): a byte
// for every 64 of the file, over twice what they take.
inline constexpr uint64_t kImportFileBytesPerSystemByte = 64;
// And whatever the file's size: what the application makes for the import
// once the file is read (the collection window, its list and graphs: some
// 5 to 10 MB), a specimen and the conditions it is computed under.
inline constexpr uint64_t kImportFixedBytes = uint64_t{16} << 20;

// What an import of a file of that size asks to be available before it reads
// it, in the application that shows it: with that much, the import ends with
// its specimens or with the memory message, never with the program ended by
// the system.
constexpr uint64_t ImportNeededBytes(uint64_t fileBytes)
{
    return kImportBytesPerFileByte * fileBytes + fileBytes / kImportFileBytesPerSystemByte + kImportFixedBytes;
}

// Reads a file for an import, without a UTF-8 byte-order mark in front; false
// with `message` set when it cannot be read or is larger than an import reads.
bool ReadImportFile(const std::string& path, std::string& text, std::string& message);
