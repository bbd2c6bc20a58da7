/*
 * Counts memory before it is taken, both for a paste's records and for the text they arrive in.
 * PasteCount sums record sizes and compares the peak with what is available. IncomingText cuts
 * each piece in Wanted, then either hands it to the sink or has Room enlarge the mapping before
 * the bytes are written. A failure in Room goes through Refuse, which unmaps everything and makes
 * later requests for room fail.
 */
#include "specimen/PasteMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace SpecimenMemory {

void PasteCount::Add(const RecordShape& record)
{
    const uint64_t bytes = RecordBytes(record, false);
    ++records_;
    // Qualified because the member Add hides the namespace's function.
    computed_ = SpecimenMemory::Add(computed_, bytes);
    largest_ = std::max(largest_, bytes);
}

uint64_t PasteCount::Needed(const PasteKeeper& keeper) const
{
    const uint64_t kept = SpecimenMemory::Add(computed_, Mul(records_, keeper.rowBytes));
    // Records of 100 and 300 bytes with rows of 50 need 500, or 800 where the keeper copies.
    return keeper.copies ? SpecimenMemory::Add(kept, largest_) : kept;
}

bool PasteCount::Fits(const PasteKeeper& keeper) const { return Needed(keeper) <= AvailableBytes(); }

namespace {

std::size_t PageSize()
{
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

uint64_t WholePages(uint64_t bytes)
{
    const uint64_t page = PageSize();
    // With pages of 4096, 5000 becomes 8192. Near the top of the range the sum would wrap to a
    // small number, so the maximum is returned, which Room then refuses.
    return bytes > UINT64_MAX - page ? UINT64_MAX : (bytes + page - 1) / page * page;
}

} // namespace

IncomingText::~IncomingText() { Clear(); }

bool IncomingText::Room(uint64_t size)
{
    if (refused_)
        return false;
    if (size <= counted_)
        return true;
    // Counted once, then shared out: the bytes held are already gone from
    // what the system would say is left.
    if (!budgeted_) {
        budget_ = AvailableBytes();
        budgeted_ = true;
    }
    const uint64_t left = budget_ > counted_ ? budget_ - counted_ : 0;
    // A little beyond what is asked, so that pieces of an untold size seldom
    // move the mapping; just what is asked where that is all that is left.
    uint64_t room = SpecimenMemory::Add(size, std::clamp<uint64_t>(size / 8, 1 << 20, 32 << 20));
    // The spare is an eighth, held between 1 and 32 MiB: 80 MiB asks for 90. The subtraction
    // cannot wrap, as size is above counted_ here.
    if (room - counted_ > left)
        room = size;
    const uint64_t pages = WholePages(room);
    if (room - counted_ > left || pages > PTRDIFF_MAX)
        return Refuse();
    // Rounding to pages can leave mapped_ above counted_, so a small growth may need no system
    // call.
    if (pages > mapped_) {
        // The mapping may move, which leaves earlier Text() views dangling. A failed mremap keeps
        // the old mapping, so Refuse can still unmap it.
        void* grown = data_ ? ::mremap(data_, mapped_, static_cast<std::size_t>(pages), MREMAP_MAYMOVE)
                            : ::mmap(nullptr, static_cast<std::size_t>(pages), PROT_READ | PROT_WRITE,
                                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (grown == MAP_FAILED)
            return Refuse();
        data_ = static_cast<char*>(grown);
        mapped_ = static_cast<std::size_t>(pages);
    }
    counted_ = room;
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
    // refused_ is left as it is, so a refusal outlasts Clear, while the budget is read afresh at
    // the next request.
    if (data_)
        ::munmap(data_, mapped_);
    data_ = nullptr;
    size_ = mapped_ = 0;
    counted_ = 0;
    budgeted_ = false;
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
    if (through_ || sink_)
        return !refused_;
    return Room(SpecimenMemory::Add(size_, bytes));
}

bool IncomingText::Sink(std::string_view more)
{
    sunk_ = true;
    // A sink that declines is no failure: the result stays true, and complete_ makes later pieces
    // pass unread.
    if (!sink_(more)) {
        stopped_ = true;
        complete_ = true;
    }
    return true;
}

bool IncomingText::Append(std::string_view more)
{
    if (complete_)
        return !refused_;
    more = Wanted(more);
    if (more.empty())
        return !refused_;
    if (sink_)
        return Sink(more);
    if (!Room(SpecimenMemory::Add(size_, more.size())))
        return false;
    std::memcpy(data_ + size_, more.data(), more.size());
    size_ += more.size();
    return true;
}

bool IncomingText::AppendLatin1(std::string_view more)
{
    if (complete_)
        return !refused_;
    // Cut before conversion, so `through` is compared with the raw Latin-1 bytes.
    more = Wanted(more);
    if (sink_) {
        std::string utf8;
        utf8.reserve(more.size() * 2);
        for (const char ch : more) {
            const auto u = static_cast<unsigned char>(ch);
            if (u < 0x80) {
                utf8 += ch;
            } else {
                // 0xE9 becomes 0xC3 0xA9: the top two bits go in the first byte, the low six in
                // the second.
                utf8 += static_cast<char>(0xC0 | (u >> 6));
                utf8 += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        return utf8.empty() || Sink(utf8);
    }
    // Each high byte takes two bytes in UTF-8, so the room asked for is exact and the loop below
    // writes unchecked.
    const auto high = static_cast<uint64_t>(
        std::count_if(more.begin(), more.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    if (!Room(SpecimenMemory::Add(size_, SpecimenMemory::Add(more.size(), high))))
        return false;
    for (const char c : more) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            data_[size_++] = c;
        } else {
            data_[size_++] = static_cast<char>(0xC0 | (u >> 6));
            data_[size_++] = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return true;
}

} // namespace SpecimenMemory
