#include "collection/CollectionDocument.h"

#include "collection/CollectionRecordFields.h"
#include "collection/CollectionRecords.h"
#include "colour/Integration.h"
#include "common/AtomicFile.h"
#include "common/BinaryIO.h"
#include "common/ShownText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <new>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

using CollectionFormat::FieldKind;
using CollectionFormat::RecordField;
using CollectionFormat::ScaledOnReadingV2;
using CollectionFormat::TypeOfV2Code;

// A value the document cannot store; refuses the whole document.
class WriteRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string SpecimenName(const Specimen& s)
{
    std::string name(1, '"');
    name += Utf8Prefix(s.Id1, 255);
    name += '"';
    return name;
}

std::string ValueText(double v, int digits = 6)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// The refusal of a sample that goes out `scale` times its value when no
// finite single holds that: it would come back infinite (IEEE rounding makes
// an infinity of what rounds beyond the largest single). Apart from
// ToSingle, so that each sample's write stays a few instructions.
[[noreturn]] void RefuseSample(double value, double scale, const char* field, int64_t nm, const Specimen& s)
{
    std::string why = "** Error ** The collection cannot be saved: the " + std::string(field) + " at "
                      + std::to_string(nm) + " nm of specimen " + SpecimenName(s) + " (";
    if (std::isnan(value)) {
        why += ValueText(value) + ") is not a number the document can store.";
    } else {
        // Just past the largest single the usual six digits print value and
        // bound alike; as many as tell them apart.
        const double bound = std::numeric_limits<float>::max() / scale;
        int digits = 6;
        while (digits < 17 && ValueText(std::fabs(value), digits) == ValueText(bound, digits))
            ++digits;
        const std::string most = ValueText(bound, digits);
        why += ValueText(value, digits) + ") is outside the range the document can store (-" + most + " to " + most
               + ").";
    }
    throw WriteRefusal(why);
}

// The nearest single of a sample that goes out `scale` times its value.
inline float ToSingle(double value, double scale, const char* field, int64_t nm, const Specimen& s)
{
    const double v = value * scale;
    if (HeldAsSingle(v)) [[likely]]
        return static_cast<float>(v);
    RefuseSample(value, scale, field, nm, s);
}

// What the document cannot keep, one line per kind of loss naming the
// first few specimens it touches, in the order the losses were first found.
// A line stays short whatever the names, so that a message box shows every
// kind of loss on one screen.
class Losses {
public:
    void Add(const std::string& what, const Specimen& s)
    {
        auto [it, added] = index_.try_emplace(what, kinds_.size());
        if (added)
            kinds_.push_back({what, 0, {}});
        Kind& k = kinds_[it->second];
        if (++k.count <= kNamed)
            k.names.push_back(ShortName(s));
    }
    void AddCollection(const std::string& what) { kinds_.push_back({what, 0, {}}); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const Kind& k : kinds_) {
            if (k.count == 0) {
                lines.push_back(k.what);
                continue;
            }
            std::string line = k.what + " of " + std::to_string(k.count)
                               + (k.count == 1 ? " specimen (" : " specimens (");
            // The first name always; the others while the line stays short.
            std::size_t named = 0;
            for (const std::string& name : k.names) {
                const std::string next = (named ? ", " : "") + name;
                if (named && Chars(line) + Chars(next) > kLineChars)
                    break;
                line += next;
                ++named;
            }
            if (named < k.count)
                line += ", ...";
            lines.push_back(line + ")");
        }
        return lines;
    }

private:
    static constexpr std::size_t kNamed = 3;
    static constexpr std::size_t kNameChars = 40;
    static constexpr std::size_t kLineChars = 110;

    // The first characters of the first identifier, with the mark where
    // there are more.
    static std::string ShortName(const Specimen& s)
    {
        const std::string_view shown = ShownPart(s.Id1, kNameChars);
        return '"' + std::string(shown) + (shown.size() < s.Id1.size() ? "\u2026\"" : "\"");
    }
    static std::size_t Chars(std::string_view text)
    {
        return static_cast<std::size_t>(
            std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }

    struct Kind {
        std::string what;
        std::size_t count;
        std::vector<std::string> names;
    };
    std::vector<Kind> kinds_;
    std::map<std::string, std::size_t> index_;
};

// A text field holds 255 bytes: what it cuts from a longer text is a loss.
constexpr std::size_t kTextFieldBytes = 255;

std::string CutTextLoss(const char* field)
{
    return std::string("the ") + field + " past its first " + std::to_string(kTextFieldBytes) + " bytes";
}

void PutText(BinaryWriter& w, std::string_view text, const char* field, const Specimen& s, Losses& losses)
{
    if (text.size() > kTextFieldBytes)
        losses.Add(CutTextLoss(field), s);
    w.WritePString(text);
}

void PutInt16(BinaryWriter& w, int64_t value, const char* field, const Specimen& s)
{
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw WriteRefusal("** Error ** The collection cannot be saved: the " + std::string(field)
                           + " of specimen " + SpecimenName(s) + " (" + std::to_string(value)
                           + ") is outside the range the document can store (-32768 to 32767).");
    w.WriteInt16(static_cast<int16_t>(value));
}

// The number of samples to write; refuses more than the specimen's arrays hold.
std::size_t SampleCount(const Specimen& s, bool withStatistics)
{
    if (s.NumData <= 0)
        return 0;
    std::size_t held = std::min(Specimen::kRawSize, s.DataOriginal.size());
    if (withStatistics)
        held = std::min({held, s.DataMin.size(), s.DataMax.size(), s.DataStdDev.size()});
    if (static_cast<uint64_t>(s.NumData) > held)
        throw WriteRefusal("** Error ** The collection cannot be saved: specimen " + SpecimenName(s)
                           + " claims " + std::to_string(s.NumData) + " samples but holds "
                           + std::to_string(held) + ".");
    return static_cast<std::size_t>(s.NumData);
}

// A text of the specimen's that `version`'s record has no field for: a loss
// when it is not empty.
void AddDroppedTexts(const Specimen& s, int version, Losses& losses)
{
    const unsigned layout = CollectionFormat::LayoutOf(version);
    for (const RecordField& f : CollectionFormat::RecordFields())
        if (f.Kind == FieldKind::Text && !(f.Layouts & layout) && !(s.*f.Text).empty())
            losses.Add(std::string("the ") + f.Name, s);
}

// Writes a field of the record as the table says; an Int16 field may be
// given the value to write in place of the specimen's.
// Laid out at each field a table written here names, so that its kind is known there.
[[gnu::always_inline]] inline void PutField(BinaryWriter& w, const RecordField& f, const Specimen& s,
                                            Losses& losses, std::optional<int64_t> number = std::nullopt)
{
    switch (f.Kind) {
    case FieldKind::Text: PutText(w, s.*f.Text, f.Name, s, losses); break;
    case FieldKind::Int16: PutInt16(w, number.value_or(s.*f.Number), f.Name, s); break;
    case FieldKind::SpareText: w.WritePString(""); break;
    default: throw std::logic_error("a field no writer writes");
    }
}

// Writes every field of a layout's table in file order, each by code of its
// own, as the table is known here.
template <const auto& Fields>
void PutFields(BinaryWriter& w, const Specimen& s, Losses& losses)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (PutField(w, Fields[I], s, losses), ...);
    }(std::make_index_sequence<std::size(Fields)>{});
}

// The specimen's first n samples on its own grid, each with its statistics
// where the layout has them.
void PutSamples(BinaryWriter& w, const Specimen& s, std::size_t n, bool statistics, double scale)
{
    // Each element beyond those held is 0.
    const SampleSpan values = s.DataOriginal.values();
    const SampleSpan min = s.DataMin.values(), max = s.DataMax.values(), stdDev = s.DataStdDev.values();
    const auto put = [&](const SampleSpan& held, std::size_t k, const char* field) {
        const double v = k < held.size() ? held[k] : 0.0;
        w.WriteSingle(ToSingle(v, scale, field, s.DataStart + static_cast<int64_t>(k) * s.DataInc, s));
    };
    for (std::size_t k = 0; k < n; ++k) {
        put(values, k, "spectral value");
        if (!statistics)
            continue;
        put(min, k, "minimum");
        put(max, k, "maximum");
        put(stdDev, k, "standard deviation");
    }
}

// Versions 50 and 32 share one record layout: version 50 adds the instrument's
// serial number, version 32 follows every sample with its minimum, maximum and
// standard deviation.
void WriteRecordV5x(BinaryWriter& w, const Specimen& s, int version, Losses& losses)
{
    AddDroppedTexts(s, version, losses);
    const bool statistics = version != kCollectionVersionCurrent;
    const std::size_t n = SampleCount(s, statistics);
    if (statistics)
        PutFields<CollectionFormat::kFieldsV32>(w, s, losses);
    else
        PutFields<CollectionFormat::kFieldsV50>(w, s, losses);
    PutSamples(w, s, n, statistics, 1.0);
}

bool ResamplerHandles(int64_t step)
{
    return step >= 1 && step <= 5;  // 10 nm data is written on its own grid
}

// The 1 nm spectrum that version 2 takes its 10 nm samples from: the
// specimen's own when it has one, otherwise resampled on a scratch copy so the
// specimen stays unchanged. Empty when no grid spectrum can be made.
std::vector<double> GridSpectrum(const Specimen& s)
{
    if (!ResamplerHandles(s.DataInc))
        return {};
    if (s.Data1nmAvailable && s.Data1nm.size() >= Specimen::kGridSize) {
        const Spectrum1nm::Values grid = s.Data1nm.Read();
        return {grid.begin(), grid.end()};
    }
    Specimen scratch;
    scratch.DataStart = s.DataStart;
    scratch.DataEnd = s.DataEnd;
    scratch.DataInc = s.DataInc;
    scratch.NumData = s.NumData;
    scratch.DataOriginal = s.DataOriginal;
    try {
        scratch.Init1nmData();
    } catch (const std::out_of_range&) {
        return {};
    }
    const Spectrum1nm::Values grid = scratch.Data1nm.Read();
    return {grid.begin(), grid.end()};
}

void WriteRecordV2(BinaryWriter& w, const Specimen& s, Losses& losses)
{
    // Version 2 has no monitor type. Its reader divides by 1000 the emissive
    // spectra of two instruments, so exactly the records it will read that
    // way are multiplied, whatever type code they go out with.
    const int16_t code = [&]() -> int16_t {
        switch (s.Type) {
        case SpectrumType::Light:
        case SpectrumType::Monitor: return 0;
        case SpectrumType::Observer: return 1;
        case SpectrumType::Reflective: return 2;
        case SpectrumType::Transmissive: return 3;
        default: return -1;
        }
    }();
    constexpr int64_t kNewSpecimenType = 0;  // what a code without a type leaves
    const double scale =
        ScaledOnReadingV2(TypeOfV2Code(code).value_or(kNewSpecimenType), s.Instrument) ? 1000.0 : 1.0;

    AddDroppedTexts(s, kCollectionVersion2, losses);
    if (s.Type == SpectrumType::Monitor)
        losses.Add("the type emissive-monitor (read back as emissive-light)", s);
    else if (code < 0)
        losses.Add("a spectrum type outside 0 to 4 (read back as emissive-light)", s);

    // Any step but 10 nm goes out as 41 samples at 10 nm from 380 to 780 nm,
    // as one reading.
    const bool ownGrid = s.DataInc == 10;
    const std::size_t n = ownGrid ? SampleCount(s, true) : 0;
    std::vector<double> grid;
    for (const RecordField& f : CollectionFormat::FieldsOf(kCollectionVersion2)) {
        if (f.Kind == FieldKind::TypeCodeV2) {
            w.WriteInt16(code);
            continue;
        }
        if (ownGrid || f.Kind != FieldKind::Int16) {
            PutField(w, f, s, losses);
            continue;
        }
        if (f.Number == &Specimen::NMeasurements) {
            grid = GridSpectrum(s);
            if (grid.empty())
                losses.Add("the spectrum, whose step cannot be brought to 10 nm (saved as zeros)", s);
            else
                losses.Add("the spectrum's own wavelengths, number of readings and statistics "
                           "(saved at 10 nm from 380 to 780 nm)", s);
        }
        const int64_t onTheGrid = f.Number == &Specimen::NMeasurements ? 1
                                  : f.Number == &Specimen::DataStart   ? 380
                                  : f.Number == &Specimen::DataEnd     ? 780
                                  : f.Number == &Specimen::DataInc     ? 10
                                                                       : 41;
        PutField(w, f, s, losses, onTheGrid);
    }

    if (ownGrid) {
        PutSamples(w, s, n, true, scale);
        return;
    }
    for (std::size_t j = 0; j <= 40; ++j) {
        const float v = grid.empty() ? 0.0f
                                     : ToSingle(grid[10 * j], scale, "spectral value",
                                                380 + 10 * static_cast<int64_t>(j), s);
        w.WriteSingle(v);
        w.WriteSingle(v);
        w.WriteSingle(v);
        w.WriteSingle(0.0f);
    }
}

// A save hands the file what is laid out in pieces of about this size: a
// record is at most some 55 KB, so the buffer stays near it.
constexpr std::size_t kPieceBytes = 256 * 1024;

// Where a save's pieces go; none for a document laid out whole in memory.
using Pieces = std::function<void(const std::vector<uint8_t>&)>;

// The version and count a document of `version` can have, checked before
// anything is laid out or a file is touched.
bool CanBeWritten(int version, std::size_t count, std::string& error)
{
    if (version != kCollectionVersionCurrent && version != kCollectionVersion3 && version != kCollectionVersion2) {
        error = "** Error ** Collection documents of version " + std::to_string(version) + " cannot be written.";
        return false;
    }
    if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        error = "** Error ** The collection cannot be saved: it holds more specimens than a document can store.";
        return false;
    }
    return true;
}

// Lays the document out into `w`, handing `pieces` (when given) what it
// holds whenever that reaches a piece's size, and the rest at the end.
// Throws WriteRefusal for a value the document cannot store.
void LayOut(int version, const std::vector<std::shared_ptr<Specimen>>& specimens, const CollectionSettings& settings,
            BinaryWriter& w, const Pieces& pieces, Losses& losses)
{
    w.WriteInt16(static_cast<int16_t>(version));
    w.WriteInt32(static_cast<int32_t>(specimens.size()));
    if (version != kCollectionVersion2) {
        if (settings.Description.size() > kTextFieldBytes)
            losses.AddCollection(CutTextLoss("collection note"));
        w.WritePString(settings.Description);
    } else if (!settings.Description.empty()) {
        losses.AddCollection("the collection note");
    }
    for (const auto& s : specimens) {
        if (!s)
            throw WriteRefusal("** Error ** The collection cannot be saved: a specimen is missing.");
        switch (version) {
        case kCollectionVersionCurrent:
        case kCollectionVersion3: WriteRecordV5x(w, *s, version, losses); break;
        default: WriteRecordV2(w, *s, losses); break;
        }
        if (pieces && w.size() >= kPieceBytes) {
            pieces(w.bytes());
            w.clear();
        }
    }
    if (pieces && w.size() > 0) {
        pieces(w.bytes());
        w.clear();
    }
}

void AddLines(const Losses& losses, std::vector<std::string>* warnings)
{
    if (!warnings)
        return;
    const std::vector<std::string> lines = losses.Lines();
    warnings->insert(warnings->end(), lines.begin(), lines.end());
}

} // namespace

bool WriteCollectionDocument(int version, const std::vector<std::shared_ptr<Specimen>>& specimens,
                             const CollectionSettings& settings, std::vector<uint8_t>& bytes,
                             std::string& error, std::vector<std::string>* warnings)
{
    if (!CanBeWritten(version, specimens.size(), error))
        return false;
    Losses losses;
    BinaryWriter w;
    try {
        LayOut(version, specimens, settings, w, {}, losses);
    } catch (const WriteRefusal& refusal) {
        error = refusal.what();
        return false;
    }
    bytes = w.take();
    AddLines(losses, warnings);
    return true;
}

bool SaveCollectionDocument(const std::string& path, int version,
                            const std::vector<std::shared_ptr<Specimen>>& specimens,
                            const CollectionSettings& settings, std::string& error,
                            std::vector<std::string>* warnings, const SaveLossesSaid& losses)
{
    if (!CanBeWritten(version, specimens.size(), error))
        return false;
    Losses lost;
    try {
        AtomicFileWriter file{std::filesystem::path(path)};
        BinaryWriter w;
        w.reserve(kPieceBytes + kPieceBytes / 4);
        try {
            LayOut(version, specimens, settings, w, [&](const std::vector<uint8_t>& piece) {
                file.Write(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
            }, lost);
        } catch (const WriteRefusal& refusal) {
            error = refusal.what();
            return false;
        }
        // Said before the file replaces the old one, so nothing is lost unannounced.
        if (losses) {
            const std::vector<std::string> lines = lost.Lines();
            if (!lines.empty())
                losses(lines);
        }
        file.Commit();
    } catch (const std::bad_alloc&) {
        throw;  // said as memory that ran out, as when the document is laid out
    } catch (const std::exception& failure) {
        error = std::string("** Error ** The collection could not be saved: ") + failure.what();
        return false;
    }
    AddLines(lost, warnings);
    return true;
}
