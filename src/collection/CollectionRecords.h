#pragma once
// The specimen records of every document version, as laid out in the file:
// read, passed over, and what the writer shares with the reader.
#include "common/SharedText.h"
#include "common/BinaryIO.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"
#include "specimen/SpecimenStorage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace CollectionFormat {

// A document that cannot be read the way its header says.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool HasDescription(int64_t version);

// How a record's field lies in the file.
enum class FieldKind {
    Text,            // a PString of at most 255 bytes
    Int16,           // a big-endian Int16
    SpareText,       // version 2's PString that nothing uses: read past, written empty
    TypeCodeV2,      // version 2's spectrum type code (TypeOfV2Code)
    TypeCodeV1,      // version 1's codes of the spectrum type, filter and geometry
    FilterCodeV1,
    GeometryCodeV1,
};

// The record layouts, as bits: versions 5, 50 and 51 share one.
enum RecordLayout : unsigned {
    kLayoutV1 = 1u << 0,
    kLayoutV2 = 1u << 1,
    kLayoutV3 = 1u << 2,
    kLayoutV31 = 1u << 3,
    kLayoutV32 = 1u << 4,
    kLayoutV50 = 1u << 5,
};

// One field of a record: where it goes in a specimen (a text or a number),
// what a save's losses line calls it, and the layouts that hold it.
// The members are those of the class that declares them, as &Specimen::Id1
// gives them: in clang 14's constant evaluation one held converted to
// Specimen's compares unequal to the same member named as &Specimen::Id1
// (Specimen is named by a friend declaration before its definition), and
// the pass over a record then took no field for its sample count.
struct RecordField {
    FieldKind Kind = FieldKind::Text;
    SpecimenTextField SpecimenTexts::* Text = nullptr;
    int64_t SpecimenFields::* Number = nullptr;
    const char* Name = "";
    unsigned Layouts = 0;
};

// The layout of a version's records; 0 for a version without records.
unsigned LayoutOf(int64_t version);

// Every field of the records of versions 2 to 51 in file order, each with
// the layouts that hold it; version 1's fields, in an order of their own.
std::span<const RecordField> RecordFields();
std::span<const RecordField> RecordFieldsV1();

// The fields of `version`'s record in file order, before its samples; none
// for a version without records.
std::span<const RecordField> FieldsOf(int64_t version);

// The fewest bytes a record of the version can take: every text empty and no
// sample. A record count is checked against this before anything is created.
std::size_t MinRecordBytes(int64_t version);

// The spectrum type a version-2 type code stands for; a code without one
// leaves the specimen's type as it was.
std::optional<int64_t> TypeOfV2Code(int64_t code);
// The same for version 1's codes.
std::optional<int64_t> TypeOfV1Code(int64_t code);

// Whether the version-2 reader divides a record's samples by 1000.
bool ScaledOnReadingV2(int64_t type, std::string_view instrument);

// Reads a record of `version`, which has records.
void ReadRecord(BinaryReader& r, Specimen& s, int64_t version, SpecimenStorage* storage = nullptr);

void ReadRecordV50(BinaryReader& r, Specimen& s, SpecimenStorage* storage = nullptr);

// Moves past a record of `version` as ReadRecord reads it, keeping nothing;
// throws where that read would find the record cut short or too large.
// Gives the memory its specimen, laid in a document's storage, would be asked
// for (SpecimenMemory::SpecimenBytes).
// The texts of the record passed over before, field by field (views of the
// document's bytes).
struct SkippedTexts {
    std::string_view Last[TextRun::kFields];
    // Of the record passed over, bit i where field i's text equalled the last
    // one of its field (TextRun::Begin).
    uint32_t Same = 0;
};
// With `before`, a text equal to the same field's of the record before is
// not counted again (a read into one storage shares it), and `before`
// becomes this record's.
SpecimenMemory::Asked SkipRecord(BinaryReader& r, int64_t version, SkippedTexts* before = nullptr);
void SkipRecordV50(BinaryReader& r);

// Versions 2, 3, 31 and 32 share one record with fields present by version.
void ReadRecordV2To32(BinaryReader& r, Specimen& s, int64_t version, SpecimenStorage* storage = nullptr);

void ReadRecordV1(BinaryReader& r, Specimen& s, SpecimenStorage* storage = nullptr);

} // namespace CollectionFormat
