/*
 * Serves grid values by index out of a buffer filled in parallel. At answers from the held range
 * and calls Take for an index outside it; Take makes all grids, swaps in the piece made ahead or
 * makes one starting at k, then may start the next. The background task writes only next_ while
 * the caller reads values_, and Take joins it before reusing either buffer.
 */
#include "specimen/GridPieces.h"

#include "common/ParallelFor.h"

#include <algorithm>
#include <utility>

namespace GridPieces {

namespace {
constexpr std::size_t n = Spectrum1nm::kSize;
}

Reader::Reader(std::size_t count, GridOf gridOf, std::size_t whole, Ahead ahead)
    : count_(count), whole_(count <= whole), ahead_(UsableCores() > 1 ? ahead : Ahead::No),
      gridOf_(std::move(gridOf))
{
    // On one core nothing is made meanwhile: the caller would only wait.
}

Values Reader::At(std::size_t k)
{
    if (k < from_ || k >= to_)
        Take(k);
    // With from_ at 256, grid 300 starts at 44 * n.
    return Values(values_.get() + (k - from_) * n, n);
}

void Reader::Take(std::size_t k)
{
    from_ = to_ = 0;  // nothing held should a grid's making throw
    if (whole_) {
        if (!values_)
            values_ = std::make_unique_for_overwrite<double[]>(count_ * n);
        Make(0, count_, values_.get());
        to_ = count_;
        return;
    }
    if (!values_)
        values_ = std::make_unique_for_overwrite<double[]>(kPiece * n);
    if (making_.Joinable()) {
        ThreadPool::Task making = std::move(making_);
        // Of 600 grids, reading 0 holds 0 .. 255 and starts 256 .. 511; reading 256 next swaps
        // that piece in, while reading 300 drops it and makes 300 .. 555.
        if (k == nextFrom_) {
            making.Join();
            values_.swap(next_);
        } else {
            // Read elsewhere: the piece made meanwhile is not wanted.
            making.RequestStop();
            // Joined even though unwanted, since the task writes into next_, which MakeAhead hands
            // out again below; its exception concerns grids nobody asked for.
            try {
                making.Join();
            } catch (...) {
            }
            Make(k, std::min(count_, k + kPiece), values_.get());
        }
    } else {
        Make(k, std::min(count_, k + kPiece), values_.get());
    }
    from_ = k;
    to_ = std::min(count_, k + kPiece);
    if (ahead_ == Ahead::Next && to_ < count_) {
        if (!next_)
            next_ = std::make_unique_for_overwrite<double[]>(kPiece * n);
        MakeAhead(to_, next_.get());
    }
}

void Reader::MakeAhead(std::size_t from, double* out)
{
    nextFrom_ = from;
    const std::size_t to = std::min(count_, from + kPiece);
    making_ = ThreadPool::Shared().Start([this, from, to, out](std::stop_token) { Make(from, to, out); });
}

void Reader::Make(std::size_t from, std::size_t to, double* out) const
{
    // A few grids a chunk: a chunk's making outweighs handing it out.
    ParallelFor(to - from, 16, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::span<double, n> room(out + i * n, n);
            // i counts within the piece: it picks the slot in out, and from + i the grid.
            if (const Spectrum1nm* grid = gridOf_(from + i))
                grid->ReadInto(room);
            else
                std::fill(room.begin(), room.end(), 0.0);
        }
    });
}

void ForEach(std::size_t count, const GridOf& gridOf, const std::function<void(std::size_t k, Values values)>& use)
{
    Reader grids(count, gridOf, kPiece, Reader::Ahead::Next);
    for (std::size_t k = 0; k < count; ++k)
        use(k, grids.At(k));
}

} // namespace GridPieces
