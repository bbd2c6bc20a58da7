#pragma once
// The MeasureTool chart text file of a collection's reflective specimens and
// the InCamera illuminant file of one emissive-light specimen.
#include "formats/TextExport.h"
#include "specimen/Specimen.h"

#include <string>
#include <vector>

// `chosen`: the specimens of the rows that take part, in list order, of any
// type; only type 3 is written. The first of them sets the instrument and
// the columns: every 10 nm from its start to its last sample, within 380 to
// 780 nm. `created` is the local date as month/day/year. `reference` is the
// collection's relative reference (null when it has none), used when
// `relative` is true. True with the file in `text`; false with the message
// to show (empty when there is no reflective specimen to write). With
// `pieces`, the text goes to it as it is made and `text` is left empty.
bool BuildMeasureToolText(const std::vector<const Specimen*>& chosen, bool relative, const Specimen* reference,
                          const std::string& created, std::string& text, std::string& message,
                          const TextPieces* pieces = nullptr);

// What BuildMeasureToolText checks before it writes anything: false with its message.
bool CanExportMeasureTool(const std::vector<const Specimen*>& chosen, bool relative, const Specimen* reference,
                          std::string& message);

// The InCamera record of `s`: its name and its samples as measured, one
// wavelength and value per line.
std::string BuildInCameraText(const Specimen& s);

inline constexpr const char* kInCameraNoSelectedLight =
    "No selected specimen is an emissive-light specimen. The export file will not be created.";
