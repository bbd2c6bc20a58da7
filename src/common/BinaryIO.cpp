/*
 * Implements the out-of-line parts of the big-endian reader and writer, and loads whole files into
 * memory. The reader's methods go through a bounds check before they touch a byte or move the
 * position, so a failed read throws with the position unchanged. Both file loaders share one path:
 * open the file, measure it against the caller's limit, get storage of that size, then fill it in
 * one read. They differ in who owns the storage: a plain vector, or a move-only object that may
 * hold its own mapped pages and must unmap them exactly once.
 */
#include "common/BinaryIO.h"

#include "common/Sanitizers.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Under AddressSanitizer the bytes stay on the checked heap, where reading
// past them is caught.
#if __has_include(<sys/mman.h>) && !defined(VANTOREL_ASAN)
#include <sys/mman.h>
#define VANTOREL_OWN_PAGES 1
#endif

void BinaryReader::seek(std::size_t position)
{
    // A position equal to the size is allowed: it is the end of the data, where nothing remains to
    // be read.
    if (position > size_)
        throw BinaryReadError("seek past the end of the data");
    pos_ = position;
}

void BinaryReader::Short()
{
    throw BinaryReadError("unexpected end of data");
}

float BinaryReader::ReadSingle()
{
    return std::bit_cast<float>(static_cast<uint32_t>(readBig<4>()));
}

void BinaryReader::ReadSingles(std::span<double> out)
{
    // Dividing what remains, rather than multiplying the count, keeps a huge count from wrapping
    // round and passing the check.
    if (out.size() > remaining() / 4)
        throw BinaryReadError("unexpected end of data");
    const uint8_t* p = take(out.size() * 4);
    for (std::size_t i = 0; i < out.size(); ++i, p += 4)
        out[i] = SingleAt(p);
}

void BinaryReader::ReadSingles(std::span<float> out)
{
    if (out.size() > remaining() / 4)
        throw BinaryReadError("unexpected end of data");
    const uint8_t* p = take(out.size() * 4);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four at a time: each word's bytes turned about, the halves then the pairs.
    for (; i + 4 <= out.size(); i += 4, p += 16) {
        // Bytes 3F 80 00 00 become 80 3F 00 00 when each 16-bit half is swapped, then 00 00 80 3F
        // when the halves trade places, which a little-endian load sees as 0x3F800000, or 1.0f.
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
        x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + i), x);
    }
#endif
    // Takes the singles left over from the groups of four: of 10, the last two. Without SSE2 it
    // converts them all.
    for (; i < out.size(); ++i, p += 4)
        out[i] = FloatAt(p);
}

double BinaryReader::ReadDouble()
{
    return std::bit_cast<double>(readBig<8>());
}

std::string BinaryReader::ReadPString()
{
    std::string text;
    ReadPString(text);
    return text;
}

std::vector<uint8_t> BinaryReader::ReadBytes(std::size_t count)
{
    // The bounds check comes before the allocation, so a corrupt count throws instead of asking
    // for a huge vector.
    const uint8_t* p = take(count);
    return std::vector<uint8_t>(p, p + count);
}

std::string BinaryReader::ReadString(std::size_t count)
{
    const uint8_t* p = take(count);
    return std::string(reinterpret_cast<const char*>(p), count);
}

void BinaryWriter::WritePString(std::string_view text)
{
    const std::string_view cut = Utf8Prefix(text, 255);
    WriteUInt8(static_cast<uint8_t>(cut.size()));
    WriteString(cut);
}

void BinaryWriter::WriteBytes(const void* bytes, std::size_t count)
{
    // The bytes must not lie in this writer's own storage, since the insert may move it.
    const auto* p = static_cast<const uint8_t*>(bytes);
    data_.insert(data_.end(), p, p + count);
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // The text is longer than the limit here, so text[n] exists. With "é" (C3 A9) and a limit of
    // 1, text[1] is a continuation byte, n drops to 0 and the result is empty.
    std::size_t n = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the
    // character that does not fit.
    while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

namespace {

// Opens the file and checks its size; the stream stands at its start.
std::size_t OpenForReading(std::ifstream& in, const std::string& path, std::size_t maxBytes)
{
    in.open(path, std::ios::binary);
    if (!in)
        throw BinaryReadError("cannot open the file");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which must be caught before the cast to unsigned below.
    if (size < 0)
        throw BinaryReadError("cannot read the file");
    if (static_cast<unsigned long long>(size) > maxBytes)
        throw BinaryReadError("the file is too large");
    in.seekg(0, std::ios::beg);
    return static_cast<std::size_t>(size);
}

void ReadInto(std::ifstream& in, uint8_t* bytes, std::size_t size)
{
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size)))
        throw BinaryReadError("cannot read the file");
}

} // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes)
{
    std::ifstream in;
    std::vector<uint8_t> bytes(OpenForReading(in, path, maxBytes));
    ReadInto(in, bytes.data(), bytes.size());
    return bytes;
}

FileBytes FileBytes::Read(const std::string& path, std::size_t maxBytes)
{
    std::ifstream in;
    FileBytes f;
    f.size_ = OpenForReading(in, path, maxBytes);
#if defined(VANTOREL_OWN_PAGES)
    // Mapping zero bytes is an error, so an empty file keeps a null pointer and no mapping.
    if (f.size_ > 0) {
        void* p = ::mmap(nullptr, f.size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        // Recorded before the read, so that if it throws, the destructor of f unmaps the pages.
        f.data_ = static_cast<uint8_t*>(p);
        f.mapped_ = f.size_;
#if defined(MADV_POPULATE_WRITE)
        // The read fills every page: faulted in together they cost about half
        // of what the copy's one fault a page does. An older system without
        // the call faults them in during the read.
        (void)::madvise(p, f.size_, MADV_POPULATE_WRITE);
#endif
    }
#else
    f.fallback_.resize(f.size_);
    f.data_ = f.fallback_.data();
#endif
    ReadInto(in, f.data_, f.size_);
    return f;
}

FileBytes::FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        Release();
        fallback_ = std::move(other.fallback_);
        // A moved vector hands over its buffer, so the fallback pointer is taken from this
        // object's vector after the move.
        data_ = other.mapped_ ? other.data_ : fallback_.data();
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
        other.data_ = nullptr;
    }
    return *this;
}

FileBytes::~FileBytes() { Release(); }

void FileBytes::Release() noexcept
{
#if defined(VANTOREL_OWN_PAGES)
    if (mapped_)
        ::munmap(data_, mapped_);
#endif
    data_ = nullptr;
    size_ = mapped_ = 0;
    fallback_.clear();
}
