#pragma once
// The records of a document read and computed on the pool's threads beside
// the reader's.
#include "collection/CollectionDocument.h"
#include "collection/CollectionRecords.h"
#include "common/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace CollectionFormat {

extern std::atomic<std::size_t> gTestReadCores;
extern std::atomic<bool> gTestHelpersHeld;
extern std::atomic<std::atomic<std::size_t>*> gTestComputed;
extern std::atomic<std::atomic<int>*> gTestRunning;

// Counts a begun read's pool task while it runs, for tests.
class RunningForTesting {
public:
    RunningForTesting() : counted_(gTestRunning.load())
    {
        if (counted_)
            counted_->fetch_add(1);
    }
    ~RunningForTesting()
    {
        if (counted_)
            counted_->fetch_sub(1);
    }
    RunningForTesting(const RunningForTesting&) = delete;
    RunningForTesting& operator=(const RunningForTesting&) = delete;

private:
    std::atomic<int>* counted_;
};

void ComputeCounted(Specimen& s, const CollectionConditions& c, const ColorModule::IlluminantWeights* matched);

// Threads for reading `records` beside the window's, the reader's among them:
// 1 where one is better.
std::size_t ReadingThreads(std::size_t records, std::size_t chunk, std::size_t least, std::size_t most);

// Works out the colorimetry of the specimens a reader has completed on a few
// of the pool's threads while the reader goes on with the next records. Only the
// reader takes from the document's storage; the helpers fill each specimen in
// place, every one by the same code a lone read runs. A failure is kept with
// the index of its specimen, and the earliest one wins, as it would have
// stopped a read that computed each record in turn.
class ColorimetryHelpers {
public:
    // Records per piece of work.
    static constexpr std::size_t kChunk = 256;
    // Below this many records the threads cost more than they save.
    static constexpr std::size_t kLeast = 1024;
    // Threads at most, the reader's among them.
    static constexpr std::size_t kMostThreads = 8;

    // Null where the document is too small or only one core may be used.
    static std::unique_ptr<ColorimetryHelpers> Start(std::size_t expected, const CollectionConditions& c,
                                                     const ColorModule::IlluminantWeights* matched)
    {
        const std::size_t threads = ReadingThreads(expected, kChunk, kLeast, kMostThreads);
        if (threads <= 1)
            return nullptr;
        auto helpers = std::unique_ptr<ColorimetryHelpers>(new ColorimetryHelpers(expected, c, matched));
        helpers->helpers_.reserve(threads - 1);
        for (std::size_t t = 1; t < threads; ++t)
            helpers->helpers_.push_back(
                ThreadPool::Shared().Start([h = helpers.get()](std::stop_token) { h->Work(); }));
        return helpers;
    }

    ColorimetryHelpers(const ColorimetryHelpers&) = delete;
    ColorimetryHelpers& operator=(const ColorimetryHelpers&) = delete;
    ~ColorimetryHelpers() { Finish(); }

    // The next record's specimen, complete and laid in the storage.
    void Add(Specimen& s)
    {
        if (added_ == expected_) {
            // Never for a document that holds as many records as its size allows.
            Compute(added_++, s);
            done_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        items_[added_++] = &s;
        if (added_ % kChunk == 0) {
            {
                const std::lock_guard<std::mutex> hold(lock_);
                published_ = added_;
            }
            // One chunk more: one helper is enough to take it.
            more_.notify_one();
        }
    }

    // The index of the earliest specimen whose colorimetry failed, or the
    // number added while none did.
    std::size_t FailedAt() const { return failedAt_.load(std::memory_order_relaxed); }

    // The specimens added whose colorimetry is worked out (or passed over
    // after a failure before them).
    std::size_t Done() const { return done_.load(std::memory_order_relaxed); }

    // Waits until every specimen added has its colorimetry (the reader helps)
    // and the threads are gone, calling `progress` (when given) at each piece
    // of work the reader finishes and at least once a frame while it waits.
    // Returns FailedAt() and its failure.
    std::size_t Finish(std::exception_ptr* failure = nullptr, const std::function<void()>& progress = {})
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            published_ = added_;
            finished_ = true;
            more_.notify_all();
        }
        Work(progress);
        if (progress) {
            std::unique_lock<std::mutex> hold(lock_);
            while (Done() < added_) {
                pieceDone_.wait_for(hold, std::chrono::milliseconds(16), [&] { return Done() >= added_; });
                hold.unlock();
                progress();
                hold.lock();
            }
        }
        // A helper no pool thread took yet finds nothing left to do.
        for (ThreadPool::Task& t : helpers_)
            t.Join();
        helpers_.clear();
        const std::lock_guard<std::mutex> hold(lock_);
        if (failure)
            *failure = failure_;
        return std::min(failedAt_.load(), added_);
    }

private:
    ColorimetryHelpers(std::size_t expected, const CollectionConditions& c,
                       const ColorModule::IlluminantWeights* matched)
        : conditions_(c), matched_(matched), expected_(expected), items_(new Specimen*[expected])
    {
    }

    void Work(const std::function<void()>& progress = {})
    {
        std::size_t computed = 0;  // the chunk before, counted done with the next one taken
        for (;;) {
            // A chunk is taken only once the reader has published it, so any
            // helper woken for it can take it.
            std::size_t begin = 0;
            std::size_t end = 0;
            {
                std::unique_lock<std::mutex> hold(lock_);
                if (computed != 0) {
                    done_.fetch_add(computed, std::memory_order_relaxed);
                    if (finished_)
                        pieceDone_.notify_all();
                }
                const bool held = gTestHelpersHeld.load(std::memory_order_relaxed);
                more_.wait(hold, [&] { return (taken_ < published_ && !held) || finished_; });
                begin = taken_;
                end = std::min(begin + kChunk, published_);
                taken_ = std::max(taken_, end);
            }
            if (begin >= end)
                return;
            for (std::size_t i = begin; i < end && i < FailedAt(); ++i)
                Compute(i, *items_[i]);
            computed = end - begin;
            if (progress)
                progress();
        }
    }

    void Compute(std::size_t index, Specimen& s)
    {
        try {
            ComputeCounted(s, conditions_, matched_);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(lock_);
            if (index < failedAt_.load()) {
                failedAt_ = index;
                failure_ = std::current_exception();
            }
        }
    }

    const CollectionConditions& conditions_;
    const ColorModule::IlluminantWeights* matched_;
    const std::size_t expected_;
    const std::unique_ptr<Specimen*[]> items_;
    // The reader's own count, written at every record, and the failure the
    // helpers read at every specimen, each on a cache line of its own.
    alignas(64) std::size_t added_ = 0;
    alignas(64) std::atomic<std::size_t> failedAt_{std::numeric_limits<std::size_t>::max()};
    std::atomic<std::size_t> done_{0};  // written once a chunk
    std::mutex lock_;
    std::condition_variable more_;
    std::condition_variable pieceDone_;  // the reader waits on it once it has read every record
    std::size_t published_ = 0;  // specimens the helpers may take
    std::size_t taken_ = 0;      // specimens a helper has taken
    bool finished_ = false;
    std::exception_ptr failure_;
    std::vector<ThreadPool::Task> helpers_;
};

// Reads a version-50 document's complete records and works out their
// colorimetry on a few threads side by side, the reader's among them, each
// taking the next piece of records in turn into storage of its own; every
// record is read and computed by the code a lone read runs. The records'
// starts are found first by passing over them. A failure is kept with the
// index of its record, and the earliest one wins, as it would have stopped a
// read in turn: the records before it are all read.
class ParallelRecords {
public:
    static constexpr std::size_t kChunk = ColorimetryHelpers::kChunk;

    // The threads for `records`: 1 where a read in turn beside helpers is better.
    static std::size_t Threads(std::size_t records)
    {
        return ReadingThreads(records, kChunk, ColorimetryHelpers::kLeast, ColorimetryHelpers::kMostThreads);
    }

    ParallelRecords(const CollectionConditions& c, const ColorModule::IlluminantWeights* matched)
        : conditions_(c), matched_(matched)
    {
    }
    ParallelRecords(const ParallelRecords&) = delete;
    ParallelRecords& operator=(const ParallelRecords&) = delete;

    // A read begun and never finished is abandoned: no piece is taken after
    // this, and the threads are waited for, so none outlives what it reads.
    ~ParallelRecords()
    {
        if (tasks_.empty())
            return;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            failedAt_ = 0;
            readerFinished_ = true;
            readerDone_.notify_all();
        }
        for (ThreadPool::Task& t : tasks_)
            t.RequestStop();
        tasks_.clear();
    }

    // Finds up to `count` records' starts from the reader's position and sets
    // the other threads reading them into `out`, which stays in place until
    // Finish. Leaves the reader after the records passed over; `progress`,
    // when given, is called now and then with nothing done.
    void Begin(BinaryReader& r, std::size_t count, std::size_t threads,
               std::vector<std::shared_ptr<Specimen>>& out, const std::function<void(std::size_t)>& progress)
    {
        data_ = r.data();
        size_ = r.size();
        FindStarts(r, count, progress);
        complete_ = starts_.size() - 1;
        failedAt_ = complete_;
        out.resize(complete_);
        out_ = out.data();
        const std::size_t pieces = (complete_ + kChunk - 1) / kChunk;
        others_ = pieces > 1 ? std::min(threads, pieces) - 1 : 0;
        expected_ = complete_ / (others_ + 1) + kChunk;
        tasks_.reserve(others_);
        for (std::size_t t = 0; t < others_; ++t)
            tasks_.push_back(ThreadPool::Shared().Start([this](std::stop_token) {
                const RunningForTesting running;
                if (gTestHelpersHeld.load()) {
                    // As on a busy machine: nothing before the reader has taken every piece.
                    std::unique_lock<std::mutex> hold(lock_);
                    readerDone_.wait(hold, [&] { return readerFinished_; });
                }
                Work();
                const std::lock_guard<std::mutex> hold(lock_);
                ++othersFinished_;
                pieceDone_.notify_all();
            }));
    }

    // Takes pieces on this thread until none is left, calling `progress` with
    // the records done now and then, and at least once a frame while it waits
    // for the others. Returns how many records of `out` are kept (the rest
    // removed), and throws the earliest failure.
    std::size_t Finish(std::vector<std::shared_ptr<Specimen>>& out, const std::function<void(std::size_t)>& progress)
    {
        Work(progress);
        {
            std::unique_lock<std::mutex> hold(lock_);
            readerFinished_ = true;
            readerDone_.notify_all();
            while (othersFinished_ < others_) {
                if (!progress) {
                    pieceDone_.wait(hold);
                    continue;
                }
                pieceDone_.wait_for(hold, std::chrono::milliseconds(16));
                hold.unlock();
                progress(done_.load(std::memory_order_relaxed));
                hold.lock();
            }
        }
        for (ThreadPool::Task& t : tasks_)
            t.Join();
        tasks_.clear();
        const std::size_t kept = failedAt_.load();
        out.resize(kept);
        if (failure_)
            std::rethrow_exception(failure_);
        return kept;
    }

private:
    void FindStarts(BinaryReader& r, std::size_t count, const std::function<void(std::size_t)>& progress)
    {
        starts_.reserve(count + 1);
        starts_.push_back(r.position());
        try {
            // Nothing done yet, first of all: before any other thread reads.
            for (std::size_t i = 0; i < count; ++i) {
                if (progress && i % 4096 == 0)
                    progress(0);
                SkipRecordV50(r);
                starts_.push_back(r.position());
            }
        } catch (const BinaryReadError&) {
        } catch (const DocumentError&) {
        }
        // The record that stopped the passing is left to the read in turn.
        r.seek(starts_.back());
    }

    void Work(const std::function<void(std::size_t)>& progress = {})
    {
        BinaryReader r(data_, size_);
        SpecimenStorage::Handle storage;
        for (;;) {
            const std::size_t begin = next_.fetch_add(kChunk, std::memory_order_relaxed);
            if (begin >= std::min(complete_, failedAt_.load(std::memory_order_relaxed)))
                return;
            const std::size_t end = std::min(begin + kChunk, complete_);
            // A failure here is the piece's first record's, as in the loop below:
            // a pool thread's exception would leave the reader waiting for it.
            if (!storage) {
                try {
                    storage = SpecimenStorage::Make(expected_, false);
                } catch (...) {
                    Fail(begin, std::current_exception());
                    return;
                }
            }
            for (std::size_t i = begin; i < end; ++i) {
                if (i >= failedAt_.load(std::memory_order_relaxed))
                    return;
                if (progress)
                    progress(done_.load(std::memory_order_relaxed));
                try {
                    r.seek(starts_[i]);
                    auto s = storage->MakeSpecimen();
                    ReadRecordV50(r, *s, storage.get());
                    storage->Lay(s->DataVOriginal, s->HeldVisibleSamples());
                    ComputeCounted(*s, conditions_, matched_);
                    out_[i] = std::move(s);
                } catch (...) {
                    Fail(i, std::current_exception());
                    return;
                }
            }
            done_.fetch_add(end - begin, std::memory_order_relaxed);
        }
    }

    void Fail(std::size_t index, std::exception_ptr e)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (index < failedAt_.load()) {
            failedAt_ = index;
            failure_ = std::move(e);
        }
    }

    const CollectionConditions& conditions_;
    const ColorModule::IlluminantWeights* matched_;
    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::vector<std::size_t> starts_;  // each record's, and where the last one ends
    std::size_t complete_ = 0;         // records passed over whole
    std::size_t expected_ = 0;         // records a thread's storage is first sized for
    std::shared_ptr<Specimen>* out_ = nullptr;
    alignas(64) std::atomic<std::size_t> next_{0};  // the first record of the next piece
    alignas(64) std::atomic<std::size_t> done_{0};  // written once a piece
    alignas(64) std::atomic<std::size_t> failedAt_{0};
    std::mutex lock_;
    std::condition_variable pieceDone_;   // the reader waits on it once it has no piece left
    std::condition_variable readerDone_;  // held threads wait on it
    bool readerFinished_ = false;
    std::size_t others_ = 0;  // threads besides the reader
    std::size_t othersFinished_ = 0;
    std::exception_ptr failure_;
    std::vector<ThreadPool::Task> tasks_;  // the others, until Finish
};

} // namespace CollectionFormat
