#include "common/ParallelFor.h"
#include "common/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Holds a pool thread until released, so a test knows which threads are busy.
class Gate {
public:
    void Enter()
    {
        std::unique_lock<std::mutex> hold(lock_);
        ++inside_;
        changed_.notify_all();
        changed_.wait(hold, [this] { return open_; });
    }
    void WaitForInside(int n)
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return inside_ >= n; });
    }
    void Open()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int inside_ = 0;
    bool open_ = false;
};

// With every pool thread busy, a task that hands the pool tasks of its own
// and joins them runs them itself; one asked to stop before any thread took
// it never runs.
TEST(ThreadPool, TasksNoThreadTookRunWhereTheyAreJoinedUnlessStopped)
{
    ThreadPool pool(1);
    ASSERT_EQ(pool.Size(), 1u);
    Gate gate;
    ThreadPool::Task busy = pool.Start([&](std::stop_token) { gate.Enter(); });
    gate.WaitForInside(1);

    std::vector<std::thread::id> ran(3);
    ThreadPool::Task outer = pool.Start([&](std::stop_token) {
        std::vector<ThreadPool::Task> inner;
        for (std::size_t k = 0; k < ran.size(); ++k)
            inner.push_back(pool.Start([&ran, k](std::stop_token) { ran[k] = std::this_thread::get_id(); }));
        for (ThreadPool::Task& t : inner)
            t.Join();
    });
    outer.Join();
    for (const auto& id : ran)
        EXPECT_EQ(id, std::this_thread::get_id());

    bool stoppedRan = false;
    ThreadPool::Task stopped = pool.Start([&](std::stop_token) { stoppedRan = true; });
    stopped.RequestStop();
    stopped.Join();
    EXPECT_FALSE(stoppedRan);

    gate.Open();
    busy.Join();
    EXPECT_FALSE(busy.Joinable());
}

// Threads begin as tasks find none free: three tasks held at once take three
// threads of eight, and a pool never asked takes none.
TEST(ThreadPool, ThreadsBeginOnlyAsTasksNeedThem)
{
    ThreadPool pool(8);
    EXPECT_EQ(pool.Size(), 8u);
    EXPECT_EQ(pool.Started(), 0u);
    Gate gate;
    std::vector<ThreadPool::Task> held;
    for (int k = 0; k < 3; ++k)
        held.push_back(pool.Start([&](std::stop_token) { gate.Enter(); }));
    gate.WaitForInside(3);
    EXPECT_EQ(pool.Started(), 3u);
    gate.Open();
    for (ThreadPool::Task& t : held)
        t.Join();
    EXPECT_EQ(pool.Size(), 8u);
}

// A task's end asks it to stop and waits for it, as a std::jthread's does;
// what it threw is thrown again where it is joined.
TEST(ThreadPool, ATaskGoingStopsItAndAFailureReachesTheJoin)
{
    ThreadPool pool(2);
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    {
        ThreadPool::Task waits = pool.Start([&](std::stop_token stop) {
            started = true;
            while (!stop.stop_requested())
                std::this_thread::yield();
            sawStop = true;
        });
        while (!started)
            std::this_thread::yield();
    }
    EXPECT_TRUE(sawStop);

    ThreadPool::Task fails = pool.Start([](std::stop_token) { throw std::runtime_error("chunk"); });
    EXPECT_THROW(fails.Join(), std::runtime_error);
}

// Pictures drawn away from the window run a ParallelFor on a pool thread:
// with every thread of the process's pool in such a task, each finishes.
TEST(ThreadPool, ParallelForInsideEveryPoolThreadFinishes)
{
    ThreadPool& pool = ThreadPool::Shared();
    const std::size_t n = pool.Size();
    ASSERT_GE(n, 2u);
    Gate gate;
    std::vector<std::atomic<int>> sums(n);
    std::vector<ThreadPool::Task> tasks;
    for (std::size_t t = 0; t < n; ++t)
        tasks.push_back(pool.Start([&, t](std::stop_token) {
            gate.Enter();
            ParallelFor(1000, 10, [&](std::size_t begin, std::size_t end) {
                sums[t] += static_cast<int>(end - begin);
            });
        }));
    gate.WaitForInside(static_cast<int>(n));
    gate.Open();
    for (ThreadPool::Task& t : tasks)
        t.Join();
    for (const auto& s : sums)
        EXPECT_EQ(s.load(), 1000);
}

} // namespace
