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
// The writers of a spectrum type take option flags in that type's order:
//   1 Spectrum, 2 XYZ, 3 xyY, 4 spectral sum, 5 L*a*b*, 6 L*C*h(ab),
//   7 L*a*b*C*h, 8 L*u*v*, 9 L*C*h(uv), 10 L*u*v*C*hs, 11 JCh, 12 Jab,
//   13 JChab, 14 u'v', 15 nm,pe, 16 RGB, then
//   reflective (22):    17 Indices, 18 Status V, 19 A, 20 E, 21 I, 22 T
//   transmissive (19):  17 Status V, 18 Status A, 19 Status M
//   observer (17), emissive monitor (17): 17 I,CCT
//   emissive light (18): 17 I,CCT, 18 RI
// A block writer and the data writer of its records always receive the same
// flags, and both take their fields from one list, so the declaration and the
// records cannot disagree.
#include "formats/TextExportInput.h"

#include <cstdint>
#include <string>
#include <vector>

// The option flags of the writers of a spectrum type, from the dialog's
// choices; empty for a type outside 0 to 4. Emissive types get no L*a*b*,
// L*u*v* or CIECAM02 groups unless the collection computes relative values.
std::vector<bool> WriterFlags5(int64_t type, const TextExportOptions& options, bool relCalculate);

// The number of fields a record of the block opened by spec[index] holds.
int64_t FieldCount5(const TextExportCollection& collection, int64_t index, const std::vector<bool>& flags);

// Block writers: the metadata lines of spec[index] and the data-format
// declaration, ending with BEGIN_DATA. Data writers: the record of
// spec[index]. Both append to `stream`. An index outside spec throws
// std::out_of_range, an empty entry or flags of the wrong number
// std::invalid_argument; nothing is appended then.
void Write_Emissive_Light_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                    const std::vector<bool>& flags);
void Write_Emissive_Monitor_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                      const std::vector<bool>& flags);
void Write_Observer_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                              const std::vector<bool>& flags);
void Write_Reflective_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                const std::vector<bool>& flags);
void Write_Transmissive_Metadata5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                  const std::vector<bool>& flags);

void Write_Emissive_Light_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                const std::vector<bool>& flags);
void Write_Emissive_Monitor_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                                  const std::vector<bool>& flags);
void Write_Observer_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                          const std::vector<bool>& flags);
void Write_Reflective_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                            const std::vector<bool>& flags);
void Write_Transmissive_Data5(std::string& stream, const TextExportCollection& collection, int64_t index,
                              const std::vector<bool>& flags);

// The whole file. False with `message` set and `text` left alone when there
// is nothing to export (no specimen chosen, or none of a type 0 to 4) or a
// specimen's own sampling cannot be written (a sample count outside 0 to
// 3001, a step below 1 nm). Rows of another type are neither counted nor
// written. With DrawWithOriginalData and the spectrum, a specimen whose
// sample count differs from its block's opens a new block.
bool ExportVantorel5Text(const TextExportCollection& collection, const TextExportOptions& options,
                         std::string& text, std::string& message);
