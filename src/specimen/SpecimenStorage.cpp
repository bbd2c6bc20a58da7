#include "specimen/SpecimenStorage.h"

#include "common/MappedMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <thread>

namespace {

// Blocks start on a 2 MiB boundary, so that a system set to back memory with
// large pages of its own accord can give each whole 2 MiB in one fault. They
// are not asked for: where free memory goes back to a virtual machine's host
// once it has lain unused for a second (its free-page reporting works in
// 2 MiB blocks), a large page is cleared at several times the cost of its
// 512 small ones, and an open comes after the user has been idle.
constexpr std::size_t kBlock = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;
// A first block at least this large is faulted in ahead of the reader, by
// this much at a time and never more than kFillAhead beyond it (a document
// that claims more records than it holds wastes no more).
constexpr std::size_t kFillLeast = std::size_t{8} << 20;
constexpr std::size_t kFillStep = std::size_t{1} << 20;
constexpr std::size_t kFillAhead = std::size_t{32} << 20;
// Elsewhere a run's pages are faulted in this much at a time ahead of what is
// laid there, by the thread that lays it: one call for many pages costs the
// system about half what a fault at each page does. The stretch starts small
// and grows with what the run has laid, so a read refused after a record or
// two clears and frees a few pages, not the whole stretch.
constexpr std::size_t kFaultLeast = std::size_t{16} << 10;
constexpr std::size_t kFaultStep = std::size_t{128} << 10;
// Without an expected count each block of specimens is as large as those
// before it together, up to this, so the storage grows with the specimens made
// and leaves at most one block's worth unused.
constexpr std::size_t kGrowMost = std::size_t{64} << 20;

void* MapBlock(std::size_t size)
{
#if defined(VANTOREL_MAPPED_MEMORY)
    // Mapped with room to align the start; the excess is unmapped at once.
    const std::size_t span = size + kBlock;
    void* p = MapMemory(span);
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kBlock - 1) & ~(std::uintptr_t{kBlock} - 1);
    if (aligned > start)
        UnmapMemory(p, aligned - start);
    if (const std::uintptr_t tail = start + span - (aligned + size))
        UnmapMemory(reinterpret_cast<void*>(aligned + size), tail);
    return reinterpret_cast<void*>(aligned);
#else
    return MapMemory(size);
#endif
}

// Takes from the storage and gives back only the storage's count of users:
// a specimen's control block holds this allocator (a single pointer) and
// frees through it last of all, so the storage goes with the last specimen.
template <class T>
struct StorageAllocator {
    using value_type = T;
    SpecimenStorage* storage;

    explicit StorageAllocator(SpecimenStorage* s) : storage(s) {}
    template <class U>
    StorageAllocator(const StorageAllocator<U>& other) : storage(other.storage) {}

    T* allocate(std::size_t n) { return static_cast<T*>(storage->Take(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) noexcept { storage->Drop(); }

    template <class U>
    bool operator==(const StorageAllocator<U>& other) const { return storage == other.storage; }
};

} // namespace

SpecimenStorage::Handle SpecimenStorage::Make(std::size_t expected, bool fillAhead)
{
    return Handle(new SpecimenStorage(expected, fillAhead));
}

SpecimenStorage::~SpecimenStorage()
{
    StopFilling();
    for (const auto& [p, size] : blocks_)
        UnmapMemory(p, size);
    --alive_;
}

void SpecimenStorage::Drop()
{
    if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void* SpecimenStorage::From(Run& run, std::size_t bytes, std::size_t align, bool specimens)
{
    const auto at = [&] {
        const auto p = reinterpret_cast<std::uintptr_t>(run.next);
        return reinterpret_cast<char*>((p + align - 1) & ~(std::uintptr_t{align} - 1));
    };
    if (!run.next || at() + bytes > run.end) {
        // The first block of specimens holds the expected ones, to the page;
        // other blocks take 2 MiB, or grow where none were expected. Pages are
        // touched as they fill.
        const std::size_t each = (bytes + align - 1) / align * align;
        const bool first = specimens && !run.next && expected_ > 0;
        std::size_t size = first                           ? expected_ * each
                           : specimens && expected_ == 0 ? std::clamp(run.reserved, kBlock, kGrowMost)
                                                         : kBlock;
        size = std::max(size, bytes + align);
        size = (size + kPage - 1) / kPage * kPage;
        blocks_.reserve(blocks_.size() + 1);
        void* block = nullptr;
        try {
            block = MapBlock(size);
        } catch (const std::bad_alloc&) {
            // A system that will not reserve the whole stretch may still give a block.
            if (size <= kBlock)
                throw;
            size = std::max(kBlock, (bytes + align + kPage - 1) / kPage * kPage);
            block = MapBlock(size);
        }
        blocks_.emplace_back(block, size);
        reserved_ += size;
        run.reserved += size;
        run.next = static_cast<char*>(block);
        run.end = run.next + size;
        if (first)
            StartFilling(run.next, size);
        run.ready = first && filling_.Joinable() ? run.end : run.next;
    }
    char* p = at();
    run.next = p + bytes;
    if (run.next > run.ready)
        FaultIn(run);
    if (filling_.Joinable() && run.next > firstBlock_ && run.next <= firstEnd_)
        taken_.store(static_cast<std::size_t>(run.next - firstBlock_), std::memory_order_relaxed);
    return p;
}

void SpecimenStorage::FaultIn(Run& run)
{
#if defined(VANTOREL_MAPPED_MEMORY) && defined(MADV_POPULATE_WRITE)
    const std::size_t laid = run.reserved - static_cast<std::size_t>(run.end - run.next);
    const auto beyond = reinterpret_cast<std::uintptr_t>(run.next) + std::clamp(laid, kFaultLeast, kFaultStep);
    char* to = std::min(run.end, reinterpret_cast<char*>((beyond + kPage - 1) & ~(std::uintptr_t{kPage} - 1)));
    // An older system without the call, or one short of memory: the pages
    // fault in as they are touched, and any shortage shows there.
    if (::madvise(run.ready, static_cast<std::size_t>(to - run.ready), MADV_POPULATE_WRITE) != 0)
        to = run.end;
    run.ready = to;
#else
    run.ready = run.end;
#endif
}

void SpecimenStorage::StartFilling(char* block, std::size_t size)
{
#if defined(VANTOREL_MAPPED_MEMORY) && defined(MADV_POPULATE_WRITE)
    if (!fillAhead_ || size < kFillLeast || UsableCores() < 2)
        return;
    firstBlock_ = block;
    firstEnd_ = block + size;
    // One thread: two clearing side by side were slower than one here.
    filling_ = ThreadPool::Shared().Start([this, block, size](std::stop_token stop) {
        for (std::size_t at = 0; at < size && !stop.stop_requested();) {
            const std::size_t taken = taken_.load(std::memory_order_relaxed);
            if (at >= taken + kFillAhead) {
                fillWaitsFor_.store(taken, std::memory_order_release);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            fillWaitsFor_.store(SIZE_MAX, std::memory_order_relaxed);
            const std::size_t n = std::min(kFillStep, size - at);
            // An older system without the call: the reader faults them in.
            if (::madvise(block + at, n, MADV_POPULATE_WRITE) != 0)
                return;
            at += n;
        }
    });
#else
    (void)block;
    (void)size;
#endif
}

void SpecimenStorage::StopFilling()
{
    if (!filling_.Joinable())
        return;
    filling_.RequestStop();
    filling_.Join();
    filling_ = ThreadPool::Task();
}

void* SpecimenStorage::Keep(std::size_t bytes, std::size_t align)
{
    return From(samples_, bytes, align, false);
}

void* SpecimenStorage::Take(std::size_t bytes, std::size_t align)
{
    void* p = From(specimens_, bytes, align, true);
    users_.fetch_add(1, std::memory_order_relaxed);
    return p;
}

std::shared_ptr<Specimen> SpecimenStorage::MakeSpecimen()
{
    return std::allocate_shared<Specimen>(StorageAllocator<Specimen>(this));
}

void SpecimenStorage::LayVisibleSamples(Specimen& s)
{
    const SampleSpan visible = s.HeldVisibleSamples();
    const SampleSpan raw = s.DataOriginal.values();
    if (visible.data() == raw.data() && visible.size() == raw.size() && s.DataVOriginal.ShareLaid(s.DataOriginal))
        return;
    Lay(s.DataVOriginal, visible);
}
