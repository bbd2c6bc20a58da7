#include "collection/CollectionSideBySide.h"

#include "collection/CollectionReadSteps.h"
#include "collection/CollectionRecords.h"
#include "common/CountedApart.h"
#include "specimen/SpecimenStorage.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>

namespace CollectionFormat {

namespace {

// The passing over asks for the record this many records' length ahead of
// it: each record's lengths wait on its first bytes, and records longer than
// a few cache lines (versions 2 to 32 carry four values a sample) leave the
// processor's own prefetching behind.
constexpr std::size_t kPassAhead = 4;

} // namespace

RunningTask::RunningTask(const CollectionReadThreads& threads) : counted_(threads.Running)
{
    if (counted_)
        counted_->fetch_add(1);
}

RunningTask::~RunningTask()
{
    if (counted_)
        counted_->fetch_sub(1);
}

void ComputeRecord(Specimen& s, const std::shared_ptr<const CollectionConditions>& c,
                   const ColorModule::IlluminantWeights* matched, const CollectionReadThreads& threads)
{
    if (matched && matched == c->Weights.get())
        ApplyConditionsWhenAsked(s, c);
    else
        ApplyConditions(s, *c, matched);
    if (threads.Computed)
        threads.Computed->fetch_add(1, std::memory_order_relaxed);
}

std::size_t RecordPieces::Threads(std::size_t records, const CollectionReadThreads& threads)
{
    const std::size_t cores = threads.Threads ? threads.Threads
                                              : std::min(UsableCores(), records / kRecordsPerThread);
    const std::size_t most = std::min({cores, kMostThreads, (records + kChunk - 1) / kChunk});
    return records < kLeast ? 1 : std::max<std::size_t>(most, 1);
}

RecordPieces::RecordPieces(std::shared_ptr<const CollectionConditions> c,
                           const ColorModule::IlluminantWeights* matched, const CollectionReadThreads& threads)
    : conditions_(std::move(c)), matched_(matched), threads_(threads)
{
}

RecordPieces::~RecordPieces()
{
    if (!tasks_.empty())
        Abandon();
}

void RecordPieces::Abandon()
{
    // No piece is taken after this, no task starts working, and the ones
    // working end at their next record; their ends wait for them.
    failedAt_ = 0;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        closed_ = true;
        feeding_ = false;
    }
    fed_.notify_all();
    for (ThreadPool::Task& t : tasks_)
        t.RequestStop();
    tasks_.clear();
}

bool RecordPieces::BeginReading(BinaryReader& r, int64_t version, std::size_t count, std::size_t threads,
                                const std::function<void(std::size_t)>& progress, uint64_t memory, bool whole,
                                uint64_t freed)
{
    const std::size_t start = r.position();
    version_ = version;
    data_ = r.data();
    size_ = r.size();
    // Sized once where the others read the starts found while the pass goes
    // on. A pass before any reading, as for a count the file cannot hold,
    // writes only the starts it finds.
    starts_.clear();
    if (whole) {
        starts_.reserve(count + 1);
        starts_.push_back(start);
    } else {
        starts_.resize(count + 1);
        starts_[0] = start;
    }
    sameTexts_.clear();
    sameTexts_.resize((count + kChunk - 1) / kChunk);
    // Unless the records must be known to fit whole first, the others read
    // each piece as soon as the pass has found its records, instead of
    // waiting for the pass over all of them; the pass runs ahead of them and
    // stops them where the memory runs out.
    const bool early = !whole;
    if (early) {
        records_ = count;
        out_.resize(records_);
        available_ = 0;
        feeding_ = true;
    }
    std::size_t found = 0;
    SpecimenMemory::Asked asked;
    SkippedTexts before;
    bool outgrown = false;
    try {
        // Nothing done yet, first of all: before any other thread reads.
        // Once they read, what they have done shows as each piece is handed
        // over, however long this pass is kept from its core.
        const std::size_t every = early ? kChunk : 4096;
        for (std::size_t i = 0; i < count; ++i) {
            if (progress && i % every == 0)
                progress(Done());
            const std::size_t at = r.position();
            const bool fresh = i % SpecimenMemory::kSharedTextRun == 0;
            if (fresh)
                before = {};
            asked.Add(SkipRecord(r, version, &before));
            // Compared with no record before: nothing learnt for the read.
            // Without room for a block its records' texts are compared again.
            if (i % kChunk == 0)
                sameTexts_[i / kChunk].reset(new (std::nothrow) uint32_t[kChunk]());
            if (uint32_t* same = sameTexts_[i / kChunk].get())
                same[i % kChunk] = fresh ? 0 : before.Same;
            if (early && !asked.FitsIn(memory, freed)) {
                outgrown = true;
                break;
            }
            if (whole)
                starts_.push_back(r.position());
            else
                starts_[found + 1] = r.position();
            ++found;
            const std::size_t ahead = r.position() + kPassAhead * (r.position() - at);
            if (ahead + 128 <= size_) {  // a record's lengths lie in its first two lines
                __builtin_prefetch(data_ + ahead);
                __builtin_prefetch(data_ + ahead + 64);
            }
            if (early && found % kChunk == 0) {
                {
                    const std::lock_guard<std::mutex> hold(lock_);
                    available_.store(found, std::memory_order_release);
                }
                if (found == kChunk)
                    Start(threads);
                else
                    fed_.notify_all();
            }
        }
    } catch (const BinaryReadError&) {
    } catch (const DocumentError&) {
    }
    // The record that stopped the passing is left to the read in turn.
    if (early) {
        if (found < kChunk)
            Start(threads);
        {
            const std::lock_guard<std::mutex> hold(lock_);
            available_.store(found, std::memory_order_release);
            feeding_ = false;
        }
        fed_.notify_all();
        // The pieces begun stop too: none of the read is kept.
        if (outgrown)
            Fail(0, std::make_exception_ptr(StorageRefusal("not enough memory for the specimens")));
        asked_ = asked;
        r.seek(starts_[found]);
        return true;
    }
    if (!asked.FitsIn(memory, freed)) {
        // The read in turn asks for each as it comes, and refuses where they stop fitting.
        starts_.clear();
        r.seek(start);
        return false;
    }
    asked_ = asked;
    r.seek(starts_[found]);
    records_ = found;
    out_.resize(records_);
    Start(threads);
    return true;
}

void RecordPieces::BeginComputing(std::vector<std::shared_ptr<Specimen>> records, std::size_t threads)
{
    out_ = std::move(records);
    records_ = out_.size();
    Start(threads);
}

void RecordPieces::BeginFeeding(std::size_t most, std::size_t threads)
{
    out_.resize(most);
    records_ = most;
    available_ = 0;
    feeding_ = true;
    Start(threads);
}

void RecordPieces::Feed(std::shared_ptr<Specimen> record)
{
    if (handed_ >= records_)
        throw DocumentError("more records than the file can hold");
    out_[handed_++] = std::move(record);
    if (handed_ % kChunk == 0) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            available_.store(handed_, std::memory_order_release);
        }
        fed_.notify_all();
    }
}

void RecordPieces::EndFeeding(std::exception_ptr failure)
{
    if (failure)
        Fail(handed_, std::move(failure));
    {
        const std::lock_guard<std::mutex> hold(lock_);
        available_.store(handed_, std::memory_order_release);
        feeding_ = false;
    }
    fed_.notify_all();
}

void RecordPieces::Start(std::size_t threads)
{
    failedAt_ = records_;
    if (!feeding_)
        available_ = records_;
    const std::size_t pieces = (records_ + kChunk - 1) / kChunk;
    // No threads at all is one: the reader's.
    const std::size_t others = pieces > 1 && threads > 1 ? std::min(threads, pieces) - 1 : 0;
    expected_ = records_ / (others + 1) + kChunk;
    ThreadPool& pool = threads_.Pool ? *threads_.Pool : ThreadPool::Shared();
    tasks_.reserve(others);
    for (std::size_t t = 0; t < others; ++t)
        tasks_.push_back(pool.Start([this](std::stop_token) {
            const RunningTask running(threads_);
            {
                const std::lock_guard<std::mutex> hold(lock_);
                if (closed_)
                    return;  // the reader has taken every piece already
                ++running_;
            }
            Work({});
            {
                const std::lock_guard<std::mutex> hold(lock_);
                --running_;
            }
            idle_.notify_all();
        }));
}

std::vector<std::shared_ptr<Specimen>> RecordPieces::Finish(const std::function<void(std::size_t)>& progress,
                                                            std::exception_ptr& failure)
{
    struct Leaving {
        RecordPieces* pieces;
        ~Leaving()
        {
            if (pieces)
                pieces->Abandon();
        }
    } leaving{this};
    Work(progress);
    {
        // Only the tasks at work are waited for; the others, taken back by
        // their joins below or started late, find the read closed.
        std::unique_lock<std::mutex> hold(lock_);
        closed_ = true;
        while (running_ > 0) {
            if (!progress) {
                idle_.wait(hold, [&] { return running_ == 0; });
                break;
            }
            if (idle_.wait_for(hold, std::chrono::milliseconds(16), [&] { return running_ == 0; }))
                break;
            hold.unlock();
            progress(done_.load(std::memory_order_relaxed));
            hold.lock();
        }
    }
    for (ThreadPool::Task& t : tasks_)
        t.Join();
    tasks_.clear();
    leaving.pieces = nullptr;
    // Every text is held by the records that hold it, or gone with them.
    texts_.Clear();
    out_.resize(std::min({failedAt_.load(), available_.load(), records_}));
    // Fewer than begun with (a count the file could not hold, a record cut
    // short): the room for the rest goes.
    out_.shrink_to_fit();
    failure = failure_;
    return std::move(out_);
}

void RecordPieces::Work(const std::function<void(std::size_t)>& progress)
{
    const bool reading = !starts_.empty();
    BinaryReader r(data_, size_);
    SpecimenStorage::Handle storage;
    for (;;) {
        const std::size_t begin = next_.fetch_add(kChunk, std::memory_order_relaxed);
        if (begin >= std::min(records_, failedAt_.load(std::memory_order_relaxed)))
            return;
        std::size_t end = std::min(begin + kChunk, records_);
        if (end > available_.load(std::memory_order_acquire)) {
            // Feeding: wait until the piece is read whole or no more come.
            std::unique_lock<std::mutex> hold(lock_);
            fed_.wait(hold, [&] { return !feeding_ || available_.load(std::memory_order_relaxed) >= end; });
            end = std::min(end, available_.load(std::memory_order_relaxed));
            if (begin >= end)
                return;
        }
        // A failure here is the piece's first record's, as in the loop below.
        if (reading && !storage) {
            try {
                storage = SpecimenStorage::Make(expected_, false);
                storage->Texts().ShareAcross(&texts_);
            } catch (...) {
                Fail(begin, std::current_exception());
                return;
            }
        }
        // Each specimen keeps the conditions until its values are complete:
        // a piece's count of them is its own, not one the threads share.
        const std::shared_ptr<const CollectionConditions> conditions = CountedApart(conditions_);
        for (std::size_t i = begin; i < end; ++i) {
            if (i >= failedAt_.load(std::memory_order_relaxed))
                return;
            if (progress) {
                // The progress may wait for the others, who may wait for this run's texts.
                if (storage)
                    storage->Texts().Away([&] { progress(done_.load(std::memory_order_relaxed)); });
                else
                    progress(done_.load(std::memory_order_relaxed));
            }
            try {
                if (reading) {
                    // The next record's bytes come in while this one is computed.
                    if (i + 1 < end)
                        for (std::size_t at = starts_[i + 1]; at < starts_[i + 2]; at += 64)
                            __builtin_prefetch(data_ + at);
                    r.seek(starts_[i]);
                    auto s = storage->MakeSpecimen();
                    const uint32_t* same = sameTexts_[i / kChunk].get();
                    storage->Texts().Begin(i, same ? same[i % kChunk] : 0);
                    ReadRecord(r, *s, version_, storage.get());
                    storage->Texts().End(i);
                    storage->LayVisibleSamples(*s);
                    out_[i] = std::move(s);
                }
                ComputeRecord(*out_[i], conditions, matched_, threads_);
            } catch (...) {
                Fail(i, std::current_exception());
                return;
            }
        }
        done_.fetch_add(end - begin, std::memory_order_relaxed);
    }
}

void RecordPieces::Fail(std::size_t index, std::exception_ptr e)
{
    const std::lock_guard<std::mutex> hold(lock_);
    if (index < failedAt_.load()) {
        failedAt_ = index;
        failure_ = std::move(e);
    }
}

} // namespace CollectionFormat
