#pragma once
// The version-5 text exchange file: "Vantorel" TAB "5.0", the collection
// note, the number of sets, then the exported specimens in blocks. A block is
// a run of consecutive exported specimens of one spectrum type whose metadata
// do not change; it holds the metadata lines, the data-format declaration
// (NUMBER_OF_FIELDS, the field names, BEGIN_DATA), one record per specimen
// and END_DATA. Every line ends with CR LF.
//
// A record is the column line (three quoted identifiers and the chosen
// groups' values, each followed by a TAB, then CR LF) and, with the
// spectrum, the spectral pairs: all 401 of the 1 nm grid on one line, or one
// line per sample of the specimen's own sampling. An index that was not
// computed for a specimen (whiteness, CCT, the rendering indices) is written
// as "" so the record keeps one field per declared name: an empty field
// between two TABs would vanish when the line is read back.
//
// Each spectrum type has its own block and record writer
// (Write_Reflective_Metadata5 and Write_Reflective_Data5 and their siblings
// for the emissive light, emissive monitor, observer and transmissive
// types): here they are WriteMetadataBlock and WriteDataRecord, which choose
// the groups by the specimen's type. Both take their fields from one list,
// so a block's declaration and its records cannot disagree. After the
// groups every type shares come, for reflective blocks, Indices (SNI, WI,
// TI) and Status V, A, E, I, T; transmissive: Status V, A, M; observer and
// emissive monitor: I,CCT; emissive light: I,CCT and RI (Rf, Rg, CRI).
#include "formats/TextExchangeExport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantorel5 {

using ExportOptions = TextExportOptions;
using ExportConditions = TextExportConditions;

// The number of fields of every record of the block opened by `first`, for
// the options its type's writers receive (OptionsForType).
int64_t FieldCount(const Specimen& first, const ExportConditions& conditions, const ExportOptions& options);

// The metadata lines of the block opened by `first` and its data-format
// declaration, through BEGIN_DATA; nothing for a type outside 0 to 4.
void WriteMetadataBlock(std::string& out, const Specimen& first, const ExportConditions& conditions,
                        const ExportOptions& options);

// The record of `s`: the column line, then its spectral pairs when the
// spectrum is chosen; nothing for a type outside 0 to 4.
void WriteDataRecord(std::string& out, const Specimen& s, const ExportConditions& conditions,
                     const ExportOptions& options);

// The whole file for the chosen rows (indices into spec, in list order: all
// rows, or the selected ones). False with `message` set and `text` left
// alone when there is nothing to export (no row chosen, or none of a type 0
// to 4) or a specimen's own sampling cannot be written (a sample count
// outside 0 to 3001, a step below 1 nm). Rows of another type are neither
// counted nor written. With the spectrum on the own sampling, a specimen
// whose sample count differs from its block's opens a new block. A keyword
// written only when not empty is written empty in a block after one that
// stated it, so a reader that keeps values between blocks reads it empty.
// Throws as
// ExportableRows does for a row that names no specimen.
// With `pieces`, the text goes to it as it is made and `text` is left empty.
bool ExportText(const std::vector<std::shared_ptr<Specimen>>& spec, const std::vector<int64_t>& rows,
                const ExportConditions& conditions, const ExportOptions& options, std::string& text,
                std::string& message, const TextPieces* pieces = nullptr);

// What ExportText checks before it writes anything: false with its message.
bool CanExportText(const std::vector<std::shared_ptr<Specimen>>& spec, const std::vector<int64_t>& rows,
                   const ExportConditions& conditions, const ExportOptions& options, std::string& message);

} // namespace Vantorel5
