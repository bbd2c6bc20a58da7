#include "specimen/GridPieces.h"

#include "common/ParallelFor.h"

#include <algorithm>
#include <vector>

namespace GridPieces {

void ForEach(std::size_t count, const std::function<const Spectrum1nm*(std::size_t)>& gridOf,
             const std::function<void(std::size_t k, std::span<const double, Spectrum1nm::kSize> values)>& use)
{
    constexpr std::size_t n = Spectrum1nm::kSize;
    std::vector<double> piece(std::min(count, kPiece) * n);
    for (std::size_t from = 0; from < count; from += kPiece) {
        const std::size_t to = std::min(count, from + kPiece);
        // A few grids a chunk: a chunk's making outweighs handing it out.
        ParallelFor(to - from, 16, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                double* room = piece.data() + i * n;
                if (const Spectrum1nm* grid = gridOf(from + i)) {
                    const Spectrum1nm::Values values = grid->Read();
                    std::copy(values.begin(), values.end(), room);
                } else {
                    std::fill_n(room, n, 0.0);
                }
            }
        });
        for (std::size_t k = from; k < to; ++k)
            use(k, std::span<const double, n>(piece.data() + (k - from) * n, n));
    }
}

} // namespace GridPieces
