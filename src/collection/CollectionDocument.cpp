#include "collection/CollectionDocument.h"

#include "colour/Integration.h"
#include "common/AtomicFile.h"
#include "common/BinaryIO.h"
#include "common/ThreadPool.h"
#include "common/TextCompare.h"
#include "specimen/SpecimenMemory.h"
#include "specimen/SpecimenStorage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

// ---------------------------------------------------------------- reading

// A document that cannot be read the way its header says.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document whose specimens the machine has no memory for.
class StorageRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool HasDescription(int64_t version)
{
    return version == 3 || version == 31 || version == 32 || version == 5 || version == 50
           || version == 51;
}

// The fewest bytes a record of the version can take: every text empty and no
// sample. A record count is checked against this before anything is created.
std::size_t MinRecordBytes(int64_t version)
{
    switch (version) {
    case 1: return 14 + 8 * 2;   // 14 texts, 3 codes and 5 integers
    case 2: return 19 + 6 * 2;   // 18 texts and the spare one, 6 integers
    case 3: return 18 + 6 * 2;
    case 31: return 19 + 6 * 2;  // + Model
    case 32: return 20 + 6 * 2;  // + Aperture
    case 5:
    case 50:
    case 51: return 21 + 6 * 2;  // + InstrSerNum
    default: return 0;
    }
}

// Old emissive spectra of these instruments were stored 1000 times their value.
bool ScaledInstrumentV1(const std::string& instrument)
{
    return EqualsIgnoringCase(instrument, "Spectrolino");
}

bool ScaledInstrumentV2(const std::string& instrument)
{
    return EqualsIgnoringCase(instrument, "EyeOne") || EqualsIgnoringCase(instrument, "Spectrolino");
}

// The spectrum type a version-2 type code stands for; a code without one
// leaves the specimen's type as it was.
std::optional<int64_t> TypeOfV2Code(int64_t code)
{
    switch (code) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    default: return std::nullopt;
    }
}

// Whether the version-2 reader divides a record's samples by 1000.
bool ScaledOnReadingV2(int64_t type, const std::string& instrument)
{
    return type == SpectrumType::Light && ScaledInstrumentV2(instrument);
}

// Reads the sample count's values: one value per point into DataOriginal, or
// four per point into DataOriginal, DataMin, DataMax and DataStdDev.
void ReadSamples(BinaryReader& r, Specimen& s, int valuesPerPoint, double scale, SpecimenStorage* storage = nullptr)
{
    if (s.NumData <= 0)
        return;
    const auto n = static_cast<std::size_t>(s.NumData);
    if (n > Specimen::kRawSize || n > s.DataOriginal.size())
        throw DocumentError("more samples than a specimen holds");
    if (n * static_cast<std::size_t>(valuesPerPoint) * 4 > r.remaining())
        throw DocumentError("samples run past the end of the document");
    if (valuesPerPoint == 1) {
        std::array<double, Specimen::kRawSize> values;
        const std::span<double> read(values.data(), n);
        r.ReadSingles(read);
        if (scale != 1.0)
            for (double& v : read)
                v *= scale;
        // Laid beside the specimen where it lies in the document's storage.
        if (storage)
            storage->Lay(s.DataOriginal, read);
        else
            s.DataOriginal.Assign(read);
        return;
    }
    s.DataOriginal.Hold(n);
    if (valuesPerPoint == 4) {
        s.DataMin.Hold(n);
        s.DataMax.Hold(n);
        s.DataStdDev.Hold(n);
    }
    auto value = [&] {
        const double v = static_cast<double>(r.ReadSingle());
        return scale == 1.0 ? v : v * scale;
    };
    for (std::size_t k = 0; k < n; ++k) {
        s.DataOriginal[k] = value();
        if (valuesPerPoint == 4) {
            s.DataMin.at(k) = value();
            s.DataMax.at(k) = value();
            s.DataStdDev.at(k) = value();
        }
    }
}

void ReadWavelengths(BinaryReader& r, Specimen& s)
{
    s.DataStart = r.ReadInt16();
    s.DataEnd = r.ReadInt16();
    s.DataInc = r.ReadInt16();
    s.NumData = r.ReadInt16();
}

void ReadRecordV50(BinaryReader& r, Specimen& s, SpecimenStorage* storage = nullptr)
{
    r.ReadPString(s.Id1);
    r.ReadPString(s.Id2);
    r.ReadPString(s.Id3);
    r.ReadPString(s.Material);
    r.ReadPString(s.Manufacturer);
    r.ReadPString(s.Model);
    r.ReadPString(s.SerialNumber);
    r.ReadPString(s.ProductionDate);
    r.ReadPString(s.Surface);
    r.ReadPString(s.Originator);
    r.ReadPString(s.AcquireDate);
    r.ReadPString(s.Note);
    r.ReadPString(s.Instrument);
    r.ReadPString(s.InstrSerNum);
    s.Type = r.ReadInt16();
    r.ReadPString(s.Filter);
    r.ReadPString(s.Geometry);
    r.ReadPString(s.Aperture);
    r.ReadPString(s.Reference);
    r.ReadPString(s.InstrIlluminant);
    r.ReadPString(s.Backing);
    s.NMeasurements = r.ReadInt16();
    r.ReadPString(s.AcquireNote);
    ReadWavelengths(r, s);
    ReadSamples(r, s, 1, 1.0, storage);
}

// Moves past a version-50 record as ReadRecordV50 reads it, keeping nothing;
// throws where that read would find the record cut short or too large.
void SkipRecordV50(BinaryReader& r)
{
    const auto texts = [&r](int n) {
        for (int k = 0; k < n; ++k)
            r.skip(r.ReadUInt8());
    };
    texts(14);
    r.skip(2);  // Type
    texts(6);
    r.skip(2);  // NMeasurements
    texts(1);
    r.skip(6);  // DataStart, DataEnd, DataInc
    const int16_t samples = r.ReadInt16();
    if (samples <= 0)
        return;
    if (static_cast<std::size_t>(samples) > Specimen::kRawSize)
        throw DocumentError("more samples than a specimen holds");
    r.skip(static_cast<std::size_t>(samples) * 4);
}

// Versions 2, 3, 31 and 32 share one record with fields present by version.
void ReadRecordV2To32(BinaryReader& r, Specimen& s, int64_t version)
{
    const bool v2 = version == 2;
    r.ReadPString(s.Id1);
    r.ReadPString(s.Id2);
    r.ReadPString(s.Id3);
    r.ReadPString(s.Material);
    r.ReadPString(s.Manufacturer);
    if (version == 31 || version == 32)
        r.ReadPString(s.Model);
    r.ReadPString(s.SerialNumber);
    r.ReadPString(s.ProductionDate);
    r.ReadPString(s.Surface);
    r.ReadPString(s.Originator);
    r.ReadPString(s.AcquireDate);
    if (v2)
        r.ReadPString();  // spare text, never used
    r.ReadPString(s.Note);
    r.ReadPString(s.Instrument);
    const int16_t type = r.ReadInt16();
    if (!v2)
        s.Type = type;
    else if (const auto mapped = TypeOfV2Code(type))
        s.Type = *mapped;
    r.ReadPString(s.Filter);
    r.ReadPString(s.Geometry);
    if (version == 32)
        r.ReadPString(s.Aperture);
    r.ReadPString(s.Reference);
    r.ReadPString(s.InstrIlluminant);
    r.ReadPString(s.Backing);
    s.NMeasurements = r.ReadInt16();
    r.ReadPString(s.AcquireNote);
    ReadWavelengths(r, s);
    const bool scaled = v2 && ScaledOnReadingV2(s.Type, s.Instrument);
    ReadSamples(r, s, 4, scaled ? 0.001 : 1.0);
}

void ReadRecordV1(BinaryReader& r, Specimen& s, SpecimenStorage* storage = nullptr)
{
    r.ReadPString(s.Id1);
    r.ReadPString(s.AcquireDate);
    r.ReadPString(s.Material);
    r.ReadPString(s.Surface);
    r.ReadPString(s.Manufacturer);
    r.ReadPString(s.ProductionDate);
    r.ReadPString(s.SerialNumber);
    r.ReadPString(s.Originator);
    r.ReadPString(s.Note);
    r.ReadPString(s.Instrument);
    switch (r.ReadInt16()) {
    case 0: s.Type = SpectrumType::Light; break;
    case 1: s.Type = SpectrumType::Reflective; break;
    case 2: s.Type = SpectrumType::Transmissive; break;
    default: break;
    }
    static const char* const kFilters[] = {"None", "D65", "Polarizer", "UV-Cut"};
    static const char* const kGeometries[] = {"45/0", "0/45", "d/0", "0/d"};
    const int16_t filter = r.ReadInt16();
    if (filter >= 0 && filter <= 3)
        s.Filter = kFilters[filter];
    const int16_t geometry = r.ReadInt16();
    if (geometry >= 0 && geometry <= 3)
        s.Geometry = kGeometries[geometry];
    r.ReadPString(s.Reference);
    r.ReadPString(s.InstrIlluminant);
    r.ReadPString(s.Backing);
    r.ReadPString(s.AcquireNote);
    s.NMeasurements = r.ReadInt16();
    ReadWavelengths(r, s);
    const bool scaled = s.Type == SpectrumType::Light && ScaledInstrumentV1(s.Instrument);
    ReadSamples(r, s, 1, scaled ? 0.001 : 1.0, storage);
}


std::atomic<std::size_t> gTestReadCores{0};
std::atomic<bool> gTestHelpersHeld{false};
std::atomic<std::atomic<std::size_t>*> gTestComputed{nullptr};
std::atomic<std::atomic<int>*> gTestRunning{nullptr};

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

void ComputeCounted(Specimen& s, const CollectionConditions& c, const ColorModule::IlluminantWeights* matched)
{
    ApplyConditions(s, c, matched);
    if (std::atomic<std::size_t>* counted = gTestComputed.load(std::memory_order_relaxed))
        counted->fetch_add(1, std::memory_order_relaxed);
}

// Threads for reading `records` beside the window's, the reader's among them:
// 1 where one is better.
std::size_t ReadingThreads(std::size_t records, std::size_t chunk, std::size_t least, std::size_t most)
{
    const std::size_t testCores = gTestReadCores.load();
    const std::size_t cores = testCores ? testCores : UsableCores();
    const std::size_t threads = std::min({cores, most, (records + chunk - 1) / chunk});
    return records < least ? 1 : std::max<std::size_t>(threads, 1);
}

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

using ReadProgress = std::function<void(int64_t done, int64_t count)>;

// What a document's header says of its records, and how they are read.
struct RecordsPlan {
    int64_t count = 0;
    std::size_t held = 0;       // the records the file can hold of those counted
    bool damagedCount = false;  // counted more than the file can hold
    // A document is read without a reference specimen, whatever the window's mode.
    std::optional<CollectionConditions> absolute;
    const ColorModule::IlluminantWeights* matched = nullptr;
    std::size_t threads = 1;  // above 1: version 50's records side by side
};

// Reads the header into `doc` and plans the reading of the records after it.
RecordsPlan ReadHeader(BinaryReader& r, CollectionDocument& doc, const CollectionConditions* conditions)
{
    RecordsPlan plan;
    doc.Version = r.ReadInt16();
    plan.count = r.ReadInt32();
    const std::size_t minRecord = MinRecordBytes(doc.Version);
    if (minRecord == 0)
        throw DocumentError("unknown version");
    if (plan.count < 0)
        throw DocumentError("negative record count");
    if (HasDescription(doc.Version))
        r.ReadPString(doc.Settings.Description);
    // A short file cannot make room for more records than it can hold; a
    // count beyond that ends in a record cut short, and the ones before it stay.
    const uint64_t room = r.remaining() / minRecord;
    plan.held = static_cast<std::size_t>(std::min<uint64_t>(static_cast<uint64_t>(plan.count), room));
    // Nor can it ask for more memory than the machine has. A byte of the
    // records becomes at most four in a specimen (a single widened to a double
    // and held twice), a text byte fewer.
    // A count the file cannot hold says nothing of the records it does hold:
    // their storage grows as they are read, and each is asked of the memory as
    // it comes, so that those before the damage are kept wherever they fit.
    plan.damagedCount = static_cast<uint64_t>(plan.count) > room;
    if (!plan.damagedCount && !SpecimenMemory::Fits(plan.held, r.remaining() / 4, 0))
        throw StorageRefusal("not enough memory for the specimens");

    if (conditions) {
        CollectionConditions& absolute = plan.absolute.emplace(*conditions);
        absolute.RelCalculate = false;
        absolute.RelSpec = nullptr;
        absolute.RelRefCalculate = false;
        absolute.RelRefSpec = nullptr;
        // What depends only on the observer and the illuminant, once for the document.
        if (plan.count > 0)
            PrepareWeights(absolute);
        if (absolute.Weights
            && ColorModule::WeightsMatch(*absolute.Weights, absolute.observerindex, absolute.CurrentIlluminant))
            plan.matched = absolute.Weights.get();
    }
    // Version 50's records are read side by side, up to the first that is
    // cut short or too large; that one and any after it in turn.
    const bool layoutV50 = doc.Version == 5 || doc.Version == 50 || doc.Version == 51;
    if (plan.absolute && !plan.damagedCount && layoutV50)
        plan.threads = ParallelRecords::Threads(plan.held);
    return plan;
}

// The progress of the records read side by side, as the read's own.
std::function<void(std::size_t)> SideBySideProgress(const ReadProgress& progress, int64_t count)
{
    if (!progress)
        return {};
    return [&progress, count](std::size_t done) { progress(static_cast<int64_t>(done), count); };
}

// Reads the records from `first` on in turn, the colorimetry on helper threads
// where it pays, and gives the progress at the end of a complete read.
void ReadInTurn(BinaryReader& r, CollectionDocument& doc, const RecordsPlan& plan, int64_t first,
                const ReadProgress& progress)
{
    const int64_t count = plan.count;
    const std::size_t held = plan.held;
    const std::optional<CollectionConditions>& absolute = plan.absolute;
    const ColorModule::IlluminantWeights* matched = plan.matched;
    std::optional<SpecimenMemory::Budget> memory;
    if (plan.damagedCount)
        memory.emplace();
    doc.Specimens.reserve(held);
    const SpecimenStorage::Handle storage = SpecimenStorage::Make(plan.damagedCount || first > 0 ? 0 : held);
    const auto helpers = absolute && first == 0 ? ColorimetryHelpers::Start(held, *absolute, matched) : nullptr;
    std::exception_ptr readFailure;
    try {
        for (int64_t i = first; i < count; ++i) {
            if (helpers && helpers->FailedAt() <= static_cast<std::size_t>(i))
                break;  // a read in turn would have stopped there
            if (progress)
                progress(helpers ? static_cast<int64_t>(helpers->Done()) : i, count);
            auto s = storage->MakeSpecimen();
            switch (doc.Version) {
            case 1: ReadRecordV1(r, *s, storage.get()); break;
            case 2:
            case 3:
            case 31:
            case 32: ReadRecordV2To32(r, *s, doc.Version); break;
            default: ReadRecordV50(r, *s, storage.get()); break;
            }
            if (memory && !memory->Take(*s))
                throw StorageRefusal("not enough memory for the specimens");
            if (absolute) {
                // Where the colorimetry will take the visible samples: beside the others.
                storage->Lay(s->DataVOriginal, s->HeldVisibleSamples());
                if (!helpers)
                    ComputeCounted(*s, *absolute, matched);
            }
            doc.Specimens.push_back(std::move(s));
            // Once the document holds it, so that the helpers never see it go.
            if (helpers)
                helpers->Add(*doc.Specimens.back());
        }
    } catch (...) {
        if (!helpers)
            throw;
        readFailure = std::current_exception();
    }
    if (!helpers) {
        if (progress && count > 0)
            progress(count, count);
        return;
    }
    // The records before the earliest failure stay, each with its colorimetry.
    std::exception_ptr colorimetryFailure;
    std::function<void()> finishing;
    if (progress)
        finishing = [&] { progress(static_cast<int64_t>(helpers->Done()), count); };
    const std::size_t computed = helpers->Finish(&colorimetryFailure, finishing);
    if (computed < doc.Specimens.size())
        doc.Specimens.erase(doc.Specimens.begin() + static_cast<std::ptrdiff_t>(computed), doc.Specimens.end());
    if (colorimetryFailure)
        std::rethrow_exception(colorimetryFailure);
    if (readFailure)
        std::rethrow_exception(readFailure);
    if (progress)
        progress(count, count);
}

void ParseDocument(BinaryReader& r, CollectionDocument& doc, const CollectionReadOptions& options)
{
    const RecordsPlan plan = ReadHeader(r, doc, options.Conditions);
    int64_t first = 0;
    if (plan.threads > 1) {
        ParallelRecords records(*plan.absolute, plan.matched);
        const auto progress = SideBySideProgress(options.Progress, plan.count);
        records.Begin(r, plan.held, plan.threads, doc.Specimens, progress);
        first = static_cast<int64_t>(records.Finish(doc.Specimens, progress));
    }
    ReadInTurn(r, doc, plan, first, options.Progress);
}

// Runs `parse` into a document of its own as every read does: true when it
// completes; false with `error` set and `result` holding what was read before
// the failure, or nothing where the memory failed.
template <class Parse>
bool SettleRead(CollectionDocument& result, std::string& error, Parse&& parse)
{
    result = CollectionDocument{};
    CollectionDocument doc;
    bool complete = false;
    try {
        parse(doc);
        complete = true;
    } catch (const BinaryReadError&) {
    } catch (const DocumentError&) {
    } catch (const std::out_of_range&) {
        // Also what the colorimetry refuses a spectrum with.
    } catch (const StorageRefusal&) {
        error = SpecimenMemory::kStorageMessage;
        return false;
    } catch (const std::bad_alloc&) {
        error = SpecimenMemory::kStorageMessage;
        return false;
    }
    if (!complete)
        error = kCollectionReadError;
    // The records completed before a failure stay.
    result = std::move(doc);
    return complete;
}

// A document file's bytes; false with `error` set where there are none to read.
bool ReadDocumentBytes(const std::string& path, FileBytes& bytes, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = kCollectionMissingFile;
        return false;
    }
    // The file's bytes are all held while they are read.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && !SpecimenMemory::Fits(0, 0, size / 2)) {
        error = SpecimenMemory::kStorageMessage;
        return false;
    }
    try {
        // Far above any real collection (10,000 specimens of 3001 samples with
        // statistics take under 500 MB), and keeps a stray huge file out.
        bytes = FileBytes::Read(path, std::size_t{1} << 30);
    } catch (const BinaryReadError&) {
        error = kCollectionReadError;
        return false;
    } catch (const std::bad_alloc&) {
        error = SpecimenMemory::kStorageMessage;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- writing

// A value the document cannot store; refuses the whole document.
class WriteRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Nearest single; a value that rounds beyond the largest single becomes an
// infinity, as IEEE rounding gives, without relying on an out-of-range cast.
float ToSingle(double v)
{
    constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    if (v >= kLimit)
        return std::numeric_limits<float>::infinity();
    if (v <= -kLimit)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

std::string SpecimenName(const Specimen& s)
{
    std::string name(1, '"');
    name += Utf8Prefix(s.Id1, 255);
    name += '"';
    return name;
}

// What an older version cannot keep, one line per kind of loss naming the
// first few specimens it touches, in the order the losses were first found.
class Losses {
public:
    void Add(const std::string& what, const Specimen& s)
    {
        auto [it, added] = index_.try_emplace(what, kinds_.size());
        if (added)
            kinds_.push_back({what, 0, {}});
        Kind& k = kinds_[it->second];
        if (++k.count <= kNamed)
            k.names.push_back(SpecimenName(s));
    }
    void AddCollection(const std::string& what) { kinds_.push_back({what, 0, {}}); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const Kind& k : kinds_) {
            if (k.count == 0) {
                lines.push_back(k.what);
                continue;
            }
            std::string line = k.what + " of " + std::to_string(k.count)
                               + (k.count == 1 ? " specimen (" : " specimens (");
            for (std::size_t i = 0; i < k.names.size(); ++i)
                line += (i ? ", " : "") + k.names[i];
            if (k.count > kNamed)
                line += ", ...";
            lines.push_back(line + ")");
        }
        return lines;
    }

private:
    static constexpr std::size_t kNamed = 3;
    struct Kind {
        std::string what;
        std::size_t count;
        std::vector<std::string> names;
    };
    std::vector<Kind> kinds_;
    std::map<std::string, std::size_t> index_;
};

void PutInt16(BinaryWriter& w, int64_t value, const char* field, const Specimen& s)
{
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw WriteRefusal("** Error ** The collection cannot be saved: the " + std::string(field)
                           + " of specimen " + SpecimenName(s) + " (" + std::to_string(value)
                           + ") is outside the range the document can store (-32768 to 32767).");
    w.WriteInt16(static_cast<int16_t>(value));
}

// The number of samples to write; refuses more than the specimen's arrays hold.
std::size_t SampleCount(const Specimen& s, bool withStatistics)
{
    if (s.NumData <= 0)
        return 0;
    std::size_t held = std::min(Specimen::kRawSize, s.DataOriginal.size());
    if (withStatistics)
        held = std::min({held, s.DataMin.size(), s.DataMax.size(), s.DataStdDev.size()});
    if (static_cast<uint64_t>(s.NumData) > held)
        throw WriteRefusal("** Error ** The collection cannot be saved: specimen " + SpecimenName(s)
                           + " claims " + std::to_string(s.NumData) + " samples but holds "
                           + std::to_string(held) + ".");
    return static_cast<std::size_t>(s.NumData);
}

// Versions 50 and 32 share one record layout: version 50 adds the instrument's
// serial number, version 32 follows every sample with its minimum, maximum and
// standard deviation.
void WriteRecordV5x(BinaryWriter& w, const Specimen& s, bool version50, Losses& losses)
{
    if (!version50 && !s.InstrSerNum.empty())
        losses.Add("the instrument serial number", s);
    const bool statistics = !version50;
    const std::size_t n = SampleCount(s, statistics);
    w.WritePString(s.Id1);
    w.WritePString(s.Id2);
    w.WritePString(s.Id3);
    w.WritePString(s.Material);
    w.WritePString(s.Manufacturer);
    w.WritePString(s.Model);
    w.WritePString(s.SerialNumber);
    w.WritePString(s.ProductionDate);
    w.WritePString(s.Surface);
    w.WritePString(s.Originator);
    w.WritePString(s.AcquireDate);
    w.WritePString(s.Note);
    w.WritePString(s.Instrument);
    if (version50)
        w.WritePString(s.InstrSerNum);
    PutInt16(w, s.Type, "spectrum type", s);
    w.WritePString(s.Filter);
    w.WritePString(s.Geometry);
    w.WritePString(s.Aperture);
    w.WritePString(s.Reference);
    w.WritePString(s.InstrIlluminant);
    w.WritePString(s.Backing);
    PutInt16(w, s.NMeasurements, "number of readings", s);
    w.WritePString(s.AcquireNote);
    PutInt16(w, s.DataStart, "first wavelength", s);
    PutInt16(w, s.DataEnd, "last wavelength", s);
    PutInt16(w, s.DataInc, "wavelength step", s);
    PutInt16(w, s.NumData, "number of samples", s);
    for (std::size_t k = 0; k < n; ++k) {
        w.WriteSingle(ToSingle(s.DataOriginal[k]));
        if (statistics) {
            w.WriteSingle(ToSingle(s.DataMin[k]));
            w.WriteSingle(ToSingle(s.DataMax[k]));
            w.WriteSingle(ToSingle(s.DataStdDev[k]));
        }
    }
}

bool ResamplerHandles(int64_t step)
{
    return step >= 1 && step <= 5;  // 10 nm data is written on its own grid
}

// The 1 nm spectrum that version 2 takes its 10 nm samples from: the
// specimen's own when it has one, otherwise resampled on a scratch copy so the
// specimen stays unchanged. Empty when no grid spectrum can be made.
std::vector<double> GridSpectrum(const Specimen& s)
{
    if (!ResamplerHandles(s.DataInc))
        return {};
    if (s.Data1nmAvailable && s.Data1nm.size() >= Specimen::kGridSize)
        return {s.Data1nm.begin(), s.Data1nm.end()};
    Specimen scratch;
    scratch.DataStart = s.DataStart;
    scratch.DataEnd = s.DataEnd;
    scratch.DataInc = s.DataInc;
    scratch.NumData = s.NumData;
    scratch.DataOriginal = s.DataOriginal;
    try {
        scratch.Init1nmData();
    } catch (const std::out_of_range&) {
        return {};
    }
    return {scratch.Data1nm.begin(), scratch.Data1nm.end()};
}

void WriteRecordV2(BinaryWriter& w, const Specimen& s, Losses& losses)
{
    // Version 2 has no monitor type. Its reader divides by 1000 the emissive
    // spectra of two instruments, so exactly the records it will read that
    // way are multiplied, whatever type code they go out with.
    const int16_t code = [&]() -> int16_t {
        switch (s.Type) {
        case SpectrumType::Light:
        case SpectrumType::Monitor: return 0;
        case SpectrumType::Observer: return 1;
        case SpectrumType::Reflective: return 2;
        case SpectrumType::Transmissive: return 3;
        default: return -1;
        }
    }();
    constexpr int64_t kNewSpecimenType = 0;  // what a code without a type leaves
    const double scale =
        ScaledOnReadingV2(TypeOfV2Code(code).value_or(kNewSpecimenType), s.Instrument) ? 1000.0 : 1.0;

    if (!s.Model.empty())
        losses.Add("the model", s);
    if (!s.InstrSerNum.empty())
        losses.Add("the instrument serial number", s);
    if (!s.Aperture.empty())
        losses.Add("the aperture", s);
    if (s.Type == SpectrumType::Monitor)
        losses.Add("the type emissive-monitor (read back as emissive-light)", s);
    else if (code < 0)
        losses.Add("a spectrum type outside 0 to 4 (read back as emissive-light)", s);

    const bool ownGrid = s.DataInc == 10;
    const std::size_t n = ownGrid ? SampleCount(s, true) : 0;

    w.WritePString(s.Id1);
    w.WritePString(s.Id2);
    w.WritePString(s.Id3);
    w.WritePString(s.Material);
    w.WritePString(s.Manufacturer);
    w.WritePString(s.SerialNumber);
    w.WritePString(s.ProductionDate);
    w.WritePString(s.Surface);
    w.WritePString(s.Originator);
    w.WritePString(s.AcquireDate);
    w.WritePString("");  // spare text
    w.WritePString(s.Note);
    w.WritePString(s.Instrument);
    w.WriteInt16(code);
    w.WritePString(s.Filter);
    w.WritePString(s.Geometry);
    w.WritePString(s.Reference);
    w.WritePString(s.InstrIlluminant);
    w.WritePString(s.Backing);

    if (ownGrid) {
        PutInt16(w, s.NMeasurements, "number of readings", s);
        w.WritePString(s.AcquireNote);
        PutInt16(w, s.DataStart, "first wavelength", s);
        PutInt16(w, s.DataEnd, "last wavelength", s);
        PutInt16(w, s.DataInc, "wavelength step", s);
        PutInt16(w, s.NumData, "number of samples", s);
        for (std::size_t k = 0; k < n; ++k) {
            w.WriteSingle(ToSingle(s.DataOriginal[k] * scale));
            w.WriteSingle(ToSingle(s.DataMin[k] * scale));
            w.WriteSingle(ToSingle(s.DataMax[k] * scale));
            w.WriteSingle(ToSingle(s.DataStdDev[k] * scale));
        }
        return;
    }

    // Any other step goes out as 41 samples at 10 nm from 380 to 780 nm.
    const std::vector<double> grid = GridSpectrum(s);
    if (grid.empty())
        losses.Add("the spectrum, whose step cannot be brought to 10 nm (saved as zeros)", s);
    else
        losses.Add("the spectrum's own wavelengths, number of readings and statistics "
                   "(saved at 10 nm from 380 to 780 nm)", s);
    w.WriteInt16(1);
    w.WritePString(s.AcquireNote);
    w.WriteInt16(380);
    w.WriteInt16(780);
    w.WriteInt16(10);
    w.WriteInt16(41);
    for (std::size_t j = 0; j <= 40; ++j) {
        const float v = grid.empty() ? 0.0f : ToSingle(grid[10 * j] * scale);
        w.WriteSingle(v);
        w.WriteSingle(v);
        w.WriteSingle(v);
        w.WriteSingle(0.0f);
    }
}

} // namespace

void ApplyConditions(Specimen& s, const CollectionConditions& c, const ColorModule::IlluminantWeights* matched)
{
    s.observer = c.observerindex;
    s.IlluminantIndex = c.illuminantindex;
    s.CIECAM02La = c.LuminanceAmbient;
    s.CIECAM02ccoef = c.Ccoef;
    s.CIECAM02Nc = c.ChromInductFactor;
    s.CIECAM02F = c.DegreeOfAdapt;
    if (matched)
        s.ComputeColorimetry(c, *matched);
    else
        s.ComputeColorimetry(c);
    s.DrawWithSpecColor = c.DrawWithSpecColor;
}

void SetReadCoresForTesting(std::size_t cores) { gTestReadCores.store(cores); }

void SetReadHelpersForTesting(const ReadHelpersForTesting& hooks)
{
    gTestHelpersHeld.store(hooks.Held);
    gTestComputed.store(hooks.Computed);
    gTestRunning.store(hooks.Running);
}

bool ReadCollectionDocument(std::span<const uint8_t> bytes, CollectionDocument& result,
                            std::string& error, const CollectionReadOptions& options)
{
    return SettleRead(result, error, [&](CollectionDocument& doc) {
        BinaryReader r(bytes.data(), bytes.size());
        ParseDocument(r, doc, options);
    });
}

FirstRecord ReadFirstCollectionRecord(std::span<const uint8_t> bytes, Specimen& first)
{
    try {
        BinaryReader r(bytes.data(), bytes.size());
        const int64_t version = r.ReadInt16();
        r.ReadInt32(); // the record count: the first record is read whatever it says
        if (MinRecordBytes(version) == 0)
            return FirstRecord::UnknownVersion;
        if (HasDescription(version))
            r.ReadPString();
        Specimen s;
        switch (version) {
        case 1: ReadRecordV1(r, s); break;
        case 2:
        case 3:
        case 31:
        case 32: ReadRecordV2To32(r, s, version); break;
        default: ReadRecordV50(r, s); break;
        }
        first = std::move(s);
        return FirstRecord::Read;
    } catch (const BinaryReadError&) {
    } catch (const DocumentError&) {
    } catch (const std::out_of_range&) {
    }
    return FirstRecord::Damaged;
}

bool ReadCollectionDocumentFile(const std::string& path, CollectionDocument& result,
                                std::string& error, const CollectionReadOptions& options)
{
    result = CollectionDocument{};
    FileBytes bytes;
    if (!ReadDocumentBytes(path, bytes, error))
        return false;
    return ReadCollectionDocument({bytes.data(), bytes.size()}, result, error, options);
}

struct BegunCollectionRead::State {
    std::string path;
    CollectionConditions conditions;
    // Written by the opening task, read once Finish has joined it.
    bool fileRead = false;
    std::string fileError;
    std::exception_ptr fileFailure, parseFailure;
    FileBytes bytes;
    std::optional<BinaryReader> reader;
    CollectionDocument doc;
    RecordsPlan plan;
    std::optional<ParallelRecords> records;  // before the document it fills goes
    ThreadPool::Task opening;

    void Open(const std::stop_token& stop)
    {
        const RunningForTesting running;
        try {
            fileRead = ReadDocumentBytes(path, bytes, fileError);
        } catch (...) {
            fileFailure = std::current_exception();
            return;
        }
        if (!fileRead || stop.stop_requested())
            return;
        try {
            reader.emplace(bytes.data(), bytes.size());
            plan = ReadHeader(*reader, doc, &conditions);
            if (plan.threads > 1 && !stop.stop_requested()) {
                records.emplace(*plan.absolute, plan.matched);
                records->Begin(*reader, plan.held, plan.threads, doc.Specimens, {});
            }
        } catch (...) {
            parseFailure = std::current_exception();
        }
    }
};

std::unique_ptr<BegunCollectionRead> BegunCollectionRead::Begin(const std::string& path,
                                                                const CollectionConditions& conditions)
{
    auto state = std::make_unique<State>();
    state->path = path;
    state->conditions = conditions;
    State* s = state.get();
    auto read = std::unique_ptr<BegunCollectionRead>(new BegunCollectionRead(std::move(state)));
    s->opening = ThreadPool::Shared().Start([s](std::stop_token stop) { s->Open(stop); });
    return read;
}

BegunCollectionRead::BegunCollectionRead(std::unique_ptr<State> state) : state_(std::move(state)) {}

BegunCollectionRead::~BegunCollectionRead()
{
    // Not begun yet, the opening never runs; begun, it is waited for, then
    // the records' threads.
    state_->opening.RequestStop();
    try {
        if (state_->opening.Joinable())
            state_->opening.Join();
    } catch (...) {
    }
    state_->records.reset();
}

const std::string& BegunCollectionRead::Path() const { return state_->path; }

const CollectionConditions& BegunCollectionRead::Conditions() const { return state_->conditions; }

bool BegunCollectionRead::Finish(CollectionDocument& result, std::string& error, const ReadProgress& progress)
{
    State& s = *state_;
    result = CollectionDocument{};
    s.opening.Join();
    if (s.fileFailure)
        std::rethrow_exception(s.fileFailure);
    if (!s.fileRead) {
        error = s.fileError;
        return false;
    }
    return SettleRead(result, error, [&](CollectionDocument& doc) {
        if (s.parseFailure) {
            s.records.reset();
            doc = std::move(s.doc);
            std::rethrow_exception(s.parseFailure);
        }
        doc = std::move(s.doc);  // the records' places move with it
        int64_t first = 0;
        if (s.records)
            first = static_cast<int64_t>(
                s.records->Finish(doc.Specimens, SideBySideProgress(progress, s.plan.count)));
        ReadInTurn(*s.reader, doc, s.plan, first, progress);
    });
}

bool WriteCollectionDocument(int version, const std::vector<std::shared_ptr<Specimen>>& specimens,
                             const CollectionSettings& settings, std::vector<uint8_t>& bytes,
                             std::string& error, std::vector<std::string>* warnings)
{
    if (version != kCollectionVersionCurrent && version != kCollectionVersion3
        && version != kCollectionVersion2) {
        error = "** Error ** Collection documents of version " + std::to_string(version)
                + " cannot be written.";
        return false;
    }
    if (specimens.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        error = "** Error ** The collection cannot be saved: it holds more specimens than a document can store.";
        return false;
    }
    Losses losses;
    BinaryWriter w;
    try {
        w.WriteInt16(static_cast<int16_t>(version));
        w.WriteInt32(static_cast<int32_t>(specimens.size()));
        if (version != kCollectionVersion2)
            w.WritePString(settings.Description);
        else if (!settings.Description.empty())
            losses.AddCollection("the collection note");
        for (const auto& s : specimens) {
            if (!s)
                throw WriteRefusal("** Error ** The collection cannot be saved: a specimen is missing.");
            switch (version) {
            case kCollectionVersionCurrent: WriteRecordV5x(w, *s, true, losses); break;
            case kCollectionVersion3: WriteRecordV5x(w, *s, false, losses); break;
            default: WriteRecordV2(w, *s, losses); break;
            }
        }
    } catch (const WriteRefusal& refusal) {
        error = refusal.what();
        return false;
    }
    bytes = w.take();
    if (warnings) {
        const std::vector<std::string> lines = losses.Lines();
        warnings->insert(warnings->end(), lines.begin(), lines.end());
    }
    return true;
}

bool SaveCollectionBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    try {
        WriteFileAtomically(std::filesystem::path(path),
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& failure) {
        error = std::string("** Error ** The collection could not be saved: ") + failure.what();
        return false;
    }
    return true;
}

bool SaveCollectionDocument(const std::string& path, int version,
                            const std::vector<std::shared_ptr<Specimen>>& specimens,
                            const CollectionSettings& settings, std::string& error,
                            std::vector<std::string>* warnings)
{
    std::vector<uint8_t> bytes;
    std::vector<std::string> found;
    if (!WriteCollectionDocument(version, specimens, settings, bytes, error, &found)
        || !SaveCollectionBytes(path, bytes, error))
        return false;
    if (warnings)
        warnings->insert(warnings->end(), found.begin(), found.end());
    return true;
}
