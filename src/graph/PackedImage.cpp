/*
 * Reads an image's pixels as one unbroken sequence, turns them into a vector of runs, and later
 * checks another image against those runs without unpacking them. The constructor writes the runs
 * and Same walks them, so both must agree on the head word and on what follows each kind. An image
 * that cannot be read as one sequence of 32-bit words is held whole and compared byte by byte.
 */
#include "graph/PackedImage.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace {

// A run's first word: its kind in the top two bits, its pixels below.
enum Kind : std::uint32_t {
    kRepeat = 0,   // one pixel, the next word, repeated
    kAbove = 1,    // each pixel as the one a row above
    kLiteral = 2,  // the pixels, one a word, follow
};
constexpr int kKindShift = 30;
// The largest length the low 30 bits hold. It is also the mask that takes a length out of a head,
// and longer stretches are split into several runs.
constexpr std::size_t kLongest = (std::size_t{1} << kKindShift) - 1;
// Shorter runs of one colour or of the row above are kept as pixels.
constexpr std::size_t kShortest = 4;

// `n` must not exceed kLongest, or it would spill into the kind. Five literal pixels give
// 0x80000005.
std::uint32_t Head(Kind kind, std::size_t n)
{
    return (static_cast<std::uint32_t>(kind) << kKindShift) | static_cast<std::uint32_t>(n);
}

bool Packs(const QImage& image)
{
    return image.depth() == 32 && image.bytesPerLine() == static_cast<qsizetype>(image.width()) * 4;
}

// Needs an image that Packs accepts, since rows are joined with no regard to padding. The span
// borrows the image's pixels.
std::span<const std::uint32_t> PixelsOf(const QImage& image)
{
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()),
            static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height())};
}

} // namespace

PackedImage::PackedImage(const QImage& image) : null_(image.isNull()), size_(image.size()), format_(image.format())
{
    if (null_)
        return;
    if (!Packs(image)) {
        whole_ = image;
        return;
    }
    const std::span<const std::uint32_t> p = PixelsOf(image);
    const std::size_t w = static_cast<std::size_t>(image.width());
    const std::size_t n = p.size();
    std::size_t literalFrom = 0;
    // Writes the pixels from literalFrom up to `at`, which no run has taken. It has to come before
    // the next run's head, or the pixels would be out of order.
    const auto endLiteral = [&](std::size_t at) {
        for (std::size_t from = literalFrom; from < at;) {
            const std::size_t count = std::min(at - from, kLongest);
            runs_.push_back(Head(kLiteral, count));
            runs_.insert(runs_.end(), p.begin() + static_cast<std::ptrdiff_t>(from),
                         p.begin() + static_cast<std::ptrdiff_t>(from + count));
            from += count;
        }
    };
    // With width 4 and a row of four different colours A B C D given twice, pixels 0 to 3 stay
    // pending and at 4 the row above matches for four: the words are 0x80000004, A, B, C, D,
    // 0x40000004.
    std::size_t i = 0;
    while (i < n) {
        std::size_t repeat = 1;
        while (i + repeat < n && repeat < kLongest && p[i + repeat] == p[i])
            ++repeat;
        std::size_t above = 0;
        if (i >= w)
            while (i + above < n && above < kLongest && p[i + above] == p[i + above - w])
                ++above;
        // Three equal pixels would save nothing: a repeat takes two words, and a literal after it
        // needs a new head.
        if (std::max(repeat, above) < kShortest) {
            ++i;
            continue;
        }
        endLiteral(i);
        if (above > repeat) {
            runs_.push_back(Head(kAbove, above));
            i += above;
        } else {
            runs_.push_back(Head(kRepeat, repeat));
            runs_.push_back(p[i]);
            i += repeat;
        }
        literalFrom = i;
    }
    endLiteral(n);
    runs_.shrink_to_fit();
}

bool PackedImage::Same(const QImage& image) const
{
    if (image.isNull() || null_)
        return image.isNull() && null_;
    if (image.size() != size_ || image.format() != format_)
        return false;
    if (!whole_.isNull())
        return image.bytesPerLine() == whole_.bytesPerLine()
               && std::equal(image.constBits(), image.constBits() + image.sizeInBytes(), whole_.constBits());
    // The format matches by now, but rows with padding cannot be read as one span.
    if (!Packs(image))
        return false;
    // Checked in order, so where a run repeats the row above, that row of
    // `image` has already been found the same as the packed one.
    const std::span<const std::uint32_t> p = PixelsOf(image);
    const std::size_t w = static_cast<std::size_t>(image.width());
    const auto at = [&p](std::size_t k) { return p.begin() + static_cast<std::ptrdiff_t>(k); };
    std::size_t i = 0;
    for (std::size_t r = 0; r < runs_.size();) {
        const auto kind = static_cast<Kind>(runs_[r] >> kKindShift);
        const std::size_t count = runs_[r] & kLongest;
        ++r;
        if (i + count > p.size())
            return false;
        switch (kind) {
        case kRepeat:
            if (!std::all_of(at(i), at(i + count), [v = runs_[r]](std::uint32_t x) { return x == v; }))
                return false;
            ++r;
            break;
        case kAbove:
            if (i < w || !std::equal(at(i), at(i + count), at(i - w)))
                return false;
            break;
        case kLiteral:
            if (!std::equal(at(i), at(i + count), runs_.begin() + static_cast<std::ptrdiff_t>(r)))
                return false;
            r += count;
            break;
        default: return false;
        }
        i += count;
    }
    return i == p.size();
}

std::size_t PackedImage::HeapBytes() const
{
    // Counts the kept image in full, even where Qt still shares its pixels with another QImage.
    const std::size_t whole = whole_.isNull() ? 0 : static_cast<std::size_t>(whole_.sizeInBytes());
    return runs_.capacity() * sizeof(std::uint32_t) + whole;
}
