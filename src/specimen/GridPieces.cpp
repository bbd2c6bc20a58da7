#include "specimen/GridPieces.h"

#include "common/ParallelFor.h"

#include <algorithm>
#include <utility>

namespace GridPieces {

namespace {
constexpr std::size_t n = Spectrum1nm::kSize;
}

Reader::Reader(std::size_t count, GridOf gridOf, std::size_t whole, Ahead ahead)
    : count_(count), piece_(count <= whole ? count : kPiece), gridOf_(std::move(gridOf)), ahead_(ahead)
{
}

Values Reader::At(std::size_t k)
{
    if (k < from_ || k >= to_)
        Take(piece_ == count_ ? 0 : k);
    return Values(values_.data() + (k - from_) * n, n);
}

void Reader::Take(std::size_t from)
{
    from_ = to_ = 0;  // nothing held should a grid's making throw
    if (making_.Joinable()) {
        ThreadPool::Task making = std::move(making_);
        if (from == nextFrom_) {
            making.Join();
            values_.swap(next_);
        } else {
            // Read elsewhere: the piece made meanwhile is not wanted.
            making.RequestStop();
            try {
                making.Join();
            } catch (...) {
            }
            Make(from, values_);
        }
    } else {
        Make(from, values_);
    }
    from_ = from;
    to_ = std::min(count_, from + piece_);
    if (ahead_ == Ahead::Next && to_ < count_) {
        nextFrom_ = to_;
        making_ = ThreadPool::Shared().Start([this](std::stop_token) { Make(nextFrom_, next_); });
    }
}

void Reader::Make(std::size_t from, std::vector<double>& room) const
{
    const std::size_t to = std::min(count_, from + piece_);
    room.resize(piece_ * n);
    // A few grids a chunk: a chunk's making outweighs handing it out.
    ParallelFor(to - from, 16, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            double* out = room.data() + i * n;
            if (const Spectrum1nm* grid = gridOf_(from + i)) {
                const Spectrum1nm::Values values = grid->Read();
                std::copy(values.begin(), values.end(), out);
            } else {
                std::fill_n(out, n, 0.0);
            }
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
