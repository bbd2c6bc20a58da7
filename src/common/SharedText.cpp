#include "common/SharedText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// What malloc takes for a block of `bytes`: its header, rounded to 16 bytes.
std::size_t Allocated(std::size_t bytes)
{
    return std::max<std::size_t>(32, (bytes + 8 + 15) / 16 * 16);
}

} // namespace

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

std::size_t SharedText::HeapBytesOf(std::size_t length)
{
    if (length <= kInline)
        return 0;
    // A long text may be one taken with its string.
    if (length >= kTakenFrom)
        return Allocated(sizeof(Taken)) + Allocated(length + 1);
    return Allocated(kTextAt + length + 1);
}

std::size_t SharedText::HeapBytes() const
{
    return HeapBytesOf(size());
}
