#pragma once
// The specimen records of every document version, as laid out in the file:
// read, passed over, and what the writer shares with the reader.
#include "common/BinaryIO.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenStorage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace CollectionFormat {

// A document that cannot be read the way its header says.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool HasDescription(int64_t version);

// The fewest bytes a record of the version can take: every text empty and no
// sample. A record count is checked against this before anything is created.
std::size_t MinRecordBytes(int64_t version);

// The spectrum type a version-2 type code stands for; a code without one
// leaves the specimen's type as it was.
std::optional<int64_t> TypeOfV2Code(int64_t code);

// Whether the version-2 reader divides a record's samples by 1000.
bool ScaledOnReadingV2(int64_t type, const std::string& instrument);

void ReadRecordV50(BinaryReader& r, Specimen& s, SpecimenStorage* storage = nullptr);

// Moves past a version-50 record as ReadRecordV50 reads it, keeping nothing;
// throws where that read would find the record cut short or too large.
void SkipRecordV50(BinaryReader& r);

// Versions 2, 3, 31 and 32 share one record with fields present by version.
void ReadRecordV2To32(BinaryReader& r, Specimen& s, int64_t version);

void ReadRecordV1(BinaryReader& r, Specimen& s, SpecimenStorage* storage = nullptr);

} // namespace CollectionFormat
