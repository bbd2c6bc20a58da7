#pragma once
// The CGATS.17 ASCII import: keyword lines, data-format blocks that give
// each spectral reading as a SPECTRAL_NM field followed by a SPECTRAL_PCT or
// SPECTRAL_DEC field, and data blocks whose records become reflective
// specimens. Every line goes through the shared line tokenizer; keywords
// and field names are compared without regard to case; numbers take "." or
// "," as their decimal mark; lines may end with CR LF, LF or CR.
//
// Counts from the file are checked before use, and the import stops at the
// first fault with a message: the complete specimens read before it stay.
#include "collection/CollectionDocument.h"
#include "formats/ImportMessages.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Cgats17ImportResult {
    // Complete specimens in file order, with their colorimetry computed.
    std::vector<std::shared_ptr<Specimen>> Specimens;
    // The collection note, when the file has a FILE_DESCRIPTOR line.
    bool DescriptionRead = false;
    std::string Description;
    // Why the import stopped, followed by how many specimens it kept; empty
    // when the whole file was read.
    std::string Message;
    // What the kept specimens take of the memory there was.
    SpecimenMemory::Budget Memory;
};

// Reads a whole file's text. Each specimen's colorimetry is computed under
// `conditions` (they are reflective: a relative mode does not touch them);
// DrawWithSpecColor comes from them.
void ImportCGATS17Text(std::string_view text, const CollectionConditions& conditions, Cgats17ImportResult& result);

// The messages of the import (with those it shares in ImportMessages.h).
inline constexpr const char* kCgatsNoSpectralData =
    "Unable to process the CGATS.17 file because it does not contain spectral data.";
inline constexpr const char* kCgatsMixedPercentDecimal =
    "Unable to process the file because of mixed SPECTRAL_PCT and SPECTRAL_DEC definitions for the same data.";
inline constexpr const char* kCgatsNoValueKind =
    "** Error ** The data format names neither SPECTRAL_PCT nor SPECTRAL_DEC values, so the spectral values "
    "cannot be read.";
inline constexpr const char* kCgatsNoWavelengths = "** Error ** The data format names no SPECTRAL_NM field.";
inline constexpr const char* kCgatsTooManyWavelengths =
    "** Error ** The data format names more than 3001 SPECTRAL_NM fields.";
inline constexpr const char* kCgatsNoSetCount = "** Error ** A data block has no NUMBER_OF_SETS line before it.";
inline constexpr const char* kCgatsNoSpecimens = "The CGATS.17 file holds no specimens.";
