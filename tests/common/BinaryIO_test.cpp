/*
 * Writes values into a growing byte buffer, reads them back in the same order, and compares both
 * directions with bytes given literally, so a writer and reader that are wrong in the same way
 * still show. The later tests feed the reader too few bytes, where a refused read must leave the
 * position as it was. Text is cut to fit the one length byte of a Pascal string. The last test
 * reads a real file from a temporary folder, whole and under a size limit.
 */
#include "common/BinaryIO.h"
#include "common/Sanitizers.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <vector>

#if defined(VANTOREL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

TEST(BinaryIO, EveryTypeRoundTripsMostSignificantByteFirst)
{
    // The buffer holds no type marks, so the reads below must follow these writes one for one; a
    // swapped pair would shift everything after it.
    BinaryWriter w;
    w.WriteInt8(-2);
    w.WriteUInt8(250);
    w.WriteInt16(-12345);
    w.WriteUInt16(0xBEEF);
    w.WriteInt32(-123456789);
    w.WriteUInt32(0xDEADBEEF);
    w.WriteInt64(std::numeric_limits<int64_t>::min());
    w.WriteUInt64(0x0102030405060708ULL);
    w.WriteSingle(0.25f);
    w.WriteDouble(-1.0 / 3.0);
    w.WritePString("Gr\xC3\xBCn");
    w.WritePString("");
    // WriteString stores no length, unlike WritePString, which is why the reader has to be told to
    // take 3 bytes.
    w.WriteString("raw");

    BinaryReader r(w.bytes());
    EXPECT_EQ(r.ReadInt8(), -2);
    EXPECT_EQ(r.ReadUInt8(), 250);
    EXPECT_EQ(r.ReadInt16(), -12345);
    EXPECT_EQ(r.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(r.ReadInt32(), -123456789);
    EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(r.ReadUInt64(), 0x0102030405060708ULL);
    EXPECT_EQ(r.ReadSingle(), 0.25f);
    EXPECT_EQ(r.ReadDouble(), -1.0 / 3.0);
    EXPECT_EQ(r.ReadPString(), "Gr\xC3\xBCn");
    EXPECT_EQ(r.ReadPString(), "");
    EXPECT_EQ(r.ReadString(3), "raw");
    EXPECT_TRUE(r.atEnd());
}

// Singles read many at once, as singles or widened, are the ones read one by
// one, bit for bit, at every count about the four taken together.
TEST(BinaryIO, SinglesReadTogetherAreThoseReadOneByOne)
{
    // Nine values give the counts 0 to 9: below, at and past one and two groups of four. The
    // negative zero and the denormal are there for the comparison by bits.
    const float values[] = {1.0f, -0.0f, 0.25f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), -3.5e-7f, 123456.78f,
                            std::numeric_limits<float>::infinity(), 7.0f};
    BinaryWriter w;
    for (float v : values)
        w.WriteSingle(v);
    for (std::size_t n = 0; n <= std::size(values); ++n) {
        SCOPED_TRACE(n);
        // Each reader keeps its own position over the same bytes, so the three ways of reading
        // start level at every count.
        BinaryReader one(w.bytes()), many(w.bytes()), widened(w.bytes());
        std::vector<float> singles(n);
        std::vector<double> doubles(n);
        many.ReadSingles(std::span<float>(singles));
        widened.ReadSingles(std::span<double>(doubles));
        for (std::size_t k = 0; k < n; ++k) {
            const float v = one.ReadSingle();
            // Comparing bits tells -0.0f from 0.0f, which == would treat as equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(singles[k]), std::bit_cast<uint32_t>(v)) << k;
            EXPECT_EQ(std::bit_cast<uint64_t>(doubles[k]), std::bit_cast<uint64_t>(static_cast<double>(v))) << k;
        }
        EXPECT_EQ(many.position(), 4 * n);
    }
}

TEST(BinaryIO, BytesAreBigEndianAsTheDocumentsStoreThem)
{
    // 1.0f is 3F800000; 300 as Int32 is 0000012C.
    const std::vector<uint8_t> bytes = {0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0x2C, 0x02, 'h', 'i'};
    BinaryReader r(bytes);
    EXPECT_EQ(r.ReadSingle(), 1.0f);
    EXPECT_EQ(r.ReadInt32(), 300);
    EXPECT_EQ(r.ReadPString(), "hi");

    BinaryWriter w;
    w.WriteSingle(1.0f);
    w.WriteInt32(300);
    w.WritePString("hi");
    EXPECT_EQ(w.bytes(), bytes);
}

TEST(BinaryIO, AReadPastTheEndThrowsAndKeepsThePosition)
{
    const std::vector<uint8_t> bytes = {0x00, 0x01, 0x02};
    BinaryReader r(bytes);
    // Four bytes are wanted and three are there. Since nothing is consumed, the next ReadInt16
    // still takes 00 01 and gives 1.
    EXPECT_THROW(r.ReadInt32(), BinaryReadError);
    EXPECT_EQ(r.position(), 0u);
    EXPECT_EQ(r.ReadInt16(), 1);
    EXPECT_EQ(r.remaining(), 1u);
    EXPECT_THROW(r.ReadDouble(), BinaryReadError);
    EXPECT_THROW(r.ReadBytes(2), BinaryReadError);
    EXPECT_THROW(r.skip(2), BinaryReadError);
    EXPECT_THROW(r.seek(4), BinaryReadError);
    EXPECT_EQ(r.ReadUInt8(), 2);
    EXPECT_THROW(r.ReadUInt8(), BinaryReadError);
    EXPECT_THROW(r.ReadPString(), BinaryReadError);

    BinaryReader huge(bytes);
    // Even the largest count a size_t can hold must end in the reader's own error, not in a failed
    // allocation.
    EXPECT_THROW(huge.ReadBytes(std::numeric_limits<std::size_t>::max()), BinaryReadError);
}

TEST(BinaryIO, APascalStringLongerThanWhatRemainsIsRefused)
{
    const std::vector<uint8_t> bytes = {10, 'a', 'b', 'c'};
    BinaryReader r(bytes);
    // The length byte promises 10 bytes and 3 follow. Position 0 afterwards means the length byte
    // itself is given back too.
    EXPECT_THROW(r.ReadPString(), BinaryReadError);
    EXPECT_EQ(r.position(), 0u);
}

TEST(BinaryIO, PascalStringsAreCutAtACharacterBoundary)
{
    // 254 ASCII bytes and then "é" (2 bytes): 256 bytes, the "é" does not fit.
    const std::string text = std::string(254, 'a') + "\xC3\xA9";
    BinaryWriter w;
    w.WritePString(text);
    // One length byte plus 254 letters. Filling up to 255 would have kept only the first byte of
    // the "é".
    ASSERT_EQ(w.bytes().size(), 255u);
    EXPECT_EQ(w.bytes()[0], 254);

    // A 4-byte character straddling the limit goes as a whole.
    const std::string emoji = std::string(253, 'b') + "\xF0\x9F\x8E\xA8" + "tail";
    // 253 + 4 is 257, so a plain cut at 255 would leave two of the character's four bytes.
    EXPECT_EQ(Utf8Prefix(emoji, 255), std::string(253, 'b'));
    EXPECT_EQ(Utf8Prefix(std::string(300, 'c'), 255).size(), 255u);
    EXPECT_EQ(Utf8Prefix("short", 255), "short");

    BinaryReader r(w.bytes());
    EXPECT_EQ(r.ReadPString(), std::string(254, 'a'));
}

TEST(BinaryIO, WholeFileReadHonoursTheSizeLimit)
{
    const TempFolder temp("binaryio");
    const auto path = temp / "ten.bin";
    Put(path, "0123456789");
    EXPECT_EQ(ReadWholeFile(path.string(), 10).size(), 10u);
    // The limit is inclusive: ten bytes pass a limit of 10 and fail one of 9.
    EXPECT_THROW(ReadWholeFile(path.string(), 9), BinaryReadError);
    // The same bytes in pages of their own, also after a move.
    FileBytes own = FileBytes::Read(path.string(), 10);
    FileBytes moved = std::move(own);
    ASSERT_EQ(moved.size(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.data()), moved.size()), "0123456789");
    // The moved-from object must report itself empty, as the pages now belong to the other one.
    EXPECT_EQ(own.size(), 0u);
#if defined(VANTOREL_ASAN)
    // Under AddressSanitizer (GCC's or clang's) the bytes are a checked heap
    // block: a read past the file's end is caught, not hidden in a page's slack.
    EXPECT_TRUE(__asan_address_is_poisoned(moved.data() + moved.size()));
#endif
    EXPECT_THROW(FileBytes::Read(path.string(), 9), BinaryReadError);
    std::filesystem::remove(path);
    EXPECT_THROW(ReadWholeFile(path.string(), 100), BinaryReadError);
    EXPECT_THROW(FileBytes::Read(path.string(), 100), BinaryReadError);
}
