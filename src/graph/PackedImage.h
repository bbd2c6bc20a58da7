#pragma once
// An image kept only to be compared with others, packed without loss: a
// graph's layers under and over its data are mostly runs of one colour and
// rows like the one above (grid lines, a spectrum band), and packed they
// take a small part of their pixels' memory. Comparing reads the packed runs
// against the image where it lies, with no room of its own.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

class PackedImage {
public:
    PackedImage() = default;
    explicit PackedImage(const QImage& image);

    // Whether `image` has the very bytes packed (a null image those of a
    // null one); images Qt counts as equal that differ in bytes it ignores
    // count as different.
    bool Same(const QImage& image) const;
    bool operator==(const PackedImage&) const = default;
    // Bytes of the heap it takes.
    std::size_t HeapBytes() const;

private:
    bool null_ = true;
    QSize size_;
    QImage::Format format_ = QImage::Format_Invalid;
    // Images of other than 32-bit pixels in rows without padding are kept
    // as they are.
    QImage whole_;
    // Runs: a word of kind and length, then the kind's pixels (see .cpp).
    std::vector<std::uint32_t> runs_;
};
