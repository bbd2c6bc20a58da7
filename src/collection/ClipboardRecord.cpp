#include "collection/ClipboardRecord.h"

#include "common/Platform.h"
#include "common/TextCompare.h"
#include "common/NumberFormat.h"
#include "common/FreedMemory.h"
#include "specimen/PasteMemory.h"
#include "specimen/SpecimenMemory.h"

#include <algorithm>
#include <array>

namespace ClipboardRecord {

namespace {

constexpr char kRecordEnd = '\f';
constexpr char kFieldSep = '\t';
constexpr std::size_t kFixedFields = 33;
constexpr const char* kRealMask = "0.000000E-00";
// The 30 standard illuminants, and 30 for a collection under its custom one.
constexpr int64_t kLastIlluminantCode = 30;

constexpr std::array<const char*, 5> kTypeWords = {
    "Emissive-light", "Emissive-monitor", "Observer", "Reflective", "Transmissive"};
constexpr const char* kUnknownTypeWord = "Unknown";
constexpr std::array<const char*, 2> kObserverWords = {"1931 2-degree", "1964 10-degree"};

// ---- writing ----

// The format has no escape: a character that separates fields or records
// would split the record, so it becomes a blank.
void AppendText(std::string& out, std::string_view value)
{
    for (char c : value)
        out += (c == '\t' || c == '\r' || c == '\n' || c == '\f') ? ' ' : c;
    out += kFieldSep;
}

// Integers are written whole, as the "#" mask writes them.
void AppendInteger(std::string& out, int64_t value)
{
    out += std::to_string(value);
    out += kFieldSep;
}

void AppendReal(std::string& out, double value)
{
    out += Format(value, kRealMask);
    out += kFieldSep;
}

// ---- reading ----

// Type 0 for a word that is none of ours, as a new specimen holds.
int64_t ReadType(std::string_view word)
{
    for (std::size_t t = 0; t < kTypeWords.size(); ++t)
        if (EqualsIgnoringCase(word, kTypeWords[t]))
            return static_cast<int64_t>(t);
    if (EqualsIgnoringCase(word, kUnknownTypeWord))
        return -1;
    return 0;
}

int64_t ReadObserver(std::string_view word)
{
    return EqualsIgnoringCase(word, kObserverWords[1]) ? 1 : 0;
}

// Either separator is taken, so text copied under one locale pastes under another.
double ReadReal(std::string_view field)
{
    return ValAnySeparator(field);
}

int64_t ReadInteger(std::string_view field)
{
    return TruncateToInt64(ValAnySeparator(field));
}

// Hands out a record's TAB-separated fields one at a time, so that no more
// fields are looked at than the record's count asks for.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view record) : rest_(record) {}

    bool Next(std::string_view& field)
    {
        if (done_)
            return false;
        const std::size_t tab = rest_.find(kFieldSep);
        if (tab == std::string_view::npos) {
            field = rest_;
            done_ = true;
        } else {
            field = rest_.substr(0, tab);
            rest_.remove_prefix(tab + 1);
        }
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

// Positions of the text fields among the 33 (from 0).
constexpr std::array<std::size_t, 21> kTextFields = {0,  1,  2,  10, 11, 12, 13, 14, 15, 16, 17,
                                                     18, 19, 20, 21, 22, 23, 24, 25, 26, 28};

// Positions of the texts that lie in a specimen's block of repeated texts.
constexpr std::array<std::size_t, SpecimenTexts::kRepeated> kRepeatedTextFields = {10, 11, 12, 14, 15, 16, 19,
                                                                                   20, 21, 22, 23, 24, 25, 26};

// What a record's specimen asks of memory, seen from its fields without
// making anything of them. A record the reading refuses counts as what it
// shows.
SpecimenMemory::RecordShape ShapeOf(std::string_view record)
{
    FieldCursor cursor(record);
    std::array<std::string_view, kFixedFields> f{};
    for (std::size_t got = 0; got < kFixedFields && cursor.Next(f[got]); ++got) {
    }
    SpecimenMemory::RecordShape shape;
    shape.Type = ReadType(f[3]);
    shape.DataStart = ReadInteger(f[29]);
    shape.DataEnd = ReadInteger(f[30]);
    shape.DataInc = ReadInteger(f[31]);
    shape.NumData = std::clamp<int64_t>(ReadInteger(f[32]), 0, static_cast<int64_t>(Specimen::kRawSize));
    shape.Held[0] = static_cast<uint64_t>(shape.NumData);
    for (const std::size_t i : kTextFields)
        shape.Texts += SpecimenMemory::TextBytes(f[i].size());
    // A pasted record holds a block of its own.
    if (std::any_of(kRepeatedTextFields.begin(), kRepeatedTextFields.end(), [&](std::size_t i) { return !f[i].empty(); }))
        shape.Texts += SpecimenMemory::RepeatedTextsBytes();
    return shape;
}

std::string RecordError(std::size_t recordNumber, const std::string& what)
{
    return "** Error ** Specimen record " + std::to_string(recordNumber)
           + " on the clipboard " + what + " Nothing was pasted.";
}

// One record into a new specimen; null with `message` set when the record is
// not sound. recordNumber counts from 1 and only names the record in messages.
std::shared_ptr<Specimen> ReadRecord(std::string_view record, std::size_t recordNumber,
                                     std::string& message)
{
    FieldCursor cursor(record);
    std::array<std::string_view, kFixedFields> f;
    std::size_t got = 0;
    while (got < kFixedFields && cursor.Next(f[got]))
        ++got;
    if (got < kFixedFields) {
        message = RecordError(recordNumber, "is incomplete: it ends after field "
                                                + std::to_string(got) + " of "
                                                + std::to_string(kFixedFields) + ".");
        return nullptr;
    }

    const int64_t numData = ReadInteger(f[32]);
    if (numData < 0 || numData > static_cast<int64_t>(Specimen::kRawSize)) {
        message = RecordError(recordNumber, "claims " + std::to_string(numData)
                                                + " samples; a spectrum holds 0 to "
                                                + std::to_string(Specimen::kRawSize) + ".");
        return nullptr;
    }
    // A specimen without samples has no spectrum for its step to describe.
    const int64_t dataInc = ReadInteger(f[31]);
    if (dataInc < 1 && numData > 0) {
        message = RecordError(recordNumber, "has a wavelength step of " + std::to_string(dataInc)
                                                + " nm; the step must be at least 1 nm.");
        return nullptr;
    }
    const int64_t illuminant = ReadInteger(f[5]);
    if (illuminant < 0 || illuminant > kLastIlluminantCode) {
        message = RecordError(recordNumber, "has the illuminant code " + std::to_string(illuminant)
                                                + "; codes run from 0 to "
                                                + std::to_string(kLastIlluminantCode) + ".");
        return nullptr;
    }

    auto s = std::make_shared<Specimen>();
    // Samples straight from the record; fields after the last sample are ignored.
    s->DataOriginal.Hold(static_cast<std::size_t>(numData));
    for (int64_t j = 0; j < numData; ++j) {
        std::string_view field;
        if (!cursor.Next(field)) {
            message = RecordError(recordNumber, "is incomplete: it holds " + std::to_string(j)
                                                    + " of its " + std::to_string(numData)
                                                    + " samples.");
            return nullptr;
        }
        s->DataOriginal[static_cast<std::size_t>(j)] = ReadReal(field);
    }

    s->Id1 = f[0];
    s->Id2 = f[1];
    s->Id3 = f[2];
    s->Type = ReadType(f[3]);
    s->observer = ReadObserver(f[4]);
    s->IlluminantIndex = illuminant;
    s->CIECAM02La = ReadReal(f[6]);
    s->CIECAM02ccoef = ReadReal(f[7]);
    s->CIECAM02Nc = ReadReal(f[8]);
    s->CIECAM02F = ReadReal(f[9]);
    s->Material = f[10];
    s->Manufacturer = f[11];
    s->Model = f[12];
    s->SerialNumber = f[13];
    s->ProductionDate = f[14];
    s->Surface = f[15];
    s->Originator = f[16];
    s->AcquireDate = f[17];
    s->Note = f[18];
    s->Instrument = f[19];
    s->InstrSerNum = f[20];
    s->Filter = f[21];
    s->Geometry = f[22];
    s->Aperture = f[23];
    s->Reference = f[24];
    s->InstrIlluminant = f[25];
    s->Backing = f[26];
    s->NMeasurements = ReadInteger(f[27]);
    s->AcquireNote = f[28];
    s->DataStart = ReadInteger(f[29]);
    s->DataEnd = ReadInteger(f[30]);
    s->DataInc = dataInc;
    s->NumData = numData;
    return s;
}

// What a specimen holds of the conditions a record carries.
RecordConditions ConditionsOf(const Specimen& s)
{
    return {s.observer, s.IlluminantIndex, s.CIECAM02La, s.CIECAM02ccoef, s.CIECAM02Nc, s.CIECAM02F};
}

const char* const kNoRecordMessage =
    "** Error ** The clipboard does not hold specimen records. Nothing was pasted.";

} // namespace

std::string WriteRecord(const Specimen& s, const RecordConditions* conditions)
{
    const RecordConditions c = conditions ? *conditions : ConditionsOf(s);
    std::string out;
    AppendText(out, s.Id1);
    AppendText(out, s.Id2);
    AppendText(out, s.Id3);
    AppendText(out, s.Type >= 0 && s.Type < static_cast<int64_t>(kTypeWords.size())
                        ? kTypeWords[static_cast<std::size_t>(s.Type)]
                        : kUnknownTypeWord);
    // Any code but 0 is computed as the 10-degree observer.
    AppendText(out, kObserverWords[c.Observer == 0 ? 0 : 1]);
    AppendInteger(out, c.Illuminant);
    AppendReal(out, c.La);
    AppendReal(out, c.c);
    AppendReal(out, c.Nc);
    AppendReal(out, c.F);
    AppendText(out, s.Material);
    AppendText(out, s.Manufacturer);
    AppendText(out, s.Model);
    AppendText(out, s.SerialNumber);
    AppendText(out, s.ProductionDate);
    AppendText(out, s.Surface);
    AppendText(out, s.Originator);
    AppendText(out, s.AcquireDate);
    AppendText(out, s.Note);
    AppendText(out, s.Instrument);
    AppendText(out, s.InstrSerNum);
    AppendText(out, s.Filter);
    AppendText(out, s.Geometry);
    AppendText(out, s.Aperture);
    AppendText(out, s.Reference);
    AppendText(out, s.InstrIlluminant);
    AppendText(out, s.Backing);
    AppendInteger(out, s.NMeasurements);
    AppendText(out, s.AcquireNote);
    AppendInteger(out, s.DataStart);
    AppendInteger(out, s.DataEnd);
    AppendInteger(out, s.DataInc);
    // Never more samples than the array holds, so the count always matches them.
    const int64_t n = std::clamp<int64_t>(s.NumData, 0, static_cast<int64_t>(s.DataOriginal.size()));
    AppendInteger(out, n);
    for (int64_t j = 0; j < n; ++j)
        AppendReal(out, s.DataOriginal[static_cast<std::size_t>(j)]);
    out.back() = kRecordEnd;  // the last field takes the form feed instead of a TAB
    return out;
}

std::string WriteRecords(const std::vector<std::shared_ptr<Specimen>>& specimens,
                         const RecordConditions* conditions)
{
    std::string out;
    for (const auto& s : specimens)
        if (s)
            out += WriteRecord(*s, conditions);
    return out;
}

SpecimenMemory::PasteCount CountRecords(std::string_view text)
{
    SpecimenMemory::PasteCount count;
    std::size_t start = 0;
    for (std::size_t end = text.find(kRecordEnd); end != std::string_view::npos;
         end = text.find(kRecordEnd, start)) {
        count.Add(ShapeOf(text.substr(start, end - start)));
        start = end + 1;
    }
    return count;
}

bool ReadRecords(std::string_view text, std::vector<std::shared_ptr<Specimen>>& specimens,
                 std::string& message, const SpecimenMemory::PasteKeeper& keeper)
{
    const SpecimenMemory::PasteCount count = CountRecords(text);
    if (!count.Fits(keeper)) {
        message = SpecimenMemory::kStorageMessage;
        return false;
    }
    std::vector<std::shared_ptr<Specimen>> read;
    read.reserve(static_cast<std::size_t>(count.Records()));
    std::size_t start = 0;
    for (std::size_t end = text.find(kRecordEnd); end != std::string_view::npos;
         end = text.find(kRecordEnd, start)) {
        auto s = ReadRecord(text.substr(start, end - start), read.size() + 1, message);
        if (!s) {
            // What was read before goes back to the system, not only to the heap.
            std::vector<std::shared_ptr<Specimen>>().swap(read);
            ReturnFreedMemory();
            return false;
        }
        read.push_back(std::move(s));
        start = end + 1;
    }
    if (read.empty()) {
        message = kNoRecordMessage;
        return false;
    }
    specimens = std::move(read);
    return true;
}

bool ReadFirstRecord(std::string_view text, std::shared_ptr<Specimen>& specimen,
                     std::string& message)
{
    const std::string_view record = text.substr(0, text.find(kRecordEnd));
    if (record.empty()) {
        message = kNoRecordMessage;
        return false;
    }
    // One record, but its texts may be all of a text of any size.
    SpecimenMemory::PasteCount count;
    count.Add(ShapeOf(record));
    if (!count.Fits({})) {
        message = SpecimenMemory::kStorageMessage;
        return false;
    }
    auto s = ReadRecord(record, 1, message);
    if (!s)
        return false;
    specimen = std::move(s);
    return true;
}

bool ReadCustIllumRef(std::string_view text, int64_t selectedList,
                      const Array2D<double>& monXYZtoRGB, double monInvGamma,
                      int64_t monCompand, std::shared_ptr<Specimen>& specimen,
                      std::string& message)
{
    if (selectedList != 0 && selectedList != 1)
        return false;
    std::shared_ptr<Specimen> s;
    if (!ReadFirstRecord(text, s, message))
        return false;
    if (s->NumData < 1) {
        message = kNoSpectrumSlotMessage;
        return false;
    }
    // Only the 1 nm spectrum matters to the slot, so no illuminant is needed.
    const std::vector<double> noIlluminant(Specimen::kGridSize, 0.0);
    s->ComputeColorimetry(s->observer, noIlluminant, false, nullptr, false, nullptr,
                          s->CIECAM02La, s->CIECAM02ccoef, s->CIECAM02Nc, s->CIECAM02F,
                          monXYZtoRGB, monInvGamma, monCompand);
    if (selectedList == 0 && s->Type != SpectrumType::Light) {
        message = kCustomIlluminantTypeMessage;
        return false;
    }
    if (selectedList == 1 && s->Type == SpectrumType::Observer) {
        message = kReferenceTypeMessage;
        return false;
    }
    specimen = std::move(s);
    return true;
}

std::shared_ptr<Specimen> SlotRecord(std::string_view text, int64_t selectedList,
                                     const MonitorProfile& monitor)
{
    std::shared_ptr<Specimen> s;
    std::string message;
    if (ReadCustIllumRef(text, selectedList, monitor.MonXYZtoRGB, monitor.MonInvGamma, monitor.MonCompand, s,
                         message))
        return s;
    if (!message.empty())
        platform().MsgBox(message);
    return nullptr;
}

} // namespace ClipboardRecord
