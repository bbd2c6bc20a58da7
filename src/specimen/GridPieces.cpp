#include "specimen/GridPieces.h"

#include "common/ParallelFor.h"

#include <algorithm>
#include <utility>

namespace GridPieces {

namespace {
constexpr std::size_t n = Spectrum1nm::kSize;
}

Reader::Reader(std::size_t count, GridOf gridOf, std::size_t whole)
    : count_(count), piece_(count <= whole ? count : kPiece), gridOf_(std::move(gridOf))
{
}

Values Reader::At(std::size_t k)
{
    if (k < from_ || k >= to_)
        MakePiece(piece_ == count_ ? 0 : k);
    return Values(values_.data() + (k - from_) * n, n);
}

void Reader::MakePiece(std::size_t from)
{
    const std::size_t to = std::min(count_, from + piece_);
    values_.resize(piece_ * n);
    from_ = to_ = 0;  // nothing held should a grid's making throw
    // A few grids a chunk: a chunk's making outweighs handing it out.
    ParallelFor(to - from, 16, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            double* room = values_.data() + i * n;
            if (const Spectrum1nm* grid = gridOf_(from + i)) {
                const Spectrum1nm::Values values = grid->Read();
                std::copy(values.begin(), values.end(), room);
            } else {
                std::fill_n(room, n, 0.0);
            }
        }
    });
    from_ = from;
    to_ = to;
}

void ForEach(std::size_t count, const GridOf& gridOf, const std::function<void(std::size_t k, Values values)>& use)
{
    Reader grids(count, gridOf);
    for (std::size_t k = 0; k < count; ++k)
        use(k, grids.At(k));
}

} // namespace GridPieces
