#pragma once
// The CGATS.17 ASCII export of a collection's reflective and transmissive
// specimens: "CGATS.17", the header keyword lines, the data format of the
// chosen colorimetric groups and spectral pairs, and one record per
// specimen. Lines end with CR LF; in the field-name line and the records
// every field is followed by a TAB. Numbers always use "." (the format knows
// no other decimal mark) and text values are cleaned so they cannot break a
// line or a field.
#include "formats/TextExport.h"
#include "specimen/Specimen.h"

#include <cstdint>
#include <string>
#include <vector>

// The export's content options, as the Export dialog's controls set them.
struct Cgats17ExportOptions {
    bool asDecimal = true;     // spectral values as fractions, else percent
    bool withSpectrum = true;  // SPECTRAL_NM and value pairs
    bool withXYZ = false;
    bool withxyY = false;
    bool withLab = false;
    bool withLCHab = false;
    bool withLabCh = false;
};

// What the headers of the CGATS.17 exports take from the collection.
struct ExportHeaderInfo {
    std::string Description;  // the collection note
    int64_t observerindex = 0;
    int64_t illuminantindex = 0;  // 0 to 29, or 30 for the custom illuminant
    std::string Today;            // "YYYY-MM-DD", for a first specimen without a date
};

// `chosen`: the specimens of the list rows that take part, in list order and
// of any type; only types 3 and 4 are written. The header's metadata and
// instrument lines come from the first of them, the spectral wavelengths
// from its samples on the 380..780 nm grid. True with the whole file in
// `text`; false with the message to show when there is nothing to write or
// a specimen's spectrum does not cover those wavelengths.
// With `pieces`, the text goes to it as it is made and `text` is left empty.
bool BuildCGATS17Text(const std::vector<const Specimen*>& chosen, const Cgats17ExportOptions& options,
                      const ExportHeaderInfo& header, std::string& text, std::string& message,
                      const TextPieces* pieces = nullptr);

// What BuildCGATS17Text checks before it writes anything: false with its message.
bool CanExportCGATS17(const std::vector<const Specimen*>& chosen, const Cgats17ExportOptions& options,
                      std::string& message);

// The refusal when no chosen specimen is reflective or transmissive.
inline constexpr const char* kCgatsNoReflectiveOrTransmissive =
    "CGATS.17 files are for reflective or transmissive data only. There were no reflective or transmissive "
    "specimens in the collection so the file will not be created.";
