#include "specimen/PasteMemory.h"

#include <algorithm>
#include <new>

namespace SpecimenMemory {

void PasteCount::Add(const RecordShape& record)
{
    const uint64_t bytes = RecordBytes(record, false);
    ++records_;
    computed_ = SpecimenMemory::Add(computed_, bytes);
    largest_ = std::max(largest_, bytes);
}

uint64_t PasteCount::Needed(const PasteKeeper& keeper) const
{
    const uint64_t kept = SpecimenMemory::Add(computed_, Mul(records_, keeper.rowBytes));
    return keeper.copies ? SpecimenMemory::Add(kept, largest_) : kept;
}

bool PasteCount::Fits(const PasteKeeper& keeper) const { return Needed(keeper) <= AvailableBytes(); }

bool IncomingText::Room(uint64_t size)
{
    if (refused_)
        return false;
    if (size <= text_.capacity())
        return true;
    // Growing past what was told doubles, so an owner that told too little
    // costs no copy a chunk; the copy holds old and new at once, and the old
    // is already in use.
    uint64_t room = std::max<uint64_t>(size, SpecimenMemory::Mul(text_.capacity(), 2));
    if (!FitsBytes(room))
        room = size;
    if (room > text_.max_size() || !FitsBytes(room))
        return Refuse();
    try {
        // Made anew: the string's own growth could take twice what was counted.
        std::string grown;
        grown.reserve(static_cast<std::size_t>(room));
        grown.append(text_);
        text_.swap(grown);
    } catch (const std::bad_alloc&) {
        return Refuse();
    }
    return true;
}

bool IncomingText::Refuse()
{
    Clear();
    refused_ = true;
    return false;
}

void IncomingText::Clear()
{
    std::string().swap(text_);
    complete_ = false;
}

std::string_view IncomingText::Wanted(std::string_view more)
{
    if (through_) {
        if (const auto end = more.find(*through_); end != std::string_view::npos) {
            complete_ = true;
            return more.substr(0, end + 1);
        }
    }
    return more;
}

bool IncomingText::Expect(uint64_t bytes)
{
    // Of a text cut at `through`, the size told says nothing of the part kept.
    if (through_)
        return !refused_;
    return Room(SpecimenMemory::Add(text_.size(), bytes));
}

bool IncomingText::Append(std::string_view more)
{
    if (complete_)
        return !refused_;
    more = Wanted(more);
    if (!Room(SpecimenMemory::Add(text_.size(), more.size())))
        return false;
    text_.append(more);
    return true;
}

bool IncomingText::AppendLatin1(std::string_view more)
{
    if (complete_)
        return !refused_;
    more = Wanted(more);
    const auto high = static_cast<uint64_t>(
        std::count_if(more.begin(), more.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    if (!Room(SpecimenMemory::Add(text_.size(), SpecimenMemory::Add(more.size(), high))))
        return false;
    for (const char c : more) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            text_.push_back(c);
        } else {
            text_.push_back(static_cast<char>(0xC0 | (u >> 6)));
            text_.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return true;
}

} // namespace SpecimenMemory
