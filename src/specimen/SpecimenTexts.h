#pragma once
// A specimen's 21 text fields. The seven that tell one specimen from the
// next (its names, notes, date and serial number) are its own; the other
// fourteen (instrument, material, originator ...) repeat across a document
// and lie in one block
// that the specimens of a read share while they are equal, copied before one
// of them changes. Each field is one byte that knows its place, so that the
// fields read and are assigned as texts of their own.
#include "common/SharedText.h"

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class SpecimenTexts;

class SpecimenTextField {
public:
    // A field lives only within its specimen.
    SpecimenTextField(const SpecimenTextField&) = delete;
    SpecimenTextField& operator=(const SpecimenTextField& other) { return *this = other.Get(); }
    // A specimen's own text is assigned here; a repeated one may copy the block.
    SpecimenTextField& operator=(const SharedText& text);
    SpecimenTextField& operator=(SharedText&& text);
    SpecimenTextField& operator=(const std::string& text) { return *this = SharedText(text); }
    SpecimenTextField& operator=(std::string&& text) { return *this = SharedText(std::move(text)); }
    SpecimenTextField& operator=(std::string_view text) { return *this = SharedText(text); }
    SpecimenTextField& operator=(const char* text) { return *this = SharedText(text); }

    const SharedText& Get() const;
    operator const SharedText&() const { return Get(); }
    operator std::string() const { return Get().str(); }
    operator std::string_view() const { return Get().view(); }

    std::string_view view() const { return Get().view(); }
    std::string str() const { return Get().str(); }
    const char* c_str() const { return Get().c_str(); }
    const char* data() const { return Get().data(); }
    const char* begin() const { return Get().begin(); }
    const char* end() const { return Get().end(); }
    bool empty() const { return Get().empty(); }
    std::size_t size() const { return Get().size(); }
    std::size_t length() const { return Get().size(); }
    char operator[](std::size_t i) const { return Get()[i]; }
    char front() const { return Get().front(); }
    char back() const { return Get().back(); }
    std::string substr(std::size_t pos = 0, std::size_t n = std::string::npos) const { return Get().substr(pos, n); }
    std::size_t find(std::string_view what, std::size_t pos = 0) const { return Get().find(what, pos); }
    std::size_t find(char c, std::size_t pos = 0) const { return Get().find(c, pos); }
    bool starts_with(std::string_view prefix) const { return Get().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return Get().ends_with(suffix); }
    const void* Identity() const { return Get().Identity(); }
    bool SharesWith(const SharedText& other) const { return Get().SharesWith(other); }
    std::size_t HeapBytes() const { return Get().HeapBytes(); }

    void clear() { *this = SharedText(); }
    SpecimenTextField& operator+=(std::string_view more) { return *this = str() + std::string(more); }
    SpecimenTextField& operator+=(char c) { return *this = str() + c; }

    friend bool operator==(const SpecimenTextField& a, const SpecimenTextField& b) { return a.Get() == b.Get(); }
    friend bool operator==(const SpecimenTextField& a, const SharedText& b) { return a.Get() == b; }
    friend bool operator==(const SpecimenTextField& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const SpecimenTextField& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const SpecimenTextField& a, const char* b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const SpecimenTextField& a, const SpecimenTextField& b)
    {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const SpecimenTextField& a, std::string_view b) { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(const SpecimenTextField& a, const std::string& b)
    {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const SpecimenTextField& a, const char* b) { return a.view() <=> b; }

    friend std::string operator+(const SpecimenTextField& a, const SpecimenTextField& b) { return a.str() + b.str(); }
    friend std::string operator+(const SpecimenTextField& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const SpecimenTextField& b) { return a + b.str(); }
    friend std::string operator+(const SpecimenTextField& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const char* a, const SpecimenTextField& b) { return a + b.str(); }
    friend std::string operator+(const SpecimenTextField& a, char b) { return a.str() + b; }
    friend std::string operator+(char a, const SpecimenTextField& b) { return a + b.str(); }
    friend std::string operator+(const SpecimenTextField& a, std::string_view b) { return a.str() + std::string(b); }
    friend std::string operator+(std::string_view a, const SpecimenTextField& b) { return std::string(a) + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const SpecimenTextField& t) { return out << t.view(); }

private:
    friend class SpecimenTexts;
    explicit constexpr SpecimenTextField(uint8_t index) : index_(index) {}
    const SpecimenTexts& Owner() const;
    SpecimenTexts& Owner();
    template <class Text>
    void PutRepeated(Text&& text);

    uint8_t index_;
};

class SpecimenTexts {
public:
    // The fields that repeat across a document, held in the shared block.
    static constexpr std::size_t kOwn = 7;
    static constexpr std::size_t kRepeated = 14;

    // Identification and descriptive metadata: the first seven are each
    // specimen's own.
    SpecimenTextField Id1{0}, Id2{1}, Id3{2};
    SpecimenTextField Note{3};
    SpecimenTextField AcquireNote{4};
    SpecimenTextField AcquireDate{5};   // SQL date-time text
    SpecimenTextField SerialNumber{6};
    SpecimenTextField ProductionDate{7};  // "YYYY-MM-DD"
    SpecimenTextField Originator{8};
    SpecimenTextField Manufacturer{9};
    SpecimenTextField Model{10};
    SpecimenTextField Material{11};
    SpecimenTextField Surface{12};
    SpecimenTextField Backing{13};
    // Instrument and measurement conditions.
    SpecimenTextField Instrument{14};
    SpecimenTextField InstrSerNum{15};
    SpecimenTextField Geometry{16};
    SpecimenTextField Aperture{17};
    SpecimenTextField Filter{18};
    SpecimenTextField InstrIlluminant{19};
    SpecimenTextField Reference{20};

    // The block of the repeated texts, shared by the specimens holding it.
    struct RepeatedBlock {
        std::atomic<uint32_t> refs{1};
        SharedText texts[kRepeated];
    };
    // One hold of a block (none: every repeated text is empty).
    class Repeated {
    public:
        Repeated() = default;
        Repeated(const Repeated& other) noexcept : p_(other.p_) { Keep(); }
        Repeated(Repeated&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
        Repeated& operator=(const Repeated& other) noexcept
        {
            if (p_ != other.p_) {
                other.Keep();
                Release();
                p_ = other.p_;
            }
            return *this;
        }
        Repeated& operator=(Repeated&& other) noexcept
        {
            if (this != &other) {
                Release();
                p_ = other.p_;
                other.p_ = nullptr;
            }
            return *this;
        }
        ~Repeated() { Release(); }

        const RepeatedBlock* get() const { return p_; }
        // The block to change, this hold's alone (copied where shared).
        RepeatedBlock& Own();

    private:
        void Keep() const noexcept
        {
            if (p_)
                p_->refs.fetch_add(1, std::memory_order_relaxed);
        }
        void Release() noexcept;
        RepeatedBlock* p_ = nullptr;
    };

    SpecimenTexts() = default;
    // The fields keep their places; the texts are copied.
    SpecimenTexts(const SpecimenTexts& other) : repeated_(other.repeated_)
    {
        for (std::size_t k = 0; k < kOwn; ++k)
            own_[k] = other.own_[k];
    }
    SpecimenTexts(SpecimenTexts&& other) noexcept;
    SpecimenTexts& operator=(const SpecimenTexts& other);
    SpecimenTexts& operator=(SpecimenTexts&& other) noexcept;
    ~SpecimenTexts() = default;

    // Where every repeated text equals `last`'s, the block of `last` is
    // shared; else `last` becomes this one's. For a reader's records in turn
    // (the memory guard counts a block for each record whose repeated texts
    // differ from the record's before).
    void ShareRepeatedTexts(Repeated& last);
    // A specimen without repeated texts takes `last`'s, to be assigned over.
    void StartFromRepeatedTexts(const Repeated& last)
    {
        if (!repeated_.get())
            repeated_ = last;
    }
    // The block of repeated texts held (null where all are empty): the same
    // for specimens that share it.
    const void* RepeatedIdentity() const { return repeated_.get(); }
    // Whether field `index` (0 to 20) lies in the shared block.
    static constexpr bool Repeats(std::size_t index) { return index >= kOwn; }

    // Kept public so that the class keeps a standard layout: the fields find
    // the texts from their own place in it.
    SharedText own_[kOwn];
    Repeated repeated_;
};

static_assert(std::is_standard_layout_v<SpecimenTexts>);
static_assert(offsetof(SpecimenTexts, Id1) == 0 && offsetof(SpecimenTexts, Reference) == 20);

inline const SpecimenTexts& SpecimenTextField::Owner() const
{
    // The fields are the first bytes of their block, one after the other.
    return *reinterpret_cast<const SpecimenTexts*>(reinterpret_cast<const char*>(this) - index_);
}

inline SpecimenTexts& SpecimenTextField::Owner()
{
    return *reinterpret_cast<SpecimenTexts*>(reinterpret_cast<char*>(this) - index_);
}

inline const SharedText& SpecimenTextField::Get() const
{
    static const SharedText kEmpty;
    const SpecimenTexts& t = Owner();
    if (index_ < SpecimenTexts::kOwn)
        return t.own_[index_];
    const SpecimenTexts::RepeatedBlock* block = t.repeated_.get();
    return block ? block->texts[index_ - SpecimenTexts::kOwn] : kEmpty;
}

inline SpecimenTextField& SpecimenTextField::operator=(const SharedText& text)
{
    if (index_ < SpecimenTexts::kOwn)
        Owner().own_[index_] = text;
    else
        PutRepeated(text);
    return *this;
}

inline SpecimenTextField& SpecimenTextField::operator=(SharedText&& text)
{
    if (index_ < SpecimenTexts::kOwn)
        Owner().own_[index_] = std::move(text);
    else
        PutRepeated(std::move(text));
    return *this;
}
