#include "collection/CollectionRecords.h"

#include "collection/CollectionRecordFields.h"

#include "common/TextCompare.h"
#include "specimen/SpecimenMemory.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace CollectionFormat {

namespace {

// Whether a read keeps a record's samples as the singles the document
// stores: not where an old light's may be scaled (decided by the type alone,
// so that a count made without reading the texts agrees).
bool SamplesAsSingles(int64_t version, int64_t type)
{
    return !((version == 1 || version == 2) && type == SpectrumType::Light);
}

// Old emissive spectra of these instruments were stored 1000 times their value.
bool ScaledInstrumentV1(std::string_view instrument)
{
    return EqualsIgnoringCase(instrument, "Spectrolino");
}

bool ScaledInstrumentV2(std::string_view instrument)
{
    return EqualsIgnoringCase(instrument, "EyeOne") || EqualsIgnoringCase(instrument, "Spectrolino");
}

// Reads the sample count's values: one value per point into DataOriginal, or
// four per point (any other count) into DataOriginal, DataMin, DataMax and DataStdDev.
// Laid in `storage` as the singles they are, unless scaled or `!singles`.
void ReadSamples(BinaryReader& r, Specimen& s, int valuesPerPoint, double scale, bool singles,
                 SpecimenStorage* storage = nullptr)
{
    singles = singles && scale == 1.0;
    if (s.NumData <= 0)
        return;
    const auto n = static_cast<std::size_t>(s.NumData);
    if (n > Specimen::kRawSize || n > s.DataOriginal.size())
        throw DocumentError("more samples than a specimen holds");
    if (n * static_cast<std::size_t>(valuesPerPoint) * 4 > r.remaining())
        throw DocumentError("samples run past the end of the document");
    if (valuesPerPoint == 1 && singles && storage) {
        // Laid as the singles they are, not widened to be narrowed again.
        std::array<float, Specimen::kRawSize> values;
        const std::span<float> read(values.data(), n);
        r.ReadSingles(read);
        storage->Lay(s.DataOriginal, SampleSpan(std::span<const float>(read)));
        return;
    }
    if (valuesPerPoint == 1) {
        std::array<double, Specimen::kRawSize> values;
        const std::span<double> read(values.data(), n);
        r.ReadSingles(read);
        if (scale != 1.0)
            for (double& v : read)
                v *= scale;
        // Laid beside the specimen where it lies in the document's storage.
        if (storage)
            storage->Lay(s.DataOriginal, read, singles);
        else
            s.DataOriginal.Assign(read);
        return;
    }
    // Each point's value, minimum, maximum and standard deviation lie
    // together; each array is taken out of the bytes by itself, the
    // statistics only up to their last value that is not +0, as an array
    // written element by element would hold them (most documents carry none:
    // a single reading's are all 0). A single is +0 exactly where its bits
    // are all 0, and stays so widened and scaled, so the bytes say how far
    // each array reaches before any is widened.
    const uint8_t* const points = r.data() + r.position();
    r.skip(16 * n);
    std::array<double, Specimen::kRawSize> column;
    const auto put = [&](Specimen::RawArray& array, std::size_t at, bool whole) {
        const uint8_t* const first = points + 4 * at;
        std::size_t held = n;
        if (!whole)
            while (held > 0 && std::memcmp(first + 16 * (held - 1), "\0\0\0\0", 4) == 0)
                --held;
        for (std::size_t k = 0; k < held; ++k) {
            column[k] = SingleAt(first + 16 * k);
            if (scale != 1.0)
                column[k] *= scale;
        }
        const std::span<const double> values(column.data(), held);
        if (storage)
            storage->Lay(array, values, singles);
        else
            array.Assign(values);
    };
    put(s.DataOriginal, 0, true);
    put(s.DataMin, 1, false);
    put(s.DataMax, 2, false);
    put(s.DataStdDev, 3, false);
}

} // namespace

bool HasDescription(int64_t version)
{
    return version == 3 || version == 31 || version == 32 || version == 5 || version == 50
           || version == 51;
}

std::optional<int64_t> TypeOfV2Code(int64_t code)
{
    switch (code) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    default: return std::nullopt;
    }
}

std::optional<int64_t> TypeOfV1Code(int64_t code)
{
    switch (code) {
    case 0: return SpectrumType::Light;
    case 1: return SpectrumType::Reflective;
    case 2: return SpectrumType::Transmissive;
    default: return std::nullopt;
    }
}

bool ScaledOnReadingV2(int64_t type, std::string_view instrument)
{
    return type == SpectrumType::Light && ScaledInstrumentV2(instrument);
}

namespace {

constexpr bool IsText(FieldKind kind) { return kind == FieldKind::Text || kind == FieldKind::SpareText; }

constexpr std::size_t FieldBytes(std::span<const RecordField> fields)
{
    std::size_t bytes = 0;
    for (const RecordField& f : fields)
        bytes += IsText(f.Kind) ? 1 : 2;  // an empty text's length byte, or an Int16
    return bytes;
}

// The sizes every reader's count check relies on.
static_assert(FieldBytes(kFieldsV1) == 14 + 8 * 2);
static_assert(FieldBytes(kFieldsV2) == 19 + 6 * 2);
static_assert(FieldBytes(kFieldsV3) == 18 + 6 * 2);
static_assert(FieldBytes(kFieldsV31) == 19 + 6 * 2);
static_assert(FieldBytes(kFieldsV32) == 20 + 6 * 2);
static_assert(FieldBytes(kFieldsV50) == 21 + 6 * 2);

// Whether a text field lies in the block of texts that repeat across a document.
constexpr bool InRepeatedBlock(SpecimenTextField SpecimenTexts::* text)
{
    constexpr SpecimenTextField SpecimenTexts::* kOwn[] = {&Specimen::Id1,         &Specimen::Id2,         &Specimen::Id3,
                                                      &Specimen::Note,        &Specimen::AcquireNote, &Specimen::AcquireDate,
                                                      &Specimen::SerialNumber};
    static_assert(std::size(kOwn) == SpecimenTexts::kOwn);
    for (const auto own : kOwn)
        if (text == own)
            return false;
    return true;
}

// One field of `fields`, its kind known when compiled.
template <const auto& fields, std::size_t i>
void ReadField(BinaryReader& r, Specimen& s, TextRun* texts, bool fromLast)
{
    constexpr RecordField f = fields[i];
    if constexpr (f.Kind == FieldKind::Text) {
        const std::string_view text = r.ReadPStringView();
        if (!texts)
            s.*f.Text = text;
        else if (!(InRepeatedBlock(f.Text) && fromLast && texts->Unchanged(i, text)))
            texts->Assign(i, text, s.*f.Text);
        // else the block taken from the record before holds this text already
    } else if constexpr (f.Kind == FieldKind::Int16) {
        s.*f.Number = r.ReadInt16();
    } else if constexpr (f.Kind == FieldKind::SpareText) {
        r.ReadPString();
    } else if constexpr (f.Kind == FieldKind::TypeCodeV2) {
        if (const auto mapped = TypeOfV2Code(r.ReadInt16()))
            s.*f.Number = *mapped;
    } else if constexpr (f.Kind == FieldKind::TypeCodeV1) {
        if (const auto mapped = TypeOfV1Code(r.ReadInt16()))
            s.*f.Number = *mapped;
    } else {
        // One object each for every document, whichever thread reads it.
        static const SharedText kFilters[] = {"None", "D65", "Polarizer", "UV-Cut"};
        static const SharedText kGeometries[] = {"45/0", "0/45", "d/0", "0/d"};
        const int16_t code = r.ReadInt16();
        if (code >= 0 && code <= 3)
            s.*f.Text = (f.Kind == FieldKind::FilterCodeV1 ? kFilters : kGeometries)[code];
        else if (texts)
            s.*f.Text = SharedText();  // not the record before's, whose texts it starts from
    }
}

// Every field of a layout in file order, laid out as straight code.
template <const auto& fields, std::size_t... i>
void ReadFieldsIn(BinaryReader& r, Specimen& s, TextRun* texts, bool fromLast, std::index_sequence<i...>)
{
    (ReadField<fields, i>(r, s, texts, fromLast), ...);
}

// A document read's texts equal to the record before's are shared with them.
template <const auto& fields>
void ReadFields(BinaryReader& r, Specimen& s, SpecimenStorage* storage)
{
    // A record starts from the repeated texts of the record before: every
    // field of the layout is assigned, and an equal text changes nothing.
    // Where it holds the very block of the record before, a text known to
    // equal that record's need not be assigned at all.
    bool fromLast = false;
    if (storage) {
        s.StartFromRepeatedTexts(storage->RepeatedTexts());
        fromLast = s.RepeatedIdentity() == storage->RepeatedTexts().get();
    }
    ReadFieldsIn<fields>(r, s, storage ? &storage->Texts() : nullptr, fromLast,
                         std::make_index_sequence<std::size(fields)>());
    if (storage)
        s.ShareRepeatedTexts(storage->RepeatedTexts());
}

} // namespace

unsigned LayoutOf(int64_t version)
{
    switch (version) {
    case 1: return kLayoutV1;
    case 2: return kLayoutV2;
    case 3: return kLayoutV3;
    case 31: return kLayoutV31;
    case 32: return kLayoutV32;
    case 5:
    case 50:
    case 51: return kLayoutV50;
    default: return 0;
    }
}

std::span<const RecordField> RecordFields() { return kFields; }

std::span<const RecordField> RecordFieldsV1() { return kFieldsV1; }

std::span<const RecordField> FieldsOf(int64_t version)
{
    switch (LayoutOf(version)) {
    case kLayoutV1: return kFieldsV1;
    case kLayoutV2: return kFieldsV2;
    case kLayoutV3: return kFieldsV3;
    case kLayoutV31: return kFieldsV31;
    case kLayoutV32: return kFieldsV32;
    case kLayoutV50: return kFieldsV50;
    default: return {};
    }
}

std::size_t MinRecordBytes(int64_t version)
{
    const std::span<const RecordField> fields = FieldsOf(version);
    return fields.empty() ? 0 : FieldBytes(fields);
}

void ReadRecord(BinaryReader& r, Specimen& s, int64_t version, SpecimenStorage* storage)
{
    switch (version) {
    case 1: ReadRecordV1(r, s, storage); break;
    case 2:
    case 3:
    case 31:
    case 32: ReadRecordV2To32(r, s, version, storage); break;
    default: ReadRecordV50(r, s, storage); break;
    }
}

void ReadRecordV50(BinaryReader& r, Specimen& s, SpecimenStorage* storage)
{
    ReadFields<kFieldsV50>(r, s, storage);
    ReadSamples(r, s, 1, 1.0, true, storage);
}

namespace {

// Of a record passed over, whether it holds a repeated text, and one that
// differs from the record before's: a block of its own then.
struct RepeatedSeen {
    bool any = false;
    bool differs = false;
    void See(bool repeated, std::string_view text, bool differing)
    {
        if (!repeated)
            return;
        any = any || !text.empty();
        differs = differs || differing;
    }
};

// The fields of a layout that set `member`.
constexpr int Setting(std::span<const RecordField> fields, int64_t SpecimenFields::* member)
{
    int n = 0;
    for (const RecordField& f : fields)
        n += f.Number == member;
    return n;
}

// The pass over a record learns its shape from these fields, one of each in
// every layout, by comparing members as it does here: a compiler that
// compares them wrongly stops here instead of passing over samples unread.
template <std::size_t N>
constexpr bool SetsTheShapeOnce(const std::array<RecordField, N>& fields)
{
    for (const auto member : {&Specimen::Type, &Specimen::DataStart, &Specimen::DataEnd, &Specimen::DataInc,
                              &Specimen::NumData})
        if (Setting(fields, member) != 1)
            return false;
    return true;
}
static_assert(SetsTheShapeOnce(std::to_array(kFieldsV1)));
static_assert(SetsTheShapeOnce(kFieldsV2));
static_assert(SetsTheShapeOnce(kFieldsV3));
static_assert(SetsTheShapeOnce(kFieldsV31));
static_assert(SetsTheShapeOnce(kFieldsV32));
static_assert(SetsTheShapeOnce(kFieldsV50));

// One field of `fields` passed over: what it says of the specimen's memory.
// Inlined into its record's pass: a call for each of a record's fields
// cost nearly as much again as passing over the field.
template <const auto& fields, std::size_t i>
[[gnu::always_inline]] inline void SkipField(BinaryReader& r, SpecimenMemory::RecordShape& shape, SkippedTexts* before,
                                          RepeatedSeen& seen)
{
    static constexpr std::size_t kFilterLengths[] = {4, 3, 9, 6};  // "None", "D65", "Polarizer", "UV-Cut"
    static constexpr std::size_t kGeometryLengths[] = {4, 4, 3, 3};  // "45/0", "0/45", "d/0", "0/d"
    constexpr RecordField f = fields[i];
    if constexpr (f.Kind == FieldKind::Text) {
        const std::string_view text = r.ReadPStringView();
        // Shared with the record before where equal, as a read shares it.
        constexpr std::size_t slot = i % TextRun::kFields;
        const bool differs = !before || !SameText(before->Last[slot], text);
        if (differs)
            shape.Texts += SpecimenMemory::TextBytes(text.size());
        else
            before->Same |= uint32_t(1) << slot;
        seen.See(InRepeatedBlock(f.Text), text, differs);
        if (before)
            before->Last[slot] = text;
    } else if constexpr (f.Kind == FieldKind::SpareText) {
        r.skip(r.ReadUInt8());
    } else if constexpr (f.Kind == FieldKind::Int16) {
        const int16_t value = r.ReadInt16();
        if constexpr (f.Number == &Specimen::NumData)
            shape.NumData = value;
        else if constexpr (f.Number == &Specimen::Type)
            shape.Type = value;
        else if constexpr (f.Number == &Specimen::DataStart)
            shape.DataStart = value;
        else if constexpr (f.Number == &Specimen::DataEnd)
            shape.DataEnd = value;
        else if constexpr (f.Number == &Specimen::DataInc)
            shape.DataInc = value;
    } else if constexpr (f.Kind == FieldKind::TypeCodeV2) {
        if (const auto mapped = TypeOfV2Code(r.ReadInt16()))
            shape.Type = *mapped;
    } else if constexpr (f.Kind == FieldKind::TypeCodeV1) {
        if (const auto mapped = TypeOfV1Code(r.ReadInt16()))
            shape.Type = *mapped;
    } else {
        const int16_t code = r.ReadInt16();
        if (code >= 0 && code <= 3) {
            shape.Texts += SpecimenMemory::TextBytes((f.Kind == FieldKind::FilterCodeV1 ? kFilterLengths : kGeometryLengths)[code]);
            // Counted as differing: its text is not kept to compare.
            seen.See(InRepeatedBlock(f.Text), "code", true);
        }
    }
}

template <const auto& fields, std::size_t... i>
void SkipFieldsIn(BinaryReader& r, SpecimenMemory::RecordShape& shape, SkippedTexts* before, std::index_sequence<i...>)
{
    RepeatedSeen seen;
    (SkipField<fields, i>(r, shape, before, seen), ...);
    if (seen.any && seen.differs)
        shape.Texts += SpecimenMemory::RepeatedTextsBytes();
}

template <const auto& fields>
void SkipFields(BinaryReader& r, SpecimenMemory::RecordShape& shape, SkippedTexts* before)
{
    // Each field a slot and a bit of its own in SkippedTexts::Same.
    static_assert(std::size(fields) <= TextRun::kFields);
    SkipFieldsIn<fields>(r, shape, before, std::make_index_sequence<std::size(fields)>());
}

} // namespace

SpecimenMemory::Asked SkipRecord(BinaryReader& r, int64_t version, SkippedTexts* before)
{
    SpecimenMemory::RecordShape shape;
    if (before)
        before->Same = 0;
    switch (LayoutOf(version)) {
    case kLayoutV1: SkipFields<kFieldsV1>(r, shape, before); break;
    case kLayoutV2: SkipFields<kFieldsV2>(r, shape, before); break;
    case kLayoutV3: SkipFields<kFieldsV3>(r, shape, before); break;
    case kLayoutV31: SkipFields<kFieldsV31>(r, shape, before); break;
    case kLayoutV32: SkipFields<kFieldsV32>(r, shape, before); break;
    case kLayoutV50: SkipFields<kFieldsV50>(r, shape, before); break;
    default: throw DocumentError("unknown version");
    }
    if (shape.NumData > 0) {
        const auto samples = static_cast<std::size_t>(shape.NumData);
        if (samples > Specimen::kRawSize)
            throw DocumentError("more samples than a specimen holds");
        // One value a point, or four: the statistics at most as far as the samples.
        const std::size_t valuesPerPoint = LayoutOf(version) == kLayoutV50 || LayoutOf(version) == kLayoutV1 ? 1 : 4;
        r.skip(samples * valuesPerPoint * 4);
        for (std::size_t k = 0; k < valuesPerPoint; ++k) {
            shape.Held[k] = samples;
            shape.Singles[k] = SamplesAsSingles(version, shape.Type);
        }
    }
    return {SpecimenMemory::RecordBytes(shape, true), SpecimenMemory::StepsBytes(shape.Type)};
}

void SkipRecordV50(BinaryReader& r) { SkipRecord(r, 50); }

void ReadRecordV2To32(BinaryReader& r, Specimen& s, int64_t version, SpecimenStorage* storage)
{
    switch (LayoutOf(version)) {
    case kLayoutV2: ReadFields<kFieldsV2>(r, s, storage); break;
    case kLayoutV3: ReadFields<kFieldsV3>(r, s, storage); break;
    case kLayoutV31: ReadFields<kFieldsV31>(r, s, storage); break;
    case kLayoutV32: ReadFields<kFieldsV32>(r, s, storage); break;
    default: throw DocumentError("unknown version");
    }
    const bool scaled = version == 2 && ScaledOnReadingV2(s.Type, s.Instrument);
    ReadSamples(r, s, 4, scaled ? 0.001 : 1.0, SamplesAsSingles(version, s.Type), storage);
}

void ReadRecordV1(BinaryReader& r, Specimen& s, SpecimenStorage* storage)
{
    ReadFields<kFieldsV1>(r, s, storage);
    const bool scaled = s.Type == SpectrumType::Light && ScaledInstrumentV1(s.Instrument);
    ReadSamples(r, s, 1, scaled ? 0.001 : 1.0, SamplesAsSingles(1, s.Type), storage);
}

} // namespace CollectionFormat
