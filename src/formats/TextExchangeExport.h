#pragma once
// What the version-3 and version-5 text exchange exports share: the Export
// dialog's choices, the collection settings the files state, the value
// groups both declare alike, the keyword lines that open a block, and the
// walk that cuts the exported rows into blocks.
#include "formats/TextExport.h"
#include "specimen/Specimen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The Export dialog's choices, named after its controls: "All" or
// "Selected", and which groups of values each record holds.
struct TextExportOptions {
    bool RdoAll = true;
    bool ChkSpectrum = false;
    bool ChkXYZ = false;
    bool ChkxyY = false;
    bool ChkSpectralSum = false;
    bool ChkLab = false;
    bool ChkLCHab = false;
    bool ChkLabCh = false;
    bool ChkLuv = false;
    bool ChkLChuv = false;
    bool ChkLuvChs = false;
    bool ChkJCh = false;
    bool ChkJab = false;
    bool ChkJChab = false;
    bool Chkuv = false;
    bool Chknmpe = false;
    bool ChkRGB = false;
    bool ChkICCT = false;     // emissive and observer records only
    bool ChkIndices = false;  // version 5, reflective records only
    bool ChkRI = false;       // version 5, emissive-light records only
    bool ChkStatusV = false;  // reflective and transmissive records only
    bool ChkStatusA = false;
    bool ChkStatusE = false;  // reflective records only
    bool ChkStatusI = false;  // reflective records only
    bool ChkStatusM = false;  // transmissive records only
    bool ChkStatusT = false;  // reflective records only

    // Every group ticked.
    static TextExportOptions All();
};

// The collection's settings that the file states or follows.
struct TextExportConditions {
    std::string Description;  // the collection note
    int64_t observerindex = 0;
    int64_t illuminantindex = 0;       // 0 to 29, 30 for the custom illuminant
    std::string CustomIlluminantName;  // Id1 of the custom illuminant
    std::string RGBspace;
    bool DrawWithOriginalData = true;  // spectra on their own sampling, not the 1 nm grid
    int64_t LightUnits = 0;            // 1 radiometric, anything else photometric
    bool RelCalculate = false;
    // The CREATED stamp of a specimen without an acquisition date; the time
    // of writing when empty.
    std::string Now;
};

// Why an export writes nothing.
inline constexpr const char* kNothingSelected = "There is nothing to export: no specimen is selected.";
inline constexpr const char* kNoExportableType =
    "There is nothing to export: none of the chosen specimens is of a spectrum type the file can hold.";

// The options a writer of spectrum type `type` receives: for emissive light
// and monitor specimens of a collection that is not relative to a reference,
// the L*a*b*, L*u*v* and CIECAM02 groups are dropped (no white to refer to).
TextExportOptions OptionsForType(const TextExportOptions& options, int64_t type, bool relCalculate);

// The text of a value that was not computed or does not apply (no finite
// number; the display colour where there are no tristimulus values).
inline constexpr std::string_view kNotComputed = "\"\"";

// One value of a group: its field name, where it comes from, its mask.
struct TextField {
    const char* name;
    SpecimenQuantity value;
    const char* mask;
};

// A group of values chosen by one check box, in the order blocks declare and
// records write them.
struct TextGroup {
    bool TextExportOptions::*option;
    std::vector<TextField> fields;
};

// The groups of every type, "XYZ" to "nm,pe", in declaration order; "RGB"
// follows them and is written by each format itself.
std::span<const TextGroup> CommonTextGroups();
// The density groups of a type: V, A, E, I, T for reflective, V, A, M for
// transmissive, none for the others.
std::span<const TextGroup* const> StatusTextGroups(int64_t type);

// The first field of the "I,CCT" group: "POWER" for observers, else "WATTS"
// with the radiometric value for light units 1, "LUX" (light) or "CD"
// (monitor) with the photometric value for any other light units, so the
// pair is always whole.
TextField LightField(int64_t type, int64_t lightUnits);

// The three quoted identifiers, each followed by a TAB.
void AppendIdentifiers(std::string& out, const Specimen& s);

// "Emissive-light" ... "Transmissive"; the empty text outside 0 to 4.
std::string SpectrumTypeWord(int64_t type);

// What the blocks already written to a file have stated. A reader that
// keeps a keyword's value until the keyword comes again needs a keyword that
// is left out when empty to be written, empty, after a block that stated it.
struct BlockHistory {
    unsigned Stated = 0;  // one bit per keyword written only when not empty
};

// The metadata lines that open a block of spectrum type `type` (0 to 4)
// whose first specimen is `s`, through the last line before
// NUMBER_OF_FIELDS. `rgbChosen` is the RGB option of the block's writers.
// Version 5 adds INSTRUMENT_SERIAL_NUMBER and, for reflective blocks,
// SAMPLE_BACKING, and leaves MEASUREMENT_SOURCE out of emissive blocks.
// With a `history` (the file's), a keyword written only when not empty is
// also written empty after a block that stated it; without, the block is
// taken as the file's first.
void AppendMetadataLines(std::string& out, const Specimen& s, int64_t type, const TextExportConditions& c,
                         bool rgbChosen, int version, BlockHistory* history = nullptr);

// "Vantorel" TAB version, FILE_DESCRIPTOR when the note is not empty,
// NUMBER_OF_SETS.
void AppendExportHeader(std::string& out, const char* version, const std::string& description, int64_t sets);

// The rows of `rows` (indices into spec, in list order) that a file can
// hold: those whose specimen is of type 0 to 4. Throws std::out_of_range for
// an index outside spec and std::invalid_argument for an empty entry.
std::vector<int64_t> ExportableRows(const std::vector<std::shared_ptr<Specimen>>& spec,
                                    const std::vector<int64_t>& rows);

struct ExportBlockWriters {
    // The metadata lines and data-format declaration of a block opened by spec[index].
    std::function<void(std::string& out, int64_t index)> OpenBlock;
    // The record of spec[index] in the block opened by spec[first], with the
    // values of GridOf(index) (empty without GridOf).
    std::function<void(std::string& out, int64_t first, int64_t index, std::span<const double> grid)> WriteRecord;
    // The 1 nm grid the record of spec[index] reads (null: none, zeros given);
    // unset when no record reads one. The grids are made a piece at a time on
    // the pool's threads, so this may run on any of them.
    std::function<const Spectrum1nm*(int64_t index)> GridOf;
    // A further reason than changed metadata to open a block at spec[index]
    // in the block opened by spec[first]; may be empty.
    std::function<bool(int64_t first, int64_t index)> Splits;
};

// Cuts the rows into blocks where MetadataChanged (or Splits) says so and
// writes them, END_DATA after each; a lone END_DATA when there are no rows.
// With `pieces`, `out` is handed to it whenever it reaches a piece's size.
void AppendExportBlocks(std::string& out, const std::vector<std::shared_ptr<Specimen>>& spec,
                        const std::vector<int64_t>& rows, const ExportBlockWriters& writers,
                        const TextPieces* pieces = nullptr);
