#pragma once
// Specimen clipboard text: the one text form in which specimens travel through
// the clipboard, written and read by the collection, difference, calculator,
// search, lighting and graph windows.
//
// A text is a run of records, each followed by one form feed; the text of no
// specimen is empty. A record is 33 fixed fields and then NumData samples,
// separated by TABs, with no TAB after the last field:
//   1-3    Id1, Id2, Id3
//   4      type word ("Emissive-light" ... "Transmissive", "Unknown")
//   5      observer word ("1931 2-degree", "1964 10-degree")
//   6      IlluminantIndex
//   7-10   CIECAM02La, CIECAM02ccoef, CIECAM02Nc, CIECAM02F
//   11-27  Material, Manufacturer, Model, SerialNumber, ProductionDate,
//          Surface, Originator, AcquireDate, Note, Instrument, InstrSerNum,
//          Filter, Geometry, Aperture, Reference, InstrIlluminant, Backing
//   28     NMeasurements
//   29     AcquireNote
//   30-33  DataStart, DataEnd, DataInc, NumData
//   34...  DataOriginal[0 .. NumData - 1]
// Integers are written whole; reals by the mask "0.000000E-00" (seven
// significant digits) with the start-up decimal separator; a value that is
// not finite is written "NaN" or "Inf" and reads back as 0. The format has no
// escape, so a TAB, CR, LF or form feed inside a text is written as a blank.
//
// The readers are all or nothing: every record is checked before a specimen
// is made, and a text that is not this format yields a message and no
// specimen, so a window that pastes only after a successful read changes
// nothing on a refusal. A paste therefore reads first and only then raises
// its window's UpdateInProgress to add what was read.
#include "colour/MonitorProfile.h"
#include "common/Array2D.h"
#include "specimen/PasteMemory.h"
#include "specimen/Specimen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ClipboardRecord {

// The conditions a record says its specimen is shown under: the observer
// (field 5), the illuminant code (field 6) and the CIECAM02 inputs (7 to 10).
struct RecordConditions {
    int64_t Observer = 0;
    int64_t Illuminant = 0;
    double La = 0, c = 0, Nc = 0, F = 0;
};

// One specimen's record, ended by its form feed; its condition fields are
// `conditions`, or the specimen's own without them.
std::string WriteRecord(const Specimen& s, const RecordConditions* conditions = nullptr);

// The records of the specimens in the order given (null entries skipped); the
// empty text for none. This is what every window's ProcessCopyString returns
// for its selected rows; a collection passes its own conditions, so a reader
// computes each specimen as the collection shows it.
std::string WriteRecords(const std::vector<std::shared_ptr<Specimen>>& specimens,
                         const RecordConditions* conditions = nullptr);

// Every record of a text: each piece that a form feed follows; whatever comes
// after the last form feed is ignored. Each becomes a new specimen holding
// what the record carries (Data1nm and colorimetry not yet computed). True
// with `specimens` replaced by them; false with `message` set and `specimens`
// left as it was when the text holds no record or any record is unsound
// (fields missing, a sample count outside 0 to 3001, a wavelength step below
// 1 nm for a record with samples, an illuminant code outside 0 to 30), and with
// SpecimenMemory::kStorageMessage when the machine has not the memory for
// the text's specimens kept by a window of `keeper` (CountRecords; nothing is
// made then). A record without samples gives a specimen with its metadata and
// no spectrum.
bool ReadRecords(std::string_view text, std::vector<std::shared_ptr<Specimen>>& specimens,
                 std::string& message, const SpecimenMemory::PasteKeeper& keeper = {});

// What the records of a text ask of memory, from their counts and texts,
// making nothing: what every paste asks before it reads them.
SpecimenMemory::PasteCount CountRecords(std::string_view text);

// The first record only: the text before the first form feed, or the whole
// text when it holds none. Same checks and outcome as ReadRecords.
bool ReadFirstRecord(std::string_view text, std::shared_ptr<Specimen>& specimen,
                     std::string& message);

// The first record of a text for the custom light slot (selectedList 0) or
// the reference slot (selectedList 1) of a collection: read as by
// ReadFirstRecord, its colorimetry computed with its own observer and
// CIECAM02 conditions, a zero illuminant, no reference and the given monitor
// RGB conversion (which gives it its Data1nm), then checked against the slot's
// type rule. True with `specimen` set when the slot may take it. False with
// `message` set for an unsound text, a record without samples or a type the
// slot refuses; false with an
// empty message for any other selectedList. `specimen` changes only on true.
bool ReadCustIllumRef(std::string_view text, int64_t selectedList,
                      const Array2D<double>& monXYZtoRGB, double monInvGamma,
                      int64_t monCompand, std::shared_ptr<Specimen>& specimen,
                      std::string& message);

// ReadCustIllumRef under `monitor`'s RGB conversion for a paste into a slot:
// the slot's specimen, or null after the refusal's message (none for another
// selectedList).
std::shared_ptr<Specimen> SlotRecord(std::string_view text, int64_t selectedList,
                                     const MonitorProfile& monitor);

// The slot messages of ReadCustIllumRef.
inline constexpr const char* kCustomIlluminantTypeMessage =
    "The custom illuminant specimen must be of the type emissive-light.";
inline constexpr const char* kReferenceTypeMessage =
    "The reference illuminant specimen cannot be of the type observer.";
inline constexpr const char* kNoSpectrumSlotMessage =
    "** Error ** The specimen on the clipboard has no samples: it cannot serve as an illuminant or a reference.";

} // namespace ClipboardRecord
