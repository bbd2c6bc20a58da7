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

// A count of items kept in slots, an item counted on the slot of the thread
// that added it and taken off that slot again by whichever thread removes
// it. Whether any is counted is one word, written only when a slot becomes
// empty or stops being empty, so it can be asked as often as anything.
class SpreadCount {
public:
    // Counts one item; returns the slot to remove it from.
    uint8_t Add()
    {
        const uint8_t slot = ThreadSlot();
        if (slots_[slot].value.fetch_add(1, std::memory_order_acq_rel) == 0)
            filled_.fetch_add(1, std::memory_order_acq_rel);
        return slot;
    }
    void Remove(uint8_t slot)
    {
        if (slots_[slot].value.fetch_sub(1, std::memory_order_acq_rel) == 1)
            filled_.fetch_sub(1, std::memory_order_acq_rel);
    }
    // Exact once the threads that added and removed are joined.
    bool Any() const { return filled_.load(std::memory_order_acquire) > 0; }

private:
    static constexpr std::size_t kSlots = 16;
    struct alignas(64) Slot {
        std::atomic<int64_t> value{0};
    };
    static uint8_t ThreadSlot()
    {
        static std::atomic<std::size_t> threads{0};
        thread_local const auto slot = static_cast<uint8_t>(threads.fetch_add(1, std::memory_order_relaxed) % kSlots);
        return slot;
    }
    alignas(64) std::atomic<int64_t> filled_{0};
    std::array<Slot, kSlots> slots_{};
};
