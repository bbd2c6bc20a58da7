#pragma once
// A machine with only this much memory available, for the length of a scope.
#include "specimen/SpecimenMemory.h"

#include <cstdint>

struct SmallMachine {
    explicit SmallMachine(uint64_t bytes) { SpecimenMemory::SetAvailableBytesForTesting(bytes); }
    ~SmallMachine() { SpecimenMemory::SetAvailableBytesForTesting(0); }
    SmallMachine(const SmallMachine&) = delete;
    SmallMachine& operator=(const SmallMachine&) = delete;
};
