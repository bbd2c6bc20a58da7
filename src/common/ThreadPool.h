#pragma once
// The process's threads for work beside the window's thread: started once,
// as many as the cores the process may use, and kept; each gives way to the
// window's thread when the cores are all busy. The threaded read,
// the pictures drawn away from the window and ParallelFor hand them tasks.
//
// A task not yet taken by a pool thread when it is joined runs on the joining
// thread instead (or not at all once asked to stop), so a task that waits for
// others of its own never waits for a pool thread that is busy: nested use
// cannot deadlock.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

// The cores this process may run on: its affinity mask (taskset, a
// container's CPU set), not every core of the machine.
std::size_t UsableCores();

class ThreadPool {
    struct Job;

public:
    // A task handed to the pool. Its end joins it, as a std::jthread's does:
    // asked to stop, then waited for.
    class Task {
    public:
        Task() = default;
        Task(Task&&) noexcept = default;
        Task& operator=(Task&& other) noexcept;
        ~Task();

        void RequestStop();
        bool StopRequested() const;
        // Returns once the task has run; one no pool thread has taken yet runs
        // here unless asked to stop. An exception it threw is thrown again here.
        void Join();
        bool Joinable() const { return job_ != nullptr; }

    private:
        friend class ThreadPool;
        Task(ThreadPool* pool, std::shared_ptr<Job> job) : pool_(pool), job_(std::move(job)) {}
        ThreadPool* pool_ = nullptr;
        std::shared_ptr<Job> job_;
    };

    // The process's pool, its threads started at the first call.
    static ThreadPool& Shared();

    explicit ThreadPool(std::size_t threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    std::size_t Size() const { return threads_.size(); }
    Task Start(std::function<void(std::stop_token)> run);

private:
    struct Job {
        std::function<void(std::stop_token)> run;
        std::stop_source stop;
        bool taken = false;  // by a pool thread or the one that joins it
        bool done = false;
        std::exception_ptr failure;
    };

    void Work(std::stop_token poolStop);
    void Run(Job& job);

    std::mutex lock_;
    std::condition_variable_any more_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::jthread> threads_;
};
