#pragma once
// The version-3 text exchange file: the application's own keyword text
// format, first line "Vantorel" TAB "3.0".
//
// Layout: the header line, FILE_DESCRIPTOR (the collection note, when there
// is one), NUMBER_OF_SETS, then one block per metadata run (MetadataRun.h):
// keyword lines of the run's first specimen and of the collection's
// conditions, NUMBER_OF_FIELDS, the data format between BEGIN_DATA_FORMAT
// and END_DATA_FORMAT, BEGIN_DATA, one data row per specimen and END_DATA.
// Lines end with CR LF; a keyword and its value are TAB-separated; texts stand
// in double quotes and are cleaned so that they cannot break the file (TAB,
// CR and LF become blanks, a double quote an apostrophe).
//
// Each spectrum type has its own block and row writer (Write_Reflective_
// Metadata and Write_Reflective_Data and their siblings for the emissive
// light, emissive monitor, observer and transmissive types): here they are
// WriteMetadataBlock and WriteDataRow, which choose the groups by type.
#include "collection/CollectionDocument.h"
#include "formats/TextExchangeExport.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel3 {

// The dialog's choices and the collection's settings, as every text
// exchange export takes them.
using ExportOptions = TextExportOptions;
using ExportConditions = TextExportConditions;
using ::ExportableRows;
using ::OptionsForType;

// The number of spectral values a block declares for its first specimen and
// each of its rows carries: 401 on the 1 nm grid, else the specimen's
// NumData (0 to 3001).
int64_t SpectralCount(const Specimen& s, bool drawWithOriginalData);

using ::BlockHistory;

// The metadata block of a run whose first specimen is `s`, for its type
// (0 to 4; nothing for another), through BEGIN_DATA. `history` (optional)
// is the file's; without it the block is taken as the file's first.
void WriteMetadataBlock(std::string& out, const Specimen& s, const ExportConditions& conditions,
                        const ExportOptions& options, BlockHistory* history = nullptr);

// The data row of `s`, with exactly `spectralCount` spectral values when the
// spectrum is chosen (the block's count), for its type (0 to 4; nothing for
// another).
void WriteDataRow(std::string& out, const Specimen& s, const ExportConditions& conditions,
                  const ExportOptions& options, int64_t spectralCount);

// The rows (as ExportableRows gives them) whose specimen has samples. A
// specimen without is left out: its row would carry values it does not have
// (a block declares the count of its first specimen), and the import refuses
// a row without spectral values. `leftOut` names the first one left out and
// how many there are; empty when none is.
std::vector<int64_t> SampledRows(const std::vector<std::shared_ptr<Specimen>>& spec,
                                 const std::vector<int64_t>& rows, std::string& leftOut);

// The whole file for the given rows (indices into spec, in list order, each
// of type 0 to 4 as ExportableRows gives them), but for those SampledRows
// leaves out; NUMBER_OF_SETS counts the rows written. The options are the
// dialog's; each type's writers get OptionsForType.
// With `pieces`, the text goes to it as it is made and the result is empty.
std::string ExportText(const std::vector<std::shared_ptr<Specimen>>& spec,
                       const std::vector<int64_t>& rows, const ExportConditions& conditions,
                       const ExportOptions& options, const TextPieces* pieces = nullptr);

// What an import yields.
struct ImportResult {
    // The specimens read completely, in file order, colorimetry computed.
    std::vector<std::shared_ptr<Specimen>> Specimens;
    // The last FILE_DESCRIPTOR.
    std::string Description;
    // Set when the import ended early or found nothing: the message to show,
    // which says how many specimens were read. Empty after a complete import.
    std::string Message;
    // What the kept specimens take of the memory there was.
    SpecimenMemory::Budget Memory;
};

// The messages of the import.
inline constexpr const char* kNoSpectralData =
    "Unable to process the file because it does not contain spectral data.";
inline constexpr const char* kFieldCountMismatch =
    "Unable to process the file because the NUMBER_OF_FIELDS does not equal the quantity in the "
    "format definition.";
inline constexpr const char* kNoSpecimens = "The file holds no specimen to import.";

// Reads a whole version-3 file. Each specimen takes the metadata of its
// block and has its colorimetry computed under `conditions` (never relative
// to a reference). Refuses, with a message naming the line, counts and
// ranges that cannot be read (DecimalChar does not matter: a point and a
// comma both read as the decimal separator).
ImportResult ImportVantorel3(std::string_view fileText, const CollectionConditions& conditions);

// Reads the file at `path` as every import does (ReadImportFile) and imports
// it; a file that cannot be read, or too large, gives a message and no
// specimen.
ImportResult ImportVantorel3File(const std::string& path, const CollectionConditions& conditions);

} // namespace Vantorel3
