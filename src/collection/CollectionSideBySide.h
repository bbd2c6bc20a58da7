#pragma once
// The records of a document read and computed in pieces on a few of the
// pool's threads beside the reader's, which takes pieces too.
#include "collection/CollectionDocument.h"
#include "collection/CollectionReadThreads.h"
#include "common/BinaryIO.h"
#include "common/SharedText.h"
#include "common/ThreadPool.h"
#include "specimen/SpecimenMemory.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace CollectionFormat {

// Counts a read's pool task while it runs, for tests.
class RunningTask {
public:
    explicit RunningTask(const CollectionReadThreads& threads);
    ~RunningTask();
    RunningTask(const RunningTask&) = delete;
    RunningTask& operator=(const RunningTask&) = delete;

private:
    std::atomic<int>* counted_;
};

// Gives a specimen read the conditions and its colorimetry under them, as
// every record of a read is given them, counted for tests: what its row shows
// at once, the rest when first asked for, where `matched` (c's own Weights,
// checked against its observer and illuminant) lets it wait.
void ComputeRecord(Specimen& s, const std::shared_ptr<const CollectionConditions>& c,
                   const ColorModule::IlluminantWeights* matched, const CollectionReadThreads& threads);

// Each record is read (version 50, from the start the passing over found) or
// taken as read in turn, then computed by the code a lone read runs, into a
// place of the engine's own that no other thread writes. A failure is kept
// with the index of its record and the earliest one wins, as it would have
// stopped a read in turn: the records before it are all kept. Whatever ends
// Finish or the engine, no thread of it runs afterwards.
class RecordPieces {
public:
    // Records per piece of work.
    static constexpr std::size_t kChunk = 256;
    // Each piece's records go into one storage: the guard's runs of shared texts lie within them.
    static_assert(kChunk % SpecimenMemory::kSharedTextRun == 0);
    // Below this many records the threads cost more than they save.
    static constexpr std::size_t kLeast = 1024;
    // Threads at most, the reader's among them.
    static constexpr std::size_t kMostThreads = 8;
    // Where the machine's cores decide, each thread is given at least this
    // many records: a thread begun for fewer costs more processor time than
    // it saves the reader (its stack, its heap and its page tables are new,
    // and every thread's faults wait on the others' mappings): a document of
    // 10,000 read on one takes about half the processor time it took on 8.
    static constexpr std::size_t kRecordsPerThread = 8192;

    // The threads for `records`, the reader's among them: 1 where one is
    // better, never 0. A count given in `threads` is used up to one per
    // piece; without one, the machine's cores up to one per
    // kRecordsPerThread.
    static std::size_t Threads(std::size_t records, const CollectionReadThreads& threads);

    RecordPieces(std::shared_ptr<const CollectionConditions> c, const ColorModule::IlluminantWeights* matched,
                 const CollectionReadThreads& threads);
    ~RecordPieces();
    RecordPieces(const RecordPieces&) = delete;
    RecordPieces& operator=(const RecordPieces&) = delete;

    // Finds up to `count` records' starts of `version` from the reader's
    // position and sets the other threads reading them, each piece as soon
    // as its starts are found unless `whole`; leaves the reader after the
    // records passed over. `progress`, when given, is called now and then
    // with the records done so far (Done()): first of all with none, and
    // without `whole` each time a piece is handed over. `memory` is what the
    // records' specimens may take, asked for one by one
    // (SpecimenMemory::Budget): without `whole`, a pass that finds them
    // taking more stops the read there, its failure a StorageRefusal; with
    // it, the records are read only where they stay within it all along:
    // otherwise nothing is begun, the reader is left where it was and this
    // gives false.
    bool BeginReading(BinaryReader& r, int64_t version, std::size_t count, std::size_t threads,
                      const std::function<void(std::size_t)>& progress, uint64_t memory = UINT64_MAX,
                      bool whole = false, uint64_t freed = 0);
    // The memory the records begun are asked for together.
    SpecimenMemory::Asked Asked() const { return asked_; }
    // Sets the other threads computing `records`, read in turn.
    void BeginComputing(std::vector<std::shared_ptr<Specimen>> records, std::size_t threads);
    // Sets the other threads computing the records this thread reads in turn
    // and hands over with Feed, at most `most` of them, each piece as soon as
    // it is whole; EndFeeding says there are no more.
    void BeginFeeding(std::size_t most, std::size_t threads);
    // The next record read; refused past the most begun with.
    void Feed(std::shared_ptr<Specimen> record);
    // No record follows those fed; `failure`, when given, is why the next one
    // could not be read, and it fails the read there.
    void EndFeeding(std::exception_ptr failure = {});
    // Records read and computed so far, in whole pieces.
    std::size_t Done() const { return done_.load(std::memory_order_relaxed); }

    // Takes pieces on this thread until none is left, calling `progress` with
    // the records done before each record and at least once a frame while it
    // waits for the others, then joins them. Gives the records kept, those
    // before the earliest failure, and that failure in `failure`.
    std::vector<std::shared_ptr<Specimen>> Finish(const std::function<void(std::size_t done)>& progress,
                                                  std::exception_ptr& failure);

private:
    void Start(std::size_t threads);
    void Work(const std::function<void(std::size_t)>& progress);
    void Fail(std::size_t index, std::exception_ptr e);
    void Abandon();

    const std::shared_ptr<const CollectionConditions> conditions_;
    const ColorModule::IlluminantWeights* matched_;
    const CollectionReadThreads threads_;
    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int64_t version_ = 0;
    std::vector<std::size_t> starts_;  // each record's, and where the last found ends; none: read in turn
    // Each record's texts found equal to the record before's (TextRun::Begin),
    // a block for each kChunk records as the pass reaches them: a damaged
    // count's records beyond those found take none.
    std::vector<std::unique_ptr<uint32_t[]>> sameTexts_;
    SpecimenMemory::Asked asked_;
    std::size_t records_ = 0;  // feeding: at most this many
    std::size_t expected_ = 0;  // records a thread's storage is first sized for
    std::vector<std::shared_ptr<Specimen>> out_;  // each place written by the one thread of its piece
    alignas(64) std::atomic<std::size_t> next_{0};  // the first record of the next piece
    alignas(64) std::atomic<std::size_t> done_{0};  // written once a piece
    alignas(64) std::atomic<std::size_t> failedAt_{0};
    std::mutex lock_;
    std::condition_variable idle_;  // the reader waits on it for the others to end
    bool closed_ = false;           // no task starts working after this
    // Feeding: the records handed over so far, whole pieces of them told to
    // the others through `fed_`, which they wait on while feeding_ lasts.
    std::size_t handed_ = 0;
    alignas(64) std::atomic<std::size_t> available_{0};
    bool feeding_ = false;
    std::condition_variable fed_;
    int running_ = 0;               // tasks working
    std::exception_ptr failure_;
    // The texts every piece's records share, whichever thread reads them.
    SharedTextTable texts_;
    std::vector<ThreadPool::Task> tasks_;  // last: joined before what they write goes
};

} // namespace CollectionFormat
