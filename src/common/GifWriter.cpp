/*
 * Packs the pixels into colour numbers, counts the distinct ones and lets median cut reduce them
 * to a palette. Pixels then become palette indices, and the header, colour table and image
 * descriptor go out ahead of the LZW codes for those indices. EncodeGif checks its input first
 * because the helpers count on at least one pixel. The bytes are appended to the caller's vector
 * in file order, with CodeWriter cutting the codes into blocks.
 */
#include "common/GifWriter.h"

#include <algorithm>
#include <array>

namespace {

using Colour = std::uint32_t;  // 0xRRGGBB

// A distinct colour and how many pixels have it; the count is at least 1.
struct Entry {
    Colour colour;
    std::uint64_t count;
};

// Channel 0 is red, 1 green and 2 blue: for 0x123456, channel 1 shifts by 8 and gives 0x34.
int Channel(Colour c, int ch) { return static_cast<int>((c >> (16 - 8 * ch)) & 0xFF); }

// Median cut over the picture's distinct colours: the box with the widest
// channel is split at its pixel-weighted median until there are `limit`
// boxes or none can be split. Each box's colour is its weighted mean; each
// distinct colour takes its box's index.
std::vector<Colour> MedianCut(std::vector<Entry>& entries, std::vector<std::uint8_t>& indexOf, std::size_t limit)
{
    struct Box {
        // Half-open range into `entries`. The boxes never overlap and together cover the whole
        // array.
        std::size_t begin, end;
        int range = 0, channel = 0;  // the widest channel and its extent
    };
    auto measured = [&](std::size_t begin, std::size_t end) {
        Box b{begin, end};
        // Starting below 0 lets a single colour, whose extent is 0, still record a channel and a
        // range of 0.
        b.range = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (std::size_t i = begin; i < end; ++i) {
                lo = std::min(lo, Channel(entries[i].colour, ch));
                hi = std::max(hi, Channel(entries[i].colour, ch));
            }
            if (hi - lo > b.range) {
                b.range = hi - lo;
                b.channel = ch;
            }
        }
        return b;
    };
    std::vector<Box> boxes{measured(0, entries.size())};
    while (boxes.size() < limit) {
        // Only a box of two or more colours has a range above 0.
        std::size_t pick = boxes.size();
        int pickRange = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b)
            if (boxes[b].range > pickRange) {
                pickRange = boxes[b].range;
                pick = b;
            }
        if (pick == boxes.size())
            break;
        const Box box = boxes[pick];
        const int channel = box.channel;
        // Sorting moves entries only inside this box, so the other boxes' ranges stay valid. Equal
        // channel values are ordered by the whole colour, which makes the result repeatable.
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  entries.begin() + static_cast<std::ptrdiff_t>(box.end), [&](const Entry& a, const Entry& b) {
                      const int ca = Channel(a.colour, channel), cb = Channel(b.colour, channel);
                      return ca != cb ? ca < cb : a.colour < b.colour;
                  });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            total += entries[i].count;
        std::uint64_t seen = 0;
        std::size_t cut = box.begin;
        // Stops at the entry where the running count reaches half the pixels. Counts 5, 1, 1, 1
        // total 8: the first entry gives 10 >= 8, so the cut falls after it.
        while (cut < box.end - 1 && (seen += entries[cut].count) * 2 < total)
            ++cut;
        // Keeps both halves non-empty. Counts 1, 1, 6 run to the last entry, index 2; cut + 1
        // would be 3, the box's end, and is held at 2.
        cut = std::clamp(cut + 1, box.begin + 1, box.end - 1);
        boxes[pick] = measured(box.begin, cut);
        boxes.push_back(measured(cut, box.end));
    }

    std::vector<Colour> palette;
    indexOf.assign(entries.size(), 0);
    for (const Box& b : boxes) {
        std::array<std::uint64_t, 3> sum{};
        std::uint64_t n = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += static_cast<std::uint64_t>(Channel(entries[i].colour, ch)) * entries[i].count;
            n += entries[i].count;
            // Fits a byte because the caller's limit is 256 boxes. The index belongs to the
            // entry's position after the sorts above, not to its position on entry.
            indexOf[i] = static_cast<std::uint8_t>(palette.size());
        }
        Colour c = 0;
        // Adding n / 2 rounds the mean to nearest. A box of one colour gives back exactly that
        // colour, which is why pictures within the limit lose nothing. n cannot be 0, as each box
        // holds a counted colour.
        for (int ch = 0; ch < 3; ++ch)
            c = (c << 8) | static_cast<Colour>((sum[ch] + n / 2) / n);
        palette.push_back(c);
    }
    return palette;
}

// Codes of a growing width written low bit first in sub-blocks of up to 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(unsigned code, int bits)
    {
        // Fewer than 8 bits are held between calls, so a 12-bit code brings the total to 19 at
        // most and fits the 32-bit accumulator.
        acc_ |= static_cast<std::uint32_t>(code) << held_;
        held_ += bits;
        while (held_ >= 8) {
            Byte(static_cast<std::uint8_t>(acc_ & 0xFF));
            acc_ >>= 8;
            held_ -= 8;
        }
    }
    // Pads the last partial byte with zero bits, writes the remaining block, then the zero length
    // that ends the image data. Call it once, after the last code.
    void Finish()
    {
        if (held_ > 0)
            Byte(static_cast<std::uint8_t>(acc_ & 0xFF));
        acc_ = 0;
        held_ = 0;
        Flush();
        out_.push_back(0);
    }

private:
    void Byte(std::uint8_t b)
    {
        block_[blockSize_++] = b;
        if (blockSize_ == 255)
            Flush();
    }
    void Flush()
    {
        // An empty block must not be written: its zero length would end the data early.
        if (blockSize_ == 0)
            return;
        out_.push_back(static_cast<std::uint8_t>(blockSize_));
        out_.insert(out_.end(), block_.begin(), block_.begin() + blockSize_);
        blockSize_ = 0;
    }
    // Borrowed, so the vector must outlive the writer.
    std::vector<std::uint8_t>& out_;
    std::array<std::uint8_t, 255> block_{};
    int blockSize_ = 0;
    std::uint32_t acc_ = 0;
    int held_ = 0;
};

// Emits the code of the longest string already in the table, then adds that string plus the next
// index as a new code. `indices` must not be empty, and each must be below 1 << minCodeSize.
void Lzw(const std::vector<std::uint8_t>& indices, int minCodeSize, std::vector<std::uint8_t>& out)
{
    constexpr unsigned kMaxCode = 4096;  // 12-bit codes
    constexpr std::size_t kSlots = 8192;
    // No real key can equal this: a 12-bit prefix and an 8-bit index use only 20 bits.
    constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    const unsigned clear = 1u << minCodeSize, end = clear + 1;
    // Open addressing: key (prefix code << 8 | index) -> code.
    std::vector<std::uint32_t> keys(kSlots);
    std::vector<std::uint16_t> codes(kSlots);
    unsigned next = 0;
    int codeSize = 0;
    auto reset = [&] {
        // Stale codes may stay, since a code is read only where its key matches.
        std::fill(keys.begin(), keys.end(), kEmpty);
        next = end + 1;
        codeSize = minCodeSize + 1;
    };
    auto slotOf = [&](std::uint32_t key) {
        // The shift keeps the product's top 13 bits, one value per slot. Fewer than 4096 codes go
        // into 8192 slots, so the probe below always meets a free one.
        std::size_t s = (key * 2654435761u) >> 19 & (kSlots - 1);
        while (keys[s] != kEmpty && keys[s] != key)
            s = (s + 1) & (kSlots - 1);
        return s;
    };

    CodeWriter writer(out);
    reset();
    writer.Put(clear, codeSize);
    unsigned prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint32_t key = prefix << 8 | indices[i];
        const std::size_t s = slotOf(key);
        if (keys[s] == key) {
            // The longer string is known, so nothing is written yet; its code becomes the prefix
            // to extend.
            prefix = codes[s];
            continue;
        }
        writer.Put(prefix, codeSize);
        if (next < kMaxCode) {
            keys[s] = key;
            codes[s] = static_cast<std::uint16_t>(next++);
            // The reader widens its codes once it has assigned the code one
            // past the current width, which happens one code after ours.
            if (next > (1u << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // The table is full: the clear code goes out at the old width, before reset narrows
            // it, because the reader is still reading that width.
            writer.Put(clear, codeSize);
            reset();
        }
        prefix = indices[i];
    }
    // The loop writes a string only when the next index breaks it, so the last one is still
    // pending here.
    writer.Put(prefix, codeSize);
    writer.Put(end, codeSize);
    writer.Finish();
}

void Put16(std::vector<std::uint8_t>& out, std::size_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

} // namespace

bool EncodeGif(const std::uint8_t* rgb, std::size_t size, std::size_t width, std::size_t height,
               std::vector<std::uint8_t>& out)
{
    out.clear();
    // Dividing avoids overflow in width * height * 3, and the zero tests come first to protect the
    // division. For 3 x 2 pixels, 18 bytes give 18 / 3 / 3 = 2 rows and pass; 17 give 1 and fail.
    if (width == 0 || height == 0 || width > GifMaxSide || height > GifMaxSide || !rgb ||
        size / 3 / width < height)
        return false;
    const std::size_t n = width * height;

    std::vector<Colour> pixels(n);
    for (std::size_t i = 0; i < n; ++i)
        pixels[i] = Colour{rgb[3 * i]} << 16 | Colour{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];

    std::vector<Entry> entries;
    {
        // Sorting a copy puts equal colours side by side, so each run's length is its count;
        // `pixels` must keep picture order for the indices. The inner scope frees the copy early.
        std::vector<Colour> sorted(pixels);
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < n;) {
            std::size_t j = i;
            while (j < n && sorted[j] == sorted[i])
                ++j;
            entries.push_back({sorted[i], j - i});
            i = j;
        }
    }
    std::vector<std::uint8_t> indexOf;
    std::vector<Colour> palette = MedianCut(entries, indexOf, 256);

    // Each pixel's index, found among the distinct colours in colour order.
    std::vector<std::pair<Colour, std::uint8_t>> lookup(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        lookup[i] = {entries[i].colour, indexOf[i]};
    // MedianCut left the entries grouped by box, so colour order has to be restored for the binary
    // search.
    std::sort(lookup.begin(), lookup.end());
    std::vector<std::uint8_t> indices(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Index 0 is the smallest second member, so the search lands on the colour's only pair.
        // Each pixel's colour was counted, so `it` is never the end.
        const auto it = std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(pixels[i], std::uint8_t{0}));
        indices[i] = it->second;
    }

    int colourBits = 1;
    // The table size must be a power of two: 5 colours need 3 bits, giving 8 slots.
    while ((std::size_t{1} << colourBits) < palette.size())
        ++colourBits;
    // GIF allows no LZW code size below 2, even for a picture of one or two colours.
    const int minCodeSize = std::max(2, colourBits);

    static constexpr std::uint8_t kSignature[] = {'G', 'I', 'F', '8', '9', 'a'};
    out.assign(std::begin(kSignature), std::end(kSignature));
    Put16(out, width);
    Put16(out, height);
    // The top bit announces a global table; both 3-bit fields hold bits less one. With 3 bits this
    // is 0x80 | 0x20 | 0x02 = 0xA2.
    out.push_back(static_cast<std::uint8_t>(0x80 | (colourBits - 1) << 4 | (colourBits - 1)));
    out.push_back(0);  // background colour index
    out.push_back(0);  // square pixels
    // Slots past the palette are filled with black, as the reader expects the full size stated
    // above.
    for (std::size_t i = 0; i < (std::size_t{1} << colourBits); ++i) {
        const Colour c = i < palette.size() ? palette[i] : 0;
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c));
    }
    out.push_back(0x2C);  // image descriptor
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0);  // no local table, not interlaced
    out.push_back(static_cast<std::uint8_t>(minCodeSize));
    Lzw(indices, minCodeSize, out);
    out.push_back(0x3B);  // trailer
    return true;
}
