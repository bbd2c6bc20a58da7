#pragma once
// Storage for the many specimens one document read makes: they are laid one
// after another in large blocks of their own instead of each coming from the
// heap on its own, and the blocks go back to the system once the last of
// those specimens is gone (so a closed window leaves no gaps in the heap).
// Taking storage is for one thread at a time (the reader's); the specimens
// themselves may be used and released on any thread.
#include "specimen/Specimen.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class SpecimenStorage {
public:
    // Storage for about `expected` specimens (more may be made).
    static std::shared_ptr<SpecimenStorage> Make(std::size_t expected);

    SpecimenStorage(const SpecimenStorage&) = delete;
    SpecimenStorage& operator=(const SpecimenStorage&) = delete;
    ~SpecimenStorage();

    // A new specimen in `storage`, which it keeps alive.
    static std::shared_ptr<Specimen> MakeSpecimen(const std::shared_ptr<SpecimenStorage>& storage);

    // Bytes taken from the system so far.
    std::size_t Reserved() const { return reserved_; }

    // `bytes` aligned to `align` (at most alignof(std::max_align_t)); never
    // handed back one by one. Throws std::bad_alloc.
    void* Take(std::size_t bytes, std::size_t align);

private:
    explicit SpecimenStorage(std::size_t expected) : expected_(expected) {}

    std::size_t expected_;  // specimens the first block is sized for
    std::vector<std::pair<void*, std::size_t>> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t reserved_ = 0;
};
