#pragma once
// Big-endian binary reading and writing for the collection documents.
//
// The reader checks every length against what remains: a read past the end
// throws BinaryReadError and leaves the position where it was, so a reader
// never sees garbage. Readers check a record count against remaining()
// before they size an array from it.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BinaryReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The single whose big-endian bytes start at `p`, bit for bit.
inline float FloatAt(const uint8_t* p)
{
    const uint32_t bits = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    return std::bit_cast<float>(bits);
}

// The single whose big-endian bytes start at `p`, widened to a double.
inline double SingleAt(const uint8_t* p)
{
    return static_cast<double>(FloatAt(p));
}

class BinaryReader {
public:
    BinaryReader() = default;
    explicit BinaryReader(std::vector<uint8_t> bytes)
        : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size()) {}
    // Reads the bytes where they are, without a copy: they must outlive the reader.
    BinaryReader(const uint8_t* bytes, std::size_t size) : data_(bytes), size_(size) {}
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    // The bytes read from, for readers of their own over the same bytes.
    const uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    // Moves to an absolute position (at most size()).
    void seek(std::size_t position);
    void skip(std::size_t count) { take(count); }

    // The readers a document's every record calls are inline: a record is
    // some thirty of them.
    int8_t ReadInt8() { return static_cast<int8_t>(readBig<1>()); }
    uint8_t ReadUInt8() { return static_cast<uint8_t>(readBig<1>()); }
    int16_t ReadInt16() { return static_cast<int16_t>(readBig<2>()); }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(readBig<2>()); }
    int32_t ReadInt32() { return static_cast<int32_t>(readBig<4>()); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(readBig<4>()); }
    int64_t ReadInt64() { return static_cast<int64_t>(readBig<8>()); }
    uint64_t ReadUInt64() { return readBig<8>(); }
    float ReadSingle();  // IEEE 754 single precision
    // `out.size()` singles in a row, each widened to a double.
    void ReadSingles(std::span<double> out);
    // The same, kept as the singles they are.
    void ReadSingles(std::span<float> out);
    double ReadDouble(); // IEEE 754 double precision
    // One length byte, then that many bytes of text.
    std::string ReadPString();
    // The same as a view of the bytes read, valid as long as they are.
    [[gnu::always_inline]] std::string_view ReadPStringView()
    {
        if (remaining() < 1)
            Short();
        const std::size_t length = data_[pos_];
        if (length + 1 > remaining())
            Short();
        const char* text = reinterpret_cast<const char*>(data_ + pos_ + 1);
        pos_ += length + 1;
        return {text, length};
    }
    // The same into `into`, which keeps its own storage where the text fits.
    void ReadPString(std::string& into)
    {
        const std::string_view text = ReadPStringView();
        // A text that does not fit gets storage of its own length (assigning
        // would grow the string to twice what it held).
        if (text.size() > into.capacity())
            into = std::string(text);
        else
            into.assign(text);
    }
    // Exactly `count` bytes.
    std::vector<uint8_t> ReadBytes(std::size_t count);
    std::string ReadString(std::size_t count);

private:
    // Throws BinaryReadError for a read past the end.
    [[noreturn]] static void Short();
    const uint8_t* take(std::size_t count)
    {
        if (count > remaining())
            Short();
        const uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }
    // The width is known where it is read, so the bytes come together in one load.
    template <std::size_t count>
    uint64_t readBig()
    {
        const uint8_t* p = take(count);
        uint64_t v = 0;
        for (std::size_t i = 0; i < count; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    std::vector<uint8_t> owned_;
    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
};

class BinaryWriter {
public:
    void WriteInt8(int8_t v) { WriteUInt8(static_cast<uint8_t>(v)); }
    void WriteUInt8(uint8_t v) { data_.push_back(v); }
    void WriteInt16(int16_t v) { writeBig<2>(static_cast<uint16_t>(v)); }
    void WriteUInt16(uint16_t v) { writeBig<2>(v); }
    void WriteInt32(int32_t v) { writeBig<4>(static_cast<uint32_t>(v)); }
    void WriteUInt32(uint32_t v) { writeBig<4>(v); }
    void WriteInt64(int64_t v) { writeBig<8>(static_cast<uint64_t>(v)); }
    void WriteUInt64(uint64_t v) { writeBig<8>(v); }
    // IEEE 754 single and double precision.
    void WriteSingle(float v) { writeBig<4>(std::bit_cast<uint32_t>(v)); }
    void WriteDouble(double v) { writeBig<8>(std::bit_cast<uint64_t>(v)); }
    // One length byte and the text; a text over 255 bytes is cut at the
    // last whole UTF-8 character that fits.
    void WritePString(std::string_view text);
    void WriteBytes(const void* bytes, std::size_t count);
    void WriteString(std::string_view text) { WriteBytes(text.data(), text.size()); }

    const std::vector<uint8_t>& bytes() const { return data_; }
    std::vector<uint8_t> take() { return std::move(data_); }
    std::size_t size() const { return data_.size(); }
    // Empties the writer and keeps its storage, for the next piece of a file
    // written as it goes.
    void clear() { data_.clear(); }
    void reserve(std::size_t bytes) { data_.reserve(bytes); }

private:
    // Inline with its width known, as a record writes some thirty values and
    // every sample: the bytes go in at once, not one by one.
    template <std::size_t count>
    void writeBig(uint64_t v)
    {
        uint8_t bytes[count];
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(v >> (8 * (count - 1 - i)));
        data_.insert(data_.end(), bytes, bytes + count);
    }

    std::vector<uint8_t> data_;
};

// Doubles of this magnitude or more round to an infinity as singles: the
// largest single and half of its last step.
inline constexpr double kSingleOverflow = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;

// Whether a sample is one a document can store: its nearest single is finite
// (false for a NaN and the infinities too).
inline bool HeldAsSingle(double v) { return std::fabs(v) < kSingleOverflow; }

// The longest prefix of `text` of at most `maxBytes` bytes that does not
// split a UTF-8 character.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

// Reads a whole file. Throws BinaryReadError when it cannot be opened or read,
// or when it is larger than maxBytes.
std::vector<uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// The same into pages of their own, which go back to the system as soon as
// the bytes are let go, instead of staying with the program's other memory
// (a document's bytes are read once and dropped while its specimens live on).
class FileBytes {
public:
    static FileBytes Read(const std::string& path, std::size_t maxBytes);
    FileBytes() = default;
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    const uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void Release() noexcept;

    uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;            // bytes of our own pages, 0 when in `fallback_`
    std::vector<uint8_t> fallback_;
};
