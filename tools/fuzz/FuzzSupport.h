#pragma once
// What the fuzz targets share: fixed computing conditions, the checks every
// import's outcome must pass, and a reader that turns the fuzzer's bytes
// into numbers, texts and whole collections of specimens.
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline const CollectionConditions& Conditions()
{
    static const CollectionConditions conditions = [] {
        ColorModule::FillStandardTables();
        CollectionConditions c;
        c.illuminantindex = 4;
        c.CurrentIlluminant.assign(Specimen::kGridSize, 100.0);
        c.matXYZtoRGB.fill(0.01);
        return c;
    }();
    return conditions;
}

// An import keeps only complete specimens, no more than its text can hold,
// and says why when it keeps none.
inline void CheckImported(const std::vector<std::shared_ptr<Specimen>>& specimens, const std::string& message,
                          std::size_t size)
{
    if (specimens.empty() && message.empty())
        std::abort();
    // A specimen takes at least one line of at least one character.
    if (specimens.size() > size / 2 + 1)
        std::abort();
    for (const auto& s : specimens)
        if (!s || s->NumData < 1 || s->NumData > static_cast<int64_t>(Specimen::kRawSize) || s->DataInc < 1
            || !s->Data1nmAvailable)
            std::abort();
}

// Numbers and texts taken from the front of the input; zeros once it is used up.
class Bytes {
public:
    Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
    double Double()
    {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<uint64_t>(U8()) << (8 * i);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    std::string Text(std::size_t maxLength)
    {
        const std::size_t n = std::min<std::size_t>(U8() % (maxLength + 1), size_ - std::min(pos_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    std::string_view Rest() const
    {
        return pos_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_)
                            : std::string_view();
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Up to six specimens, each computed under Conditions(); one whose spectrum
// the colorimetry refuses is left out, as no collection holds one. `tame` keeps to what a measurement
// gives (types 0 to 4, wavelengths 200 to 1100 nm, values with three
// decimals, names S0, S1 ...); otherwise anything the fields can hold goes,
// names and values included.
inline std::vector<std::shared_ptr<Specimen>> Collection(Bytes& in, bool tame)
{
    std::vector<std::shared_ptr<Specimen>> spec;
    const int count = 1 + in.U8() % 6;
    for (int k = 0; k < count && !in.Empty(); ++k) {
        auto s = std::make_shared<Specimen>();
        if (tame) {
            s->Id1 = "S" + std::to_string(k);
            s->Type = in.U8() % 5;
            s->DataStart = 200 + in.U16() % 700;
            s->DataInc = 1 + in.U8() % 20;
            s->NumData = in.U16() % 320;
        } else {
            s->Id1 = in.Text(12);
            s->Id2 = in.Text(6);
            s->Type = static_cast<int8_t>(in.U8()) % 7;
            s->DataStart = static_cast<int16_t>(in.U16());
            s->DataInc = static_cast<int8_t>(in.U8()) % 40;
            s->NumData = in.U16() % (Specimen::kRawSize + 1);
        }
        s->DataEnd = s->DataStart + (s->NumData > 0 ? s->NumData - 1 : 0) * s->DataInc;
        if (!tame && (in.U8() & 7) == 0)
            s->DataEnd = static_cast<int16_t>(in.U16());
        const int64_t held = std::min<int64_t>(s->NumData, static_cast<int64_t>(Specimen::kRawSize));
        for (int64_t i = 0; i < held; ++i) {
            double v;
            if (tame) {
                v = (static_cast<int>(in.U16()) - 32768) / 1000.0;
            } else {
                const uint8_t kind = in.U8();
                v = kind < 8 ? in.Double() : (static_cast<int>(in.U16()) - 32768) / 100.0;
            }
            s->DataOriginal[static_cast<std::size_t>(i)] = v;
        }
        // A collection holds only specimens that could be computed.
        try {
            ApplyConditions(*s, Conditions());
        } catch (const std::exception&) {
            continue;
        }
        spec.push_back(std::move(s));
    }
    return spec;
}

inline std::vector<const Specimen*> Pointers(const std::vector<std::shared_ptr<Specimen>>& spec)
{
    std::vector<const Specimen*> out;
    for (const auto& s : spec)
        out.push_back(s.get());
    return out;
}

} // namespace fuzz
