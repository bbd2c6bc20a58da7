#include "common/ThreadPool.h"

#include <algorithm>
#include <system_error>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

std::size_t UsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Lowers the calling thread's share of the processor, so work in the
// background gives way to the window's thread when the cores are all busy.
void GiveWayToWindowThread()
{
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

} // namespace

ThreadPool& ThreadPool::Shared()
{
    // Two at least: the two graphs of a window draw away from it at once, as
    // they did with a thread each, on a single core too.
    static ThreadPool pool(std::max<std::size_t>(2, UsableCores()));
    return pool;
}

ThreadPool::ThreadPool(std::size_t threads) : most_(threads)
{
    threads_.reserve(threads);
}

ThreadPool::~ThreadPool()
{
    // Joined outside the lock a thread begun by a last task would wait for.
    std::vector<std::jthread> threads;
    {
        const std::lock_guard<std::mutex> hold(starting_);
        threads.swap(threads_);
    }
    for (std::jthread& t : threads)
        t.request_stop();
    threads.clear();
}

std::size_t ThreadPool::Size() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return most_;
}

std::size_t ThreadPool::Started() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return started_;
}

ThreadPool::Task ThreadPool::Start(std::function<void(std::stop_token)> run)
{
    auto job = std::make_shared<Job>();
    job->run = std::move(run);
    bool another = false;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        queue_.push_back(job);
        // A thread woken but not yet past its wait still counts as free, so
        // tasks begun in a row start as many threads as they need, no more.
        another = free_ < queue_.size() && started_ < most_;
        if (another)
            ++started_;
    }
    if (another)
        StartThread();
    more_.notify_one();
    return Task(this, std::move(job));
}

void ThreadPool::StartThread()
{
    try {
        const std::lock_guard<std::mutex> hold(starting_);
        threads_.emplace_back([this](std::stop_token stop) { Work(stop); });
    } catch (const std::system_error&) {
        // No more threads: tasks no thread takes run where they are joined.
        const std::lock_guard<std::mutex> hold(lock_);
        --started_;
        most_ = started_;
    }
}

void ThreadPool::Work(std::stop_token poolStop)
{
    // Everything the pool runs is work beside the window's thread.
    GiveWayToWindowThread();
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            ++free_;
            const bool more = more_.wait(hold, poolStop, [&] { return !queue_.empty(); });
            --free_;
            if (!more)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            if (job->taken)
                continue;  // run by the thread that joined it
            job->taken = true;
        }
        Run(*job);
    }
}

void ThreadPool::Run(Job& job)
{
    std::exception_ptr failure;
    try {
        job.run(job.stop.get_token());
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        job.failure = failure;
        job.done = true;
    }
    done_.notify_all();
}

ThreadPool::Task& ThreadPool::Task::operator=(Task&& other) noexcept
{
    if (this != &other) {
        if (job_) {
            RequestStop();
            try {
                Join();
            } catch (...) {
                // A task dropped unjoined has no one to tell.
            }
        }
        pool_ = other.pool_;
        job_ = std::move(other.job_);
    }
    return *this;
}

ThreadPool::Task::~Task()
{
    if (!job_)
        return;
    RequestStop();
    try {
        Join();
    } catch (...) {
        // As above.
    }
}

void ThreadPool::Task::RequestStop()
{
    if (job_)
        job_->stop.request_stop();
}

bool ThreadPool::Task::StopRequested() const
{
    return job_ && job_->stop.stop_requested();
}

void ThreadPool::Task::Join()
{
    if (!job_)
        return;
    const std::shared_ptr<Job> job = std::move(job_);
    bool here = false;
    {
        std::unique_lock<std::mutex> hold(pool_->lock_);
        if (!job->taken) {
            job->taken = true;
            here = true;
        } else {
            pool_->done_.wait(hold, [&] { return job->done; });
        }
    }
    if (here) {
        if (!job->stop.stop_requested())
            pool_->Run(*job);
        else
            return;
    }
    if (job->failure)
        std::rethrow_exception(job->failure);
}
