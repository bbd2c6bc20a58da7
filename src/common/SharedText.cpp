#include "common/SharedText.h"

#include "common/MappedMemory.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

uint64_t SharedText::Make(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text.size() <= kInline) {
        uint64_t word = (text.size() << 1) | 1;
        std::memcpy(reinterpret_cast<char*>(&word) + 1, text.data(), text.size());
        return word;
    }
    if (text.size() >= kTaken - kTextAt - 1)
        throw std::length_error("SharedText: text too long");
    void* block = ::operator new(kTextAt + text.size() + 1);
    Rep* rep = ::new (block) Rep{{1}, static_cast<uint32_t>(text.size())};
    char* chars = static_cast<char*>(block) + kTextAt;
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
    return reinterpret_cast<uintptr_t>(rep);
}

uint64_t SharedText::Take(std::string&& text)
{
    if (text.size() < kTakenFrom)
        return Make(text);
    auto* taken = new Taken;
    taken->refs.store(1, std::memory_order_relaxed);
    taken->size = kTaken;
    taken->text = std::move(text);
    return reinterpret_cast<uintptr_t>(static_cast<Rep*>(taken));
}

std::size_t SharedText::HeapBytes() const
{
    return HeapBytesOf(size());
}

namespace {

// The slots a read's table of texts starts with (16 bytes each).
constexpr std::size_t kFirstSlots = std::size_t{1} << 12;

// A hash of a text whose high bits vary with every byte: the table takes
// its slot from them.
uint64_t HashOf(std::string_view text)
{
    const char* p = text.data();
    std::size_t n = text.size();
    uint64_t h = n * 0x9e3779b97f4a7c15u;
    const auto mix = [&h](uint64_t chunk) {
        h = (h ^ chunk) * 0xff51afd7ed558ccdu;
        h ^= h >> 32;
    };
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        mix(chunk);
    }
    if (n > 0) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, p, n);
        mix(chunk ^ 0xff);
    }
    return (h ^ (h >> 29)) * 0xc4ceb9fe1a85ec53u;
}

} // namespace

std::pair<SharedText, bool> TextRun::Seen::Share(std::string_view text)
{
    // Filled to three quarters before growing: the slots are memory of
    // their own, and each new page of it is a fault the read waits for,
    // where a few more probes stay within pages already touched.
    if ((size_ + 1) * 4 > (mask_ + 1) * 3)
        Grow();
    const uint64_t hash = HashOf(text);
    for (std::size_t at = hash >> shift_;; ++at) {
        Slot& slot = slots_[at & mask_];
        if (slot.text.empty()) {
            slot.hash = hash;
            slot.text = SharedText(text);
            ++size_;
            return {slot.text, false};
        }
        if (slot.hash == hash && SameText(slot.text.view(), text))
            return {slot.text, true};
    }
}

void TextRun::Seen::Grow()
{
    const std::size_t count = slots_ ? (mask_ + 1) * 2 : kFirstSlots;
    const int shift = 64 - std::countr_zero(count);
    auto* grown = static_cast<Slot*>(MapMemory(count * sizeof(Slot)));
    for (std::size_t k = 0; k < count; ++k)
        ::new (&grown[k]) Slot{0, SharedText()};
    if (slots_) {
        for (std::size_t k = 0; k <= mask_; ++k) {
            Slot& slot = slots_[k];
            if (slot.text.empty())
                continue;
            for (std::size_t at = slot.hash >> shift;; ++at) {
                Slot& to = grown[at & (count - 1)];
                if (to.text.empty()) {
                    to.hash = slot.hash;
                    to.text = std::move(slot.text);
                    break;
                }
            }
        }
    }
    const std::size_t kept = size_;
    Clear();
    slots_ = grown;
    mask_ = count - 1;
    shift_ = shift;
    size_ = kept;
}

void TextRun::Seen::Clear()
{
    if (!slots_)
        return;
    for (std::size_t k = 0; k <= mask_; ++k)
        slots_[k].~Slot();
    UnmapMemory(slots_, (mask_ + 1) * sizeof(Slot));
    slots_ = nullptr;
    mask_ = 0;
    size_ = 0;
}

SharedText TextRun::Find(std::size_t field, std::string_view text)
{
    // A text held within its word, and a long one, would take more kept here.
    if (text.size() <= SharedText::kInline || text.size() > kSoughtAtMost)
        return SharedText(text);
    // Long enough for texts drawn from some thousands to show their repeats.
    constexpr uint32_t kTrial = 4096;
    if (sought_[field] >= kTrial && found_[field] < sought_[field] / 16)
        return SharedText(text);
    ++sought_[field];
    auto [shared, found] = seen_.Share(text);
    found_[field] += found;
    return std::move(shared);
}

void TextRun::Forget()
{
    seen_.Clear();
}
