#pragma once
// The X-Rite flavoured CGATS.17 export of a collection's reflective
// specimens: a chart or spot header with LGOROWLENGTH, ILLUMINATION_NAME,
// OBSERVER_ANGLE and KEYWORD lines, then one record per specimen with its
// running number, its patch name, L*a*b* and the 1 nm spectrum every 10 nm.
// Numbers always use "."; no line ends with a TAB.
#include "formats/Cgats17Export.h"
#include "specimen/Specimen.h"

#include <cstdint>
#include <string>
#include <vector>

struct XRiteExportOptions {
    bool relative = false;            // spectra divided by the collection's reference
    std::string chartOrSpot = "Chart";  // "Chart", or anything else for spot readings
    int64_t patchCount = 0;           // columns times rows, or the spot count
    int64_t columnCount = 0;          // the chart's columns
};

// `chosen`: the specimens of the rows that take part, in list order, of any
// type; only type 3 is written. `reference` is the collection's relative
// reference (null when it has none). True with the file in `text`; false
// with the message to show (empty: end without one, as for no reflective
// specimen, which the Export dialog has already reported).
// With `pieces`, the text goes to it as it is made and `text` is left empty.
bool BuildXRiteCGATSText(const std::vector<const Specimen*>& chosen, const XRiteExportOptions& options,
                         const ExportHeaderInfo& header, const Specimen* reference, std::string& text,
                         std::string& message, const TextPieces* pieces = nullptr);

// What BuildXRiteCGATSText checks before it writes anything: false with its message.
bool CanExportXRiteCGATS(const std::vector<const Specimen*>& chosen, const XRiteExportOptions& options,
                         const Specimen* reference, std::string& message);

// The patch name of record `sampleNumber` (from 1): a letter group, "A" to
// "Z" and then "AA", "AB" ..., for every `rowLength` records, followed by
// the record's place in its group; "A" and the number when columnCount is 0.
std::string XRitePatchName(int64_t sampleNumber, int64_t rowLength, int64_t columnCount);

inline constexpr const char* kXRiteRelativeWithoutReference =
    "A relative export divides every spectrum by the collection's relative reference specimen, and this "
    "collection has none. No export file will be created.";
