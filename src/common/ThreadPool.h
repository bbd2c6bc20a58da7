#pragma once
// The process's threads for work beside the window's thread: as many as the
// cores the process may use at most, each started when a task finds no
// thread free, and kept; each gives way to the window's thread when the
// cores are all busy. The threaded read,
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

    // The threads it runs tasks on at most, and those begun so far.
    std::size_t Size() const;
    std::size_t Started() const;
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
    void StartThread();

    mutable std::mutex lock_;
    std::condition_variable_any more_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::size_t most_ = 0;     // lowered where no more threads are to be had
    std::size_t started_ = 0;  // threads begun, or being begun
    std::size_t free_ = 0;     // threads waiting for a task
    std::mutex starting_;      // over threads_, which the threads never touch
    std::vector<std::jthread> threads_;
};
