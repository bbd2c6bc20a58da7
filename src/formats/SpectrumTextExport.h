#pragma once
// Exports of bare spectra, every spectrum type alike and each specimen at its
// own sampling: the data-only list of wavelength and value lines, and the
// horizontal spreadsheet (one row of wavelengths, then one row per specimen).
#include "formats/TextExport.h"
#include "specimen/Specimen.h"

#include <cstdint>
#include <string>
#include <vector>

// One block of "000" wavelength, TAB, "0.00000000E+" value lines per
// specimen of `chosen` (the rows that take part, in list order); every block
// is followed by an empty line when the collection holds more than one
// specimen (`collectionCount`). Values use the start-up decimal separator.
// False with `message` set when nothing is chosen. With `pieces`, the text
// goes to it as it is made and `text` is left empty.
bool BuildDataOnlyText(const std::vector<const Specimen*>& chosen, int64_t collectionCount, std::string& text,
                       std::string& message, const TextPieces* pieces = nullptr);

// What both exports check before they write anything: false with its message.
bool CanExportSpectra(const std::vector<const Specimen*>& chosen, std::string& message);

// The horizontal spreadsheet: "," separated with "." decimals when
// `separator` is ",", otherwise TAB separated with the start-up decimal
// separator. The header holds "ID" and the first specimen's wavelengths;
// each specimen's row its name and its samples under "0.0#######E-##". A
// name that holds the separator or a double quote is quoted in the comma
// variant. The walk stops at the first specimen sampled otherwise than the
// first: `text` then holds the lines before it and `message` says why.
// False with `message` set when nothing is chosen.
bool BuildSpreadsheetHText(const std::vector<const Specimen*>& chosen, const std::string& separator,
                           std::string& text, std::string& message);
