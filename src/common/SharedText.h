#pragma once
// An immutable text held once however many copies are made of it: a copy is
// a pointer and a reference count, so the texts that repeat across the
// specimens of a document (the instrument, the material, the originator ...)
// take their memory once. Copies and releases may happen on any thread. An
// empty text holds nothing; any other is one block, its characters within.
// Reads as a string view (or a copy as a std::string); every change gives
// the text a new value of its own.
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstddef>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class SharedText {
public:
    SharedText() = default;
    SharedText(const std::string& text) : rep_(Make(text)) {}
    SharedText(std::string_view text) : rep_(Make(text)) {}
    SharedText(const char* text) : rep_(Make(text)) {}
    SharedText(const SharedText& other) noexcept : rep_(other.rep_) { Keep(); }
    SharedText(SharedText&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
    SharedText& operator=(const SharedText& other) noexcept
    {
        if (rep_ != other.rep_) {
            other.Keep();
            Release();
            rep_ = other.rep_;
        }
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept
    {
        if (this != &other) {
            Release();
            rep_ = std::exchange(other.rep_, nullptr);
        }
        return *this;
    }
    SharedText& operator=(const std::string& text) { return *this = SharedText(text); }
    SharedText& operator=(std::string_view text) { return *this = SharedText(text); }
    SharedText& operator=(const char* text) { return *this = SharedText(text); }
    ~SharedText() { Release(); }

    std::string_view view() const { return rep_ ? std::string_view(rep_->Text(), rep_->size) : std::string_view(); }
    // A copy of the text.
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }
    operator std::string_view() const { return view(); }

    bool empty() const { return rep_ == nullptr; }
    std::size_t size() const { return rep_ ? rep_->size : 0; }
    std::size_t length() const { return size(); }
    const char* c_str() const { return rep_ ? rep_->Text() : ""; }
    const char* data() const { return c_str(); }
    const char* begin() const { return c_str(); }
    const char* end() const { return c_str() + size(); }
    char operator[](std::size_t i) const { return c_str()[i]; }
    char front() const { return view().front(); }
    char back() const { return view().back(); }
    std::string substr(std::size_t pos = 0, std::size_t n = std::string::npos) const
    {
        return std::string(view().substr(pos, n));
    }
    std::size_t find(std::string_view what, std::size_t pos = 0) const { return view().find(what, pos); }
    std::size_t find(char c, std::size_t pos = 0) const { return view().find(c, pos); }
    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return view().ends_with(suffix); }

    void clear() { Release(); }
    SharedText& operator+=(std::string_view more) { return *this = str() + std::string(more); }
    SharedText& operator+=(char c) { return *this = str() + c; }

    // Names the text object held (null for an empty text): equal for texts
    // that share it.
    const void* Identity() const { return rep_; }
    // Whether the two hold the very same text object (not merely equal texts).
    bool SharesWith(const SharedText& other) const { return rep_ != nullptr && rep_ == other.rep_; }
    // Bytes of the heap the text object takes (its string's storage too),
    // whoever else holds it; 0 for an empty text.
    std::size_t HeapBytes() const;
    // What a text object of `length` bytes takes of the heap.
    static std::size_t HeapBytesOf(std::size_t length);

    friend bool operator==(const SharedText& a, const SharedText& b)
    {
        return a.rep_ == b.rep_ || a.view() == b.view();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) { return a.view() <=> b.view(); }
    friend std::strong_ordering operator<=>(const SharedText& a, std::string_view b) { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(const SharedText& a, const std::string& b)
    {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const SharedText& a, const char* b) { return a.view() <=> b; }

    friend std::string operator+(const SharedText& a, const SharedText& b) { return a.str() + b.str(); }
    friend std::string operator+(const SharedText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const SharedText& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const char* a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const SharedText& a, char b) { return a.str() + b; }
    friend std::string operator+(char a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const SharedText& a, std::string_view b) { return a.str() + std::string(b); }
    friend std::string operator+(std::string_view a, const SharedText& b) { return std::string(a) + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.view(); }

private:
    // The count, the length and the characters with a closing NUL, in one block.
    struct Rep {
        std::atomic<uint32_t> refs;
        uint32_t size;
        const char* Text() const { return reinterpret_cast<const char*>(this) + sizeof(Rep); }
    };
    static constexpr std::size_t kTextAt = sizeof(Rep);

    // Null for an empty text. Throws std::length_error beyond 4 GiB.
    static Rep* Make(std::string_view text);
    void Keep() const noexcept
    {
        if (rep_)
            rep_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept
    {
        if (rep_ && rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            rep_->~Rep();
            ::operator delete(static_cast<void*>(rep_));
        }
        rep_ = nullptr;
    }

    Rep* rep_ = nullptr;
};

// The texts one reader makes, each field's last one kept: a text equal to
// the one before it in the same field is shared with it instead of being
// held again. For one thread at a time.
class TextRun {
public:
    static constexpr std::size_t kFields = 32;
    // `into` becomes `text`, shared with field `field`'s last text where equal.
    void Assign(std::size_t field, std::string_view text, SharedText& into)
    {
        SharedText& last = last_[field % kFields];
        if (last.view() != text)
            last = SharedText(text);
        into = last;
    }

private:
    SharedText last_[kFields];
};
