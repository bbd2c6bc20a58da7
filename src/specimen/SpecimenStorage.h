#pragma once
// Storage for the many specimens one document read makes: they are laid one
// after another in large blocks of their own instead of each coming from the
// heap on its own, and the blocks go back to the system once the reader's
// handle and the last of those specimens are gone (so a closed window leaves
// no gaps in the heap). Taking storage is for one thread at a time (the
// reader's); the specimens themselves may be used and released on any thread.
#include "common/SharedText.h"
#include "common/ThreadPool.h"
#include "specimen/Specimen.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class SpecimenStorage {
    struct Release {
        void operator()(SpecimenStorage* s) const
        {
            s->StopFilling();
            // The read is over: what it kept to share its texts goes.
            s->texts_.Forget();
            s->repeated_ = {};
            s->Drop();
        }
    };

public:
    using Handle = std::unique_ptr<SpecimenStorage, Release>;

    // Storage for about `expected` specimens (more may be made); with 0, for
    // as many as are made, growing with them. `fillAhead`: a large first block's
    // pages may be faulted in beside the one thread that takes from it.
    static Handle Make(std::size_t expected, bool fillAhead = true);

    SpecimenStorage(const SpecimenStorage&) = delete;
    SpecimenStorage& operator=(const SpecimenStorage&) = delete;

    // A new specimen in this storage, which it keeps alive.
    std::shared_ptr<Specimen> MakeSpecimen();

    // The texts of the records read into this storage, each shared with the
    // one before it in its field where equal.
    TextRun& Texts() { return texts_; }
    // The block of repeated texts of the record read last.
    SpecimenTexts::Repeated& RepeatedTexts() { return repeated_; }

    // Bytes taken from the system so far.
    std::size_t Reserved() const { return reserved_; }

    // Whether the first block's pages, faulted in ahead of the reader, wait
    // for it a full stretch ahead of what it has taken; false while they are
    // being faulted in, and where nothing is faulted in ahead.
    bool FillingWaits() const { return fillWaitsFor_.load(std::memory_order_acquire) == taken_.load(std::memory_order_relaxed); }

    // Storages still alive in the process.
    static int Alive() { return alive_.load(); }

    // `bytes` aligned to `align` (at most alignof(std::max_align_t)), for one
    // more user of the storage until Drop. Throws std::bad_alloc.
    void* Take(std::size_t bytes, std::size_t align);
    // One user fewer; the last one frees the storage.
    void Drop();
    // `bytes` for a specimen of this storage to keep as long as it lives
    // (its samples); adds no user.
    void* Keep(std::size_t bytes, std::size_t align);
    // `array` of a specimen of this storage becomes `values`, laid here.
    // With `singles`, held as singles (each value is exactly one).
    template <std::size_t N>
    void Lay(SampleArray<N>& array, std::span<const double> values, bool singles = false)
    {
        array.AssignIn([this](std::size_t bytes, std::size_t align) { return Keep(bytes, align); }, values, singles);
    }
    template <std::size_t N>
    void Lay(SampleArray<N>& array, SampleSpan values)
    {
        array.AssignIn([this](std::size_t bytes, std::size_t align) { return Keep(bytes, align); }, values);
    }

    // The visible samples of `s`, a specimen of this storage, laid where the
    // colorimetry takes them (DataVOriginal): its raw samples themselves
    // where they are all visible and laid here, else a copy beside them.
    void LayVisibleSamples(Specimen& s);

private:
    SpecimenStorage(std::size_t expected, bool fillAhead) : expected_(expected), fillAhead_(fillAhead) { ++alive_; }
    ~SpecimenStorage();

    // Where the next piece goes: the specimens in one stretch, their samples
    // in another, each read in order.
    struct Run {
        char* next = nullptr;
        char* end = nullptr;
        std::size_t reserved = 0;  // bytes of its blocks together
        char* ready = nullptr;     // its block's pages are faulted in up to here
    };
    void* From(Run& run, std::size_t bytes, std::size_t align, bool specimens);
    // The pages of `run` up to a little beyond its next piece, faulted in
    // together.
    static void FaultIn(Run& run);
    // The first block's pages are faulted in on a pool thread a little ahead
    // of the reader, so that the reader does not wait on the system clearing
    // them; it stops when the handle goes.
    void StartFilling(char* block, std::size_t size);
    void StopFilling();

    std::size_t expected_;  // specimens the first block is sized for
    bool fillAhead_;
    std::atomic<std::size_t> users_{1};  // the handle and every specimen
    std::vector<std::pair<void*, std::size_t>> blocks_;
    Run specimens_, samples_;
    std::size_t reserved_ = 0;
    std::atomic<std::size_t> taken_{0};  // bytes of the first block handed out
    // What taken_ was as the filling began to wait for more; never a value of
    // taken_ while it fills.
    std::atomic<std::size_t> fillWaitsFor_{SIZE_MAX};
    char* firstBlock_ = nullptr;
    char* firstEnd_ = nullptr;
    ThreadPool::Task filling_;
    TextRun texts_;
    SpecimenTexts::Repeated repeated_;
    static inline std::atomic<int> alive_{0};
};
