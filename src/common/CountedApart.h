#pragma once
// Counts that many threads change at once, each on a cache line of its own:
// one atomic every thread writes moves its line between the cores at each
// change, and a read of 100,000 specimens on eight threads spent more time
// on that than on the specimens.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// A pointer to the same object whose copies are counted apart from the
// original's; the original stays owned while any of them lives. For a
// thread that hands every item it makes a copy of one shared pointer.
template <class T>
std::shared_ptr<T> CountedApart(const std::shared_ptr<T>& shared)
{
    if (!shared)
        return shared;
    auto owner = std::make_shared<std::shared_ptr<T>>(shared);
    return std::shared_ptr<T>(owner, owner->get());
}

// A signed count kept in slots, a thread adding to its own: the sum is exact
// once the threads that changed it are joined.
class SpreadCount {
public:
    void Add(int64_t n) { slots_[ThreadSlot()].value.fetch_add(n, std::memory_order_acq_rel); }
    int64_t Sum() const
    {
        int64_t sum = 0;
        for (const Slot& s : slots_)
            sum += s.value.load(std::memory_order_acquire);
        return sum;
    }

private:
    static constexpr std::size_t kSlots = 16;
    struct alignas(64) Slot {
        std::atomic<int64_t> value{0};
    };
    static std::size_t ThreadSlot()
    {
        static std::atomic<std::size_t> threads{0};
        thread_local const std::size_t slot = threads.fetch_add(1, std::memory_order_relaxed) % kSlots;
        return slot;
    }
    std::array<Slot, kSlots> slots_{};
};
