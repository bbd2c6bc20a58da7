#pragma once
// Every thread of the shared pool kept busy until released or the end of the
// scope, so that nothing handed to the pool meanwhile starts there: it waits,
// or runs on the thread that joins it.
#include "common/ThreadPool.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <vector>

class SharedPoolHeld {
public:
    SharedPoolHeld()
    {
        ThreadPool& pool = ThreadPool::Shared();
        for (std::size_t t = 0; t < pool.Size(); ++t)
            tasks_.push_back(pool.Start([this](std::stop_token) {
                std::unique_lock<std::mutex> hold(lock_);
                ++held_;
                changed_.notify_all();
                changed_.wait_for(hold, std::chrono::seconds(60), [this] { return released_; });
            }));
        std::unique_lock<std::mutex> hold(lock_);
        all_ = changed_.wait_for(hold, std::chrono::seconds(30), [&] { return held_ == tasks_.size(); });
    }
    ~SharedPoolHeld() { Release(); }
    SharedPoolHeld(const SharedPoolHeld&) = delete;
    SharedPoolHeld& operator=(const SharedPoolHeld&) = delete;

    // Whether every thread was taken.
    bool All() const { return all_; }
    void Release()
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            released_ = true;
        }
        changed_.notify_all();
        for (ThreadPool::Task& t : tasks_)
            t.Join();
        tasks_.clear();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t held_ = 0;
    bool released_ = false;
    bool all_ = false;
    std::vector<ThreadPool::Task> tasks_;
};
