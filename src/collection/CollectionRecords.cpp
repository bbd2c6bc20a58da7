#include "collection/CollectionRecords.h"

#include "common/TextCompare.h"

#include <array>
#include <span>
#include <vector>

namespace CollectionFormat {

namespace {

// Old emissive spectra of these instruments were stored 1000 times their value.
bool ScaledInstrumentV1(const std::string& instrument)
{
    return EqualsIgnoringCase(instrument, "Spectrolino");
}

bool ScaledInstrumentV2(const std::string& instrument)
{
    return EqualsIgnoringCase(instrument, "EyeOne") || EqualsIgnoringCase(instrument, "Spectrolino");
}

// Reads the sample count's values: one value per point into DataOriginal, or
// four per point (any other count) into DataOriginal, DataMin, DataMax and DataStdDev.
void ReadSamples(BinaryReader& r, Specimen& s, int valuesPerPoint, double scale, SpecimenStorage* storage = nullptr)
{
    if (s.NumData <= 0)
        return;
    const auto n = static_cast<std::size_t>(s.NumData);
    if (n > Specimen::kRawSize || n > s.DataOriginal.size())
        throw DocumentError("more samples than a specimen holds");
    if (n * static_cast<std::size_t>(valuesPerPoint) * 4 > r.remaining())
        throw DocumentError("samples run past the end of the document");
    if (valuesPerPoint == 1) {
        std::array<double, Specimen::kRawSize> values;
        const std::span<double> read(values.data(), n);
        r.ReadSingles(read);
        if (scale != 1.0)
            for (double& v : read)
                v *= scale;
        // Laid beside the specimen where it lies in the document's storage.
        if (storage)
            storage->Lay(s.DataOriginal, read);
        else
            s.DataOriginal.Assign(read);
        return;
    }
    // Each point's value, minimum, maximum and standard deviation, read at once.
    thread_local std::vector<double> points(4 * Specimen::kRawSize);
    const std::span<double> read(points.data(), 4 * n);
    r.ReadSingles(read);
    if (scale != 1.0)
        for (double& v : read)
            v *= scale;
    s.DataOriginal.Hold(n);
    s.DataMin.Hold(n);
    s.DataMax.Hold(n);
    s.DataStdDev.Hold(n);
    for (std::size_t k = 0; k < n; ++k) {
        s.DataOriginal[k] = read[4 * k];
        s.DataMin[k] = read[4 * k + 1];
        s.DataMax[k] = read[4 * k + 2];
        s.DataStdDev[k] = read[4 * k + 3];
    }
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

bool ScaledOnReadingV2(int64_t type, const std::string& instrument)
{
    return type == SpectrumType::Light && ScaledInstrumentV2(instrument);
}

namespace {

constexpr unsigned kFrom2 = kLayoutV2 | kLayoutV3 | kLayoutV31 | kLayoutV32 | kLayoutV50;
constexpr unsigned kFrom3 = kFrom2 & ~kLayoutV2;
constexpr unsigned kFrom31 = kLayoutV31 | kLayoutV32 | kLayoutV50;
constexpr unsigned kFrom32 = kLayoutV32 | kLayoutV50;

constexpr RecordField Text(std::string Specimen::* field, const char* name, unsigned layouts = kFrom2)
{
    return {FieldKind::Text, field, nullptr, name, layouts};
}

constexpr RecordField Int16(int64_t Specimen::* field, const char* name, unsigned layouts = kFrom2)
{
    return {FieldKind::Int16, nullptr, field, name, layouts};
}

constexpr RecordField Code(FieldKind kind, std::string Specimen::* text, int64_t Specimen::* number,
                           const char* name, unsigned layouts)
{
    return {kind, text, number, name, layouts};
}

// The records of versions 2 to 51: one order, each version holding some of
// the fields. The names are those a save's losses lines give them.
constexpr RecordField kFields[] = {
    Text(&Specimen::Id1, "first identifier"),
    Text(&Specimen::Id2, "second identifier"),
    Text(&Specimen::Id3, "third identifier"),
    Text(&Specimen::Material, "material"),
    Text(&Specimen::Manufacturer, "manufacturer"),
    Text(&Specimen::Model, "model", kFrom31),
    Text(&Specimen::SerialNumber, "serial number"),
    Text(&Specimen::ProductionDate, "production date"),
    Text(&Specimen::Surface, "surface"),
    Text(&Specimen::Originator, "originator"),
    Text(&Specimen::AcquireDate, "acquisition date"),
    Code(FieldKind::SpareText, nullptr, nullptr, "spare text", kLayoutV2),
    Text(&Specimen::Note, "note"),
    Text(&Specimen::Instrument, "instrument"),
    Text(&Specimen::InstrSerNum, "instrument serial number", kLayoutV50),
    Code(FieldKind::TypeCodeV2, nullptr, &Specimen::Type, "spectrum type", kLayoutV2),
    Int16(&Specimen::Type, "spectrum type", kFrom3),
    Text(&Specimen::Filter, "filter"),
    Text(&Specimen::Geometry, "geometry"),
    Text(&Specimen::Aperture, "aperture", kFrom32),
    Text(&Specimen::Reference, "reference"),
    Text(&Specimen::InstrIlluminant, "instrument illuminant"),
    Text(&Specimen::Backing, "backing"),
    Int16(&Specimen::NMeasurements, "number of readings"),
    Text(&Specimen::AcquireNote, "acquisition note"),
    Int16(&Specimen::DataStart, "first wavelength"),
    Int16(&Specimen::DataEnd, "last wavelength"),
    Int16(&Specimen::DataInc, "wavelength step"),
    Int16(&Specimen::NumData, "number of samples"),
};

constexpr RecordField kFieldsV1[] = {
    Text(&Specimen::Id1, "first identifier", kLayoutV1),
    Text(&Specimen::AcquireDate, "acquisition date", kLayoutV1),
    Text(&Specimen::Material, "material", kLayoutV1),
    Text(&Specimen::Surface, "surface", kLayoutV1),
    Text(&Specimen::Manufacturer, "manufacturer", kLayoutV1),
    Text(&Specimen::ProductionDate, "production date", kLayoutV1),
    Text(&Specimen::SerialNumber, "serial number", kLayoutV1),
    Text(&Specimen::Originator, "originator", kLayoutV1),
    Text(&Specimen::Note, "note", kLayoutV1),
    Text(&Specimen::Instrument, "instrument", kLayoutV1),
    Code(FieldKind::TypeCodeV1, nullptr, &Specimen::Type, "spectrum type", kLayoutV1),
    Code(FieldKind::FilterCodeV1, &Specimen::Filter, nullptr, "filter", kLayoutV1),
    Code(FieldKind::GeometryCodeV1, &Specimen::Geometry, nullptr, "geometry", kLayoutV1),
    Text(&Specimen::Reference, "reference", kLayoutV1),
    Text(&Specimen::InstrIlluminant, "instrument illuminant", kLayoutV1),
    Text(&Specimen::Backing, "backing", kLayoutV1),
    Text(&Specimen::AcquireNote, "acquisition note", kLayoutV1),
    Int16(&Specimen::NMeasurements, "number of readings", kLayoutV1),
    Int16(&Specimen::DataStart, "first wavelength", kLayoutV1),
    Int16(&Specimen::DataEnd, "last wavelength", kLayoutV1),
    Int16(&Specimen::DataInc, "wavelength step", kLayoutV1),
    Int16(&Specimen::NumData, "number of samples", kLayoutV1),
};

// One layout's fields, picked out of the table once, at compile time.
template <unsigned Layout>
constexpr std::size_t CountIn()
{
    std::size_t n = 0;
    for (const RecordField& f : kFields)
        n += (f.Layouts & Layout) != 0;
    return n;
}

template <unsigned Layout>
constexpr std::array<RecordField, CountIn<Layout>()> FieldsIn()
{
    std::array<RecordField, CountIn<Layout>()> fields{};
    std::size_t i = 0;
    for (const RecordField& f : kFields)
        if (f.Layouts & Layout)
            fields[i++] = f;
    return fields;
}

constexpr auto kFieldsV2 = FieldsIn<kLayoutV2>();
constexpr auto kFieldsV3 = FieldsIn<kLayoutV3>();
constexpr auto kFieldsV31 = FieldsIn<kLayoutV31>();
constexpr auto kFieldsV32 = FieldsIn<kLayoutV32>();
constexpr auto kFieldsV50 = FieldsIn<kLayoutV50>();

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

void ReadFields(BinaryReader& r, Specimen& s, std::span<const RecordField> fields)
{
    static const char* const kFilters[] = {"None", "D65", "Polarizer", "UV-Cut"};
    static const char* const kGeometries[] = {"45/0", "0/45", "d/0", "0/d"};
    for (const RecordField& f : fields) {
        switch (f.Kind) {
        case FieldKind::Text: r.ReadPString(s.*f.Text); break;
        case FieldKind::Int16: s.*f.Number = r.ReadInt16(); break;
        case FieldKind::SpareText: r.ReadPString(); break;
        case FieldKind::TypeCodeV2:
            if (const auto mapped = TypeOfV2Code(r.ReadInt16()))
                s.*f.Number = *mapped;
            break;
        case FieldKind::TypeCodeV1:
            switch (r.ReadInt16()) {
            case 0: s.*f.Number = SpectrumType::Light; break;
            case 1: s.*f.Number = SpectrumType::Reflective; break;
            case 2: s.*f.Number = SpectrumType::Transmissive; break;
            default: break;
            }
            break;
        case FieldKind::FilterCodeV1:
        case FieldKind::GeometryCodeV1: {
            const int16_t code = r.ReadInt16();
            if (code >= 0 && code <= 3)
                s.*f.Text = (f.Kind == FieldKind::FilterCodeV1 ? kFilters : kGeometries)[code];
            break;
        }
        }
    }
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
    case 32: ReadRecordV2To32(r, s, version); break;
    default: ReadRecordV50(r, s, storage); break;
    }
}

void ReadRecordV50(BinaryReader& r, Specimen& s, SpecimenStorage* storage)
{
    for (const RecordField& f : kFieldsV50) {
        if (f.Kind == FieldKind::Text)
            r.ReadPString(s.*f.Text);
        else
            s.*f.Number = r.ReadInt16();
    }
    ReadSamples(r, s, 1, 1.0, storage);
}

void SkipRecordV50(BinaryReader& r)
{
    int64_t samples = 0;
    for (const RecordField& f : kFieldsV50) {
        if (f.Kind == FieldKind::Text)
            r.skip(r.ReadUInt8());
        else if (f.Number == &Specimen::NumData)
            samples = r.ReadInt16();
        else
            r.skip(2);
    }
    if (samples <= 0)
        return;
    if (static_cast<std::size_t>(samples) > Specimen::kRawSize)
        throw DocumentError("more samples than a specimen holds");
    r.skip(static_cast<std::size_t>(samples) * 4);
}

void ReadRecordV2To32(BinaryReader& r, Specimen& s, int64_t version)
{
    ReadFields(r, s, FieldsOf(version));
    const bool scaled = version == 2 && ScaledOnReadingV2(s.Type, s.Instrument);
    ReadSamples(r, s, 4, scaled ? 0.001 : 1.0);
}

void ReadRecordV1(BinaryReader& r, Specimen& s, SpecimenStorage* storage)
{
    ReadFields(r, s, kFieldsV1);
    const bool scaled = s.Type == SpectrumType::Light && ScaledInstrumentV1(s.Instrument);
    ReadSamples(r, s, 1, scaled ? 0.001 : 1.0, storage);
}

} // namespace CollectionFormat
