#include "collection/CollectionRecords.h"

#include "common/TextCompare.h"

#include <array>
#include <span>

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
// four per point into DataOriginal, DataMin, DataMax and DataStdDev.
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
    s.DataOriginal.Hold(n);
    if (valuesPerPoint == 4) {
        s.DataMin.Hold(n);
        s.DataMax.Hold(n);
        s.DataStdDev.Hold(n);
    }
    auto value = [&] {
        const double v = static_cast<double>(r.ReadSingle());
        return scale == 1.0 ? v : v * scale;
    };
    for (std::size_t k = 0; k < n; ++k) {
        s.DataOriginal[k] = value();
        if (valuesPerPoint == 4) {
            s.DataMin.at(k) = value();
            s.DataMax.at(k) = value();
            s.DataStdDev.at(k) = value();
        }
    }
}

void ReadWavelengths(BinaryReader& r, Specimen& s)
{
    s.DataStart = r.ReadInt16();
    s.DataEnd = r.ReadInt16();
    s.DataInc = r.ReadInt16();
    s.NumData = r.ReadInt16();
}

} // namespace

bool HasDescription(int64_t version)
{
    return version == 3 || version == 31 || version == 32 || version == 5 || version == 50
           || version == 51;
}

// The fewest bytes a record of the version can take: every text empty and no
// sample. A record count is checked against this before anything is created.
std::size_t MinRecordBytes(int64_t version)
{
    switch (version) {
    case 1: return 14 + 8 * 2;   // 14 texts, 3 codes and 5 integers
    case 2: return 19 + 6 * 2;   // 18 texts and the spare one, 6 integers
    case 3: return 18 + 6 * 2;
    case 31: return 19 + 6 * 2;  // + Model
    case 32: return 20 + 6 * 2;  // + Aperture
    case 5:
    case 50:
    case 51: return 21 + 6 * 2;  // + InstrSerNum
    default: return 0;
    }
}

// The spectrum type a version-2 type code stands for; a code without one
// leaves the specimen's type as it was.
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

// Whether the version-2 reader divides a record's samples by 1000.
bool ScaledOnReadingV2(int64_t type, const std::string& instrument)
{
    return type == SpectrumType::Light && ScaledInstrumentV2(instrument);
}

void ReadRecordV50(BinaryReader& r, Specimen& s, SpecimenStorage* storage)
{
    r.ReadPString(s.Id1);
    r.ReadPString(s.Id2);
    r.ReadPString(s.Id3);
    r.ReadPString(s.Material);
    r.ReadPString(s.Manufacturer);
    r.ReadPString(s.Model);
    r.ReadPString(s.SerialNumber);
    r.ReadPString(s.ProductionDate);
    r.ReadPString(s.Surface);
    r.ReadPString(s.Originator);
    r.ReadPString(s.AcquireDate);
    r.ReadPString(s.Note);
    r.ReadPString(s.Instrument);
    r.ReadPString(s.InstrSerNum);
    s.Type = r.ReadInt16();
    r.ReadPString(s.Filter);
    r.ReadPString(s.Geometry);
    r.ReadPString(s.Aperture);
    r.ReadPString(s.Reference);
    r.ReadPString(s.InstrIlluminant);
    r.ReadPString(s.Backing);
    s.NMeasurements = r.ReadInt16();
    r.ReadPString(s.AcquireNote);
    ReadWavelengths(r, s);
    ReadSamples(r, s, 1, 1.0, storage);
}

// Moves past a version-50 record as ReadRecordV50 reads it, keeping nothing;
// throws where that read would find the record cut short or too large.
void SkipRecordV50(BinaryReader& r)
{
    const auto texts = [&r](int n) {
        for (int k = 0; k < n; ++k)
            r.skip(r.ReadUInt8());
    };
    texts(14);
    r.skip(2);  // Type
    texts(6);
    r.skip(2);  // NMeasurements
    texts(1);
    r.skip(6);  // DataStart, DataEnd, DataInc
    const int16_t samples = r.ReadInt16();
    if (samples <= 0)
        return;
    if (static_cast<std::size_t>(samples) > Specimen::kRawSize)
        throw DocumentError("more samples than a specimen holds");
    r.skip(static_cast<std::size_t>(samples) * 4);
}

// Versions 2, 3, 31 and 32 share one record with fields present by version.
void ReadRecordV2To32(BinaryReader& r, Specimen& s, int64_t version)
{
    const bool v2 = version == 2;
    r.ReadPString(s.Id1);
    r.ReadPString(s.Id2);
    r.ReadPString(s.Id3);
    r.ReadPString(s.Material);
    r.ReadPString(s.Manufacturer);
    if (version == 31 || version == 32)
        r.ReadPString(s.Model);
    r.ReadPString(s.SerialNumber);
    r.ReadPString(s.ProductionDate);
    r.ReadPString(s.Surface);
    r.ReadPString(s.Originator);
    r.ReadPString(s.AcquireDate);
    if (v2)
        r.ReadPString();  // spare text, never used
    r.ReadPString(s.Note);
    r.ReadPString(s.Instrument);
    const int16_t type = r.ReadInt16();
    if (!v2)
        s.Type = type;
    else if (const auto mapped = TypeOfV2Code(type))
        s.Type = *mapped;
    r.ReadPString(s.Filter);
    r.ReadPString(s.Geometry);
    if (version == 32)
        r.ReadPString(s.Aperture);
    r.ReadPString(s.Reference);
    r.ReadPString(s.InstrIlluminant);
    r.ReadPString(s.Backing);
    s.NMeasurements = r.ReadInt16();
    r.ReadPString(s.AcquireNote);
    ReadWavelengths(r, s);
    const bool scaled = v2 && ScaledOnReadingV2(s.Type, s.Instrument);
    ReadSamples(r, s, 4, scaled ? 0.001 : 1.0);
}

void ReadRecordV1(BinaryReader& r, Specimen& s, SpecimenStorage* storage)
{
    r.ReadPString(s.Id1);
    r.ReadPString(s.AcquireDate);
    r.ReadPString(s.Material);
    r.ReadPString(s.Surface);
    r.ReadPString(s.Manufacturer);
    r.ReadPString(s.ProductionDate);
    r.ReadPString(s.SerialNumber);
    r.ReadPString(s.Originator);
    r.ReadPString(s.Note);
    r.ReadPString(s.Instrument);
    switch (r.ReadInt16()) {
    case 0: s.Type = SpectrumType::Light; break;
    case 1: s.Type = SpectrumType::Reflective; break;
    case 2: s.Type = SpectrumType::Transmissive; break;
    default: break;
    }
    static const char* const kFilters[] = {"None", "D65", "Polarizer", "UV-Cut"};
    static const char* const kGeometries[] = {"45/0", "0/45", "d/0", "0/d"};
    const int16_t filter = r.ReadInt16();
    if (filter >= 0 && filter <= 3)
        s.Filter = kFilters[filter];
    const int16_t geometry = r.ReadInt16();
    if (geometry >= 0 && geometry <= 3)
        s.Geometry = kGeometries[geometry];
    r.ReadPString(s.Reference);
    r.ReadPString(s.InstrIlluminant);
    r.ReadPString(s.Backing);
    r.ReadPString(s.AcquireNote);
    s.NMeasurements = r.ReadInt16();
    ReadWavelengths(r, s);
    const bool scaled = s.Type == SpectrumType::Light && ScaledInstrumentV1(s.Instrument);
    ReadSamples(r, s, 1, scaled ? 0.001 : 1.0, storage);
}

} // namespace CollectionFormat
