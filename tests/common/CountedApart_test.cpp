#include "common/CountedApart.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// The copy points at the same object and keeps it while it lives, however
// the original goes; a null pointer stays null.
TEST(CountedApart, KeepsTheSameObjectOwnedWhileACopyLives)
{
    auto original = std::make_shared<const int>(7);
    const std::weak_ptr<const int> watch = original;
    std::shared_ptr<const int> apart = CountedApart(original);
    EXPECT_EQ(apart.get(), original.get());
    original.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(*apart, 7);
    const std::shared_ptr<const int> copy = apart;
    apart.reset();
    EXPECT_FALSE(watch.expired());
    (void)copy;
    EXPECT_EQ(CountedApart(std::shared_ptr<const int>()), nullptr);
}

// Items added on many threads and removed on others, in any order, leave the
// count empty only once the last is removed.
TEST(SpreadCount, IsEmptyOnlyOnceEveryItemAddedIsRemovedOnWhicheverThread)
{
    SpreadCount count;
    EXPECT_FALSE(count.Any());
    constexpr int kThreads = 20, kEach = 1000;
    std::vector<std::vector<uint8_t>> slots(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < kEach; ++k)
                slots[t].push_back(count.Add());
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_TRUE(count.Any());
    threads.clear();
    // Each thread removes another's items, all but the very last one.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const std::vector<uint8_t>& theirs = slots[(t + 1) % kThreads];
            const std::size_t keep = t == kThreads - 1 ? 1 : 0;
            for (std::size_t k = 0; k + keep < theirs.size(); ++k)
                count.Remove(theirs[k]);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_TRUE(count.Any());
    count.Remove(slots[0].back());
    EXPECT_FALSE(count.Any());
}

} // namespace
