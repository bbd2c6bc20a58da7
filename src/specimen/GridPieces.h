#pragma once
// The 1 nm grids of many specimens read in turn, made a piece at a time on
// the pool's threads: a reader that goes through thousands of grids would
// otherwise make each one on its own thread, one after another. The reader
// still sees them one by one in their order on the calling thread, so sums
// and text come out as they would in a plain loop; no more than a piece of
// grids (kPiece, 800 KB) exists at once.
#include "specimen/Spectrum1nm.h"

#include <cstddef>
#include <functional>
#include <span>

namespace GridPieces {

constexpr std::size_t kPiece = 256;

// Calls use(k, values) for k = 0 .. count - 1, in order, on the calling
// thread, with the values of the grid gridOf(k) gives (null: all zeros).
// gridOf and the reading of its grids may run on any of the pool's threads:
// nothing may write those grids meanwhile.
void ForEach(std::size_t count, const std::function<const Spectrum1nm*(std::size_t)>& gridOf,
             const std::function<void(std::size_t k, std::span<const double, Spectrum1nm::kSize> values)>& use);

} // namespace GridPieces
