#pragma once
// The 1 nm grids of many specimens read in turn, made a piece at a time on
// the pool's threads: a reader that goes through thousands of grids would
// otherwise make each one on its own thread, one after another. The reader
// still sees them one by one in their order on the calling thread, so sums
// and text come out as they would in a plain loop; no more than a piece of
// grids (kPiece, 800 KB) exists at once.
#include "common/ThreadPool.h"
#include "specimen/Spectrum1nm.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace GridPieces {

constexpr std::size_t kPiece = 256;

using GridOf = std::function<const Spectrum1nm*(std::size_t)>;
using Values = std::span<const double, Spectrum1nm::kSize>;

// The grids gridOf(0 .. count - 1) (null: all zeros) read by index, mostly
// in order, each as often as wanted. A reader of no more than `whole` grids
// makes them all at its first read and holds them while it lives, so a
// second look makes none again; a longer one holds a piece of kPiece grids
// at a time, made from the index read when that index lies outside it.
// gridOf and the reading of its grids run on any of the pool's threads
// during At: nothing may write those grids meanwhile. One thread at
// a time.
//
// Ahead::Next also makes the piece after the one read while it is read
// (1.6 MB then): for a caller that reads all in one go, as its grids must
// stay unwritten for as long as the reader lives.
class Reader {
public:
    enum class Ahead { No, Next };

    Reader(std::size_t count, GridOf gridOf, std::size_t whole = kPiece, Ahead ahead = Ahead::No);
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Grid k's values, valid until the next At.
    Values At(std::size_t k);

private:
    void Take(std::size_t k);
    void Make(std::size_t from, std::size_t to, double* out) const;
    void MakeAhead(std::size_t from, double* out);

    std::size_t count_;
    bool whole_;
    Ahead ahead_;
    GridOf gridOf_;
    // Grids from_ .. to_ - 1 are held.
    std::size_t from_ = 0;
    std::size_t to_ = 0;
    std::unique_ptr<double[]> values_;
    // The piece from nextFrom_ on, being made by making_ into next_.
    std::size_t nextFrom_ = 0;
    std::unique_ptr<double[]> next_;
    ThreadPool::Task making_;  // last: ends (joined) before what it fills
};

// Calls use(k, values) for k = 0 .. count - 1, in order, on the calling
// thread, with the values of the grid gridOf(k) gives (null: all zeros).
// gridOf and the reading of its grids may run on any of the pool's threads:
// nothing may write those grids meanwhile.
void ForEach(std::size_t count, const GridOf& gridOf, const std::function<void(std::size_t k, Values values)>& use);

} // namespace GridPieces
