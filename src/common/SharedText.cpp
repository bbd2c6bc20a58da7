#include "common/SharedText.h"

#include "common/Sanitizers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

// The sanitizer's leak check looks for pointers in the heap, not in mappings.
#if __has_include(<sys/mman.h>) && !defined(VANTOREL_ASAN)
#include <sys/mman.h>
#define VANTOREL_TEXTS_MAPPED 1
#endif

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

namespace {

// The first block of a read's table of texts.
constexpr std::size_t kTableBlock = std::size_t{1} << 20;

// Blocks mapped apart from the heap: given back whole when the table goes,
// where the heap would keep them among the texts read meanwhile.
class MappedBlocks : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t align) override
    {
#if defined(VANTOREL_TEXTS_MAPPED)
        (void)align;  // pages are aligned beyond any object's need
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return p;
#else
        return ::operator new(bytes, std::align_val_t(align));
#endif
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t align) override
    {
#if defined(VANTOREL_TEXTS_MAPPED)
        (void)align;
        ::munmap(p, bytes);
#else
        (void)bytes;
        ::operator delete(p, std::align_val_t(align));
#endif
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

MappedBlocks& TableBlocks()
{
    static MappedBlocks blocks;
    return blocks;
}

} // namespace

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
    if (!seen_) {
        room_ = std::make_unique<std::pmr::monotonic_buffer_resource>(kTableBlock, &TableBlocks());
        seen_ = std::make_unique<std::pmr::unordered_set<SharedText, Hash, Equal>>(room_.get());
    }
    const auto found = seen_->find(text);
    if (found != seen_->end()) {
        ++found_[field];
        return *found;
    }
    return *seen_->insert(SharedText(text)).first;
}

void TextRun::Forget()
{
    seen_.reset();
    room_.reset();
}
