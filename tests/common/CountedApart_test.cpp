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

// Threads adding and taking away on slots of their own leave the exact sum,
// including a count taken by another thread than the one that added it.
TEST(SpreadCount, SumsWhatEveryThreadAddedOnceJoined)
{
    SpreadCount count;
    std::vector<std::thread> threads;
    for (int t = 0; t < 20; ++t)
        threads.emplace_back([&count, t] {
            for (int k = 0; k < 1000; ++k)
                count.Add(t % 2 ? -1 : 2);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(count.Sum(), 10 * 2000 - 10 * 1000);
}

} // namespace
